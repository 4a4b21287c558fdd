// The staff window: account lists, order counts and reports.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"
#include "server/methods/Reports.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

qint32 ServerMethods::SepetSayisi(std::unique_ptr<TSonucBilgisi> bil)
{
    // Authenticates the record, then refuses anyone who is not staff. CariSepetVer, CariAra and
    // RaporEnCokSatilanStoklar do the same.
    requireStaff(authenticate(db(), m_access, bil.get()));
    return db().staff().accountsWithBasket();
}

RecordSet ServerMethods::CariSepetVer(std::unique_ptr<TSonucBilgisi> bil, qint32 n)
{
    requireStaff(authenticate(db(), m_access, bil.get()));
    return db().staff().accountsInState(n);
}

RecordSet ServerMethods::CariAra(std::unique_ptr<TSonucBilgisi> bil, const QString &aranan)
{
    requireStaff(authenticate(db(), m_access, bil.get()));
    return db().staff().searchAccounts(aranan);
}

std::unique_ptr<TTusSonuclari> ServerMethods::TusSonuclariVer(std::unique_ptr<TSonucBilgisi> bil)
{
    // The client sends an empty record here: the connection's user decides.
    Q_UNUSED(bil);
    // An allowed legacy client passes; a bound connection must be a staff user's.
    requireStaffConnection(m_access);
    const OrderStateCounts c = db().staff().orderStateCounts();
    auto counts = std::make_unique<TTusSonuclari>();
    counts->setAlindi(c.alindi);
    counts->setOnaylandi(c.onaylandi);
    counts->setParcaliHazirlandi(c.parcaliHazirlandi);
    counts->setSevkEdildi(c.sevkEdildi);
    counts->setHazirlandi(c.hazirlandi);
    counts->setGoruldu(c.goruldu);
    return counts;
}

std::unique_ptr<WireStream> ServerMethods::RaporGetir(qint32 raporno, qint32 bolum, qint32 idno,
    qint32 carino, const QString &saticiadi, double tarih1, double tarih2, qint64 &size)
{
    Q_UNUSED(bolum);
    Q_UNUSED(idno);
    // Account 0 is every account's report.
    requireConnectionAccount(carino);
    const QDate from = dateFromDays(tarih1), to = dateFromDays(tarih2);
    // Only a start after the end raises. Equal dates give a one-day period.
    if (from > to)
        throw StorageError(u"Başlangıç tarihi bitiş tarihinden sonra olamaz"_s);
    return bytesStream(buildReport(db(), raporno, carino, saticiadi, from, to), size);
}

RecordSet ServerMethods::RaporAlinanSiparisler(
    std::unique_ptr<TSonucBilgisi> bilgi, double tarih1, double tarih2)
{
    const Caller caller = authenticate(db(), m_access, bilgi.get());
    // Dealers are limited to their own account; staff pass 0. Unlike RaporGetir, dates running
    // backwards are not checked.
    return db().orders().ordersBetween(
        dateFromDays(tarih1), dateFromDays(tarih2), caller.staff ? 0 : caller.user.carino);
}

RecordSet ServerMethods::RaporEnCokSatilanStoklar(
    std::unique_ptr<TSonucBilgisi> bilgi, double tarih1, double tarih2)
{
    requireStaff(authenticate(db(), m_access, bilgi.get()));
    // Dates running backwards are not checked here either.
    return db().orders().bestSellers(dateFromDays(tarih1), dateFromDays(tarih2));
}

} // namespace morvex::server
