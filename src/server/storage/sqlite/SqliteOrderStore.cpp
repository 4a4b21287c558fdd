/*
 * Places orders from an account's basket and reads orders, their lines, footers and reports.
 * saveOrder does all its checks and writes in one immediate transaction. It validates the
 * referenced delivery, cargo and account rows, copies the selected sepet lines into siparis_satir
 * under a new siparis header, raises the stock's received-order counts and clears those lines, so
 * a throw at any step leaves nothing written. The readers fill RecordSets of fixed result shapes,
 * and MORVEX_STATE_TEXT turns the stored durum number into its text.
 */
#include "server/storage/sqlite/SqliteOrderStore.h"

#include "server/storage/InputChecks.h"
#include "server/storage/sqlite/SqliteQueries.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

// durum values 1 to 6 become their texts; any other value, including NULL, gives an empty text.
#define MORVEX_STATE_TEXT(column)                                                                            \
    "CASE " column " WHEN 1 THEN 'Alındı' WHEN 2 THEN 'Onaylandı' WHEN 3 THEN 'Görüldü' "              \
    "WHEN 4 THEN 'Parçalı Hazırlandı' WHEN 5 THEN 'Hazırlandı' WHEN 6 THEN 'Sevk Edildi' ELSE '' END"

SqliteOrderStore::SqliteOrderStore(SqliteDatabase &db)
    : m_db(db)
{
}

std::optional<int> SqliteOrderStore::saveOrder(const OrderRequest &order)
{
    // The texts are checked before the write lock is taken.
    requireText(order.aciklama, limits::kOrderNote, u"Sipariş notu"_s);
    requireText(order.veren, limits::kShortText, u"Veren"_s);
    SqliteTransaction t(m_db);
    // Each count must be exactly 1, so zero or duplicate matches both fail. The firm must exist
    // under the requested cargo type, which is why ?2 is used twice.
    SqliteStatement &check = m_db.prepare(
        "SELECT (SELECT count(*) FROM teslim WHERE id = ?1), (SELECT count(*) FROM kargoturu WHERE id = ?2), "
        "(SELECT count(*) FROM kargofirma WHERE sirano = ?3 AND turid = ?2), (SELECT count(*) FROM cari "
        "WHERE carino = ?4)");
    check.bindAll(order.teslimId, order.kargoTurId, order.kargoFirmaId, order.carino);
    check.step();
    const bool teslimOk = check.int32(0) == 1, kargoOk = check.int32(1) == 1, firmaOk = check.int32(2) == 1,
               cariOk = check.int32(3) == 1;
    check.reset();
    // Errors are raised in the order account, delivery, cargo, firm, and the transaction's
    // destructor rolls back.
    if (!cariOk)
        throw StorageError(u"Cari bulunamadı: %1"_s.arg(order.carino));
    if (!teslimOk)
        throw StorageError(u"Geçersiz teslim durumu: %1"_s.arg(order.teslimId));
    if (!kargoOk)
        throw StorageError(u"Geçersiz kargo türü: %1"_s.arg(order.kargoTurId));
    if (!firmaOk)
        throw StorageError(u"Kargo firması bu kargo türünde değil: %1"_s.arg(order.kargoFirmaId));

    SqliteStatement &count = m_db.prepare("SELECT count(*) FROM sepet WHERE carino = ?1 AND sec = 1");
    count.bind(1, order.carino);
    const int lines = count.step() ? count.int32(0) : 0;
    count.reset();
    // An empty selection returns nothing; since nothing has been written yet, the uncommitted
    // transaction simply ends.
    if (lines == 0)
        return std::nullopt;

    const QString now = nowText(), time = timeText();
    m_db.prepare(
            "INSERT INTO siparis (carino, tarih, saat, durum, teslimid, kargoturid, kargofirmaid, veren, "
            "verenidno, verenin_notu) VALUES (?1, ?2, ?3, 1, ?4, ?5, ?6, ?7, ?8, ?9)")
        .bindAll(order.carino, now, time, order.teslimId, order.kargoTurId, order.kargoFirmaId, order.veren,
            order.verenSirano, order.aciklama)
        .run();
    // The new header's rowid becomes the idno that every copied line carries.
    const int idno = int(m_db.lastInsertId());
    // The binding order makes ?1 idno, ?2 carino, ?3 the date and ?4 the time. Each line keeps its
    // basket sirano and starts with nothing delivered and kalan equal to miktar.
    m_db.prepare(
            "INSERT INTO siparis_satir (idno, sepetsirano, carino, stokno, barkod, stokadi, miktar, kdv, "
            "birimfiyat, ilkfiyat, indirimorani1, indirimorani2, indirimorani3, tutar, indirimtutar, "
            "nettutar, "
            "netbirimfiyat, vergitutari, kdvlitutar, teslimedilen, kalan, tarih, saat, verenidno, veren, "
            "kur, kurtl) "
            "SELECT ?1, sirano, carino, stokno, barkod, stokadi, miktar, kdv, birimfiyat, ilkfiyat, "
            "indirimorani1, indirimorani2, indirimorani3, tutar, indirimtutar, nettutar, netbirimfiyat, "
            "vergitutari, kdvlitutar, 0, miktar, ?3, ?4, verenidno, veren, kur, kurtl FROM sepet "
            "WHERE carino = ?2 AND sec = 1 ORDER BY sirano")
        .bindAll(idno, order.carino, now, time)
        .run();
    // Quantities are summed per stock item: two selected lines of one stokno with miktar 2 and 3
    // add 5. The IN filter keeps other stock rows out, since their sum would be NULL. This must
    // run before the DELETE below, which removes the rows it reads.
    m_db.prepare("UPDATE stok SET alinansiparis = alinansiparis + (SELECT sum(miktar) FROM sepet b "
                 "WHERE b.carino = ?1 AND b.sec = 1 AND b.stokno = stok.stokno) "
                 "WHERE stokno IN (SELECT stokno FROM sepet WHERE carino = ?1 AND sec = 1)")
        .bind(1, order.carino)
        .run();
    m_db.prepare("DELETE FROM sepet WHERE carino = ?1 AND sec = 1").bind(1, order.carino).run();
    t.commit();
    return idno;
}

RecordSet SqliteOrderStore::list(int carino)
{
    // Lines are LEFT JOINed and summed per order, so an order with no lines shows 0 totals; the
    // newest idno comes first.
    return queryRows(m_db,
        "SELECT o.idno AS IDNO, o.tarih AS TARIH, COALESCE(kt.adi, '') AS KARGO, COALESCE(t.adi, '') AS "
        "TESLIM, "
        "o.veren AS VEREN, COALESCE(sum(l.vergitutari), 0) AS VERGI, COALESCE(sum(l.nettutar), 0) AS "
        "NETTUTAR, "
        "COALESCE(sum(l.tutar), 0) AS TUTAR, " MORVEX_STATE_TEXT(
            "o.durum") " AS DURUM, "
                       "COALESCE(kf.adi, '') AS KARGOADI, o.verenin_notu AS VERENINNOTU, o.alan_notu AS "
                       "ALANNOTU, "
                       "o.satici_notu AS SATICINOTU, c.carikod AS CARIKOD, c.cariadi AS CARIADI, o.kur AS "
                       "KUR, "
                       "o.kurtl AS KURTL, o.verenidno AS VERENIDNO, o.carino AS CARINO FROM siparis o "
                       "JOIN cari c ON c.carino = o.carino LEFT JOIN siparis_satir l ON l.idno = o.idno "
                       "LEFT JOIN teslim t ON t.id = o.teslimid LEFT JOIN kargoturu kt ON kt.id = "
                       "o.kargoturid "
                       "LEFT JOIN kargofirma kf ON kf.sirano = o.kargofirmaid WHERE o.carino = ?1 "
                       "GROUP BY o.idno ORDER BY o.idno DESC",
        ResultShape::Orders, carino);
}

RecordSet SqliteOrderStore::orderLines(int carino, int idno)
{
    RecordSet set = emptyResult(ResultShape::OrderLines);
    SqliteStatement &s
        = m_db.prepare(MORVEX_ORDER_LINE_SELECT "WHERE l.idno = ?2 AND o.carino = ?1 ORDER BY l.stokhar_no");
    s.bindAll(carino, idno);
    s.fillInto(set, ResultShape::OrderLines);
    return set;
}

std::optional<OrderFooter> SqliteOrderStore::orderFooter(int idno, AccountScope scope)
{
    SqliteStatement &s = m_db.prepare(
        "SELECT o.verenin_notu, o.durum, o.veren, COALESCE(kf.adi, ''), o.alan_notu, COALESCE(t.adi, ''), "
        "COALESCE(kt.adi, ''), o.satici_notu FROM siparis o LEFT JOIN teslim t ON t.id = o.teslimid "
        "LEFT JOIN kargoturu kt ON kt.id = o.kargoturid LEFT JOIN kargofirma kf ON kf.sirano = "
        "o.kargofirmaid "
        "WHERE o.idno = ?1 AND (?2 IS NULL OR o.carino = ?2)");
    // When scope binds as NULL, the ?2 IS NULL test matches any account's order; otherwise the
    // order must belong to that account.
    s.bindAll(idno, scope);
    if (!s.step()) {
        s.reset();
        return std::nullopt;
    }
    OrderFooter f { s.text(0), orderStateText(s.int32(1)), s.text(2), s.text(3), s.text(4), s.text(5),
        s.text(6), s.text(7) };
    s.reset();
    return f;
}

RecordSet SqliteOrderStore::orderMovements(int carino, int stokno)
{
    RecordSet set = emptyResult(ResultShape::OrderLines);
    SqliteStatement &s = m_db.prepare(MORVEX_ORDER_LINE_SELECT
        "WHERE l.carino = ?1 AND (?2 = 0 OR l.stokno = ?2) ORDER BY l.stokhar_no DESC");
    s.bindAll(carino, stokno);
    s.fillInto(set, ResultShape::OrderLines);
    return set;
}

RecordSet SqliteOrderStore::ordersBetween(QDate from, QDate to, int carino)
{
    RecordSet set = emptyResult(ResultShape::OrderReport);
    SqliteStatement &s = m_db.prepare(
        "SELECT o.idno AS IDNO, o.tarih AS TARIH, c.carikod AS CARIKOD, c.cariadi AS "
        "CARIADI, " MORVEX_STATE_TEXT(
            "o.durum") " AS DURUM, count(l.stokhar_no) AS SATIR, COALESCE(sum(l.nettutar), 0) AS NETTUTAR "
                       "FROM siparis o JOIN cari c ON c.carino = o.carino LEFT JOIN siparis_satir l ON "
                       "l.idno = o.idno "
                       "WHERE o.tarih >= ?1 AND o.tarih < ?2 AND (?3 = 0 OR o.carino = ?3) GROUP BY o.idno "
                       "ORDER BY o.tarih, o.idno");
    // The upper bound is the day after to, compared with <, so the range includes all of to. When
    // from and to are the same day, every row dated that day matches. A carino of 0 means every
    // account.
    s.bindAll(from.toString(u"yyyy-MM-dd"_s), to.addDays(1).toString(u"yyyy-MM-dd"_s), carino);
    s.fillInto(set, ResultShape::OrderReport);
    return set;
}

RecordSet SqliteOrderStore::bestSellers(QDate from, QDate to)
{
    RecordSet set = emptyResult(ResultShape::BestSellers);
    SqliteStatement &s
        = m_db.prepare("SELECT l.stokno AS STOK_STOKNO, s.kod AS FINISHKOD, s.adi AS ADI, s.marka AS MARKA, "
                       "sum(l.miktar) AS MIKTAR, "
                       "sum(l.nettutar) AS NETTUTAR FROM siparis_satir l JOIN stok s ON s.stokno = l.stokno "
                       "WHERE l.tarih >= ?1 AND l.tarih < ?2 GROUP BY l.stokno ORDER BY sum(l.miktar) DESC, "
                       "l.stokno LIMIT 100");
    // Uses the same inclusive day range and returns at most 100 items, ordered by total quantity
    // with stokno breaking ties.
    s.bindAll(from.toString(u"yyyy-MM-dd"_s), to.addDays(1).toString(u"yyyy-MM-dd"_s));
    s.fillInto(set, ResultShape::BestSellers);
    return set;
}

} // namespace morvex::server
