#pragma once

// The reference server's methods served in the test's own process, with every answer passing
// through a tamper: answers our server never gives (a wrong length, a broken picture text) over
// the real methods and database. Header only: the tests that use it link the server's methods.
#include "core/remote/ServerMethodsDispatcher.h"
#include "core/wire/DataSnapServer.h"
#include "server/methods/InputLimits.h"
#include "server/methods/ServerMethods.h"
#include "server/storage/sqlite/SqliteStorage.h"

#include <QHostAddress>

#include <functional>
#include <memory>

namespace morvex::test {

// Changes a call's values after the reference server's methods filled them: a server that
// answers what ours never would (a document name with folders in it, a wrong length).
using Tamper = std::function<void(const MethodSignature &, std::vector<WireValue> &)>;

// The reference server's methods over `databasePath`, served in this process on a free loopback
// port, with every answer passing through `tamper`.
class TamperingServer : private ServerMethodRegistry
{
public:
    TamperingServer(const QString &databasePath, Tamper tamper)
        : m_pool(std::make_unique<server::SqliteStorageProvider>(databasePath))
        , m_dispatcher([this]() -> std::unique_ptr<TServerMethods1> {
            return std::make_unique<server::ServerMethods>(m_pool, &m_access);
        })
        , m_checked(m_dispatcher)
        , m_tamper(std::move(tamper))
        , m_server(*this, bindingConnections())
    {
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    ~TamperingServer() override { m_server.stop(); }

    QString port() const { return QString::number(m_server.serverPort()); }

private:
    // Connections bound to the users their credentials name, as the reference server binds them.
    DataSnapServerOptions bindingConnections()
    {
        DataSnapServerOptions options;
        options.onConnect = [this](const ConnectRequest &request) -> std::any {
            const server::StoragePool::Lease storage = m_pool.acquire();
            return m_access.bind(*storage, request);
        };
        return options;
    }

    const MethodSignature *find(QStringView classDotMethod) const override
    {
        return m_checked.find(classDotMethod);
    }
    void invoke(const MethodSignature &method, std::vector<WireValue> &params) const override
    {
        m_checked.invoke(method, params);
        m_tamper(method, params);
    }

    server::StoragePool m_pool;
    server::ConnectionAccess m_access;
    ServerMethodsDispatcher m_dispatcher;
    server::InputLimits m_checked; // m_dispatcher with its text inputs checked, as the reference server
    Tamper m_tamper;
    DataSnapServer m_server;
};

} // namespace morvex::test
