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
    // An inactive user is bound too: the login then tells the user so, as it always has; the
    // account-only methods still refuse it.
    if (user && user->adi == name && user->sifre == password)
        login.user = std::move(user);
    else
        recordFailure(request.peerAddress);
    return login;
}

ConnectionAccess::Window &ConnectionAccess::windowOf(
    Windows &windows, const QString &peer, std::chrono::milliseconds length)
{
    const auto now = std::chrono::steady_clock::now();
    if (windows.size() >= kMaxRememberedPeers && !windows.count(peer)) {
        std::erase_if(windows, [&](const auto &entry) { return now - entry.second.since >= length; });
        if (windows.size() >= kMaxRememberedPeers)
            windows.erase(windows.begin());
    }
    Window &w = windows[peer];
    if (w.count == 0 || now - w.since >= length)
        w = { now, 0, 0 };
    return w;
}

void ConnectionAccess::recordFailure(const QString &peer)
{
    const std::lock_guard lock(m_mutex);
    ++windowOf(m_failures, peer, m_options.failureWindow).count;
}

void ConnectionAccess::requireNotThrottled(const QString &peer)
{
    const std::lock_guard lock(m_mutex);
    if (windowOf(m_failures, peer, m_options.failureWindow).count >= m_options.maxFailures)
        throw ServerMethodError(u"TDBXError"_s, 0,
            u"Çok sayıda hatalı giriş denemesi yapıldı; lütfen bir süre sonra tekrar deneyin"_s);
}

void ConnectionAccess::chargeMail(const QString &peer, qint64 characters)
{
    const std::lock_guard lock(m_mutex);
    Window &w = windowOf(m_mails, peer, m_options.mailWindow);
    if (w.count >= m_options.maxMails || w.size + characters > m_options.maxMailCharacters)
        throw StorageError(u"Bu adresten çok sayıda mesaj gönderildi; lütfen daha sonra tekrar deneyin"_s);
    ++w.count;
    w.size += characters;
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
