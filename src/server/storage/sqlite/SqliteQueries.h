#pragma once

#include "core/remote/ResultShapes.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <QDate>
#include <QString>

#include <optional>

namespace morvex::server {

// SQL pieces and small helpers that more than one SQLite store uses.

// Now as stored (local date and time), and the time of day as "HH:mm".
QString nowText();
QString timeText();
// A date as stored ("yyyy-MM-dd"), or the fallback when there is none.
QString fromDate(std::optional<QDate> d, const QString &fallback);

// Runs a query with at most one integer parameter (?1) into an empty result of the shape.
RecordSet queryRows(SqliteDatabase &db, const char *sql, ResultShape shape, int argument);

// Order lines in the OrderLines shape; the orders and the account's open balances read them.
#define MORVEX_ORDER_LINE_SELECT                                                                             \
    "SELECT l.sepetsirano AS SIRANO, l.carino AS CARINO, l.stokno AS STOKNO, l.stokno AS STOK_STOKNO, "      \
    "l.idno AS IDNO, l.idno AS SIPARISNO, l.stokhar_no AS STOKHAR_NO, o.tarih AS VERILISTARIHI, l.tarih AS " \
    "TARIH, "                                                                                                \
    "l.saat AS SAAT, l.barkod AS BARKOD, s.kod AS FINISHKOD, s.oemno AS OEMNO, l.stokadi AS STOKADI, "       \
    "l.miktar AS MIKTAR, l.birimfiyat AS BIRIMFIYAT, l.ilkfiyat AS ILKFIYAT, l.tutar AS TUTAR, "             \
    "l.indirimorani1 AS INDIRIMORANI1, l.indirimorani2 AS INDIRIMORANI2, l.indirimorani3 AS INDIRIMORANI3, " \
    "l.indirimtutar AS INDIRIMTUTAR, l.netbirimfiyat AS NETBIRIMFIYAT, l.kdv AS KDV, "                       \
    "l.vergitutari AS VERGITUTARI, l.nettutar AS NETTUTAR, l.veren AS VEREN, l.verenidno AS VERENIDNO, "     \
    "l.verenidno AS VERENSIRANO, l.teslimedilen AS TESLIMEDILEN, l.kalan AS KALAN, "                         \
    "printf('%g', s.kalan) AS ELDEKI, s.alinansiparis AS ALINANSIPARIS, s.verilensiparis AS "                \
    "VERILENSIPARIS, "                                                                                       \
    "s.durum AS DURUM, l.kur AS KUR, l.kurtl AS KURTL, l.stokadi AS ACIKLAMA, s.oem1 AS OEM1, s.oem2 AS "    \
    "OEM2, "                                                                                                 \
    "s.oem3 AS OEM3, s.oem4 AS OEM4, s.digeradi AS DIGERADI, s.dpkod AS DPKOD, s.marka AS MARKA, "           \
    "s.model AS MODEL, s.anagrup AS ANAGRUP, s.ozelkod AS OZELKOD, s.pkod AS PKOD, "                         \
    "s.ureticikodu AS URETICIKODU, 0 AS AKTAR, COALESCE(o.teslimid, 0) AS TESLIMID, "                        \
    "COALESCE(o.kargoturid, 0) AS KARGOID, c.carikod AS CARIKOD, c.cariadi AS CARIADI, "                     \
    "COALESCE(t.adi, '') AS TESLIM, COALESCE(kt.adi, '') AS KARGO "                                          \
    "FROM siparis_satir l JOIN siparis o ON o.idno = l.idno JOIN stok s ON s.stokno = l.stokno "             \
    "JOIN cari c ON c.carino = l.carino LEFT JOIN teslim t ON t.id = o.teslimid "                            \
    "LEFT JOIN kargoturu kt ON kt.id = o.kargoturid "

} // namespace morvex::server
