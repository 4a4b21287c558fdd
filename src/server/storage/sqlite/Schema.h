#pragma once

#include <QtGlobal>

namespace morvex::server {

class SqliteDatabase;

inline constexpr int kSchemaVersion = 1;

// Creates every table and index of an empty database (one transaction).
void createSchema(SqliteDatabase &db);
// Raises StorageError unless the database has this server's schema.
void checkSchema(SqliteDatabase &db);
// Makes the basket's line numbers AUTOINCREMENT where a database was created without it, and
// starts them after every number an order line refers to, so that no number is handed out twice.
void keepBasketLineNumbersUnique(SqliteDatabase &db);
// Adds the stock table's change counter and log (or brings older ones up to date): triggers
// raise stok_surum.surum for every stock row inserted, changed or deleted, whoever writes the
// file, and log the row in stok_degisiklik, so that a copy of the stock list kept in memory
// knows when it is stale and which rows to read again.
void installStockVersion(SqliteDatabase &db);
// How many changes the log keeps; a copy further behind reads the whole table again.
inline constexpr int kStockLogLength = 65536;
// The counter's current value.
qint64 stockVersion(SqliteDatabase &db);
// The same counter for the genuine parts table (orjinal_surum), without a log: that list is
// read again whole after any change.
void installGenuinePartsVersion(SqliteDatabase &db);
qint64 genuinePartsVersion(SqliteDatabase &db);

} // namespace morvex::server
