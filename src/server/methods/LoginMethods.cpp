// Logging in and out.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

std::unique_ptr<TSonucBilgisi> ServerMethods::BuyukGetir(const QString &idsi)
{
    if (idsi.trimmed().isEmpty())
        return nullptr;
    // Guessing computer identities is a failed attempt like a wrong password, counted under the
    // connection's user when it has one; the password travels only to a connection whose
    // credentials are that user's.
    const ConnectionLogin login = currentConnectionLogin();
    LoginAttempt attempt = m_access
        ? m_access->beginAttempt(currentPeer(), login.user ? login.user->adi : QString())
        : LoginAttempt {};
    const std::optional<UserAccount> user = db().login().userForIdentity(idsi);
    auto record = std::make_unique<TSonucBilgisi>(sessionFor(idsi, user));
    const bool shown = user && mayReadPasswordOf(m_access, *user);
    if (!shown)
        record->setSIFRE(QString());
    // A mistyped password counts once, at connect; every unknown identity counts.
    if (user && (shown || (login.sentCredentials && !login.user)))
        attempt.succeeded();
    return record;
}

void ServerMethods::CikisGonder(std::unique_ptr<TSonucBilgisi> bilgi)
{
    const Caller caller = authenticate(db(), m_access, bilgi.get());
    // Each logout is an event row: a peer repeating it must not fill the table.
    if (m_access)
        m_access->chargeLogout(currentConnectionLogin(), caller.user.sirano);
    db().login().logEvent(caller.user.sirano, u"Çıkış"_s);
}

} // namespace morvex::server
