/*
 * Keeps each account's shopping basket in the sepet table and serves the delivery and cargo lookup
 * lists. Every write runs inside a SqliteTransaction that commits only at its end, so a
 * StorageError thrown midway rolls the whole change back when the transaction leaves scope. Line
 * amounts always come from lineAmounts. It is fed either the account's computed price and discount
 * or, for staff callers, the ones they supply. Statements come from the database's cache, so each
 * is reset once read, including before a throw.
 */
#include "server/storage/sqlite/SqliteBasketStore.h"

#include "server/storage/InputChecks.h"
#include "server/storage/Pricing.h"
#include "server/storage/sqlite/SqliteQueries.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// The inner joins drop any basket line whose stock or account row is missing. Several columns
// repeat one source column under different names or are constants, so that each row carries the
// whole Basket column list. Rows come in line-number order.
const char *const kBasketSelect
    = "SELECT b.sirano AS SIRANO, b.carino AS CARINO, b.stokno AS STOKNO, b.stokno AS STOK_STOKNO, b.sec AS "
      "SEC, "
      "b.tarih AS VERILISTARIHI, b.tarih AS TARIH, b.saat AS SAAT, b.barkod AS BARKOD, s.kod AS FINISHKOD, "
      "b.stokadi AS STOKADI, b.miktar AS MIKTAR, b.birimfiyat AS BIRIMFIYAT, b.tutar AS TUTAR, "
      "b.indirimorani1 AS INDIRIMORANI1, b.indirimorani2 AS INDIRIMORANI2, b.indirimorani3 AS INDIRIMORANI3, "
      "b.indirimtutar AS INDIRIMTUTAR, b.netbirimfiyat AS NETBIRIMFIYAT, b.kdv AS KDV, b.vergitutari AS "
      "VERGITUTARI, "
      "b.nettutar AS NETTUTAR, b.kdvlitutar AS KDVLITUTAR, b.veren AS VEREN, b.verenidno AS VERENIDNO, "
      "b.verenidno AS VERENSIRANO, s.durum AS DURUM, 0 AS SIPARISNO, s.oemno AS OEMNO, s.oem1 AS OEM1, "
      "s.oem2 AS OEM2, s.oem3 AS OEM3, s.oem4 AS OEM4, s.digeradi AS DIGERADI, s.dpkod AS DPKOD, s.pkod AS "
      "PKOD, "
      "s.marka AS MARKA, s.model AS MODEL, s.anagrup AS ANAGRUP, s.ozelkod AS OZELKOD, s.ureticikodu AS "
      "URETICIKODU, "
      "b.kur AS KUR, b.kurtl AS KURTL, '' AS ACIKLAMA, 0 AS AKTAR, 0 AS TESLIMID, 0 AS KARGOID, b.sirano AS "
      "IDNO, "
      "c.carikod AS CARIKOD, c.cariadi AS CARIADI, s.kalan AS KALAN "
      "FROM sepet b JOIN stok s ON s.stokno = b.stokno JOIN cari c ON c.carino = b.carino "
      "WHERE b.carino = ?1 ORDER BY b.sirano";

} // namespace

SqliteBasketStore::SqliteBasketStore(SqliteDatabase &db)
    : m_db(db)
{
}

RecordSet SqliteBasketStore::lines(int carino)
{
    return queryRows(m_db, kBasketSelect, ResultShape::Basket, carino);
}

// Adds a stock item to the account's basket and returns the basket line number. Adding an item
// that is already in the basket merges into that line instead of inserting a second one.
int SqliteBasketStore::addToBasket(const BasketAdd &line)
{
    requireQuantity(line.miktar);
    // Price and discount are validated only when staff pricing uses them; otherwise they are
    // ignored.
    if (line.staffPricing) {
        requirePrice(line.fiyat);
        requireDiscount(line.indirim);
    }
    requireText(line.veren, limits::kShortText, u"Veren"_s);
    // BEGIN IMMEDIATE takes the write lock before the reads, so the existing-line check and the
    // insert or update cannot interleave with another writer.
    SqliteTransaction t(m_db);
    SqliteStatement &account = m_db.prepare("SELECT musteritipi, indirim FROM cari WHERE carino = ?1");
    account.bind(1, line.carino);
    // The statement is reset before throwing so the cached statement is not left mid-step; the
    // transaction's destructor then rolls back.
    if (!account.step()) {
        account.reset();
        throw StorageError(u"Cari bulunamadı: %1"_s.arg(line.carino));
    }
    // Only the customer type is used here; the account's discount reaches the price through the
    // stock query's join.
    const int type = account.int32(0);
    account.reset();

    // The discount column takes the account's own rate for the item's brand from iskonto, else the
    // account's general discount, else 0.
    SqliteStatement &stock = m_db.prepare("SELECT s.adi, s.barkod, s.kdv, s.fiyat, s.kampanyali, "
                                          "s.kampanyafiyati, COALESCE(i.oran, c.indirim, 0) "
                                          "FROM stok s LEFT JOIN cari c ON c.carino = ?2 LEFT JOIN iskonto i "
                                          "ON i.carino = ?2 AND i.marka = s.marka "
                                          "WHERE s.stokno = ?1");
    stock.bindAll(line.stokno, line.carino);
    if (!stock.step()) {
        stock.reset();
        throw StorageError(u"Stok bulunamadı: %1"_s.arg(line.stokno));
    }
    const QString adi = stock.text(0), barkod = stock.text(1);
    const int kdv = stock.int32(2);
    const AccountPrice price
        = accountPrice(stock.real(3), stock.int32(4) != 0, stock.real(5), stock.real(6), kdv, type);
    stock.reset();
    // With staff pricing, the caller's price and discount replace the computed ones, but the
    // stored ilkfiyat and kampanyali still come from the computed price.
    const double fiyat = line.staffPricing ? line.fiyat : price.fiyat;
    const double indirim = line.staffPricing ? line.indirim : price.indirim;

    SqliteStatement &existing
        = m_db.prepare("SELECT sirano, miktar FROM sepet WHERE carino = ?1 AND stokno = ?2");
    existing.bindAll(line.carino, line.stokno);
    int sirano = 0;
    double miktar = line.miktar;
    // Merge example: the line already holds 2 and 3 more are added, so miktar becomes 5 and the
    // line is repriced at the current price and discount.
    if (existing.step()) {
        sirano = existing.int32(0);
        miktar += existing.real(1);
    }
    existing.reset();
    // The combined quantity is checked again, since only the added quantity was checked on entry.
    requireQuantity(miktar);
    const LineAmounts a = lineAmounts(miktar, fiyat, indirim, kdv);
    // The update leaves barkod, stokadi, ilkfiyat, kampanyali, the date and the giver as the first
    // insert set them, and marks the line selected again.
    if (sirano) {
        m_db.prepare(
                "UPDATE sepet SET miktar = ?2, birimfiyat = ?3, indirimorani1 = ?4, tutar = ?5, "
                "indirimtutar = ?6, nettutar = ?7, netbirimfiyat = ?8, vergitutari = ?9, kdvlitutar = ?10, "
                "sec = 1 WHERE sirano = ?1")
            .bindAll(sirano, miktar, fiyat, indirim, a.tutar, a.indirimTutar, a.netTutar, a.netBirimFiyat,
                a.vergiTutari, a.kdvliTutar)
            .run();
    } else {
        m_db.prepare(
                "INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, kdv, birimfiyat, ilkfiyat, "
                "indirimorani1, tutar, indirimtutar, nettutar, netbirimfiyat, vergitutari, kdvlitutar, sec, "
                "tarih, saat, verenidno, veren, kampanyali) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                "?11, ?12, ?13, ?14, ?15, 1, ?16, ?17, ?18, ?19, ?20)")
            .bindAll(line.carino, line.stokno, barkod, adi, miktar, double(kdv), fiyat, price.eskiFiyat,
                indirim, a.tutar, a.indirimTutar, a.netTutar, a.netBirimFiyat, a.vergiTutari, a.kdvliTutar,
                nowText(), timeText(), line.verenSirano, line.veren, price.kampanyali)
            .run();
        // The new line number is the inserted row's rowid.
        sirano = int(m_db.lastInsertId());
    }
    t.commit();
    return sirano;
}

// Changes a line's quantity and recomputes its amounts. Without staff pricing the stored unit
// price and discount are kept, so only the quantity moves the totals. A line not belonging to the
// given account throws StorageError.
void SqliteBasketStore::changeBasketLine(const BasketChange &change)
{
    requireQuantity(change.miktar);
    if (change.staffPricing) {
        requirePrice(change.fiyat);
        requireDiscount(change.indirim);
    }
    SqliteTransaction t(m_db);
    SqliteStatement &line
        = m_db.prepare("SELECT birimfiyat, indirimorani1, kdv FROM sepet WHERE sirano = ?1 AND carino = ?2");
    line.bindAll(change.sirano, change.carino);
    if (!line.step()) {
        line.reset();
        throw StorageError(u"Sepet satırı bulunamadı: %1"_s.arg(change.sirano));
    }
    const double fiyat = change.staffPricing ? change.fiyat : line.real(0);
    const double indirim = change.staffPricing ? change.indirim : line.real(1);
    const double kdv = line.real(2);
    line.reset();
    const LineAmounts a = lineAmounts(change.miktar, fiyat, indirim, kdv);
    m_db.prepare("UPDATE sepet SET miktar = ?2, birimfiyat = ?3, indirimorani1 = ?4, tutar = ?5, "
                 "indirimtutar = ?6, "
                 "nettutar = ?7, netbirimfiyat = ?8, vergitutari = ?9, kdvlitutar = ?10 WHERE sirano = ?1")
        .bindAll(change.sirano, change.miktar, fiyat, indirim, a.tutar, a.indirimTutar, a.netTutar,
            a.netBirimFiyat, a.vergiTutari, a.kdvliTutar)
        .run();
    t.commit();
}

// Deletes one line of the account. A line number that is absent, or that belongs to another
// account, throws rather than succeeding silently.
void SqliteBasketStore::deleteBasketLine(int carino, int sirano)
{
    SqliteTransaction t(m_db);
    m_db.prepare("DELETE FROM sepet WHERE sirano = ?1 AND carino = ?2").bindAll(sirano, carino).run();
    if (m_db.changes() != 1)
        throw StorageError(u"Sepet satırı bulunamadı: %1"_s.arg(sirano));
    t.commit();
}

// Empties the account's basket and returns how many lines were removed; an empty basket gives 0,
// not an error.
int SqliteBasketStore::clearBasket(int carino)
{
    SqliteTransaction t(m_db);
    m_db.prepare("DELETE FROM sepet WHERE carino = ?1").bind(1, carino).run();
    const int removed = m_db.changes();
    t.commit();
    return removed;
}

// Marks a line selected (1) or not (0). A scope that binds as NULL lets any account's line be set;
// otherwise the line must belong to that account. Returns false, without throwing, when no line
// matched.
bool SqliteBasketStore::setBasketSelection(int sirano, int selected, AccountScope scope)
{
    if (selected != 0 && selected != 1)
        throw StorageError(u"Seçim 0 ya da 1 olmalıdır"_s);
    SqliteTransaction t(m_db);
    m_db.prepare("UPDATE sepet SET sec = ?2 WHERE sirano = ?1 AND (?3 IS NULL OR carino = ?3)")
        .bindAll(sirano, selected, scope)
        .run();
    const bool found = m_db.changes() == 1;
    t.commit();
    return found;
}

RecordSet SqliteBasketStore::deliveryKinds()
{
    return queryRows(
        m_db, "SELECT id AS ID, adi AS ADI FROM teslim ORDER BY id", ResultShape::DeliveryKinds, 0);
}

RecordSet SqliteBasketStore::cargoKinds()
{
    return queryRows(
        m_db, "SELECT id AS ID, adi AS ADI FROM kargoturu ORDER BY id", ResultShape::CargoKinds, 0);
}

// Only the companies of the given cargo kind (turid) are returned, in line-number order.
RecordSet SqliteBasketStore::cargoCompanies(int kind)
{
    return queryRows(m_db,
        "SELECT sirano AS SIRANO, adi AS ADI, uyari AS UYARI, turid AS TURID FROM kargofirma "
        "WHERE turid = ?1 ORDER BY sirano",
        ResultShape::CargoCompanies, kind);
}

} // namespace morvex::server
