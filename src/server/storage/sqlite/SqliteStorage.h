#pragma once

#include "server/storage/Storage.h"
#include "server/storage/StorageFactory.h"
#include "server/storage/sqlite/SqliteAccountStore.h"
#include "server/storage/sqlite/SqliteBasketStore.h"
#include "server/storage/sqlite/SqliteCatalogueStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"
#include "server/storage/sqlite/SqliteFileStore.h"
#include "server/storage/sqlite/SqliteLoginStore.h"
#include "server/storage/sqlite/SqliteMessageStore.h"
#include "server/storage/sqlite/SqliteNoticeStore.h"
#include "server/storage/sqlite/SqliteOrderStore.h"
#include "server/storage/sqlite/SqliteStaffStore.h"

#include <QString>

#include <memory>

namespace morvex::server {

// The storage of one SQLite database file: one connection shared by the nine area stores. One
// instance per serving thread (SQLite's own locking and the busy timeout let the threads share
// the file).
class SqliteStorage final : public Storage
{
public:
    // Opens an existing database with this server's schema; raises StorageError otherwise.
    // With a stock cache and a genuine parts cache (shared by the sessions of one file), the
    // stock lists and the genuine parts search are served from memory; without, each is a query.
    explicit SqliteStorage(const QString &path, int maxStockRows = StorageOptions::kDefaultMaxStockRows,
        SqliteStockCache *stockCache = nullptr, SqliteGenuinePartsCache *genuineCache = nullptr);

    LoginStore &login() override { return m_login; }
    CatalogueStore &catalogue() override { return m_catalogue; }
    BasketStore &basket() override { return m_basket; }
    OrderStore &orders() override { return m_orders; }
    AccountStore &account() override { return m_account; }
    StaffStore &staff() override { return m_staff; }
    MessageStore &messages() override { return m_messages; }
    NoticeStore &notices() override { return m_notices; }
    FileStore &files() override { return m_files; }

    SqliteDatabase &database() { return m_db; }

private:
    SqliteDatabase m_db;
    SqliteLoginStore m_login;
    SqliteCatalogueStore m_catalogue;
    SqliteBasketStore m_basket;
    SqliteOrderStore m_orders;
    SqliteAccountStore m_account;
    SqliteStaffStore m_staff;
    SqliteMessageStore m_messages;
    SqliteNoticeStore m_notices;
    SqliteFileStore m_files;
};

class SqliteStorageProvider final : public StorageProvider
{
public:
    // Checks the file once, so that a wrong path fails at start-up rather than on a call, and
    // adds the change counters the kept lists rely on.
    explicit SqliteStorageProvider(
        QString path, int maxStockRows = StorageOptions::kDefaultMaxStockRows, bool stockCache = true);
    std::unique_ptr<Storage> open() override;
    // The stock list kept for the file's sessions; null without one.
    SqliteStockCache *stockCache() const { return m_stockCache.get(); }

private:
    QString m_path;
    int m_maxStockRows;
    std::unique_ptr<SqliteStockCache> m_stockCache;
    std::unique_ptr<SqliteGenuinePartsCache> m_genuineCache;
};

} // namespace morvex::server
