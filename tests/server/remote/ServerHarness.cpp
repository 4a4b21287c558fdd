/*
 * Starts a MorvexServer on a loopback port over the fixture's demo database and hands tests
 * clients, session records and a direct storage view onto it. The provider is built first so the
 * stock cache pointer is captured before ownership moves into the server; m_db is declared before
 * m_server, so its path exists by then. Every connection targets port(), and the destructor stops
 * the server.
 */
#include "ServerHarness.h"

#include "core/wire/WireError.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace morvex::test {

namespace {

std::unique_ptr<server::SqliteStorageProvider> provider(
    const QString &path, int maxStockRows, server::SqliteStockCache *&cache)
{
    auto made = std::make_unique<server::SqliteStorageProvider>(path, maxStockRows);
    cache = made->stockCache();
    return made;
}

} // namespace

ServerHarness::ServerHarness(int maxStockRows, server::AccessOptions access)
    : m_server(std::make_unique<server::MorvexServer>(
        provider(m_db.path(), maxStockRows, m_stockCache), DataSnapServerOptions {}, access))
{
    // Port 0 lets the system choose a free port; a failure throws, so no test runs against a dead
    // server.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the server cannot listen");
}

ServerHarness::~ServerHarness()
{
    m_server->stop();
}

std::unique_ptr<DataSnapConnection> ServerHarness::connect(const QString &user, const QString &password) const
{
    auto connection = std::make_unique<DataSnapConnection>();
    if (!user.isEmpty())
        connection->setCredentials(user, password);
    connection->setHostName(u"127.0.0.1"_s);
    connection->setPort(QString::number(port()));
    connection->setReadTimeout(30s);
    connection->setConnectTimeout(5s);
    connection->open();
    return connection;
}

TSonucBilgisi ServerHarness::session(const QString &identity) const
{
    // "DEMO-BAYI3" logs in as BAYI3; any identity without the DEMO- prefix logs in as BAYI0.
    auto connection = connect(identity.startsWith(u"DEMO-"_s) ? identity.mid(5) : u"BAYI0"_s);
    TServerMethods1Client proxy(*connection);
    auto record = proxy.BuyukGetir(identity);
    if (!record)
        throw std::runtime_error("no session for the identity");
    return *record;
}

QString remoteMessage(const std::function<void()> &call)
{
    // Only RemoteError becomes a message; any other exception passes through to the test.
    try {
        call();
    } catch (const RemoteError &e) {
        return e.plainMessage();
    }
    return u"<accepted>"_s;
}

server::SqliteStorage &ServerHarness::storage()
{
    // Opened lazily, on first use, as a second handle onto the same database file.
    if (!m_storage)
        m_storage = std::make_unique<server::SqliteStorage>(m_db.path());
    return *m_storage;
}

} // namespace morvex::test
