// What an operator relies on: the log of a running morvex-server and backups taken while it
// serves.
#include "ServerHarness.h"

#include "core/wire/ServerMethodCommand.h"
#include "core/wire/WireError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace morvex;
using namespace morvex::test;

namespace {

QString serverBinary()
{
    return QStringLiteral(MORVEX_SERVER_BINARY);
}

// Starts morvex-server over `db` on a free port; returns the port.
QString startServer(QProcess &server, const QString &db, const QStringList &extra)
{
    server.start(serverBinary(), QStringList { u"--db"_s, db, u"--port"_s, u"0"_s } + extra);
    if (!server.waitForReadyRead(30000))
        return {};
    const QString line = QString::fromUtf8(server.readLine());
    return QRegularExpression(u"listening on 127\\.0\\.0\\.1:(\\d+)"_s).match(line).captured(1);
}

QString scalar(const QString &database, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    QString value = u"(no result)"_s;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    else
        value = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

} // namespace

// A session, a call with a forged password, an unknown method: the log shows the connection with
// its peer and calls, the refused call, the authentication failure and (threshold 0) every call
// as slow, and never the password or the session's computer identity.
TEST(ServerLog, ShowsConnectionsRefusedAuthenticationAndSlowCallsButNoSecrets)
{
    const QString secret = u"gizli-parola-987"_s;
    DemoDatabaseFixture db;
    QProcess server;
    const QString port
        = startServer(server, db.path(), { u"--log-level"_s, u"info"_s, u"--slow-call-ms"_s, u"0"_s });
    ASSERT_FALSE(port.isEmpty()) << server.readAllStandardError().toStdString();
    {
        DataSnapConnection connection;
        connection.setHostName(u"127.0.0.1"_s);
        connection.setPort(port);
        connection.setReadTimeout(10s);
        connection.open();
        TServerMethods1Client proxy(connection);
        std::unique_ptr<TSonucBilgisi> session = proxy.BuyukGetir(u"DEMO-BAYI0"_s);
        ASSERT_TRUE(session);
        session->setSIFRE(secret);
        EXPECT_THROW(proxy.SepetHepsiniSil(std::move(session)), RemoteError);
        ServerMethodCommand unknown(connection, u"TServerMethods1.SepetiUcur"_s);
        EXPECT_THROW(unknown.prepare(), RemoteError);
        connection.close();
    }
    ::kill(pid_t(server.processId()), SIGTERM);
    ASSERT_TRUE(server.waitForFinished(30000));
    EXPECT_EQ(server.exitCode(), 0);
    const QString log = QString::fromUtf8(server.readAllStandardError());

    const QString peer = u"127\\.0\\.0\\.1:\\d+"_s;
    for (const QString &expected :
        {
            u"info: connection from %1 opened"_s.arg(peer),
            u"warning: authentication failed: call TServerMethods1\\.SepetHepsiniSil from %1: Oturum bilgisi geçersiz"_s
                .arg(peer),
            u"warning: refused call TServerMethods1\\.SepetiUcur from %1: .*not found"_s.arg(peer),
            u"warning: slow call TServerMethods1\\.BuyukGetir from %1: \\d+ ms"_s.arg(peer),
            u"info: connection from %1 closed after \\d+ ms, 2 calls"_s.arg(peer),
            u"info: stopping: \\d+ connections open"_s,
        }) {
        EXPECT_TRUE(QRegularExpression(expected).match(log).hasMatch()) << expected.toStdString() << "\nin:\n"
                                                                        << log.toStdString();
    }
    EXPECT_FALSE(log.contains(secret)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"DEMO-BAYI0"_s)) << log.toStdString();
}

// Four clients keep adding basket lines while `morvex-server --backup` copies the database: the
// copy is whole (integrity_check) and holds every line stored before the backup started.
TEST(ServerBackup, CopyWhileClientsWriteIsConsistent)
{
    ServerHarness server;
    const TSonucBilgisi session = server.session(u"DEMO-BAYI0"_s);
    constexpr int kDealer = 3;
    constexpr int kClients = 4;
    std::atomic<bool> stop { false };
    std::atomic<int> added { 0 };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t) {
        clients.emplace_back([&, t] {
            try {
                auto connection = server.connect();
                TServerMethods1Client proxy(*connection);
                for (int i = 0; !stop.load(); ++i) {
                    proxy.SepetEkle(
                        copyOf(session), kDealer, 10 + (t * 50 + i) % 200, {}, {}, 1, 18, 0, 0, 3, 0);
                    ++added;
                }
            } catch (const std::exception &e) {
                ++failures;
                ADD_FAILURE() << "client " << t << ": " << e.what();
            }
        });
    }
    while (added.load() < 20 && failures.load() == 0)
        std::this_thread::sleep_for(5ms);
    const int linesBefore = scalar(server.databasePath(), "SELECT count(*) FROM sepet").toInt();

    const QString copy = QFileInfo(server.databasePath()).dir().filePath(u"yedek.db"_s);
    QProcess backup;
    backup.start(serverBinary(), { u"--backup"_s, copy, u"--db"_s, server.databasePath() });
    ASSERT_TRUE(backup.waitForFinished(60000));
    stop = true;
    for (std::thread &t : clients)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    ASSERT_EQ(backup.exitCode(), 0) << backup.readAllStandardError().toStdString();
    EXPECT_TRUE(backup.readAllStandardOutput().contains("pages"));

    EXPECT_EQ(scalar(copy, "PRAGMA integrity_check"), u"ok"_s);
    const int linesInCopy = scalar(copy, "SELECT count(*) FROM sepet").toInt();
    EXPECT_GE(linesInCopy, linesBefore);
    EXPECT_FALSE(QFileInfo::exists(copy + u".partial"_s));
}

// A failing backup names the reason, exits 2 and leaves no file behind.
TEST(ServerBackup, MissingDatabaseIsRefused)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"yedek.db"_s);
    QProcess backup;
    backup.start(serverBinary(), { u"--backup"_s, copy, u"--db"_s, dir.filePath(u"yok.db"_s) });
    ASSERT_TRUE(backup.waitForFinished(30000));
    EXPECT_EQ(backup.exitCode(), 2);
    EXPECT_TRUE(backup.readAllStandardError().contains("yok.db"));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(copy + u".partial"_s));
}
