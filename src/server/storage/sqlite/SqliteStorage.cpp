/*
 * Builds SQLite storage. Each instance opens the file, gives the one connection to every area
 * store, and checks the schema. The provider opens a probe storage once to prepare the file, and
 * it owns the two caches that every storage it opens borrows.
 */
#include "server/storage/sqlite/SqliteStorage.h"

#include "server/storage/sqlite/Schema.h"

namespace morvex::server {

// m_db is declared before the stores, so it is constructed before any store receives it.
SqliteStorage::SqliteStorage(const QString &path, int maxStockRows, SqliteStockCache *stockCache,
    SqliteGenuinePartsCache *genuineCache)
    : m_db(path)
    , m_login(m_db)
    , m_catalogue(m_db, maxStockRows, stockCache, genuineCache)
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
    keepBasketLineNumbersUnique(probe.database());
    if (stockCache) {
        installStockVersion(probe.database());
        installGenuinePartsVersion(probe.database());
        m_stockCache = std::make_unique<SqliteStockCache>();
        m_genuineCache = std::make_unique<SqliteGenuinePartsCache>();
    }
}

std::unique_ptr<Storage> SqliteStorageProvider::open()
{
    // Each storage borrows the caches by raw pointer, so the provider must outlive every storage
    // it opens. Both pointers are null when caching is off.
    return std::make_unique<SqliteStorage>(m_path, m_maxStockRows, m_stockCache.get(), m_genuineCache.get());
}

} // namespace morvex::server
