#pragma once

#include <QString>

namespace morvex::server {

struct BackupSummary
{
    qint64 pages = 0;
    qint64 bytes = 0;
};

// Copies a consistent snapshot of the database `source` to `target` with SQLite's online backup,
// while a server may keep reading and writing `source` (the snapshot is taken in one read
// transaction, which writers of a WAL database do not wait for). The copy is written beside
// `target`, checked and then renamed over it, so `target` is either the old file or a whole new
// one. Throws std::runtime_error with the reason on failure.
BackupSummary backupDatabase(const QString &source, const QString &target);

} // namespace morvex::server
