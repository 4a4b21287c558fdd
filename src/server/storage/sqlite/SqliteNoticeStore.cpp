/*
 * Reads start-screen content: the ticker text and banner from ayar, exchange rates from kur,
 * per-account counters, and the reklam and duyuru entries of acilis_ekran. Each read uses a cached
 * statement that is reset before returning.
 */
#include "server/storage/sqlite/SqliteNoticeStore.h"

#include "server/storage/sqlite/SqliteQueries.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

SqliteNoticeStore::SqliteNoticeStore(SqliteDatabase &db)
    : m_db(db)
{
}

QString SqliteNoticeStore::tickerText()
{
    SqliteStatement &s = m_db.prepare("SELECT metin FROM ayar WHERE anahtar = 'kayan_yazi'");
    // A missing row gives a null QString.
    const QString text = s.step() ? s.text(0) : QString();
    s.reset();
    return text;
}

QByteArray SqliteNoticeStore::banner()
{
    SqliteStatement &s = m_db.prepare("SELECT veri FROM ayar WHERE anahtar = 'banner'");
    const QByteArray gif = s.step() ? s.blob(0) : QByteArray();
    s.reset();
    return gif;
}

ExchangeRates SqliteNoticeStore::exchangeRates()
{
    ExchangeRates rates;
    SqliteStatement &s = m_db.prepare("SELECT kod, deger FROM kur");
    // Only USD and EUR rows are used and other codes are skipped. A missing code leaves the
    // ExchangeRates default, and with duplicates the last row stepped wins.
    while (s.step()) {
        if (s.text(0) == u"USD"_s)
            rates.usd = s.real(1);
        else if (s.text(0) == u"EUR"_s)
            rates.eur = s.real(1);
    }
    s.reset();
    return rates;
}

RecordSet SqliteNoticeStore::counters(int carino)
{
    // Returns one row, and ?1 is the account in every subquery. KAMPANYA is 0 for an account whose
    // musteritipi is 4, and BAKIYE counts that account's order lines with kalan above 0, as a
    // REAL.
    return queryRows(m_db,
        "SELECT (SELECT count(*) FROM sepet WHERE carino = ?1) AS SEPET, "
        "(SELECT count(*) FROM stok WHERE yeni <> 0) AS YENI, "
        "CASE WHEN (SELECT musteritipi FROM cari WHERE carino = ?1) = 4 THEN 0 "
        "ELSE (SELECT count(*) FROM stok WHERE kampanyali <> 0) END AS KAMPANYA, "
        "(SELECT count(*) FROM acilis_ekran WHERE tur = 'duyuru') AS DUYURU, "
        "CAST((SELECT count(*) FROM siparis_satir WHERE carino = ?1 AND kalan > 0) AS REAL) AS BAKIYE",
        ResultShape::Counters, carino);
}

int SqliteNoticeStore::advertisementCount()
{
    SqliteStatement &s = m_db.prepare("SELECT count(*) FROM acilis_ekran WHERE tur = 'reklam'");
    const int n = s.step() ? s.int32(0) : 0;
    s.reset();
    return n;
}

std::optional<OpeningScreen> SqliteNoticeStore::advertisement(int index)
{
    // Negative offsets are rejected before the query runs.
    if (index < 0)
        return std::nullopt;
    SqliteStatement &s
        = m_db.prepare("SELECT sira, baslik, arama, resim FROM acilis_ekran WHERE tur = 'reklam' "
                       "ORDER BY sira, sirano LIMIT 1 OFFSET ?1");
    // index is a 0-based offset in sira, sirano order: with three ads, 2 gives the third and 3
    // gives nothing.
    s.bind(1, index);
    if (!s.step()) {
        s.reset();
        return std::nullopt;
    }
    OpeningScreen screen { s.int32(0), s.text(1), s.text(2), s.blob(3) };
    s.reset();
    return screen;
}

std::vector<OpeningScreen> SqliteNoticeStore::announcements()
{
    std::vector<OpeningScreen> screens;
    SqliteStatement &s = m_db.prepare(
        "SELECT sira, baslik, arama, resim FROM acilis_ekran WHERE tur = 'duyuru' ORDER BY sira, sirano");
    while (s.step())
        screens.push_back({ s.int32(0), s.text(1), s.text(2), s.blob(3) });
    s.reset();
    return screens;
}

} // namespace morvex::server
