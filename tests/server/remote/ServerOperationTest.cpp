// What an operator relies on: the log of a running morvex-server and backups taken while it
// serves.
#include "ServerHarness.h"

#include "server/app/ServerLog.h"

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
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace morvex;
using namespace morvex::test;

namespace {

// The path is fixed at build time by the MORVEX_SERVER_BINARY macro.
QString serverBinary()
{
    return QStringLiteral(MORVEX_SERVER_BINARY);
}

// Starts morvex-server over `db` on a free port; returns the port.
QString startServer(QProcess &server, const QString &db, const QStringList &extra)
{
    // Port 0 makes the server pick a free port; the test learns it from the first line the server
    // writes.
    server.start(serverBinary(), QStringList { u"--db"_s, db, u"--port"_s, u"0"_s } + extra);
    // Waits up to 30 seconds for any output; the empty return makes the caller's assertion fail
    // and print standard error.
    if (!server.waitForReadyRead(30000))
        return {};
    const QString line = QString::fromUtf8(server.readLine());
    return QRegularExpression(u"listening on 127\\.0\\.0\\.1:(\\d+)"_s).match(line).captured(1);
}

// Returns the first column of the first row as text, opening the database read-only. If preparing
// fails or no row comes back, SQLite's error text is returned instead, so a comparison fails
// showing the reason.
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
    // Finalizing a null statement is a harmless no-op in SQLite, so this runs whether or not
    // preparing succeeded.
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
    // The forged password written into the session record; the log must never contain it.
    const QString secret = u"gizli-parola-987"_s;
    DemoDatabaseFixture db;
    QProcess server;
    // --slow-call-ms 0 makes every call count as slow, so BuyukGetir is expected in a slow-call
    // line.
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
        // The connection carries no credentials; the session record is fetched by identity alone.
        std::unique_ptr<TSonucBilgisi> session = proxy.BuyukGetir(u"DEMO-BAYI0"_s);
        ASSERT_TRUE(session);
        // Replacing the password makes SepetHepsiniSil fail authentication, which should produce
        // the warning line below.
        session->setSIFRE(secret);
        EXPECT_THROW(proxy.SepetHepsiniSil(std::move(session)), RemoteError);
        // A method name the server does not know: prepare is refused, giving the "refused call ...
        // not found" line.
        ServerMethodCommand unknown(connection, u"TServerMethods1.SepetiUcur"_s);
        EXPECT_THROW(unknown.prepare(), RemoteError);
        connection.close();
    }
    ::kill(pid_t(server.processId()), SIGTERM);
    ASSERT_TRUE(server.waitForFinished(30000));
    EXPECT_EQ(server.exitCode(), 0);
    // Standard error is read after the process has exited, so the whole log is there.
    const QString log = QString::fromUtf8(server.readAllStandardError());

    // Matches any client port, since the client's local port is chosen by the system.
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
        // Each pattern is searched anywhere in the log, so the lines may come in any order with
        // other text around them.
        EXPECT_TRUE(QRegularExpression(expected).match(log).hasMatch()) << expected.toStdString() << "\nin:\n"
                                                                        << log.toStdString();
    }
    // Neither the forged password nor the identity passed to BuyukGetir may appear anywhere in the
    // log.
    EXPECT_FALSE(log.contains(secret)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"DEMO-BAYI0"_s)) << log.toStdString();
}

// A database failure reaches the client as a Turkish message with the failure's number only; the
// operator's log has the number with the database's own text, once for a burst of the same
// failure, and then how many went unlogged.
TEST(ServerLog, DatabaseFailuresReachClientsAsANumberAndTheLogOnce)
{
    DemoDatabaseFixture db;
    QProcess server;
    const QString port = startServer(server, db.path(), {});
    ASSERT_FALSE(port.isEmpty()) << server.readAllStandardError().toStdString();
    // The delivery kinds' table goes away under the running server.
    {
        // A separate SQLite connection renames the teslim table under the running server, so the
        // server's next query on it fails.
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, "ALTER TABLE teslim RENAME TO teslim_eski", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    // Fifty identical failing calls form a burst: the client must get the same message each time
    // and the log only two lines for it.
    constexpr int kCalls = 50;
    QStringList messages;
    {
        DataSnapConnection connection;
        connection.setHostName(u"127.0.0.1"_s);
        connection.setPort(port);
        connection.setReadTimeout(10s);
        connection.open();
        TServerMethods1Client proxy(connection);
        for (int i = 0; i < kCalls; ++i) {
            // Each reply is recorded, an error's message or "<accepted>", so the checks below see
            // all fifty.
            try {
                proxy.TeslimVer();
                messages << u"<accepted>"_s;
            } catch (const RemoteError &e) {
                messages << e.plainMessage();
            }
        }
        // A database failure must not end the connection: a plain echo still round-trips
        // afterwards.
        EXPECT_EQ(proxy.EchoString(u"hâlâ açık"_s), u"hâlâ açık"_s) << "the connection goes on";
        connection.close();
    }
    // The client message is a fixed Turkish sentence ending in an eight-digit uppercase
    // hexadecimal number, e.g. "(hata no: 0A1B2C3D)".
    const QRegularExpression numbered(
        u"^Sunucu veritabanında bir hata oluştu.*\\(hata no: ([0-9A-F]{8})\\)$"_s);
    const QString number = numbered.match(messages.value(0)).captured(1);
    ASSERT_FALSE(number.isEmpty()) << messages.value(0).toStdString();
    // All fifty messages must be the same text, number included.
    EXPECT_EQ(messages.count(messages.value(0)), kCalls) << "the same failure, the same number";
    // The client text must not leak the table name, SQLite's error or the word SQL.
    for (const QString &word : { u"teslim"_s, u"no such table"_s, u"SQL"_s })
        EXPECT_FALSE(messages.value(0).contains(word, Qt::CaseInsensitive)) << word.toStdString();

    ::kill(pid_t(server.processId()), SIGTERM);
    ASSERT_TRUE(server.waitForFinished(30000));
    const QString log = QString::fromUtf8(server.readAllStandardError());
    // Keeps only the log lines carrying the failure number: the first report and one summary.
    const QStringList lines = log.split(u'\n').filter(number);
    ASSERT_EQ(lines.size(), 2) << log.toStdString();
    // The first line pairs the number with the call, the peer and SQLite's own text.
    EXPECT_TRUE(QRegularExpression(u"error: database failure %1 in call TServerMethods1\\.TeslimVer from "
                                   u"127\\.0\\.0\\.1:\\d+: .*no such table: teslim"_s.arg(number))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    // The second counts the other failures, kCalls - 1 = 49.
    EXPECT_TRUE(
        lines[1].contains(u"database failure %1 happened %2 more times"_s.arg(number).arg(kCalls - 1)))
        << lines[1].toStdString();
    // Database failures get no per-call failure line.
    EXPECT_FALSE(log.contains(u"failed call TServerMethods1.TeslimVer"_s)) << "no line per failed call";
}

// The same failure is logged at most once a minute, each later line with the count of those in
// between; other failures keep lines of their own.
TEST(ServerLog, RepeatedDatabaseFailuresAreCountedNotEachLogged)
{
    // Log output goes to a temporary file read back at the end; std::tmpfile returns null on
    // failure.
    std::FILE *out = std::tmpfile();
    ASSERT_TRUE(out);
    // A hand-driven clock: the log reads `now` through the lambda, so the test moves time without
    // sleeping.
    auto now = std::chrono::steady_clock::time_point {};
    {
        // Scoped so its destructor runs before the file is read; the last expected line, the count
        // of the final five failures, comes after the StorageError line, so it is written at that
        // point.
        server::ServerLog log(server::LogLevel::Warning, 1000ms, out, [&] { return now; });
        // Builds the call-finished record from the exception's text plus the exception itself,
        // which lets the log tell a DatabaseFailure from other errors.
        const auto fail = [&](const std::exception_ptr &e) {
            QString error;
            try {
                std::rethrow_exception(e);
            } catch (const std::exception &x) {
                error = QString::fromUtf8(x.what());
            }
            log.callFinished({ u"127.0.0.1:5000"_s, u"TServerMethods1.SepetEkle"_s, 1ms, error, e, false });
        };
        // Two failures with different texts, to show each keeps its own repeat count.
        const auto full
            = std::make_exception_ptr(server::DatabaseFailure(u"step: database or disk is full"_s));
        const auto io = std::make_exception_ptr(server::DatabaseFailure(u"step: disk I/O error"_s));
        // The first of these is written; the other 999 are only counted.
        for (int i = 0; i < 1000; ++i)
            fail(full);
        fail(io);
        // Still just inside the repeat window from the first report, so this failure is counted
        // too, making 1000 unlogged.
        now += server::ServerLog::kRepeatWindow - 1s;
        fail(full);
        // Now past the window: this one is written with "(1000 more since its last report)", and
        // the count restarts.
        now += 2s;
        fail(full);
        // Five more within the new window; they appear only as the count in the last line.
        for (int i = 0; i < 5; ++i)
            fail(full);
        // A StorageError is not a database failure: it gets an ordinary "failed call" line of its
        // own.
        fail(std::make_exception_ptr(server::StorageError(u"Stok bulunamadı: 7"_s)));
    }
    std::rewind(out);
    QByteArray written;
    char buffer[4096];
    // Reads the whole file in 4096-byte chunks until fread returns 0.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        written.append(buffer, qsizetype(n));
    std::fclose(out);
    const QStringList lines = QString::fromUtf8(written).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << written.toStdString();
    EXPECT_TRUE(lines[0].contains(u"database failure"_s) && lines[0].endsWith(u"database or disk is full"_s));
    EXPECT_TRUE(lines[1].endsWith(u"disk I/O error"_s));
    EXPECT_TRUE(lines[2].endsWith(u"(1000 more since its last report)"_s)) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(u"failed call TServerMethods1.SepetEkle"_s)
        && lines[3].endsWith(u"Stok bulunamadı: 7"_s));
    EXPECT_TRUE(
        lines[4].contains(u"happened 5 more times since its last report: step: database or disk is full"_s))
        << lines[4].toStdString();
}

// Four clients keep adding basket lines while `morvex-server --backup` copies the database: the
// copy is whole (integrity_check) and holds every line stored before the backup started.
TEST(ServerBackup, CopyWhileClientsWriteIsConsistent)
{
    ServerHarness server;
    const TSonucBilgisi session = server.session(u"DEMO-BAYI0"_s);
    constexpr int kDealer = 3;
    constexpr int kClients = 4;
    // stop ends the client loops after the backup; added counts stored lines; failures ends the
    // warm-up wait early if a client throws.
    std::atomic<bool> stop { false };
    std::atomic<int> added { 0 };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t) {
        clients.emplace_back([&, t] {
            try {
                // Each thread opens its own connection, so no client object is shared across
                // threads.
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
    // Waits until at least 20 lines are stored, so the backup runs under writes, or stops waiting
    // once a client has failed.
    while (added.load() < 20 && failures.load() == 0)
        std::this_thread::sleep_for(5ms);
    // Counted before the backup starts, so the copy must hold at least this many lines.
    const int linesBefore = scalar(server.databasePath(), "SELECT count(*) FROM sepet").toInt();

    // The copy goes in the database's own directory.
    const QString copy = QFileInfo(server.databasePath()).dir().filePath(u"yedek.db"_s);
    QProcess backup;
    // A second morvex-server process, in backup mode, while the harness server keeps serving the
    // clients.
    backup.start(serverBinary(), { u"--backup"_s, copy, u"--db"_s, server.databasePath() });
    ASSERT_TRUE(backup.waitForFinished(60000));
    // Clients stop only after the backup process has exited, so writes go on throughout the copy.
    stop = true;
    for (std::thread &t : clients)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    ASSERT_EQ(backup.exitCode(), 0) << backup.readAllStandardError().toStdString();
    // The backup reports on standard output, in text containing "pages".
    EXPECT_TRUE(backup.readAllStandardOutput().contains("pages"));

    // integrity_check returns the single row "ok" when the copy is whole.
    EXPECT_EQ(scalar(copy, "PRAGMA integrity_check"), u"ok"_s);
    const int linesInCopy = scalar(copy, "SELECT count(*) FROM sepet").toInt();
    EXPECT_GE(linesInCopy, linesBefore);
    // No file with the .partial suffix may be left beside the copy.
    EXPECT_FALSE(QFileInfo::exists(copy + u".partial"_s));
}

// A failing backup names the reason, exits 2 and leaves no file behind.
TEST(ServerBackup, MissingDatabaseIsRefused)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"yedek.db"_s);
    QProcess backup;
    // The --db path names a file that does not exist in the empty temporary directory.
    backup.start(serverBinary(), { u"--backup"_s, copy, u"--db"_s, dir.filePath(u"yok.db"_s) });
    ASSERT_TRUE(backup.waitForFinished(30000));
    // Exit code 2 marks the failure, and standard error must name the missing file.
    EXPECT_EQ(backup.exitCode(), 2);
    EXPECT_TRUE(backup.readAllStandardError().contains("yok.db"));
    // Neither the copy nor a .partial file may exist after a failed backup.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(copy + u".partial"_s));
}
