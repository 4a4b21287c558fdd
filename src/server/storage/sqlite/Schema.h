#pragma once

#include <QtGlobal>

namespace morvex::server {

class SqliteDatabase;

inline constexpr int kSchemaVersion = 1;

// Creates every table and index of an empty database (one transaction).
void createSchema(SqliteDatabase &db);
// Raises StorageError unless the database has this server's schema.
void checkSchema(SqliteDatabase &db);
// Adds, where missing, the stock table's change counter: triggers raise stok_surum.surum in
// every transaction that inserts, changes or deletes a stock row, whoever writes the file, so
// that a copy of the stock list kept in memory knows when it is stale.
void installStockVersion(SqliteDatabase &db);
// The counter's current value.
qint64 stockVersion(SqliteDatabase &db);

} // namespace morvex::server
