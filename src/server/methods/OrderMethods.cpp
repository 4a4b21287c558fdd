// Saving orders and the order history.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

// The caller is authenticated from BB and must be allowed on _carino: dealers only on their own
// account, staff on any existing one. The order is stored with the caller's own user number and
// name, so _verenid plays no part. Refused input raises before anything is saved. A false return
// only means saveOrder produced no value.
bool ServerMethods::SiparisKaydet(std::unique_ptr<TSonucBilgisi> BB, qint32 _carino, qint32 _teslim,
    qint32 _kargo, const QString &_aciklama, qint32 _verenid, qint32 _kargoyeni)
{
    Q_UNUSED(_verenid);
    const Caller caller = authenticate(db(), m_access, BB.get());
    requireAccount(db(), caller, _carino);
    return db()
        .orders()
        .saveOrder({ _carino, _teslim, _kargo, _kargoyeni, _aciklama, caller.user.sirano, caller.user.adi })
        .has_value();
}

RecordSet ServerMethods::OncekiSiparisler2(qint32 carino)
{
    requireConnectionAccount(carino);
    return db().orders().list(carino);
}

RecordSet ServerMethods::SiparisAyrintisi(qint32 carino, qint32 idnosu)
{
    requireConnectionAccount(carino);
    return db().orders().orderLines(carino, idnosu);
}

std::unique_ptr<TSiparisDipAyrinti> ServerMethods::SiparisAytintisiDip(qint32 carino, qint32 siranosu)
{
    // The client sends 0 for the account: the order's own account decides.
    Q_UNUSED(carino);
    // carino is ignored. The connection's scope decides which account's order the footer may come
    // from.
    const AccountScope scope = connectionDocumentScope();
    const auto footer = db().orders().orderFooter(siranosu, scope);
    // No footer means either no such order or one outside the scope. refuseForeignDocument raises
    // in the second case, so the dealer learns only that it is not theirs; otherwise the reply is
    // null.
    if (!footer) {
        refuseForeignDocument(db(), scope, OwnedDocument::Order, siranosu);
        return nullptr;
    }
    auto f = std::make_unique<TSiparisDipAyrinti>();
    f->setSizinMesaj(footer->sizinMesaj);
    f->setDurumu(footer->durumu);
    f->setVeren(footer->veren);
    f->setKargo(footer->kargo);
    f->setBizimMesaj(footer->bizimMesaj);
    f->setTeslimCinsi(footer->teslimCinsi);
    f->setKargoCinsi(footer->kargoCinsi);
    f->setSaticiNotu(footer->saticiNotu);
    return f;
}

RecordSet ServerMethods::TumSiparislerVer(qint32 carino, qint32 stokno)
{
    requireConnectionAccount(carino);
    return db().orders().orderMovements(carino, stokno);
}

// Stores nothing. Returns 1 when the order's footer can be read within the connection's scope,
// raises for another account's order, and returns 0 otherwise.
qint32 ServerMethods::MobilSiparisKaydet(qint32 idnosu)
{
    const AccountScope scope = connectionDocumentScope();
    if (db().orders().orderFooter(idnosu, scope))
        return 1;
    refuseForeignDocument(db(), scope, OwnedDocument::Order, idnosu);
    return 0;
}

// OncekiSiparisler, Oncekiler and OncekiSiparisler2 give the same list after the same connection
// check.
RecordSet ServerMethods::OncekiSiparisler(qint32 carino)
{
    requireConnectionAccount(carino);
    return db().orders().list(carino);
}

RecordSet ServerMethods::Oncekiler(qint32 carino)
{
    requireConnectionAccount(carino);
    return db().orders().list(carino);
}

} // namespace morvex::server
