/*
 * Answers the staff screens' account queries over SQLite: a word search of accounts, the accounts
 * that have a basket or an order in a given state, and per-state order counts. Every account row
 * comes from one shared SELECT. It joins the salesperson, a per-account balance and subquery
 * counts of baskets and of orders per state. Each method appends its own WHERE and ORDER BY to
 * that SELECT.
 */
#include "server/storage/sqlite/SqliteStaffStore.h"

#include "server/storage/InputChecks.h"
#include "server/storage/Pricing.h"
#include "server/storage/sqlite/SqliteQueries.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

// The balance is sum(borc - alacak) per account, and accounts with no movements count as 0.
// TLBAKIYE is its magnitude. DURUM is 'B' above 0.004, 'A' below -0.004 and blank in between, so a
// balance of -12.5 gives 12.5 and 'A'.
#define MORVEX_ACCOUNT_SELECT                                                                                \
    "SELECT c.carikod AS CARIKOD, c.cariadi AS CARIADI, COALESCE(sa.adi, '') AS SATICISI, "                  \
    "abs(COALESCE(h.bakiye, 0)) AS TLBAKIYE, "                                                               \
    "CASE WHEN COALESCE(h.bakiye, 0) > 0.004 THEN 'B' WHEN COALESCE(h.bakiye, 0) < -0.004 THEN 'A' ELSE '' " \
    "END "                                                                                                   \
    "AS DURUM, (SELECT count(*) FROM sepet b WHERE b.carino = c.carino) AS SEPET, "                          \
    "(SELECT count(*) FROM siparis o WHERE o.carino = c.carino AND o.durum = 1) AS ALINDI, "                 \
    "(SELECT count(*) FROM siparis o WHERE o.carino = c.carino AND o.durum = 2) AS ONAYLANDI, "              \
    "(SELECT count(*) FROM siparis o WHERE o.carino = c.carino AND o.durum = 3) AS GORULDU, "                \
    "(SELECT count(*) FROM siparis o WHERE o.carino = c.carino AND o.durum = 5) AS HAZIRLANDI, "             \
    "(SELECT count(*) FROM siparis o WHERE o.carino = c.carino AND o.durum = 4) AS PARCALIHAZIRLANDI, "      \
    "(SELECT count(*) FROM siparis o WHERE o.carino = c.carino AND o.durum = 6) AS SEVKEDILDI, "             \
    "c.carino AS CARINO, c.ozelkod AS OZELKOD, c.kod1 AS KOD1, c.kod2 AS KOD2, c.kod3 AS KOD3, c.kod4 AS "   \
    "KOD4, "                                                                                                 \
    "c.kod5 AS KOD5, c.tel1 AS TEL1, c.tel2 AS TEL2, c.ilce AS ILCE, c.il AS IL, c.gsm AS GSM, "             \
    "c.yetkili AS YETKILI, printf('%.2f', c.indirim) AS INDIRIM, CAST(c.vade AS TEXT) AS VADE, "             \
    "c.vadekontrolgun AS VADEKONTROLGUN, c.vadekontrolay AS VADEKONTROLAY, c.vergidairesi AS VERGIDAIRESI, " \
    "c.vergino AS VERGINO, c.adres1 AS ADRES1, c.adres2 AS ADRES2, c.anagrup AS ANAGRUP, c.altgrup AS "      \
    "ALTGRUP, "                                                                                              \
    "c.fax1 AS FAX1, c.fax2 AS FAX2, c.email AS EMAIL FROM cari c LEFT JOIN satici sa ON sa.saticino = "     \
    "c.saticino "                                                                                            \
    "LEFT JOIN (SELECT carino, sum(borc - alacak) AS bakiye FROM cari_hareket GROUP BY carino) h "           \
    "ON h.carino = c.carino "

SqliteStaffStore::SqliteStaffStore(SqliteDatabase &db)
    : m_db(db)
{
}

RecordSet SqliteStaffStore::searchAccounts(const QString &text)
{
    requireText(text, limits::kSearch, u"Arama metni"_s);
    // As the stock search: every word of the text, in the search form on both sides (so "izmir",
    // "İZMİR" and "IZMIR" find the same accounts), somewhere in the code, name, contact or city.
    constexpr int kMaxWords = 6;
    QStringList words = searchKey(text).split(QChar(u' '), Qt::SkipEmptyParts);
    // Words past the sixth are dropped, which bounds the number of bound parameters.
    if (words.size() > kMaxWords)
        words.resize(kMaxWords);
    // 'WHERE 1' lets every word add its clause with AND; with no words it matches all accounts.
    QByteArray sql = MORVEX_ACCOUNT_SELECT "WHERE 1";
    // Word i becomes parameter ?(i+1), bound in the same order below. The row text goes through
    // search_key, so both sides are compared in the same form.
    for (int i = 0; i < words.size(); ++i)
        sql += " AND instr(search_key(c.carikod || ' ' || c.cariadi || ' ' || c.yetkili || ' ' || c.il), ?"
            + QByteArray::number(i + 1) + ") > 0";
    sql += " ORDER BY c.carikod";
    RecordSet set = emptyResult(ResultShape::Accounts);
    SqliteStatement &s = m_db.prepare(sql.constData());
    for (int i = 0; i < words.size(); ++i)
        s.bind(i + 1, words[i]);
    s.fillInto(set, ResultShape::Accounts);
    return set;
}

RecordSet SqliteStaffStore::accountsInState(int n)
{
    // Valid states are 1 to 7. State 1 means the account has a basket; states 2 to 7 mean an order
    // with durum n - 1.
    if (n < 1 || n > 7)
        throw StorageError(u"Geçersiz sipariş durumu: %1"_s.arg(n));
    // '?1 = 1' is always true here; it only gives queryRows a parameter to bind.
    if (n == 1)
        return queryRows(m_db,
            MORVEX_ACCOUNT_SELECT "WHERE EXISTS (SELECT 1 FROM sepet b WHERE b.carino = c.carino) "
                                  "AND ?1 = 1 ORDER BY c.carikod",
            ResultShape::Accounts, n);
    // For example, n = 2 selects accounts with an order in durum 1 (the ALINDI count), and n = 7
    // selects durum 6.
    return queryRows(m_db,
        MORVEX_ACCOUNT_SELECT "WHERE EXISTS (SELECT 1 FROM siparis o WHERE o.carino = c.carino "
                              "AND o.durum = ?1 - 1) ORDER BY c.carikod",
        ResultShape::Accounts, n);
}

int SqliteStaffStore::accountsWithBasket()
{
    SqliteStatement &s = m_db.prepare("SELECT count(DISTINCT carino) FROM sepet");
    const int n = s.step() ? s.int32(0) : 0;
    // Reset so the prepared statement can be stepped again by the next call.
    s.reset();
    return n;
}

OrderStateCounts SqliteStaffStore::orderStateCounts()
{
    OrderStateCounts c;
    // Only states present in siparis come back. States 1 to 6 are copied, any other durum is
    // ignored, and absent states keep OrderStateCounts' own values.
    SqliteStatement &s = m_db.prepare("SELECT durum, count(*) FROM siparis GROUP BY durum");
    while (s.step()) {
        const int n = s.int32(1);
        switch (s.int32(0)) {
        case 1: c.alindi = n; break;
        case 2: c.onaylandi = n; break;
        case 3: c.goruldu = n; break;
        case 4: c.parcaliHazirlandi = n; break;
        case 5: c.hazirlandi = n; break;
        case 6: c.sevkEdildi = n; break;
        default: break;
        }
    }
    s.reset();
    return c;
}

} // namespace morvex::server
