// Logging in and out.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

std::unique_ptr<TSonucBilgisi> ServerMethods::BuyukGetir(const QString &idsi)
{
    if (idsi.trimmed().isEmpty())
        return nullptr;
    // Guessing computer identities is a failed attempt like a wrong password; the password
    // travels only to a connection whose credentials are that user's.
    const QString peer = currentPeer();
    if (m_access)
        m_access->requireNotThrottled(peer);
    const std::optional<UserAccount> user = db().login().userForIdentity(idsi);
    auto record = std::make_unique<TSonucBilgisi>(sessionFor(idsi, user));
    const bool shown = user && mayReadPasswordOf(m_access, *user);
    if (!shown)
        record->setSIFRE(QString());
    // A mistyped password counts once, at connect; every unknown identity counts.
    const ConnectionLogin login = currentConnectionLogin();
    if (m_access && (!user || (!shown && !(login.sentCredentials && !login.user))))
        m_access->recordFailure(peer);
    return record;
}

void ServerMethods::CikisGonder(std::unique_ptr<TSonucBilgisi> bilgi)
{
    const Caller caller = authenticate(db(), bilgi.get());
    db().login().logEvent(caller.user.sirano, u"Çıkış"_s);
}

} // namespace morvex::server
