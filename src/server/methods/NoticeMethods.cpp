// Start-up content: ticker, banner, rates, counters and opening screens.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// Converts one stored opening screen to the wire record. The image bytes are sent as text through
// hexText, while screensTable puts the same bytes into the record set raw.
TAcilisEkran screen(const OpeningScreen &s)
{
    TAcilisEkran e;
    e.setSiraNo(s.siraNo);
    e.setResim(hexText(s.resim));
    e.setBaslik(s.baslik);
    e.setArama(s.arama);
    return e;
}

// Builds the record set that DuyuruVer, DuyuruVer2 and AcilisEkranlariVerData return. It starts
// from the empty ResultShape::Screens result and fills columns in the order sequence number,
// title, search text, image. An empty list gives that shaped result with no rows.
RecordSet screensTable(const std::vector<OpeningScreen> &screens)
{
    RecordSet set = emptyResult(ResultShape::Screens);
    for (const OpeningScreen &s : screens) {
        const int row = set.appendRow();
        set.setInt32(row, 0, s.siraNo);
        set.setText(row, 1, s.baslik);
        set.setText(row, 2, s.arama);
        set.setBytes(row, 3, s.resim);
    }
    return set;
}

} // namespace

QString ServerMethods::KayanYaziGetir()
{
    return db().notices().tickerText();
}

std::unique_ptr<WireStream> ServerMethods::BannerResimVer(qint64 &size)
{
    return bytesStream(db().notices().banner(), size);
}

qint32 ServerMethods::KurlariAl(double &usd, double &eur)
{
    const ExchangeRates rates = db().notices().exchangeRates();
    usd = rates.usd;
    eur = rates.eur;
    // Always returns 1. The rates come straight from the store and are not checked here.
    return 1;
}

RecordSet ServerMethods::BalonGetir(std::unique_ptr<TSonucBilgisi> bil)
{
    // The session record must authenticate and must name an account its user may act on. The
    // counters are then read for the account that carinoOf takes from the same record.
    requireSessionAccount(db(), m_access, bil.get());
    return db().notices().counters(carinoOf(bil.get()));
}

qint32 ServerMethods::AcilisReklamAdet()
{
    return db().notices().advertisementCount();
}

std::unique_ptr<TAcilisEkran> ServerMethods::AcilisREklamVer(qint32 sira)
{
    const auto ad = db().notices().advertisement(sira);
    // An unknown position gives a null reply, not an error.
    return ad ? std::make_unique<TAcilisEkran>(screen(*ad)) : nullptr;
}

std::unique_ptr<TAcilisEkranlar> ServerMethods::AcilisEkranlarVer()
{
    auto list = std::make_unique<TAcilisEkranlar>();
    for (const OpeningScreen &s : db().notices().announcements())
        list->Add(screen(s));
    return list;
}

RecordSet ServerMethods::DuyuruVer()
{
    return screensTable(db().notices().announcements());
}

RecordSet ServerMethods::DuyuruVer2()
{
    return screensTable(db().notices().announcements());
}

qint32 ServerMethods::BalonGetir2(qint32 carino, qint32 &sepet, qint32 &yenistok, qint32 &kampnayali,
    qint32 &duyuru, qint32 &Bakiye, qint32 &dosya)
{
    requireConnectionAccount(carino);
    // Reads only row 0 of the counters set. Columns 0 to 3 are integers. Column 4 is a real
    // balance rounded half away from zero, so 12.5 becomes 13 and -12.5 becomes -13.
    const RecordSet c = db().notices().counters(carino);
    sepet = c.int32(0, 0);
    yenistok = c.int32(0, 1);
    kampnayali = c.int32(0, 2);
    duyuru = c.int32(0, 3);
    Bakiye = int(std::lround(c.real(0, 4)));
    // The document count is the size of the whole document list and does not depend on carino.
    dosya = db().files().documents().rowCount();
    return 1;
}

std::unique_ptr<TAcilisEkranlariki> ServerMethods::AcilisEkranlarVer2()
{
    // Returns the same announcements as AcilisEkranlarVer, but gathers them in a vector and sets
    // them on the container in one call.
    auto screens = std::make_unique<TAcilisEkranlariki>();
    std::vector<TAcilisEkran> items;
    for (const OpeningScreen &s : db().notices().announcements())
        items.push_back(screen(s));
    screens->setEkranlar(items);
    return screens;
}

RecordSet ServerMethods::AcilisEkranlariVerData()
{
    return screensTable(db().notices().announcements());
}

} // namespace morvex::server
