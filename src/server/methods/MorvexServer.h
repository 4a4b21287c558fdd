#pragma once

#include "core/wire/DataSnapServer.h"
#include "server/methods/ConnectionAccess.h"
#include "server/methods/InputLimits.h"
#include "server/storage/StoragePool.h"

#include <QHostAddress>
#include <QString>

#include <memory>

namespace morvex {
class ServerMethodsDispatcher;
} // namespace morvex

namespace morvex::server {

// The reference application server: TServerMethods1 over a storage pool, served by the DataSnap
// server with a thread per connection.
class MorvexServer
{
public:
    explicit MorvexServer(std::unique_ptr<StorageProvider> provider, DataSnapServerOptions options = {},
        AccessOptions access = {});
    ~MorvexServer();

    // Port 0 takes any free port. Returns false with errorString() set on failure.
    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const;
    QString errorString() const;
    // Stops accepting; calls in flight finish, then every connection closes.
    void stop();
    int connectionCount() const;

private:
    StoragePool m_pool;
    ConnectionAccess m_access;
    std::unique_ptr<ServerMethodsDispatcher> m_dispatcher;
    InputLimits m_checked; // m_dispatcher with its text inputs checked
    std::unique_ptr<DataSnapServer> m_server;
};

} // namespace morvex::server
