#include "DemoDatabaseFixture.h"

#include "core/remote/TServerMethods1Client.h"
#include "core/wire/ByteReader.h"
#include "core/wire/DataSnapConnection.h"
#include "core/wire/Message.h"
#include "core/wire/SocketSource.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace morvex;

namespace {

// scripts/package.sh points MORVEX_SERVER_BINARY at the program of the unpacked package.
QString serverBinary()
{
    const QString fromEnvironment = qEnvironmentVariable("MORVEX_SERVER_BINARY");
    return fromEnvironment.isEmpty() ? QStringLiteral(MORVEX_SERVER_BINARY) : fromEnvironment;
}

// Starts the server on a free port with extra arguments; returns the port, or 0.
quint16 startServer(QProcess &server, const QString &db, const QStringList &extra = {})
{
    server.start(serverBinary(), QStringList { u"--db"_s, db, u"--port"_s, u"0"_s } + extra);
    if (!server.waitForReadyRead(30000))
        return 0;
    const QString line = QString::fromUtf8(server.readLine());
    return quint16(
        QRegularExpression(u"listening on 127\\.0\\.0\\.1:(\\d+)"_s).match(line).captured(1).toUInt());
}

// Peak resident memory of a process in KiB, from /proc.
qint64 peakMemoryKiB(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match
        = QRegularExpression(u"VmHWM:\\s+(\\d+) kB"_s).match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Sends `request` on a fresh connection and returns everything the server writes until it
// closes the connection (or 10 s pass).
QByteArray answerTo(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10000))
        return {};
    socket.write(request);
    QByteArray answer;
    QDeadlineTimer deadline(10000);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

// The message of an error reply; empty for any other answer.
QString errorMessage(const wire::Node &answer)
{
    const wire::Node *error = answer.member(u"error");
    return error && error->member(u"message") ? error->member(u"message")->string : QString();
}

// A hostile client's connection to the server, logged in as the demo dealer: requests as bytes,
// answers read with the protocol's own tokenizer.
class RawConnection
{
public:
    explicit RawConnection(quint16 port)
        : m_source(m_socket, 10s)
        , m_reader(m_source)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(10000);
        send("{\"method\":\"connect\",\"params\":[{\"DSAuthenticationUser\":\"BAYI0\","
             "\"DSAuthenticationPassword\":\"1234\"}]}");
        m_connected = read().firstKey() == u"result"_s;
    }

    bool connected() const { return m_connected; }
    void send(const QByteArray &bytes) { wire::writeAll(m_socket, bytes, 10s); }
    wire::Node read() { return wire::readMessage(m_reader); }

    // A new command for the method: its handle, or -1 after an error reply (its message kept).
    int prepare(const QByteArray &method)
    {
        send("{\"method\":\"prepare\",\"params\":[-1,false,\"DataSnap.ServerMethod\",\"TServerMethods1."
            + method + "\"]}");
        const wire::Node answer = read();
        m_lastError = errorMessage(answer);
        if (answer.member(u"error"))
            return -1;
        return int(answer.member(u"result")
                       ->item(0, "handle")
                       .member(u"handle")
                       ->item(0, "handle")
                       .asInteger("handle"));
    }

    // Executes with a parameter row; the answer's first message.
    wire::Node execute(int handle, const QByteArray &row)
    {
        send("{\"method\":\"execute\",\"params\":[{\"handle\":[" + QByteArray::number(handle)
            + "]},{\"data\":[" + QByteArray::number(row.size()) + "," + row + "]}]}");
        return read();
    }

    const QString &lastError() const { return m_lastError; }

private:
    QTcpSocket m_socket;
    wire::SocketSource m_source;
    wire::ByteReader m_reader;
    bool m_connected = false;
    QString m_lastError;
};

// A short text field of a parameter row (Latin-1, at most 31 bytes).
QByteArray textField(const QByteArray &latin1)
{
    return char(0x20 | latin1.size()) + latin1;
}

// A more_blob chunk as a client answers the server's request.
QByteArray chunk(const QByteArray &bytes, bool last)
{
    return "{\"data\":[" + QByteArray::number(last ? -bytes.size() : bytes.size()).leftJustified(9) + ","
        + bytes + "]}";
}

// The legitimate client: our own connection and proxy log in with the dealer's identity.
bool servesALegitimateClient(quint16 port)
{
    DataSnapConnection connection;
    connection.setHostName(u"127.0.0.1"_s);
    connection.setPort(QString::number(port));
    connection.setReadTimeout(10s);
    connection.open();
    TServerMethods1Client proxy(connection);
    const bool served = proxy.BuyukGetir(u"DEMO-BAYI0"_s) != nullptr;
    connection.close();
    return served;
}

} // namespace

TEST(ServerExecutable, ServesUntilSigtermAndRefusesRemoteAddresses)
{
    test::DemoDatabaseFixture db(300);
    QProcess refused;
    refused.start(serverBinary(), { u"--db"_s, db.path(), u"--listen"_s, u"192.0.2.10"_s });
    ASSERT_TRUE(refused.waitForFinished(30000));
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(refused.readAllStandardError()).contains(u"--allow-remote"_s));

    QProcess server;
    server.start(serverBinary(), { u"--db"_s, db.path(), u"--port"_s, u"0"_s });
    ASSERT_TRUE(server.waitForReadyRead(30000));
    const QString line = QString::fromUtf8(server.readLine());
    const auto match = QRegularExpression(u"listening on 127\\.0\\.0\\.1:(\\d+)"_s).match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();

    DataSnapConnection connection;
    connection.setHostName(u"127.0.0.1"_s);
    connection.setPort(match.captured(1));
    connection.setReadTimeout(10s);
    connection.open();
    TServerMethods1Client proxy(connection);
    auto session = proxy.BuyukGetir(u"DEMO-BAYI0"_s);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->ADI(), u"BAYI0"_s);
    connection.close();

    ::kill(pid_t(server.processId()), SIGTERM);
    ASSERT_TRUE(server.waitForFinished(30000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
}

TEST(ServerExecutable, InitDemoAndBindIdentity)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"demo.db"_s);
    QProcess init;
    init.start(serverBinary(),
        { u"--init-demo"_s, path, u"--stock"_s, u"120"_s, u"--register-identity"_s, u"AA-BB-CC"_s });
    ASSERT_TRUE(init.waitForFinished(60000));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(init.readAllStandardOutput()).contains(u"120 stock items"_s));

    QProcess bind;
    bind.start(
        serverBinary(), { u"--db"_s, path, u"--bind-identity"_s, u"AA-BB-CC"_s, u"--as"_s, u"PERSONEL2"_s });
    ASSERT_TRUE(bind.waitForFinished(30000));
    EXPECT_EQ(bind.exitCode(), 0);
    QProcess unknown;
    unknown.start(
        serverBinary(), { u"--db"_s, path, u"--bind-identity"_s, u"AA-BB-CC"_s, u"--as"_s, u"YOK"_s });
    ASSERT_TRUE(unknown.waitForFinished(30000));
    EXPECT_EQ(unknown.exitCode(), 2);
    QProcess missing;
    missing.start(serverBinary(), { u"--db"_s, dir.filePath(u"yok.db"_s), u"--port"_s, u"0"_s });
    ASSERT_TRUE(missing.waitForFinished(30000));
    EXPECT_EQ(missing.exitCode(), 2);
}

// A hostile request of 10 MB (five million one-digit numbers in one array), and one string
// larger than the size cap, are refused with an error reply and a closed connection, and the
// server's memory stays bounded; it serves the next client as before. Documented bound: the
// server's peak resident memory grows by less than 64 MiB (it grew by more than 1 GiB when
// every element was parsed).
TEST(ServerExecutable, OversizedRequestsAreRefusedWithBoundedMemory)
{
    test::DemoDatabaseFixture db(300);
    QProcess server;
    const quint16 port = startServer(server, db.path(), { u"--max-message-bytes"_s, u"4000000"_s });
    ASSERT_NE(port, 0);
    const qint64 before = peakMemoryKiB(server.processId());

    QByteArray flat = "{\"method\":\"execute\",\"params\":[";
    flat.reserve(10'000'100);
    for (int i = 0; i < 5'000'000; ++i)
        flat.append(i == 0 ? "1" : ",1");
    flat.append("]}");
    const QByteArray refused = answerTo(port, flat);
    EXPECT_TRUE(refused.startsWith("{\"error\":")) << refused.left(200).toStdString();
    EXPECT_TRUE(refused.contains("more than 20000 elements")) << refused.left(200).toStdString();

    const QByteArray longText
        = "{\"method\":\"prepare\",\"params\":[-1,false,\"" + QByteArray(5'000'000, 'x') + "\"]}";
    const QByteArray tooLarge = answerTo(port, longText);
    EXPECT_TRUE(tooLarge.contains("larger than 4000000 bytes")) << tooLarge.left(200).toStdString();

    const qint64 after = peakMemoryKiB(server.processId());
    ASSERT_GT(before, 0);
    EXPECT_LT(after - before, 64 * 1024) << before << " KiB -> " << after << " KiB";

    EXPECT_TRUE(servesALegitimateClient(port));
    server.kill();
    server.waitForFinished(30000);
}

// A text for a 100-character parameter sent in pieces is refused after the first piece that
// takes it past 100 characters: the server asks for no more, so a client that goes on sending
// grows nothing, and the same connection is served afterwards. Characters are counted, not
// bytes: 90 Turkish letters (181 bytes) in pieces pass.
TEST(ServerExecutable, StreamedTextIsRefusedAtItsParameterLimit)
{
    test::DemoDatabaseFixture db(300);
    QProcess server;
    const quint16 port = startServer(server, db.path());
    ASSERT_NE(port, 0);

    RawConnection hostile(port);
    ASSERT_TRUE(hostile.connected());
    const int search = hostile.prepare("OrvexdeAra");
    ASSERT_GE(search, 0) << hostile.lastError().toStdString();
    // The first search builds the kept genuine-parts list; the peak is taken after it, so that only
    // what the streamed text costs is measured.
    ASSERT_EQ(hostile.execute(search, textField("FREN") + '\xC0').firstKey(), u"result"_s);
    hostile.read();
    const qint64 before = peakMemoryKiB(server.processId());
    // 0x50: a text of which 10 bytes come in the row and the rest on request.
    wire::Node answer = hostile.execute(search, QByteArray("\x50\x00\x0A", 3) + QByteArray(10, 'x') + '\xC0');
    const QByteArray piece(32736, 'x');
    qint64 sent = 10;
    while (answer.firstKey() == u"more_blob"_s && sent < 64 * 1024 * 1024) {
        hostile.send(chunk(piece, false));
        sent += piece.size();
        answer = hostile.read();
    }
    EXPECT_EQ(errorMessage(answer).toStdString(),
        "Remote error: Arama metni en fazla 100 karakter olabilir (32746 karakter gönderildi)");
    EXPECT_EQ(sent, 10 + piece.size()) << "refused after the first piece past the limit";
    // Pieces nobody asked for are read and dropped one by one.
    for (int i = 0; i < 64; ++i)
        hostile.send(chunk(piece, false));

    // 90 Turkish letters: FF, then two bytes each.
    QByteArray turkish("\xFF", 1);
    for (int i = 0; i < 90; ++i)
        turkish.append("\x01\x5F", 2); // ş
    answer
        = hostile.execute(search, char(0x50 | 0x00) + QByteArray("\x00\x01", 2) + turkish.left(1) + '\xC0');
    ASSERT_EQ(answer.firstKey(), u"more_blob"_s);
    hostile.send(chunk(turkish.mid(1, 100), false));
    ASSERT_EQ(hostile.read().firstKey(), u"more_blob"_s);
    hostile.send(chunk(turkish.mid(101), true));
    answer = hostile.read();
    EXPECT_EQ(answer.firstKey(), u"result"_s) << errorMessage(answer).toStdString();
    hostile.read(); // the result table's only batch

    answer = hostile.execute(search, textField("FREN") + '\xC0');
    EXPECT_EQ(answer.firstKey(), u"result"_s) << errorMessage(answer).toStdString();
    hostile.read();

    const qint64 after = peakMemoryKiB(server.processId());
    EXPECT_LT(after - before, 16 * 1024) << before << " KiB -> " << after << " KiB";
    EXPECT_TRUE(servesALegitimateClient(port));
    server.kill();
    server.waitForFinished(30000);
}

// Open commands and held results per connection, with the caps lowered to 4 and 2: a fifth
// command is refused with an error reply until one is closed; a third result drops the one
// executed longest ago; unprepared executes (a stock client's metadata command) that are never
// closed take no places beyond the held results: the ones whose results went go with them, and
// the ones read to the end give their places up to new commands.
TEST(ServerExecutable, CommandsAndHeldResultsAreCappedPerConnection)
{
    test::DemoDatabaseFixture db(300);
    QProcess server;
    const quint16 port
        = startServer(server, db.path(), { u"--max-commands"_s, u"4"_s, u"--max-held-results"_s, u"2"_s });
    ASSERT_NE(port, 0);

    RawConnection client(port);
    ASSERT_TRUE(client.connected());
    std::vector<int> handles;
    for (int i = 0; i < 4; ++i)
        handles.push_back(client.prepare("OrvexdeAra"));
    EXPECT_EQ(handles, (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(client.prepare("OrvexdeAra"), -1);
    EXPECT_EQ(client.lastError().toStdString(),
        "Remote error: A connection may hold at most 4 open commands; close one first");
    client.send("{\"method\":\"command_close\",\"params\":[3]}");
    EXPECT_EQ(client.prepare("OrvexdeAra"), 3) << "closing a command frees its place";

    for (const int handle : { 0, 1, 2 }) {
        ASSERT_EQ(client.execute(handle, textField("A") + '\xC0').firstKey(), u"result"_s);
        client.read(); // the first batch; the reader stays open
    }
    const auto nextAnswer = [&](int handle) {
        client.send("{\"method\":\"next\",\"params\":[1,0," + QByteArray::number(handle) + "]}");
        return client.read().firstKey();
    };
    EXPECT_EQ(nextAnswer(0), u"error"_s) << "the oldest result was dropped";
    EXPECT_EQ(nextAnswer(1), u"data"_s);
    EXPECT_EQ(nextAnswer(2), u"data"_s);
    for (const int handle : handles)
        client.send("{\"method\":\"command_close\",\"params\":[" + QByteArray::number(handle) + "]}");

    const QByteArray metaData = "{\"method\":\"execute\",\"params\":[{\"fields\":[-1,false,\"Dbx.MetaData\","
                                "\"GetDatabase\"]}]}";
    std::vector<int> unclosed;
    for (int i = 0; i < 20; ++i) {
        client.send(metaData);
        const wire::Node answer = client.read();
        ASSERT_EQ(answer.firstKey(), u"result"_s) << i << ": " << errorMessage(answer).toStdString();
        // Its handle is the first number of the table's fields.
        for (const wire::Node &part : answer.member(u"result")->items) {
            if (const wire::Node *table = part.member(u"table"))
                unclosed.push_back(
                    int(table->item(0, "fields").member(u"fields")->item(0, "handle").asInteger("handle")));
        }
        client.read(); // its only batch
    }
    ASSERT_EQ(unclosed.size(), 20u);
    // Two still hold their results; the rest went with them.
    for (const int handle : { unclosed[18], unclosed[19] })
        client.send("{\"method\":\"reader_close\",\"params\":[1," + QByteArray::number(handle) + "]}");
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(client.prepare("OrvexdeAra"), 0) << i << ": " << client.lastError().toStdString();

    EXPECT_TRUE(servesALegitimateClient(port));
    server.kill();
    server.waitForFinished(30000);
}
