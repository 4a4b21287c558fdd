/*
 * Makes a checked, all-or-nothing copy of a live SQLite database. Both ends are opened through the
 * Database handle, which closes them on every exit path. The online backup copies the pages into a
 * ".partial" file, a quick_check verifies that copy, and only then is it renamed onto the target.
 * Every failure throws std::runtime_error and removes the partial file when it was the copy or the
 * check that failed.
 */
#include "server/app/Backup.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyRetries = 50;

struct CloseDatabase
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

std::runtime_error backupError(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

[[noreturn]] void fail(const QString &what, sqlite3 *db)
{
    throw backupError(db ? QString(what + u": "_s + QString::fromUtf8(sqlite3_errmsg(db))) : what);
}

Database open(const QString &path, int flags)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // The handle is wrapped before the result is checked, so a handle that sqlite3_open_v2 hands
    // back even on failure is closed when fail throws.
    Database db(raw);
    if (rc != SQLITE_OK)
        fail(path + u" açılamadı"_s, raw);
    // Each statement then waits up to 5 seconds on a locked database before it reports busy.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

QString quickCheck(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK)
        fail(u"kopya denetlenemedi"_s, db);
    QString result;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return result;
}

} // namespace

BackupSummary backupDatabase(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile())
        throw backupError(u"veritabanı yok: "_s + source);
    // Opened for writing (never created): a reader of a WAL database may need to write its
    // shared-memory index.
    Database from = open(source, SQLITE_OPEN_READWRITE);
    const QString partial = target + u".partial"_s;
    // A leftover partial file from an earlier run is dropped, so the copy starts from an empty
    // file.
    QFile::remove(partial);
    BackupSummary summary;
    {
        Database to = open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
        if (!backup)
            fail(u"yedek başlatılamadı"_s, to.get());
        // All pages in one step: one read transaction, so the copy is one consistent state.
        int rc = SQLITE_OK;
        // A busy or locked source is retried every 100 ms, at most 50 times: about five seconds of
        // waiting before the last code of the step is reported.
        for (int attempt = 0; attempt < kBusyRetries; ++attempt) {
            rc = sqlite3_backup_step(backup, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        summary.pages = sqlite3_backup_pagecount(backup);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            // The destination connection is closed before its file is deleted.
            to.reset();
            QFile::remove(partial);
            throw backupError(u"yedek alınamadı: "_s + QString::fromUtf8(sqlite3_errstr(rc)));
        }
        const QString check = quickCheck(to.get());
        if (check != u"ok"_s) {
            to.reset();
            QFile::remove(partial);
            throw backupError(u"kopya bozuk: "_s + check);
        }
    }
    // The size is read after the block has closed the copy, so it is the size of the finished
    // file.
    summary.bytes = QFileInfo(partial).size();
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
        throw backupError(partial + u" adı "_s + target + u" yapılamadı"_s);
    return summary;
}

} // namespace morvex::server
