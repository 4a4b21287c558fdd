// The basket and the choices an order is sent with.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

RecordSet ServerMethods::SepetVer(qint32 carino)
{
    // The basket is read for the account only after the connection's user is allowed to act on it.
    requireConnectionAccount(carino);
    return db().basket().lines(carino);
}

qint32 ServerMethods::SepetEkle(std::unique_ptr<TSonucBilgisi> bilgim, qint32 carino, qint32 stokno,
    const QString &barkod, const QString &stokadi, double miktar, double kdv, double fiyat, double indirim,
    qint32 verenid, qint32 k)
{
    Q_UNUSED(kdv);
    Q_UNUSED(verenid);
    Q_UNUSED(k);
    Q_UNUSED(barkod); // only its length is checked, before the call
    Q_UNUSED(stokadi); // only its length is checked, before the call
    // The caller is taken from the record's credentials, so the staff flag, user number and user
    // name written into the line come from the authenticated user, not from the parameters.
    const Caller caller = authenticate(db(), m_access, bilgim.get());
    requireAccount(db(), caller, carino);
    // kdv, verenid and k are ignored, so the stored line carries only quantity, price and discount
    // from the client.
    db().basket().addToBasket(
        { carino, stokno, miktar, caller.staff, fiyat, indirim, caller.user.sirano, caller.user.adi });
    return 1;
}

qint32 ServerMethods::SepetGuncelle(std::unique_ptr<TSonucBilgisi> bilgim, qint32 carino, qint32 stokno,
    const QString &barkod, const QString &stokadi, double miktar, double kdv, double fiyat, double indirim,
    qint32 verenid, qint32 _sepetsirano)
{
    Q_UNUSED(stokno);
    Q_UNUSED(kdv);
    Q_UNUSED(verenid);
    Q_UNUSED(barkod); // only its length is checked, before the call
    Q_UNUSED(stokadi); // only its length is checked, before the call
    const Caller caller = authenticate(db(), m_access, bilgim.get());
    requireAccount(db(), caller, carino);
    // The line is addressed by its basket row number; stokno is ignored, so a line's stock item
    // cannot be changed here.
    db().basket().changeBasketLine({ carino, _sepetsirano, miktar, caller.staff, fiyat, indirim });
    return 1;
}

qint32 ServerMethods::SepetSatirSil(
    std::unique_ptr<TSonucBilgisi> bilgi, qint32 satirno, const QString &aciklamam)
{
    Q_UNUSED(aciklamam); // only its length is checked, before the call
    const Caller caller = authenticate(db(), m_access, bilgi.get());
    // The account comes from the record, not from a separate parameter, so the deleted row must
    // belong to the record's account.
    requireAccount(db(), caller, bilgi->CARINO());
    db().basket().deleteBasketLine(bilgi->CARINO(), satirno);
    return 1;
}

qint32 ServerMethods::SepetHepsiniSil(std::unique_ptr<TSonucBilgisi> bilgi)
{
    const Caller caller = authenticate(db(), m_access, bilgi.get());
    requireAccount(db(), caller, bilgi->CARINO());
    // Returns clearBasket's own result instead of the fixed 1 the other basket writers return.
    return db().basket().clearBasket(bilgi->CARINO());
}

RecordSet ServerMethods::TeslimVer()
{
    // The delivery, cargo kind and cargo company lists are read without any account check.
    return db().basket().deliveryKinds();
}

RecordSet ServerMethods::KargoVer()
{
    return db().basket().cargoKinds();
}

RecordSet ServerMethods::KargolarVer(qint32 gn)
{
    return db().basket().cargoCompanies(gn);
}

void ServerMethods::SepetSecimGuncelle(qint32 sirano, qint32 secim)
{
    const AccountScope scope = connectionDocumentScope();
    // setBasketSelection reports whether it changed a row within the connection's scope; on true
    // nothing else is needed.
    if (db().basket().setBasketSelection(sirano, secim, scope))
        return;
    // When no row was changed, refuseForeignDocument is tried first; if it returns, the row is
    // reported as not found.
    refuseForeignDocument(db(), scope, OwnedDocument::BasketLine, sirano);
    throw StorageError(u"Sepet satırı bulunamadı: %1"_s.arg(sirano));
}

std::unique_ptr<TMobilSepetler> ServerMethods::SepetMobilVer(qint32 carino)
{
    requireConnectionAccount(carino);
    const RecordSet basket = db().basket().lines(carino);
    auto list = std::make_unique<TMobilSepetler>();
    // Each basket row is converted in order by mobileBasketLine, so the list matches the row order
    // of lines().
    for (int r = 0; r < basket.rowCount(); ++r)
        list->Add(mobileBasketLine(basket, r));
    return list;
}

} // namespace morvex::server
