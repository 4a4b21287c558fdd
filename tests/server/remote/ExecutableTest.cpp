#include "DemoDatabaseFixture.h"

#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"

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

    DataSnapConnection connection;
    connection.setHostName(u"127.0.0.1"_s);
    connection.setPort(QString::number(port));
    connection.setReadTimeout(10s);
    connection.open();
    TServerMethods1Client proxy(connection);
    EXPECT_TRUE(proxy.BuyukGetir(u"DEMO-BAYI0"_s));
    connection.close();
    server.kill();
    server.waitForFinished(30000);
}
