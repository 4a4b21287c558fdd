#pragma once

namespace morvex::server {

class SqliteDatabase;

inline constexpr int kSchemaVersion = 1;

// Creates every table and index of an empty database (one transaction).
void createSchema(SqliteDatabase &db);
// Raises StorageError unless the database has this server's schema.
void checkSchema(SqliteDatabase &db);

} // namespace morvex::server
