// The stock catalogue: searches, new and campaign items, pictures.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// Upper bound on items returned per mobile page, whatever count the client asks for.
constexpr int kMaxMobilePage = 500;

std::unique_ptr<TMobilStoklar> stockPage(const RecordSet &rows, int first, int count)
{
    // Negative start or count is refused outright instead of being clamped.
    if (first < 0 || count < 0)
        throw StorageError(u"Başlangıç ve adet negatif olamaz"_s);
    auto list = std::make_unique<TMobilStoklar>();
    // The sum is formed in 64 bits so a start near INT_MAX cannot overflow; for example 120 rows,
    // first 100, count 50 gives end 120 and 20 items, count 1000 is capped to 500, and a start
    // past the last row gives an empty list.
    const int end = int(std::min<qint64>(rows.rowCount(), qint64(first) + std::min(count, kMaxMobilePage)));
    for (int r = first; r < end; ++r)
        list->Add(mobileStock(rows, r));
    return list;
}

} // namespace

RecordSet ServerMethods::pricedSearch(const QString &kod, const TSonucBilgisi *bilgi)
{
    // The record's account is whose prices are asked for: the connection's user must be allowed
    // to act on it, as for the methods that take an account number.
    const int carino = carinoOf(bilgi);
    requireConnectionAccount(carino);
    return db().catalogue().searchStock(kod, carino);
}

RecordSet ServerMethods::StokAraOrvex(const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi)
{
    // Here the record's account is checked with requireSessionAccount on the record itself instead
    // of requireConnectionAccount.
    requireSessionAccount(db(), m_access, bilgi.get());
    return db().catalogue().searchStock(kod, carinoOf(bilgi.get()));
}

RecordSet ServerMethods::OrvexdeAra(const QString &s)
{
    return db().catalogue().searchGenuineParts(s);
}

RecordSet ServerMethods::OrvexYenilerVer(qint32 carino)
{
    requireConnectionAccount(carino);
    return db().catalogue().newStock(carino);
}

RecordSet ServerMethods::OrvexKampanyaliVer(qint32 cario, qint32 satici)
{
    requireConnectionAccount(cario);
    // Seller code 4 gets an empty result with the campaign-stock shape, without querying storage.
    if (satici == 4)
        return emptyResult(ResultShape::CampaignStock);
    return db().catalogue().campaignStock(cario);
}

std::unique_ptr<WireStream> ServerMethods::ResimVer5(qint32 stokno, qint64 &boy)
{
    // bytesStream receives boy by reference along with the picture bytes.
    return bytesStream(db().catalogue().stockPicture(stokno), boy);
}

RecordSet ServerMethods::StokAra(const QString &kod, const QString &carino, qint32 satici)
{
    Q_UNUSED(satici);
    bool ok = false;
    // The account arrives as text; an unparsable value, including an empty one, is treated as
    // account 0 both for the check and for the price search.
    const int account = carino.trimmed().toInt(&ok);
    requireConnectionAccount(ok ? account : 0);
    return db().catalogue().searchStock(kod, ok ? account : 0);
}

RecordSet ServerMethods::StokAraTelvo(const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi)
{
    return pricedSearch(kod, bilgi.get());
}

RecordSet ServerMethods::Dravik(const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi)
{
    return pricedSearch(kod, bilgi.get());
}

std::unique_ptr<TMobilStoklar> ServerMethods::MobilStokara(
    const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi, qint32 neresi, qint32 nekadar)
{
    // The full priced result set is fetched and then cut into the requested page in memory.
    return stockPage(pricedSearch(kod, bilgi.get()), neresi, nekadar);
}

std::unique_ptr<TMobilStok> ServerMethods::MobilStokNoAra(qint32 stokno, std::unique_ptr<TSonucBilgisi> bilgi)
{
    requireSessionAccount(db(), m_access, bilgi.get());
    const RecordSet rows = db().catalogue().stockByNumber(stokno, carinoOf(bilgi.get()));
    // A stock number with no row yields a null pointer rather than an error.
    if (rows.rowCount() == 0)
        return nullptr;
    auto item = std::make_unique<TMobilStok>(mobileStock(rows, 0));
    const QByteArray picture = db().catalogue().stockPicture(stokno);
    // The flag is 1 when any picture bytes exist, and the same bytes are sent hex-encoded in the
    // item.
    item->setResimVar(picture.isEmpty() ? 0 : 1);
    item->setResim(hexText(picture));
    return item;
}

qint32 ServerMethods::MobilStokaraGeri(const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi,
    qint32 neresi, qint32 nekadar, RemoteCallback geri)
{
    Q_UNUSED(geri);
    // The callback is ignored; the caller gets only the number of items the page would hold.
    return stockPage(pricedSearch(kod, bilgi.get()), neresi, nekadar)->Count();
}

std::unique_ptr<TMobilStoklar> ServerMethods::MobilStokaraAdimli(const QString &kod,
    std::unique_ptr<TSonucBilgisi> bilgi, qint32 neresi, qint32 nekadar, qint32 ilk, qint32 Adet, bool &kalan,
    qint32 &toplam)
{
    // The paging here uses ilk and Adet; neresi and nekadar are ignored.
    Q_UNUSED(neresi);
    Q_UNUSED(nekadar);
    const RecordSet rows = pricedSearch(kod, bilgi.get());
    auto page = stockPage(rows, ilk, Adet);
    toplam = rows.rowCount();
    // For 120 rows with ilk 0 and Adet 50, the page has 50 items, toplam is 120 and kalan is true;
    // with ilk 100, the 20 items reach the end and kalan is false.
    kalan = qint64(ilk) + page->Count() < rows.rowCount();
    return page;
}

RecordSet ServerMethods::YenilerVer(qint32 carino)
{
    requireConnectionAccount(carino);
    return db().catalogue().newStock(carino);
}

RecordSet ServerMethods::YenilerVerMobile(qint32 carino)
{
    requireConnectionAccount(carino);
    return db().catalogue().newStock(carino);
}

RecordSet ServerMethods::KampanyaliVer(qint32 cario, qint32 satici)
{
    requireConnectionAccount(cario);
    // The account is checked here and again inside OrvexKampanyaliVer.
    return OrvexKampanyaliVer(cario, satici);
}

RecordSet ServerMethods::KampanyaliVermMobil(qint32 cario, qint32 satici)
{
    requireConnectionAccount(cario);
    return OrvexKampanyaliVer(cario, satici);
}

QJsonArray ServerMethods::ResimVer6(qint32 stokno, qint64 &boy)
{
    const QByteArray picture = db().catalogue().stockPicture(stokno);
    boy = picture.size();
    QJsonArray bytes;
    for (char c : picture)
        bytes.append(int(quint8(c)));
    return bytes;
}

QString ServerMethods::BuyukResimVer(qint32 stokno, qint32 &boy)
{
    const QByteArray picture = db().catalogue().stockPicture(stokno);
    // The byte count is narrowed to int to match the qint32 out parameter.
    boy = int(picture.size());
    return hexText(picture);
}

std::unique_ptr<WireStream> ServerMethods::HttpResimVer(qint32 stokno)
{
    // Sends the raw picture bytes as a stream, with no length out parameter.
    return std::make_unique<ByteArrayStream>(db().catalogue().stockPicture(stokno));
}

QString ServerMethods::KucukResimVer(qint32 stokno)
{
    return hexText(db().catalogue().stockPicture(stokno));
}

RecordSet ServerMethods::DepartmanlariGetir()
{
    return db().catalogue().departments();
}

} // namespace morvex::server
