// Logging in and out.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

std::unique_ptr<TSonucBilgisi> ServerMethods::BuyukGetir(const QString &idsi)
{
    requireText(idsi, limits::kIdentity, u"Bilgisayar ID"_s);
    if (idsi.trimmed().isEmpty())
        return nullptr;
    return std::make_unique<TSonucBilgisi>(sessionFor(idsi, db().login().userForIdentity(idsi)));
}

void ServerMethods::CikisGonder(std::unique_ptr<TSonucBilgisi> bilgi)
{
    const Caller caller = authenticate(db(), bilgi.get());
    db().login().logEvent(caller.user.sirano, u"Çıkış"_s);
}

} // namespace morvex::server
