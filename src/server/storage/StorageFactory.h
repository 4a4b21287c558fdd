#pragma once

#include "server/storage/Storage.h"

#include <QString>

#include <memory>

namespace morvex::server {

struct StorageOptions
{
    // The database: a SQLite file path (the only engine so far).
    QString database;
    // Caps a stock search's answer (0 = no cap): a dealer never pages through more than a few
    // thousand rows, but benchmarks ask for the whole table.
    int maxStockRows = kDefaultMaxStockRows;
    static constexpr int kDefaultMaxStockRows = 5000;
    // Serves the stock lists from the stock table kept in memory (read again after any change)
    // instead of a query per call.
    bool stockCache = true;
};

// The one place that picks a storage engine for the server. Checks the database once, so that a
// wrong path fails at start-up (StorageError) rather than on a call.
std::unique_ptr<StorageProvider> makeStorageProvider(const StorageOptions &options);

} // namespace morvex::server
