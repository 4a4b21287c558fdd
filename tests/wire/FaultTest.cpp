// The client against scripted servers that misbehave: every fault raises a clear exception,
// leaves nothing half-filled behind and never hangs.

#include "TestPeer.h"

#include "core/data/RecordSet.h"
#include "core/local/RetryingOpener.h"
#include "core/wire/DataSnapConnection.h"
#include "core/wire/ServerMethodCommand.h"
#include "core/wire/WireError.h"
#include "core/wire/WireStream.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// Short enough that the client gives up before any peer that stays silent for 1500 ms.
constexpr std::chrono::milliseconds kShortTimeout { 400 };

// Raw bytes from a literal, NULs included.
template <size_t N> QByteArray raw(const char (&text)[N])
{
    // N - 1 drops the literal's closing NUL, while NULs inside the literal stay because the length
    // is given explicitly.
    return QByteArray(text, N - 1);
}

// A prepare reply with two parameters, which the EchoString cases below use.
const QByteArray kPrepareEcho = "{\"result\":[{\"handle\":[0]},{\"fields\":[0,false]},{\"parameters\":[2,"
                                "[26,0,1,0,0,\"Value\",0,0,0],[26,0,4,0,0,\"ReturnParameter\",0,0,0]]}]}";
// A prepare reply with only a return parameter, for the GetParts cases.
const QByteArray kPrepareTable = "{\"result\":[{\"handle\":[0]},{\"fields\":[0,false]},{\"parameters\":[1,"
                                 "[23,0,4,0,0,\"ReturnParameter\",0,0,0]]}]}";
// A result head whose single value is followed by a table description. Cases append their own
// "data" batch to it, and the "table placeholder without a table" case sends that same value byte
// alone.
const QByteArray kTableHead = QByteArray("{\"result\":[{\"rows\":[0]},{\"data\":[1,") + '\x60'
    + "]},{\"table\":[{\"fields\":[0,false,1,0,true]},{\"columns\":[2,[\"PartNo\",26,0,0,0,0,1,0],"
      "[\"Qty\",6,0,0,0,4,1,0]]}]}]}";

// The connection is only set up, not opened; each test opens it or expects open() to fail.
std::unique_ptr<DataSnapConnection> connectTo(quint16 port)
{
    auto c = std::make_unique<DataSnapConnection>();
    c->setHostName(u"127.0.0.1"_s);
    c->setPort(QString::number(port));
    c->setReadTimeout(kShortTimeout);
    return c;
}

// Answers prepare with `prepareReply`, then each execute with the next of `replies` (an empty one:
// no answer at all), then closes.
ScriptedPeer::Script answering(QByteArray prepareReply, std::vector<QByteArray> replies)
{
    // The script copies its arguments because it runs after this call has returned.
    return [prepareReply, replies](PeerSocket &s) {
        // The first message is the prepare request, whatever it contains.
        s.readMessage();
        s.write(prepareReply);
        for (const QByteArray &reply : replies) {
            // reader_close comes along with the next request and has no answer.
            while (s.readMessage().member(u"method")->string != u"execute") { }
            if (reply.isEmpty()) {
                // Silence: the client has to give up on its own.
                s.readRest(std::chrono::milliseconds(1500));
                return;
            }
            s.write(reply);
        }
        // Then the server goes away.
    };
}

// Returns "kind: message" for the expected exception type, the what() text for any other
// std::exception, and "no exception" otherwise; callers check only a prefix.
template <typename Exception> QString raisedBy(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Exception &e) {
        return e.kind() + u": "_s + e.message();
    } catch (const std::exception &e) {
        return u"other exception: "_s + QString::fromUtf8(e.what());
    }
    return u"no exception"_s;
}

TEST(WireFaults, BrokenRepliesRaiseAndCloseTheConnection)
{
    // table chooses GetParts instead of EchoString, and expectedKind is a prefix of the text
    // raisedBy returns, so it may hold the start of the message as well.
    struct Case
    {
        const char *label;
        QByteArray prepareReply;
        std::vector<QByteArray> executeReplies;
        bool table;
        const char *expectedKind;
    } cases[] = {
        { "server closes in the middle of the prepare reply", kPrepareEcho.left(30), {}, false,
            "ConnectionError" },
        { "bytes that do not parse", "{\"result\":[{\"handle\":[0]} @@@", {}, false, "ProtocolError" },
        { "result row with too few values", kPrepareEcho,
            { QByteArray("{\"result\":[{\"rows\":[0]},{\"data\":[1,") + '\xC0' + "]}]}" }, false,
            "ProtocolError" },
        { "result row with too many values", kPrepareEcho,
            { QByteArray("{\"result\":[{\"rows\":[0]},{\"data\":[3,") + "\xC0\xC0\xC0" + "]}]}" }, false,
            "ProtocolError" },
        { "a value of the wrong kind", kPrepareEcho,
            { QByteArray("{\"result\":[{\"rows\":[0]},{\"data\":[6,") + raw("\xC0\x40\x00\x00\x00\x00")
                + "]}]}" },
            false, "ProtocolError" },
        { "no values for the result", kPrepareEcho, { "{\"result\":[{\"rows\":[0]}]}" }, false,
            "ProtocolError" },
        { "table row cut in the middle", kPrepareTable,
            { kTableHead + "{\"data\":[-8," + "\x22\x41\x31\x61\x05\x23\x42\x32" + "]}" }, true,
            "ProtocolError" },
        { "table cell of the wrong kind", kPrepareTable,
            { kTableHead + "{\"data\":[-8," + raw("\x22\x41\x31\x40\x00\x00\x00\x00") + "]}" }, true,
            "ProtocolError" },
        { "table announced without a table value", kPrepareTable,
            { QByteArray("{\"result\":[{\"rows\":[0]},{\"data\":[1,") + '\xC0' + "]},"
                + kTableHead.mid(kTableHead.indexOf("{\"table\"")) + "{\"data\":[0]}" },
            true, "ProtocolError" },
        { "table placeholder without a table", kPrepareTable,
            { QByteArray("{\"result\":[{\"rows\":[0]},{\"data\":[1,") + '\x60' + "]}]}" }, true,
            "ProtocolError" },
        { "server closes before the table's first batch", kPrepareTable, { kTableHead }, true,
            "ConnectionError" },
        { "server never answers execute", kPrepareEcho, { QByteArray() }, false, "TimeoutError" },
        { "a reply with more elements than a message may hold", kPrepareEcho,
            { "{\"result\":[" + QByteArray("1,").repeated(30'000) + "1]}" }, false,
            "ProtocolError: The message has more than" },
        { "a data block larger than a message may hold", kPrepareEcho,
            { "{\"result\":[{\"rows\":[0]},{\"data\":[20000000,abc" }, false,
            "ProtocolError: The message is larger than" },
    };
    // Each case gets a fresh peer, connection and command.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedPeer peer(answering(c.prepareReply, c.executeReplies));
        auto connection = connectTo(peer.port());
        connection->open();
        ServerMethodCommand command(
            *connection, c.table ? u"TServerMethods1.GetParts"_s : u"TServerMethods1.EchoString"_s);
        // Prepare and execute run together, so a fault in the prepare reply is raised by prepare()
        // and execute never runs.
        const QString raised = raisedBy<WireError>([&] {
            command.prepare();
            command.execute({ WireValue::text(u"abc"_s) });
        });
        EXPECT_TRUE(raised.startsWith(QLatin1StringView(c.expectedKind))) << raised.toStdString();
        EXPECT_EQ(command.valueCount(), 0) << "nothing half-filled is handed on";
        // After any of these faults the connection is already closed, before close() is called
        // below.
        EXPECT_FALSE(connection->isOpen()) << "a stream in an unknown state is not used again";
        connection->close();
        EXPECT_EQ(peer.finish(), std::vector<QString> {});
    }
}

TEST(WireFaults, ErrorReplyKeepsTheConnectionAndDropsEarlierResults)
{
    // The three replies answer three executes in turn: a one-row batch, an error, and a table head
    // with no rows.
    ScriptedPeer peer(answering(kPrepareTable,
        { kTableHead + "{\"data\":[-5," + "\x22\x41\x31\x61\x05" + "]}",
            "{\"error\":{\"name\":\"EDatabaseError\",\"code\":5,\"message\":\"Remote error: disk full\"}",
            kTableHead + "{\"data\":[0]}" }));
    auto connection = connectTo(peer.port());
    connection->open();
    ServerMethodCommand command(*connection, u"TServerMethods1.GetParts"_s);
    command.prepare();
    command.execute({});
    ASSERT_EQ(command.value(0).toTable()->rowCount(), 1);
    // The first result is kept alive across the failing execute.
    const std::shared_ptr<RecordSet> first = command.value(0).toTable();
    try {
        command.execute({});
        ADD_FAILURE() << "no error";
    } catch (const RemoteError &e) {
        EXPECT_EQ(e.kind(), u"EDatabaseError"_s);
        EXPECT_EQ(e.plainMessage(), u"disk full"_s);
    }
    // The error reply leaves the command with no values at all, not the earlier table.
    EXPECT_EQ(command.valueCount(), 0);
    // A well-formed error reply does not close the connection, so the third execute can still use
    // it.
    EXPECT_TRUE(connection->isOpen());
    command.execute({});
    const auto &empty = command.value(0).toTable();
    EXPECT_EQ(empty->fieldCount(), 2) << "an empty table keeps its columns";
    EXPECT_EQ(empty->rowCount(), 0);
    connection->close();
    EXPECT_EQ(peer.finish(), std::vector<QString> {});
}

TEST(WireFaults, ErrorInPlaceOfANextBatch)
{
    ScriptedPeer peer([](PeerSocket &s) {
        s.readMessage();
        s.write(kPrepareTable);
        s.readMessage();
        s.write(kTableHead + "{\"data\":[5," + "\x22\x41\x31\x61\x05" + "]}");
        // The client has to ask for the next batch with a "next" request, which is answered here
        // with an error.
        const wire::Node next = s.readMessage();
        if (next.member(u"method")->string != u"next")
            throw std::runtime_error("expected next");
        s.write("{\"error\":{\"name\":\"TDBXError\",\"code\":5,\"message\":\"Remote error: reader gone\"}");
        // The failed reader is closed with the next request.
        const wire::Node close = s.readMessage();
        if (close.member(u"method")->string != u"reader_close")
            throw std::runtime_error("expected reader_close");
        s.readRest(std::chrono::milliseconds(1500));
    });
    auto connection = connectTo(peer.port());
    connection->open();
    {
        ServerMethodCommand command(*connection, u"TServerMethods1.GetParts"_s);
        command.prepare();
        EXPECT_TRUE(raisedBy<RemoteError>([&] {
            command.execute({});
        }).startsWith(u"TDBXError: Remote error: reader gone"_s));
        EXPECT_EQ(command.valueCount(), 0);
    }
    connection->close();
    EXPECT_EQ(peer.finish(), std::vector<QString> {});
}

TEST(WireFaults, StreamReadFailsClearlyWhenTheServerGoes)
{
    ScriptedPeer peer([](PeerSocket &s) {
        s.readMessage();
        s.write("{\"result\":[{\"handle\":[0]},{\"fields\":[0,false]},{\"parameters\":[1,"
                "[33,40,4,0,0,\"ReturnParameter\",0,0,0]]}]}");
        s.readMessage();
        // The data block is 1027 bytes: the 3 bytes given by raw() followed by 1024 bytes of 'p'.
        s.write(QByteArray("{\"result\":[{\"rows\":[0]},{\"data\":[1027,") + raw("\x50\x04\x00")
            + QByteArray(1024, 'p') + "]}]}");
        s.readMessage(); // more_blob: the server goes away instead of answering
    });
    auto connection = connectTo(peer.port());
    connection->open();
    ServerMethodCommand command(*connection, u"TServerMethods1.GetPdf"_s);
    command.prepare();
    command.execute({});
    const auto &stream = command.value(0).toStream();
    // The first block comes out of the bytes already received; the second needs a more_blob
    // request, after which the peer's script ends and the connection closes.
    EXPECT_EQ(stream->readBlock(1024), QByteArray(1024, 'p'));
    EXPECT_TRUE(raisedBy<ConnectionError>([&] { stream->readBlock(1024); }).startsWith(u"ConnectionError"_s));
    EXPECT_FALSE(connection->isOpen());
    EXPECT_EQ(peer.finish(), std::vector<QString> {});
}

TEST(WireFaults, OpenFailsClearly)
{
    struct Case
    {
        const char *label;
        ScriptedPeer::Script script;
        const char *expected;
    } cases[] = {
        { "server asks for transport filters",
            [](PeerSocket &s) {
                // Each script reads the client's 5 opening bytes itself before answering.
                s.readExactly(5);
                s.write(QByteArray("\x0D\x00\x00\x00\x10", 5));
            },
            "ProtocolError: The server requires transport filters" },
        { "server never answers the handshake",
            [](PeerSocket &s) { s.readRest(std::chrono::milliseconds(1500)); }, "TimeoutError" },
        { "server closes after the handshake",
            [](PeerSocket &s) {
                s.readExactly(5);
                s.write(QByteArray("\x06\x00\x00\x00\x00", 5));
            },
            "ConnectionError" },
        { "server rejects the credentials",
            [](PeerSocket &s) {
                s.readExactly(5);
                s.write(QByteArray("\x06\x00\x00\x00\x00", 5));
                s.readMessage();
                s.write("{\"error\":{\"name\":\"TDBXError\",\"code\":0,\"message\":\"Remote error: "
                        "Authentication manager "
                        "rejected user credentials. This may due to invalid combination of DS user name and "
                        "password\"}");
                s.readRest(std::chrono::milliseconds(1500));
            },
            "TDBXError: Remote error: Authentication manager rejected user credentials." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedPeer peer(c.script, false);
        auto connection = connectTo(peer.port());
        // Only open() runs here; every case fails before the connection is usable.
        const QString raised = raisedBy<WireError>([&] { connection->open(); });
        EXPECT_TRUE(raised.startsWith(QLatin1StringView(c.expected))) << raised.toStdString();
        EXPECT_FALSE(connection->isOpen());
        connection->close();
        EXPECT_EQ(peer.finish(), std::vector<QString> {});
    }
}

TEST(WireFaults, RetryingOpenerGivesUpOnADeadPortAndOpensALiveOne)
{
    // A port that was free a moment ago: nothing listens there now.
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        // The probe server closes at the end of the braces, leaving a port number that nothing
        // listens on.
        deadPort = probe.serverPort();
    }
    auto dead = connectTo(deadPort);
    EXPECT_TRUE(
        raisedBy<ConnectionError>([&] { dead->open(); }).startsWith(u"ConnectionError: Cannot connect"_s));
    int pauses = 0;
    int reports = 0;
    // In Reporting mode, the dead port gets one report and one pause for each of the
    // kOpenerAttempts attempts before openWithRetries returns false.
    EXPECT_FALSE(openWithRetries(
        *dead, OpenerMode::Reporting, [&] { ++reports; }, [&](std::chrono::milliseconds) { ++pauses; }));
    EXPECT_EQ(pauses, kOpenerAttempts);
    EXPECT_EQ(reports, 1);

    auto invalid = connectTo(0);
    // The port is kept as text, so a value that is not a number is rejected when open() runs.
    invalid->setPort(u"90x0"_s);
    EXPECT_TRUE(
        raisedBy<ConnectionError>([&] { invalid->open(); }).startsWith(u"ConnectionError: Invalid port"_s));

    ScriptedPeer peer([](PeerSocket &) {});
    auto live = connectTo(peer.port());
    // Silent mode needs no report callback, and the live peer opens on the first try.
    EXPECT_TRUE(openWithRetries(*live, OpenerMode::Silent, {}, [](std::chrono::milliseconds) {}));
    EXPECT_TRUE(live->isOpen());
    live->close();
    EXPECT_EQ(peer.finish(), std::vector<QString> {});
}

} // namespace
