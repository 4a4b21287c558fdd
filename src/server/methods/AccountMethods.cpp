// The account: statement, documents and open order balances.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

RecordSet ServerMethods::CariEkstreVer(qint32 carino)
{
    // The account check runs before any query, so a refused caller gets an error and no statement
    // rows.
    requireConnectionAccount(carino);
    return db().account().statement(carino);
}

RecordSet ServerMethods::FaturaGetir(qint32 carino, qint32 idnosu)
{
    requireConnectionAccount(carino);
    return db().account().invoiceLines(carino, idnosu);
}

RecordSet ServerMethods::FaturaAltGetir(qint32 idnosu)
{
    // The invoice is fetched only within the connection's document scope; an empty result goes to
    // refuseForeignDocument with the document kind and number, and if that returns the empty
    // totals are sent back.
    const AccountScope scope = connectionDocumentScope();
    RecordSet totals = db().account().invoiceTotals(idnosu, scope);
    if (totals.rowCount() == 0)
        refuseForeignDocument(db(), scope, OwnedDocument::Invoice, idnosu);
    return totals;
}

RecordSet ServerMethods::Tahsilat(qint32 idnosu)
{
    const AccountScope scope = connectionDocumentScope();
    // Same pattern as FaturaAltGetir, for collection documents.
    RecordSet lines = db().account().collection(idnosu, scope);
    if (lines.rowCount() == 0)
        refuseForeignDocument(db(), scope, OwnedDocument::Collection, idnosu);
    return lines;
}

RecordSet ServerMethods::BakiyelerVer(qint32 carino)
{
    requireConnectionAccount(carino);
    return db().account().balances(carino);
}

qint32 ServerMethods::BakiyeDuzenle(std::unique_ptr<TSonucBilgisi> k, qint32 stokno, qint32 sepetsirano,
    qint32 siparissirano, double Adet, double Bakiye, const QString &barkod)
{
    Q_UNUSED(stokno);
    Q_UNUSED(sepetsirano);
    Q_UNUSED(Adet);
    Q_UNUSED(Bakiye);
    Q_UNUSED(barkod); // only its length is checked, before the call
    // The credentials travel inside the record k; authenticate checks them against the access
    // tables before requireAccount checks the record's own account number.
    const Caller caller = authenticate(db(), m_access, k.get());
    requireAccount(db(), caller, k->CARINO());
    // Only the account and order line number matter for a cancel; the quantity, balance, price and
    // discount slots are zero.
    db().account().cancelBalance({ k->CARINO(), siparissirano, 0, 0, 0 });
    // Success is always reported as 1; failures surface as exceptions from authenticate,
    // requireAccount or storage.
    return 1;
}

qint32 ServerMethods::BakiyeDegistir(std::unique_ptr<TSonucBilgisi> k, qint32 stokno, qint32 sepetsirano,
    qint32 siparissirano, double Adet, double Bakiye, const QString &barkod)
{
    Q_UNUSED(stokno);
    Q_UNUSED(sepetsirano);
    Q_UNUSED(Adet);
    Q_UNUSED(barkod); // only its length is checked, before the call
    const Caller caller = authenticate(db(), m_access, k.get());
    requireAccount(db(), caller, k->CARINO());
    // Unlike BakiyeDuzenle, the new balance is passed in the third slot, and the price fields stay
    // zero.
    db().account().changeBalance({ k->CARINO(), siparissirano, Bakiye, 0, 0 });
    return 1;
}

qint32 ServerMethods::BakiyeFiyatDegistir(std::unique_ptr<TSonucBilgisi> k, qint32 stokno, qint32 sepetsirano,
    qint32 siparissirano, double Adet, double Bakiye, const QString &barkod, double fiyat, double ind)
{
    Q_UNUSED(stokno);
    Q_UNUSED(sepetsirano);
    Q_UNUSED(Adet);
    Q_UNUSED(Bakiye);
    Q_UNUSED(barkod); // only its length is checked, before the call
    const Caller caller = authenticate(db(), m_access, k.get());
    // Only callers whose user has musteriTipi 2 may change prices; this is checked before the
    // account check, so other callers are refused whatever account they name.
    if (caller.user.musteriTipi != 2)
        throw StorageError(u"Fiyat değiştirme yetkiniz yok"_s);
    requireAccount(db(), caller, k->CARINO());
    // Here the price and discount fill the last two slots and the balance slot stays zero.
    db().account().changeBalancePrice({ k->CARINO(), siparissirano, 0, fiyat, ind });
    return 1;
}

QString ServerMethods::CariDurumVer(qint32 carino)
{
    requireConnectionAccount(carino);
    return db().account().accountBalanceText(carino);
}

RecordSet ServerMethods::CariEkstreVer2(qint32 carino, double TARIH1, double TARIH2)
{
    requireConnectionAccount(carino);
    // The dates arrive as day counts in doubles; dateFromDays turns each into a date bound for the
    // statement query.
    return db().account().statement(carino, dateFromDays(TARIH1), dateFromDays(TARIH2));
}

RecordSet ServerMethods::CariEkstreVer2Baslik(qint32 carino, double tarih1)
{
    requireConnectionAccount(carino);
    // Only the start date is needed for the header row.
    return db().account().statementHeader(carino, dateFromDays(tarih1));
}

} // namespace morvex::server
