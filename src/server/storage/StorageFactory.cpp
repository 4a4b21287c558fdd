/*
 * Builds the SQLite provider, passing the database path, the stock row cap and the stock cache
 * switch straight from the options.
 */
#include "server/storage/StorageFactory.h"

#include "server/storage/sqlite/SqliteStorage.h"

namespace morvex::server {

std::unique_ptr<StorageProvider> makeStorageProvider(const StorageOptions &options)
{
    return std::make_unique<SqliteStorageProvider>(
        options.database, options.maxStockRows, options.stockCache);
}

} // namespace morvex::server
