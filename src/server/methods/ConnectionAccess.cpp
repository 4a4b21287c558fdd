#include "server/methods/ConnectionAccess.h"

#include "core/wire/ServerConnection.h"
#include "core/wire/WireError.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// Peers remembered at most; past it the ones whose window has passed are forgotten first.
constexpr size_t kMaxRememberedPeers = 4096;

QString property(const ConnectRequest &request, QStringView name)
{
    for (const auto &[key, value] : request.properties) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

ConnectionAccess::ConnectionAccess(AccessOptions options)
    : m_options(options)
{
}

ConnectionLogin ConnectionAccess::bind(Storage &storage, const ConnectRequest &request)
{
    ConnectionLogin login;
    const QString name = property(request, u"DSAuthenticationUser");
    if (name.isEmpty())
        return login;
    login.sentCredentials = true;
    requireNotThrottled(request.peerAddress);
    const QString password = property(request, u"DSAuthenticationPassword");
    auto user = storage.login().userNamed(name);
    if (user && user->adi == name && user->sifre == password && user->aktif == 1)
        login.user = std::move(user);
    else
        recordFailure(request.peerAddress);
    return login;
}

ConnectionAccess::Failures &ConnectionAccess::failuresOf(
    const QString &peer, std::chrono::steady_clock::time_point now)
{
    if (m_failures.size() >= kMaxRememberedPeers && !m_failures.count(peer)) {
        std::erase_if(m_failures,
            [&](const auto &entry) { return now - entry.second.since >= m_options.failureWindow; });
        if (m_failures.size() >= kMaxRememberedPeers)
            m_failures.erase(m_failures.begin());
    }
    Failures &f = m_failures[peer];
    if (f.count == 0 || now - f.since >= m_options.failureWindow)
        f = { now, 0 };
    return f;
}

void ConnectionAccess::recordFailure(const QString &peer)
{
    const std::lock_guard lock(m_mutex);
    ++failuresOf(peer, std::chrono::steady_clock::now()).count;
}

void ConnectionAccess::requireNotThrottled(const QString &peer)
{
    const std::lock_guard lock(m_mutex);
    if (failuresOf(peer, std::chrono::steady_clock::now()).count >= m_options.maxFailures)
        throw ServerMethodError(u"TDBXError"_s, 0,
            u"Çok sayıda hatalı giriş denemesi yapıldı; lütfen bir süre sonra tekrar deneyin"_s);
}

ConnectionLogin currentConnectionLogin()
{
    const wire::ServerConnection *connection = wire::currentServerConnection();
    if (!connection)
        return {};
    const auto *login = std::any_cast<ConnectionLogin>(&connection->binding);
    return login ? *login : ConnectionLogin {};
}

QString currentPeer()
{
    const wire::ServerConnection *connection = wire::currentServerConnection();
    return connection ? connection->peerAddress : QString();
}

} // namespace morvex::server
