#include "server/storage/sqlite/SqliteStorage.h"

#include "server/storage/sqlite/Schema.h"

namespace morvex::server {

SqliteStorage::SqliteStorage(const QString &path, int maxStockRows, SqliteStockCache *stockCache)
    : m_db(path)
    , m_login(m_db)
    , m_catalogue(m_db, maxStockRows, stockCache)
    , m_basket(m_db)
    , m_orders(m_db)
    , m_account(m_db)
    , m_staff(m_db)
    , m_messages(m_db)
    , m_notices(m_db)
    , m_files(m_db)
{
    checkSchema(m_db);
}

SqliteStorageProvider::SqliteStorageProvider(QString path, int maxStockRows, bool stockCache)
    : m_path(std::move(path))
    , m_maxStockRows(maxStockRows)
{
    SqliteStorage probe(m_path);
    if (stockCache) {
        installStockVersion(probe.database());
        m_stockCache = std::make_unique<SqliteStockCache>();
    }
}

std::unique_ptr<Storage> SqliteStorageProvider::open()
{
    return std::make_unique<SqliteStorage>(m_path, m_maxStockRows, m_stockCache.get());
}

} // namespace morvex::server
