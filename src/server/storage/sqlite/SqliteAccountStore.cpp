/*
 * Answers account queries and edits open order lines on SQLite. Each query fills a RecordSet of
 * its ResultShape, which stays empty when nothing matches. A query that addresses a document by
 * number filters by the account or scope in the same statement. Invoice amounts are not stored;
 * they are derived in SQL from fatura_satir, with the same formulas for lines and totals. Each
 * balance edit runs in one transaction: openLine checks ownership and an open balance, and
 * changeBalance and changeBalancePrice then pass the new figures to rewriteOrderLine, which
 * recomputes the line's amounts.
 */
#include "server/storage/sqlite/SqliteAccountStore.h"

#include "core/data/NumberFormat.h"
#include "server/storage/InputChecks.h"
#include "server/storage/Pricing.h"
#include "server/storage/sqlite/SqliteQueries.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

SqliteAccountStore::SqliteAccountStore(SqliteDatabase &db)
    : m_db(db)
{
}

bool SqliteAccountStore::accountExists(int carino)
{
    SqliteStatement &s = m_db.prepare("SELECT 1 FROM cari WHERE carino = ?1");
    s.bind(1, carino);
    const bool found = s.step();
    s.reset();
    return found;
}

// Gives nullopt when no row has that number, otherwise the owning account.
std::optional<int> SqliteAccountStore::documentOwner(OwnedDocument kind, int number)
{
    const char *sql = nullptr;
    switch (kind) {
    case OwnedDocument::Invoice: sql = "SELECT carino FROM fatura WHERE idno = ?1"; break;
    // One collection number can span several tahsilat rows; LIMIT 1 returns the first row's
    // account.
    case OwnedDocument::Collection: sql = "SELECT carino FROM tahsilat WHERE idno = ?1 LIMIT 1"; break;
    case OwnedDocument::Order: sql = "SELECT carino FROM siparis WHERE idno = ?1"; break;
    case OwnedDocument::BasketLine: sql = "SELECT carino FROM sepet WHERE sirano = ?1"; break;
    }
    SqliteStatement &s = m_db.prepare(sql);
    s.bind(1, number);
    const std::optional<int> owner = s.step() ? std::optional<int>(s.int32(0)) : std::nullopt;
    s.reset();
    return owner;
}

QString SqliteAccountStore::accountBalanceText(int carino)
{
    // An unknown account gives an empty string, while a known account with no movements gives
    // 0.00.
    if (!accountExists(carino))
        return {};
    SqliteStatement &s
        = m_db.prepare("SELECT COALESCE(sum(borc - alacak), 0) FROM cari_hareket WHERE carino = ?1");
    s.bind(1, carino);
    const double balance = s.step() ? s.real(0) : 0;
    s.reset();
    // Always formatted with two decimals: a sum of 100.5 prints as 100.50.
    return QString::number(round2(balance), 'f', 2);
}

RecordSet SqliteAccountStore::statement(int carino, std::optional<QDate> from, std::optional<QDate> to)
{
    RecordSet set = emptyResult(ResultShape::Statement);
    SqliteStatement &s = m_db.prepare(
        "SELECT tarih AS TARIH, turadi AS TURADI, evrak AS EVRAK, borc AS BORC, alacak AS ALACAK, kur AS "
        "KUR, "
        "0.0 AS BAKIYE, ' ' AS D, idno AS IDNO, carino AS CARINO, aciklama AS ACIKLAMA FROM cari_hareket "
        "WHERE carino = ?1 AND tarih >= ?2 AND tarih < ?3 ORDER BY tarih, sirano");
    // Dates are compared as text. The upper bound is the day after to, tested with tarih < bound,
    // so movements on the to day itself are included. A missing or invalid to becomes 9999, which
    // sorts after any date text that starts with the year.
    s.bindAll(carino, fromDate(from, u"0000"_s),
        to && to->isValid() ? to->addDays(1).toString(u"yyyy-MM-dd"_s) : u"9999"_s);
    s.fillInto(set, ResultShape::Statement);
    const int borc = columnIndex(ResultShape::Statement, u"BORC"),
              alacak = columnIndex(ResultShape::Statement, u"ALACAK");
    const int bakiye = columnIndex(ResultShape::Statement, u"BAKIYE"),
              side = columnIndex(ResultShape::Statement, u"D");
    double balance = 0;
    // The running balance starts at 0 on the first row shown, not at the balance before from
    // (statementHeader sums that), and it follows tarih, sirano order. For example, borc 100 and
    // alacak 30 give 70 and B; a next row with alacak 100 gives -30 and A; a balance of exactly 0
    // gives a space.
    for (int row = 0; row < set.rowCount(); ++row) {
        balance += set.real(row, borc) - set.real(row, alacak);
        set.setReal(row, bakiye, balance);
        set.setText(row, side, balance > 0 ? u"B"_s : balance < 0 ? u"A"_s : u" "_s);
    }
    return set;
}

RecordSet SqliteAccountStore::statementHeader(int carino, QDate before)
{
    RecordSet set = emptyResult(ResultShape::StatementHeader);
    // The date sits in the ON clause, so the LEFT JOIN keeps the account row with zero sums when
    // no movement comes before the date. An unknown account gives no row, and the 9999 default
    // counts every movement.
    SqliteStatement &s
        = m_db.prepare("SELECT c.carino AS CARINO, c.carikod AS CARIKOD, c.cariadi AS CARIADI, ?2 AS TARIH, "
                       "COALESCE(sum(h.borc), 0) AS BORC, COALESCE(sum(h.alacak), 0) AS ALACAK, "
                       "COALESCE(sum(h.borc - h.alacak), 0) AS BAKIYE FROM cari c LEFT JOIN cari_hareket h "
                       "ON h.carino = c.carino AND h.tarih < ?2 WHERE c.carino = ?1 GROUP BY c.carino");
    s.bindAll(carino, fromDate(before, u"9999"_s));
    s.fillInto(set, ResultShape::StatementHeader);
    return set;
}

RecordSet SqliteAccountStore::invoiceLines(int carino, int idno)
{
    RecordSet set = emptyResult(ResultShape::InvoiceLines);
    // Amounts per line: tutar = round(miktar × birimfiyat, 2); the two discounts compound, so
    // indirimtutar = round(tutar × (1 − (1 − i1/100)(1 − i2/100)), 2); net = tutar − indirimtutar
    // + masraf. Example: 3 × 10.00 with discounts of 10 and 5 gives tutar 30.00, factor 0.145,
    // indirimtutar 4.35, net 25.65, net unit price 8.55, and with kdv 18 a tax of 4.62. Columns
    // the schema lacks come back as fixed values. The f.carino = ?1 test makes another account's
    // invoice yield no rows.
    SqliteStatement &s = m_db.prepare(
        "SELECT s.oemno AS OEMNO, s.adi AS STOKADI, s.kod AS FINISHKOD, s.marka AS MARKA, s.model AS MODEL, "
        "s.anagrup AS ANAGRUP, s.birim AS BIRIM, x.miktar AS STOKHAR_MIKTAR, x.birimfiyat AS "
        "STOKHAR_TLBIRIMFIYATI, "
        "x.tutar AS STOKHAR_TLTUTAR, x.indirim1 AS STOKHAR_INDIRIM1, x.indirim2 AS STOKHAR_INDIRIM2, "
        "0.0 AS STOKHAR_INDIRIM3, 0.0 AS STOKHAR_INDIRIM4, 0.0 AS STOKHAR_INDIRIM5, 0.0 AS STOKHAR_INDIRIM6, "
        "0.0 AS STOKHAR_INDIRIM7, 0.0 AS STOKHAR_INDIRIM8, x.kdv AS KDV, x.indirimtutar AS "
        "STOKHAR_TOPLAMINDIRIM, "
        "x.masraf AS STOKHAR_TOPLAMMASRAF, round(x.net / x.miktar, 2) AS STOKHAR_NETTLBIRIMFIYATI, "
        "x.net AS STOKHAR_NETTLTUTAR, s.ozelkod AS OZELKOD, s.barkod AS BARKOD, f.tarih AS "
        "STOKHAR_HAREKETTARIHI, "
        "f.hareket_tipi AS STOKHAR_HAREKETTIPI2, f.evrakno AS EVRAKNO, round(x.net * x.kdv / 100.0, 2) AS "
        "STOKHAR_TLVERGI, "
        "f.irsaliye_no AS IRSALIYEEVRAKNO, f.irsaliye_tarihi AS STOKHAR_IRSTARIHI, x.aciklama AS "
        "SATIRACIKLMASI, "
        "f.saat AS STOKHAR_SAAT, f.vade AS STOKHAR_VADE, f.siparis_evrakno AS SIPARISEVRAKNO, "
        "f.siparis_tarihi AS SIPARISTARIHI, f.irsaliye_tipi AS IRSALIYETIP2, 0.0 AS "
        "STOKHAR_DOVIZBIRIMFIYATI, "
        "0.0 AS STOKHAR_DOVIZVERGI, 0.0 AS STOKHAR_DOVIZTUTAR, '' AS STOKHAR_PARTI, s.beden AS "
        "STOKHAR_BEDEN, "
        "s.renk AS STOKHAR_RENK, 0.0 AS STOKHAR_MASRAF1, 0.0 AS STOKHAR_MASRAF2, 0.0 AS "
        "STOKHAR_DOVIZTOPLAMINDIRIM, "
        "0.0 AS STOKHAR_DOVIZTOPLAMMASRAF, 0.0 AS STOKHAR_NETDOVIZBIRIMFIYATI, 0.0 AS STOKHAR_NETDOVIZTUTAR, "
        "1.0 AS STOKHAR_KURTL, f.saticiadi AS SATICIADI, 1 AS SIPARISTIPI, 1 AS IRSALIYETIPINO, c.carikod AS "
        "STOKCARIKOD, "
        "1 AS SUBE_NO, f.carino AS STOKHAR_CARINO, 'TL' AS KUR_KURSIMGE, s.ureticikodu AS URETICIKODU, "
        "s.dpkod AS DPKOD, s.digeradi AS ENADI, s.pkod AS PKOD, f.evrakno AS BELGENO, f.idno AS IDNO "
        "FROM (SELECT fs.*, round(fs.miktar * fs.birimfiyat, 2) AS tutar, "
        "round(round(fs.miktar * fs.birimfiyat, 2) * (1 - (1 - fs.indirim1 / 100.0) * (1 - fs.indirim2 / "
        "100.0)), 2) "
        "AS indirimtutar, round(fs.miktar * fs.birimfiyat, 2) - round(round(fs.miktar * fs.birimfiyat, 2) * "
        "(1 - (1 - fs.indirim1 / 100.0) * (1 - fs.indirim2 / 100.0)), 2) + fs.masraf AS net FROM "
        "fatura_satir fs) x "
        "JOIN fatura f ON f.idno = x.idno JOIN stok s ON s.stokno = x.stokno JOIN cari c ON c.carino = "
        "f.carino "
        "WHERE x.idno = ?2 AND f.carino = ?1 ORDER BY x.sirano");
    s.bindAll(carino, idno);
    s.fillInto(set, ResultShape::InvoiceLines);
    return set;
}

RecordSet SqliteAccountStore::invoiceTotals(int idno, AccountScope scope)
{
    RecordSet set = emptyResult(ResultShape::InvoiceTotals);
    // Uses the same line formulas as invoiceLines, with tax rounded per line before summing.
    // Without GROUP BY the sums always make one row; HAVING EXISTS drops that row when the invoice
    // is missing or, under a scope, belongs to another account, so the result is an empty set
    // rather than zeros. An existing invoice with no lines gives one row of zeros, and a NULL ?2
    // lets an unscoped caller see any invoice.
    SqliteStatement &s = m_db.prepare(
        "SELECT COALESCE(sum(tutar), 0) AS TOPLAM, COALESCE(sum(indirimtutar), 0) AS TOPLAMINDIRIM, "
        "COALESCE(sum(net), 0) AS MATRAH, COALESCE(sum(vergi), 0) AS KDVTUTAR, "
        "COALESCE(sum(net + vergi), 0) AS KDVDAHIL FROM (SELECT tutar, indirimtutar, tutar - indirimtutar + "
        "masraf AS net, "
        "round((tutar - indirimtutar + masraf) * kdv / 100.0, 2) AS vergi FROM (SELECT fs.*, "
        "round(fs.miktar * fs.birimfiyat, 2) AS tutar, round(round(fs.miktar * fs.birimfiyat, 2) * "
        "(1 - (1 - fs.indirim1 / 100.0) * (1 - fs.indirim2 / 100.0)), 2) AS indirimtutar FROM fatura_satir "
        "fs "
        "WHERE fs.idno = ?1)) HAVING EXISTS (SELECT 1 FROM fatura WHERE idno = ?1 AND (?2 IS NULL OR carino "
        "= "
        "?2))");
    s.bindAll(idno, scope);
    s.fillInto(set, ResultShape::InvoiceTotals);
    return set;
}

RecordSet SqliteAccountStore::collection(int idno, AccountScope scope)
{
    RecordSet set = emptyResult(ResultShape::Collection);
    // A number that belongs to another account than the scope's returns an empty set.
    SqliteStatement &s = m_db.prepare(
        "SELECT tarih AS \"Tarih\", turu AS \"Türü\", cins AS \"Cins\", evrakno AS \"EvrakNo\", vade AS "
        "\"Vade\", "
        "tutar AS \"Tutar\", kur AS \"Kur\", kurtl AS \"KurTL\", aciklama AS \"Açıklama\", "
        "doviztutar AS \"Döviz Tutar\", ref AS \"Ref\", saat AS \"Saat\" FROM tahsilat WHERE idno = ?1 "
        "AND (?2 IS NULL OR carino = ?2) ORDER BY sirano");
    s.bindAll(idno, scope);
    s.fillInto(set, ResultShape::Collection);
    return set;
}

RecordSet SqliteAccountStore::balances(int carino)
{
    RecordSet set = emptyResult(ResultShape::OrderLines);
    // The macro's text is joined to this literal, so it must end where a WHERE clause can follow.
    // kalan > 0 keeps only lines with an open balance.
    SqliteStatement &s = m_db.prepare(
        MORVEX_ORDER_LINE_SELECT "WHERE l.carino = ?1 AND l.kalan > 0 ORDER BY l.idno, l.stokhar_no");
    s.bind(1, carino);
    s.fillInto(set, ResultShape::OrderLines);
    return set;
}

void SqliteAccountStore::rewriteOrderLine(
    int stokharNo, double miktar, double kalan, double fiyat, double indirim)
{
    // The line's own stored kdv rate feeds the new amounts. A missing line reads as rate 0, and
    // the UPDATE then changes no row; callers run openLine first, in the same transaction.
    SqliteStatement &kdv = m_db.prepare("SELECT kdv FROM siparis_satir WHERE stokhar_no = ?1");
    kdv.bind(1, stokharNo);
    const double rate = kdv.step() ? kdv.real(0) : 0;
    kdv.reset();
    const LineAmounts a = lineAmounts(miktar, fiyat, indirim, rate);
    // Only indirimorani1 is rewritten; the second and third discounts keep their values.
    m_db.prepare("UPDATE siparis_satir SET miktar = ?2, kalan = ?3, birimfiyat = ?4, indirimorani1 = ?5, "
                 "tutar = ?6, "
                 "indirimtutar = ?7, nettutar = ?8, netbirimfiyat = ?9, vergitutari = ?10, kdvlitutar = ?11 "
                 "WHERE stokhar_no = ?1")
        .bindAll(stokharNo, miktar, kalan, fiyat, indirim, a.tutar, a.indirimTutar, a.netTutar,
            a.netBirimFiyat, a.vergiTutari, a.kdvliTutar)
        .run();
}

namespace {

struct OpenLine
{
    double miktar = 0, teslimEdilen = 0, kalan = 0, fiyat = 0, indirim = 0;
    int durum = 0; // the order's state
};

OpenLine openLine(SqliteDatabase &db, const BalanceChange &change)
{
    // Testing carino in the same statement makes another account's line read as not found.
    SqliteStatement &s
        = db.prepare("SELECT l.miktar, l.teslimedilen, l.kalan, l.birimfiyat, l.indirimorani1, o.durum FROM "
                     "siparis_satir l "
                     "JOIN siparis o ON o.idno = l.idno WHERE l.stokhar_no = ?1 AND l.carino = ?2");
    s.bindAll(change.stokharNo, change.carino);
    // Reset before throwing, so the statement is not left mid-step.
    if (!s.step()) {
        s.reset();
        throw StorageError(u"Sipariş satırı bulunamadı: %1"_s.arg(change.stokharNo));
    }
    OpenLine l { s.real(0), s.real(1), s.real(2), s.real(3), s.real(4), s.int32(5) };
    s.reset();
    // A kalan of 0 means the line's balance is closed; the schema's CHECK keeps kalan from going
    // below 0.
    if (l.kalan <= 0)
        throw StorageError(u"Bu sipariş satırının açık bakiyesi yok: %1"_s.arg(change.stokharNo));
    return l;
}

} // namespace

void SqliteAccountStore::cancelBalance(const BalanceChange &change)
{
    SqliteTransaction t(m_db);
    // Called only for its checks; a throw leaves t uncommitted.
    openLine(m_db, change);
    // The SET expressions read the row's old values, so iptal gains the kalan that is being
    // zeroed: kalan 4 and iptal 1 become kalan 0 and iptal 5.
    m_db.prepare("UPDATE siparis_satir SET iptal = iptal + kalan, kalan = 0 WHERE stokhar_no = ?1")
        .bind(1, change.stokharNo)
        .run();
    t.commit();
}

void SqliteAccountStore::changeBalance(const BalanceChange &change)
{
    requireBalance(change.bakiye);
    SqliteTransaction t(m_db);
    const OpenLine l = openLine(m_db, change);
    // A prepared order's goods are gathered for what was ordered; a shipped one is gone.
    if (l.durum >= int(OrderState::Prepared))
        throw StorageError(u"Sipariş %1 durumunda, bakiyesi değiştirilemez"_s.arg(orderStateText(l.durum)));
    // The delivered quantity stays, and the ordered quantity becomes delivered plus the new
    // balance. Ordered 10, delivered 4, open 6: a new balance of 3 gives miktar 7 and kalan 3.
    rewriteOrderLine(change.stokharNo, l.teslimEdilen + change.bakiye, change.bakiye, l.fiyat, l.indirim);
    t.commit();
}

void SqliteAccountStore::changeBalancePrice(const BalanceChange &change)
{
    requirePrice(change.fiyat);
    requireDiscount(change.indirim);
    SqliteTransaction t(m_db);
    const OpenLine l = openLine(m_db, change);
    // Quantity and open balance keep their values; only the price and the first discount change,
    // and the derived amounts are recomputed from them.
    rewriteOrderLine(change.stokharNo, l.miktar, l.kalan, change.fiyat, change.indirim);
    t.commit();
}

} // namespace morvex::server
