/*
 * Serves FileStore's document list, single documents and backup from one SqliteDatabase, which it
 * references and does not own.
 */
#pragma once

#include "server/storage/FileStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace morvex::server {

class SqliteFileStore final : public FileStore
{
public:
    explicit SqliteFileStore(SqliteDatabase &db);

    RecordSet documents() override;
    std::optional<StoredDocument> document(int sirano) override;
    QByteArray backup() override;

private:
    SqliteDatabase &m_db;
};

} // namespace morvex::server
