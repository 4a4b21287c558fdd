/*
 * Builds the server from its parts. A dispatcher's factory creates ServerMethods over the pool and
 * the shared access, InputLimits wraps the dispatcher, and the DataSnap server is given that
 * wrapper together with the connect check. The member order is required: m_checked refers to
 * *m_dispatcher, and the connect lambdas capture m_pool and m_access by reference, so all of these
 * must exist before m_server and must outlive it.
 */
#include "server/methods/MorvexServer.h"

#include "core/remote/ServerMethodsDispatcher.h"
#include "server/methods/ServerMethods.h"

namespace morvex::server {

namespace {

DataSnapServerOptions withConnectCheck(
    DataSnapServerOptions options, StoragePool &pool, ConnectionAccess &access)
{
    // A storage lease is held only while the credentials are bound. The ConnectionLogin that
    // results becomes the connection's binding.
    options.onConnect = [&pool, &access](const ConnectRequest &request) -> std::any {
        const StoragePool::Lease storage = pool.acquire();
        return access.bind(*storage, request);
    };
    // A connection passes when it is bound to a user, or when it sent no credentials and legacy
    // clients are allowed. Credentials that were sent but did not match fail, and so does a
    // binding of any other type.
    options.authenticated = [&access](const std::any &binding) {
        const auto *login = std::any_cast<ConnectionLogin>(&binding);
        return login
            && (login->user.has_value() || (!login->sentCredentials && access.options().allowLegacyClients));
    };
    return options;
}

} // namespace

MorvexServer::MorvexServer(
    std::unique_ptr<StorageProvider> provider, DataSnapServerOptions options, AccessOptions access)
    : m_pool(std::move(provider))
    , m_access(access)
    , m_dispatcher(std::make_unique<ServerMethodsDispatcher>([this]() -> std::unique_ptr<TServerMethods1> {
        return std::make_unique<ServerMethods>(m_pool, &m_access);
    }))
    , m_checked(*m_dispatcher)
    , m_server(
          std::make_unique<DataSnapServer>(m_checked, withConnectCheck(std::move(options), m_pool, m_access)))
{
}

// Stops the server first, so its connection threads are done before the pool and the access they
// refer to are destroyed.
MorvexServer::~MorvexServer()
{
    stop();
}

bool MorvexServer::listen(const QHostAddress &address, quint16 port)
{
    return m_server->listen(address, port);
}

quint16 MorvexServer::port() const
{
    return m_server->serverPort();
}

QString MorvexServer::errorString() const
{
    return m_server->errorString();
}

void MorvexServer::stop()
{
    m_server->stop();
}

int MorvexServer::connectionCount() const
{
    return m_server->connectionCount();
}

} // namespace morvex::server
