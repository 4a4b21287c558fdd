// Our client against our server over loopback: every value kind, large values in pieces, tables
// in many batches, command handles, and what the server does with odd requests.

#include "Conversation.h"
#include "StockTable.h"
#include "TestPeer.h"
#include "TestRegistry.h"

#include "core/data/RecordSet.h"
#include "core/wire/DataSnapConnection.h"
#include "core/wire/DataSnapServer.h"
#include "core/wire/ServerMethodCommand.h"
#include "core/wire/WireError.h"
#include "core/wire/WireStream.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// start listens on a free loopback port (port 0) and opens a client to it. call keeps every
// command in m_commands, so the references it returns stay valid until TearDown.
class WireRoundTrip : public testing::Test
{
protected:
    // Tests that need a server without the fixture's client build m_server themselves and skip
    // start, which TearDown allows by checking m_connection for null.
    void start(DataSnapServerOptions options = {})
    {
        m_server = std::make_unique<DataSnapServer>(m_registry, std::move(options));
        ASSERT_TRUE(m_server->listen(QHostAddress::LocalHost, 0)) << m_server->errorString().toStdString();
        m_connection = std::make_unique<DataSnapConnection>();
        m_connection->setHostName(u"127.0.0.1"_s);
        m_connection->setPort(QString::number(m_server->serverPort()));
        // Bounds each client read at 10 s, so a server that never answers fails the test instead
        // of blocking it.
        m_connection->setReadTimeout(std::chrono::milliseconds(10'000));
        m_connection->open();
    }

    // Holding commands as unique_ptr means a growing vector moves only pointers, so a reference
    // returned earlier in the same test still refers to a live command.
    ServerMethodCommand &call(const QString &method, const std::vector<WireValue> &values)
    {
        m_commands.push_back(
            std::make_unique<ServerMethodCommand>(*m_connection, u"TServerMethods1."_s + method));
        m_commands.back()->prepare();
        m_commands.back()->execute(values);
        return *m_commands.back();
    }

    // Commands go first because each was built on *m_connection; the connection closes before the
    // server it talks to is destroyed.
    void TearDown() override
    {
        m_commands.clear();
        if (m_connection)
            m_connection->close();
        m_server.reset();
    }

    // Declared first, so it is destroyed after the server that was built on it.
    TestRegistry m_registry;
    std::unique_ptr<DataSnapServer> m_server;
    std::unique_ptr<DataSnapConnection> m_connection;
    std::vector<std::unique_ptr<ServerMethodCommand>> m_commands;
};

TEST_F(WireRoundTrip, EveryScalarKindAndNullTravelsBothWays)
{
    start();
    // 0.4375 of a day is 10 h 30 min, and 0.25 / 86400 adds a quarter of a second.
    const double when = 45366.4375 + 0.25 / 86400.0; // 2024-03-15 10:30:00.250
    // Kinds takes its five inputs at positions 0–4 and returns its outputs at positions 5–11.
    auto &k = call(u"Kinds"_s,
        { WireValue::int32(-7), WireValue::real(-0.1), WireValue::boolean(true), WireValue::dateTime(when),
            WireValue::text(u"İğneada şubesi €"_s) });
    EXPECT_EQ(k.value(5).toInt32(), -7);
    // Position 6 has no input: the handler's extreme 64-bit value must come back unchanged.
    EXPECT_EQ(k.value(6).toInt64(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(k.value(7).toDouble(), -0.1);
    EXPECT_TRUE(k.value(8).toBool());
    EXPECT_NEAR(k.value(9).toDateTime(), when, 1e-9);
    EXPECT_EQ(k.value(10).toText(), u"İğneada şubesi €"_s);
    EXPECT_EQ(k.value(11).toJson(), "[1,\"iki\",3.5]");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(k.value(i).isNull()) << "input positions come back null";

    // Null inputs give null outputs at positions 5–10; position 11 is not checked for nulls.
    auto &nulls = call(u"Kinds"_s, { WireValue(), WireValue(), WireValue(), WireValue(), WireValue() });
    for (int i = 5; i <= 10; ++i)
        EXPECT_TRUE(nulls.value(i).isNull()) << i;

    EXPECT_TRUE(call(u"NullObject"_s, {}).value(0).isNull());
    // A method with no parameters and no result yields no values at all, not a single null.
    EXPECT_EQ(call(u"Nothing"_s, {}).valueCount(), 0);
}

TEST_F(WireRoundTrip, LongTextsTravelInPiecesBothWays)
{
    start();
    // 200 000 bytes after the 0xFF switch: far beyond a 65 535-byte field.
    auto &text = call(u"LongText"_s, { WireValue::int32(100'000) });
    const QString got = text.value(1).toText();
    // 100,000 characters are 200,000 bytes after the switch byte, so the value must be put
    // together from pieces on the client.
    ASSERT_EQ(got.size(), 100'000);
    EXPECT_TRUE(got.startsWith(u"Şanzıman dişlisi Şanzıman"_s));

    // The server pulls the rest of a long argument while it executes.
    QString sent;
    // 9000 copies of a 12-character phrase give 108,000 characters, which forces the argument to
    // go out in pieces.
    for (int i = 0; i < 9000; ++i)
        sent += u"Ağır vasıta "_s;
    EXPECT_EQ(call(u"TextLength"_s, { WireValue::text(sent) }).value(1).toInt32(), sent.size());
}

TEST_F(WireRoundTrip, StreamedArgumentPastTheCapIsRefusedAndTheConnectionGoesOn)
{
    DataSnapServerOptions options;
    options.maxInputValueBytes = 100'000;
    start(options);
    // 45,000 characters stay under 100,000 bytes even at two bytes each; 2,000,000 are far past
    // it.
    const QString fits(45'000, u'ş');
    EXPECT_EQ(call(u"TextLength"_s, { WireValue::text(fits) }).value(1).toInt32(), fits.size());
    try {
        call(u"TextLength"_s, { WireValue::text(QString(2'000'000, u'ş')) });
        ADD_FAILURE() << "a text over the cap was taken";
    } catch (const RemoteError &e) {
        EXPECT_TRUE(e.message().contains(u"larger than 100000 bytes"_s)) << e.message().toStdString();
    }
    // The refusal arrives as an ordinary error reply, so the same connection must still serve the
    // next call.
    ASSERT_TRUE(m_connection->isOpen());
    EXPECT_EQ(call(u"TextLength"_s, { WireValue::text(u"abc"_s) }).value(1).toInt32(), 3);
}

TEST_F(WireRoundTrip, StreamsArriveLazilyInFullBlocks)
{
    DataSnapServerOptions options;
    options.bufferBytes = 4096;
    start(options);
    // 5,242,897 bytes read 1024 at a time give 5120 full blocks and then a block of 17 bytes. The
    // 4096-byte server buffer makes the client fetch the stream in many pieces.
    const int size = 5 * 1024 * 1024 + 17;
    auto &blob = call(u"Blob"_s, { WireValue::int32(size) });
    EXPECT_EQ(blob.value(1).toInt64(), size);
    const auto &stream = blob.value(2).toStream();
    QByteArray all;
    int shortBlocks = 0;
    for (;;) {
        const QByteArray block = stream->readBlock(1024);
        all += block;
        // The loop ends at the first short block, so a short block in mid-stream would cut the
        // data and fail the size check below.
        if (block.size() < 1024) {
            ++shortBlocks;
            break;
        }
    }
    EXPECT_EQ(shortBlocks, 1);
    EXPECT_EQ(all.size(), size);
    EXPECT_EQ(all, testBlob(0, size));

    auto &empty = call(u"Blob"_s, { WireValue::int32(0) });
    EXPECT_EQ(empty.value(1).toInt64(), 0);
    // An empty stream answers its first read with an empty block.
    EXPECT_EQ(empty.value(2).toStream()->readBlock(1024), QByteArray());
}

TEST_F(WireRoundTrip, ExecutingAgainRetiresTheEarlierStream)
{
    DataSnapServerOptions options;
    options.bufferBytes = 1024;
    start(options);
    ServerMethodCommand blob(*m_connection, u"TServerMethods1.Blob"_s);
    blob.prepare();
    // With a 1024-byte buffer, 10,000 bytes cannot arrive in one piece, so most of the stream is
    // still on the server when the command runs again.
    blob.execute({ WireValue::int32(10'000) });
    // The shared_ptr keeps the old stream object alive after the second execute, so the throw
    // below comes from the stream refusing to read, not from a dangling object.
    const std::shared_ptr<WireStream> first = blob.value(2).toStream();
    EXPECT_EQ(first->readBlock(1024).size(), 1024);
    blob.execute({ WireValue::int32(3000) });
    EXPECT_THROW(first->readBlock(4096), WireError);
    EXPECT_EQ(blob.value(2).toStream()->readAll(), testBlob(0, 3000));
}

// Each ASSERT returns from this helper on the first mismatch. Names and types are compared before
// the cells, so a shifted column is reported as such and not as a run of bad values.
void expectSameTable(const RecordSet &expected, const RecordSet &actual)
{
    ASSERT_EQ(actual.fieldCount(), expected.fieldCount());
    ASSERT_EQ(actual.rowCount(), expected.rowCount());
    for (int c = 0; c < expected.fieldCount(); ++c) {
        ASSERT_EQ(actual.field(c).name, expected.field(c).name);
        ASSERT_EQ(actual.field(c).type, expected.field(c).type) << actual.field(c).name.toStdString();
    }
    for (int r = 0; r < expected.rowCount(); ++r) {
        for (int c = 0; c < expected.fieldCount(); ++c) {
            ASSERT_EQ(actual.isNull(r, c), expected.isNull(r, c)) << r << "," << c;
            ASSERT_EQ(actual.value(r, c), expected.value(r, c)) << r << "," << c;
        }
    }
}

TEST_F(WireRoundTrip, LargeTableArrivesWholeOverManyBatches)
{
    DataSnapServerOptions options;
    // An 8000-byte threshold splits the 3000 rows over many batches.
    options.batchThreshold = 8000;
    start(options);
    auto &stock = call(u"Stock"_s, { WireValue::int32(3000) });
    const auto &set = stock.value(1).toTable();
    expectSameTable(*makeStockTable(3000), *set);

    auto &empty = call(u"Stock"_s, { WireValue::int32(0) });
    // A table with no rows still brings all 32 columns.
    EXPECT_EQ(empty.value(1).toTable()->fieldCount(), 32);
    EXPECT_EQ(empty.value(1).toTable()->rowCount(), 0);
}

TEST_F(WireRoundTrip, TableCellsBeyondTheBatchArriveWithMoreBlob)
{
    // Row r has r * 700 text characters and r * 3000 bytes, so row 0 has empty cells and row 11
    // has 7,700 characters and 33,000 bytes, far beyond the 4096-byte buffer. Day 28 exists in
    // every month 1–12. r << 40 needs more than 32 bits for every row but row 0.
    m_registry.add({ u"TServerMethods1.Documents"_s, { TestRegistry::result(DataType::Table) } },
        [](std::vector<WireValue> &p) {
            auto set = std::make_shared<RecordSet>();
            set->addField(u"ADI"_s, FieldType::Text);
            set->addField(u"ICERIK"_s, FieldType::Bytes);
            set->addField(u"TARIH"_s, FieldType::DateTime);
            set->addField(u"AKTIF"_s, FieldType::Boolean);
            set->addField(u"BOY"_s, FieldType::Int64);
            for (int r = 0; r < 12; ++r) {
                const int row = set->appendRow();
                set->setText(row, 0, QString(r * 700, QChar(u'ş')));
                set->setBytes(row, 1, testBlob(r, r * 3000));
                set->setDateTime(row, 2, QDateTime(QDate(2023, 1 + r, 28), QTime(23, 59, 59, r * 10)));
                set->setBoolean(row, 3, r % 2 == 0);
                set->setInt64(row, 4, qint64(r) << 40);
            }
            // The Table result sits at position 0, as `call(...).value(0)` reads it.
            p[0] = WireValue::table(set);
        });
    DataSnapServerOptions options;
    options.bufferBytes = 4096;
    start(options);
    const auto &set = call(u"Documents"_s, {}).value(0).toTable();
    ASSERT_EQ(set->rowCount(), 12);
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(set->text(r, 0), QString(r * 700, QChar(u'ş'))) << r;
        EXPECT_EQ(set->bytes(r, 1), testBlob(r, r * 3000)) << r;
        EXPECT_EQ(set->dateTime(r, 2).date(), QDate(2023, 1 + r, 28)) << r;
        EXPECT_EQ(set->dateTime(r, 2).time(), QTime(23, 59, 59, r * 10)) << r;
        EXPECT_EQ(set->boolean(r, 3), r % 2 == 0);
        EXPECT_EQ(set->int64(r, 4), qint64(r) << 40);
    }
}

TEST_F(WireRoundTrip, ServerErrorsReachTheCallerAndTheConnectionGoesOn)
{
    start();
    try {
        call(u"Refuse"_s, {});
        ADD_FAILURE() << "no error";
    } catch (const RemoteError &e) {
        // Kind, code and message all come from the server's error. The client adds the "Remote
        // error: " prefix to the message.
        EXPECT_EQ(e.kind(), u"EConversionError"_s);
        EXPECT_EQ(e.code(), 7);
        EXPECT_EQ(e.message(), u"Remote error: 'x' is not a valid integer value"_s);
    }
    // A handler giving the wrong kind of value is the server's fault, reported as such.
    m_registry.add({ u"TServerMethods1.Wrong"_s, { TestRegistry::result(DataType::Int32) } },
        [](std::vector<WireValue> &p) { p[0] = WireValue::text(u"bir"_s); });
    // Text returned for an Int32 result is caught on the server and sent back as an error reply,
    // not found by the client.
    EXPECT_THROW(call(u"Wrong"_s, {}), RemoteError);
    // The client refuses a value that does not suit its parameter before anything is sent.
    EXPECT_THROW(call(u"EchoString"_s, { WireValue::int32(5) }), WireError);
    // Neither failure above broke the connection: the same client still echoes.
    EXPECT_EQ(call(u"EchoString"_s, { WireValue::text(u"hâlâ açık"_s) }).value(1).toText(), u"hâlâ açık"_s);
}

TEST_F(WireRoundTrip, CommandHandlesAreTheLowestFreeSlots)
{
    start();
    auto a = std::make_unique<ServerMethodCommand>(*m_connection, u"TServerMethods1.EchoString"_s);
    ServerMethodCommand b(*m_connection, u"TServerMethods1.GetParts"_s);
    a->prepare();
    b.prepare();
    // Handles are given in prepare order from 0.
    EXPECT_EQ(a->handle(), 0);
    EXPECT_EQ(b.handle(), 1);
    a.reset(); // command_close frees 0
    ServerMethodCommand c(*m_connection, u"TServerMethods1.getparts"_s);
    c.prepare();
    EXPECT_EQ(c.handle(), 0) << "freed handles are reused; names match case-insensitively";
    c.execute({});
    b.execute({});
    // Both commands run after the handle was reused: each GetParts table has its 3 rows.
    EXPECT_EQ(c.value(0).toTable()->rowCount(), 3);
    EXPECT_EQ(b.value(0).toTable()->rowCount(), 3);
}

TEST_F(WireRoundTrip, OpenCommandsAreCappedAndUnpreparedOnesDoNotLinger)
{
    DataSnapServerOptions options;
    options.maxCommands = 2;
    start(options);
    ServerMethodCommand a(*m_connection, u"TServerMethods1.EchoString"_s);
    ServerMethodCommand b(*m_connection, u"TServerMethods1.GetParts"_s);
    a.prepare();
    b.prepare();
    ServerMethodCommand refused(*m_connection, u"TServerMethods1.GetParts"_s);
    try {
        refused.prepare();
        ADD_FAILURE() << "a third command was opened";
    } catch (const RemoteError &e) {
        EXPECT_TRUE(e.message().contains(u"at most 2 open commands"_s)) << e.message().toStdString();
    }
    EXPECT_TRUE(m_connection->isOpen()) << "the refusal is an ordinary error reply";
    // The earlier commands survive the refusal and still execute.
    b.execute({});
    EXPECT_EQ(b.value(0).toTable()->rowCount(), 3);

    // Unprepared executes whose results are all read (or that return none) hold no command.
    RawClient raw(m_server->serverPort());
    // Four rounds against a cap of two: a command left over by each unprepared execute would make
    // the third round's reply an error.
    const QByteArray unprepared = "{\"method\":\"execute\",\"params\":[{\"fields\":[-1,false,"
                                  "\"DataSnap.ServerMethod\",\"TServerMethods1.GetParts\"]}]}";
    raw.peer().write("{\"method\":\"connect\",\"params\":[{}]}");
    raw.peer().readMessage();
    for (int i = 0; i < 4; ++i) {
        raw.peer().write(unprepared);
        const wire::Node reply = raw.peer().readMessage();
        ASSERT_EQ(reply.firstKey(), u"result"_s) << i;
        raw.peer().readMessage(); // the table's only batch
        // No reply is read for reader_close. The assertion on the next round's first message shows
        // that nothing answers it ahead of the execute.
        raw.peer().write("{\"method\":\"reader_close\",\"params\":[1,0]}");
    }
}

TEST_F(WireRoundTrip, AnswersTheMetadataCommandOfAStockClient)
{
    start();
    RawClient client(m_server->serverPort());
    // As a stock client sends them: connect, the metadata command, and later reader_close for
    // its table together with the next request in one read.
    client.peer().write("{\"method\":\"connect\",\"params\":[{}]}{\"method\":\"execute\",\"params\":["
                        "{\"fields\":[-1,false,\"Dbx.MetaData\",\"GetDatabase\"]}]}");
    EXPECT_EQ(client.peer().readMessage().firstKey(), u"result"_s);
    const wire::Node reply = client.peer().readMessage();
    ASSERT_EQ(reply.firstKey(), u"result"_s);
    const wire::Node &items = reply.firstValue();
    // The items checked are the row count, the return row and the table, in that order.
    ASSERT_EQ(items.items.size(), 3u) << "rows, the return row and the table";
    const wire::Node *table = items.items[2].member(u"table");
    ASSERT_NE(table, nullptr);
    const wire::Node &columns = table->item(1, "columns").firstValue();
    // The first entry is checked against 17 and skipped; the column names are read from index 1
    // on.
    ASSERT_EQ(columns.items.at(0).number, 17);
    QStringList names;
    for (size_t i = 1; i < columns.items.size(); ++i)
        names << columns.items[i].items.at(0).string;
    EXPECT_EQ(names.mid(0, 3), (QStringList { u"QuoteChar"_s, u"ProcedureQuoteChar"_s, u"MaxCommands"_s }));
    EXPECT_EQ(names.last(), u"SupportsSchemas"_s);
    EXPECT_LT(wire::rawBlockOf(client.peer().readMessage().firstValue(), "batch").count, 0)
        << "one final batch holds the row";
    // reader_close and prepare arrive in one read. The prepare's result is the next message, so
    // reader_close sends nothing back.
    client.peer().write("{\"method\":\"reader_close\",\"params\":[1,0]}{\"method\":\"prepare\",\"params\":"
                        "[-1,false,\"DataSnap.ServerMethod\",\"TServerMethods1.EchoString\"]}");
    const wire::Node prepared = client.peer().readMessage();
    ASSERT_EQ(prepared.firstKey(), u"result"_s);
    EXPECT_NE(prepared.firstValue().items.at(0).member(u"handle"), nullptr);
}

TEST_F(WireRoundTrip, ConnectionCloseEndsTheServerSideAndCanReopen)
{
    start();
    auto clone = m_connection->clone();
    // A clone copies the settings but starts closed.
    EXPECT_FALSE(clone->isOpen());
    EXPECT_EQ(clone->port(), m_connection->port());
    clone->open();
    QElapsedTimer wait;
    wait.start();
    // The server counts connections on its own schedule, so the count is polled for up to 5 s
    // instead of read at once.
    while (m_server->connectionCount() != 2 && wait.elapsed() < 5000)
        QThread::msleep(10);
    EXPECT_EQ(m_server->connectionCount(), 2);
    clone->close();
    m_connection->close();
    wait.restart();
    while (m_server->connectionCount() != 0 && wait.elapsed() < 5000)
        QThread::msleep(10);
    EXPECT_EQ(m_server->connectionCount(), 0);
    // A closed connection object can be opened again and used for new calls.
    m_connection->open();
    EXPECT_EQ(call(u"EchoString"_s, { WireValue::text(u"again"_s) }).value(1).toText(), u"again"_s);
}

TEST_F(WireRoundTrip, ConnectHookCanRefuseCredentials)
{
    DataSnapServerOptions options;
    // Returning an empty std::any accepts the connect, and throwing refuses it. Only the user
    // D1234 is let in.
    options.onConnect = [](const ConnectRequest &request) -> std::any {
        for (const auto &[k, v] : request.properties) {
            if (k == u"DSAuthenticationUser"_s && v == u"D1234"_s)
                return {};
        }
        throw ServerMethodError(u"TDBXError"_s, 0,
            u"Authentication manager rejected user credentials. This may due to invalid combination "
            "of DS user name and password"_s);
    };
    m_server = std::make_unique<DataSnapServer>(m_registry, options);
    ASSERT_TRUE(m_server->listen(QHostAddress::LocalHost, 0));
    DataSnapConnection c;
    c.setHostName(u"127.0.0.1"_s);
    c.setPort(QString::number(m_server->serverPort()));
    try {
        c.open();
        ADD_FAILURE() << "opened without credentials";
    } catch (const RemoteError &e) {
        EXPECT_EQ(e.code(), 0);
        EXPECT_TRUE(e.message().startsWith(u"Remote error: Authentication manager rejected"_s));
    }
    // A refused connect leaves the client closed, so open can be called again once the property is
    // set.
    EXPECT_FALSE(c.isOpen());
    c.setProperty(u"DSAuthenticationUser"_s, u"D1234"_s);
    c.open();
    EXPECT_TRUE(c.isOpen());
}

// Sockets to `port` from the loopback address `from`, connected (the server may close them at once).
std::vector<std::unique_ptr<QTcpSocket>> connectFrom(const QString &from, quint16 port, int count)
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        // Binding to a distinct 127.0.0.x address makes the server see each group as a separate
        // peer address.
        s->bind(QHostAddress(from));
        s->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(s->waitForConnected(5000));
        sockets.push_back(std::move(s));
    }
    return sockets;
}

// A flood of connections from a few addresses is cut at once: each address holds at most its
// share, and the last places of the cap stay for an address that holds none, so a new client is
// served.
TEST_F(WireRoundTrip, ConnectionFloodLeavesRoomForANewClient)
{
    DataSnapServerOptions options;
    options.maxConnections = 12; // the last one (a tenth, at least one) kept for new addresses
    options.maxConnectionsPerAddress = 6;
    m_server = std::make_unique<DataSnapServer>(m_registry, options);
    ASSERT_TRUE(m_server->listen(QHostAddress::LocalHost, 0));
    // Of the 10 from .2, only 6 are kept under the per-address limit. From .3, 5 are kept before
    // the reserved twelfth place, so 6 + 5 = 11.
    auto first = connectFrom(u"127.0.0.2"_s, m_server->serverPort(), 10);
    auto second = connectFrom(u"127.0.0.3"_s, m_server->serverPort(), 10);
    QElapsedTimer wait;
    wait.start();
    while (m_server->connectionCount() < 11 && wait.elapsed() < 5000)
        QThread::msleep(10);
    // The extra 100 ms lets any late admissions happen, so the count is not checked while it may
    // still rise past 11.
    QThread::msleep(100);
    EXPECT_EQ(m_server->connectionCount(), 11) << "6 from .2, and .3 up to the reserved place";

    // A client from an address holding none (127.0.0.1) takes the reserved place and is served.
    m_connection = std::make_unique<DataSnapConnection>();
    m_connection->setHostName(u"127.0.0.1"_s);
    m_connection->setPort(QString::number(m_server->serverPort()));
    m_connection->open();
    EXPECT_EQ(call(u"EchoString"_s, { WireValue::text(u"hâlâ"_s) }).value(1).toText(), u"hâlâ"_s);
    EXPECT_EQ(m_server->connectionCount(), 12);
    // Full now: a client from another address takes the place of the oldest connection that
    // never said connect.
    auto late = connectFrom(u"127.0.0.5"_s, m_server->serverPort(), 1);
    // first[0] is the oldest connection that never said connect, so it is the one that makes room.
    EXPECT_TRUE(first[0]->waitForDisconnected(2000));
    // The late client was admitted: its filter query gets the 5-byte no-filter reply.
    late[0]->write(QByteArray(wire::kFilterQuery, 5));
    EXPECT_TRUE(late[0]->waitForReadyRead(2000));
    EXPECT_EQ(late[0]->readAll(), QByteArray(wire::kNoFilterReply, 5));
}

// A request must arrive whole within the request time-out however it trickles in, and a
// connection with nothing to say is closed after the idle time.
TEST_F(WireRoundTrip, SlowDripAndIdleConnectionsAreClosed)
{
    DataSnapServerOptions options;
    options.readTimeout = std::chrono::milliseconds(300);
    options.idleTimeout = std::chrono::milliseconds(300);
    start(options);
    RawClient drip(m_server->serverPort());
    // The request is longer than the 18 bytes dripped, so it never completes. At 50 ms a byte, the
    // 300 ms request time-out runs out after about six bytes.
    const QByteArray request = "{\"method\":\"connect\",\"params\":[{\"DriverName\":\"DataSnap\"}]}";
    QElapsedTimer elapsed;
    elapsed.start();
    // A byte every 50 ms: each read gets a byte long before any per-read time-out.
    bool closed = false;
    for (int i = 0; i < 18 && !closed; ++i) {
        try {
            drip.peer().write(request.mid(i, 1));
            closed = drip.closedWithin(50);
        } catch (const WireError &) {
            closed = true;
        }
    }
    EXPECT_TRUE(closed) << "still open after " << elapsed.elapsed() << " ms";

    RawClient idle(m_server->serverPort());
    idle.peer().write("{\"method\":\"connect\",\"params\":[{}]}");
    EXPECT_EQ(idle.peer().readMessage().firstKey(), u"result"_s);
    // 900 ms is three times the 300 ms idle time-out.
    EXPECT_TRUE(idle.closedWithin(900)) << "an idle connection is closed";
}

TEST_F(WireRoundTrip, ServerSkipsUnknownMethodsAndServesTheUnpreparedForm)
{
    // A separate server with default options, apart from the fixture's. TearDown tolerates this
    // because m_connection stays null.
    TestRegistry registry;
    DataSnapServer server(registry);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    RawClient client(server.serverPort());
    // Raw JSON first (no filter query), then requests in one write, as a client flushes them.
    client.peer().write(QByteArray("{\"method\":\"connect\",\"params\":[{}]}")
        + "{\"method\":\"frobnicate\",\"params\":[1,2]}" + "{\"method\":\"reader_close\",\"params\":[1,0]}"
        + "{\"method\":\"execute\",\"params\":[{\"fields\":[-1,false,\"DataSnap.ServerMethod\","
          "\"TServerMethods1.GetParts\"]}]}"
        + "{\"method\":\"vendor_property\",\"params\":[\"x\"]}");
    // frobnicate and reader_close get no reply: after connect, the next messages are the execute's
    // result, its batch and then the vendor_property answer.
    EXPECT_EQ(client.peer().readMessage().firstKey(), u"result"_s);
    const wire::Node reply = client.peer().readMessage();
    ASSERT_EQ(reply.firstKey(), u"result"_s);
    ASSERT_NE(reply.firstValue().items.size(), 0u);
    const wire::Node batch = client.peer().readMessage();
    EXPECT_EQ(wire::rawBlockOf(batch.firstValue(), "batch").count, -16);
    // vendor_property for an unknown name is answered with an empty string.
    EXPECT_EQ(client.peer().readMessage().firstValue().items.at(0).string, QString());
}

TEST_F(WireRoundTrip, StuckClientDoesNotStallOthers)
{
    start();
    // One client stops in the middle of a request.
    RawClient stuck(m_server->serverPort());
    stuck.peer().write(QByteArray(wire::kFilterQuery, 5) + "{\"method\":\"prep");
    // The filter query is answered even though the request after it never completes.
    EXPECT_EQ(stuck.peer().readExactly(5), QByteArray(wire::kNoFilterReply, 5));
    auto other = m_connection->clone();
    other->open();
    ServerMethodCommand echo(*other, u"TServerMethods1.EchoString"_s);
    echo.prepare();
    // The other connection is served while the stuck one still holds a half request.
    echo.execute({ WireValue::text(u"yine de"_s) });
    EXPECT_EQ(echo.value(1).toText(), u"yine de"_s);
}

} // namespace
