#pragma once

#include "DemoDatabaseFixture.h"

#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"
#include "server/methods/MorvexServer.h"
#include "server/storage/sqlite/SqliteStorage.h"

#include <functional>
#include <memory>

namespace morvex::test {

// A reference server on a free loopback port over a fresh demo database, and clients for it.
class ServerHarness
{
public:
    // The server's stock search returns at most maxStockRows rows, as --max-stock-rows sets.
    explicit ServerHarness(
        int maxStockRows = server::StorageOptions::kDefaultMaxStockRows, server::AccessOptions access = {});
    explicit ServerHarness(server::AccessOptions access)
        : ServerHarness(server::StorageOptions::kDefaultMaxStockRows, access)
    {
    }
    ~ServerHarness();

    quint16 port() const { return m_server->port(); }
    const QString &databasePath() const { return m_db.path(); }
    // An open connection with the credentials of demo user `user` (every password is "1234");
    // none when `user` is empty.
    std::unique_ptr<DataSnapConnection> connect(const QString &user = QStringLiteral("BAYI0"),
        const QString &password = QStringLiteral("1234")) const;
    // The session record the server keeps for a demo identity ("DEMO-BAYI0", ...), fetched on
    // a connection with that user's credentials.
    TSonucBilgisi session(const QString &identity) const;
    // A second, direct look at the database, to check what a call stored.
    server::SqliteStorage &storage();
    // The stock list the server keeps in memory.
    server::SqliteStockCache &stockCache() const { return *m_stockCache; }

private:
    DemoDatabaseFixture m_db;
    server::SqliteStockCache *m_stockCache = nullptr;
    std::unique_ptr<server::MorvexServer> m_server;
    std::unique_ptr<server::SqliteStorage> m_storage;
};

// The message of the error reply `call` gets; "<accepted>" when it gets none.
QString remoteMessage(const std::function<void()> &call);

inline std::unique_ptr<TSonucBilgisi> copyOf(const TSonucBilgisi &s)
{
    return std::make_unique<TSonucBilgisi>(s);
}

} // namespace morvex::test
