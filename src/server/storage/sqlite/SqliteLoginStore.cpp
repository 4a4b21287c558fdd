/*
 * Looks up login users and account details, and records login events. Users are found either by a
 * computer identity through bilgisayar or by name, both with the same fourteen-column join that
 * userOf reads by position. accountForIdentity first resolves the user, then reads the account row
 * with its seller and balance totals. Inputs that fail the length checks return nothing without
 * touching the database.
 */
#include "server/storage/sqlite/SqliteLoginStore.h"

#include "server/storage/InputChecks.h"
#include "server/storage/sqlite/SqliteQueries.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

SqliteLoginStore::SqliteLoginStore(SqliteDatabase &db)
    : m_db(db)
{
}

namespace {

// The column order here is the order userOf reads. A user is found only when its carino has a cari
// row, and a missing seller reads as 0 and empty texts.
#define MORVEX_USER_SELECT                                                                                   \
    "SELECT k.sirano, k.carino, k.adi, k.sifre, k.aktif, k.musteritipi, k.surum, k.mail, c.carikod, "        \
    "c.cariadi, "                                                                                            \
    "COALESCE(sa.saticino, 0), COALESCE(sa.adi, ''), COALESCE(sa.telefon, ''), COALESCE(sa.mail, '') "       \
    "FROM kullanici k JOIN cari c ON c.carino = k.carino LEFT JOIN satici sa ON sa.saticino = c.saticino "

// The user of the statement's row, or nothing when it has none; the statement is reset.
std::optional<UserAccount> userOf(SqliteStatement &s)
{
    // Only the first row is read, so when several users share a name, the first row the query
    // yields wins.
    if (!s.step()) {
        s.reset();
        return std::nullopt;
    }
    UserAccount u;
    u.sirano = s.int32(0);
    u.carino = s.int32(1);
    u.adi = s.text(2);
    u.sifre = s.text(3);
    u.aktif = s.int32(4);
    u.musteriTipi = s.int32(5);
    u.version = s.int32(6);
    u.mail = s.text(7);
    u.cariKod = s.text(8);
    u.cariAdi = s.text(9);
    u.saticiNo = s.int32(10);
    u.saticiAdi = s.text(11);
    u.saticiTelefon = s.text(12);
    u.saticiMail = s.text(13);
    s.reset();
    return u;
}

} // namespace

std::optional<UserAccount> SqliteLoginStore::userForIdentity(const QString &identity)
{
    if (identity.isEmpty() || identity.size() > limits::kIdentity)
        return std::nullopt;
    // When no bilgisayar row has this identity the subquery is NULL, which equals no sirano, so
    // nothing is returned.
    SqliteStatement &s = m_db.prepare(
        MORVEX_USER_SELECT "WHERE k.sirano = (SELECT kullanici FROM bilgisayar WHERE kimlik = ?1)");
    s.bind(1, identity);
    return userOf(s);
}

std::optional<UserAccount> SqliteLoginStore::userNamed(const QString &name)
{
    if (name.isEmpty() || name.size() > limits::kShortText)
        return std::nullopt;
    SqliteStatement &s = m_db.prepare(MORVEX_USER_SELECT "WHERE k.adi = ?1");
    s.bind(1, name);
    return userOf(s);
}

std::optional<AccountDetails> SqliteLoginStore::accountForIdentity(const QString &identity)
{
    const auto user = userForIdentity(identity);
    if (!user)
        return std::nullopt;
    // borc and alacak are each summed over the account's cari_hareket rows and are 0 when there
    // are none. The seller texts are empty when the account has no seller.
    SqliteStatement &s
        = m_db.prepare("SELECT c.carikod, c.cariadi, c.yetkili, c.ozelkod, c.anagrup, c.altgrup, c.adres1, "
                       "c.adres2, c.ilce, c.il, "
                       "c.ulke, c.vergidairesi, c.vergino, c.tel1, c.tel2, c.fax1, c.fax2, c.gsm, c.email, "
                       "COALESCE(sa.adi, ''), COALESCE(sa.telefon, ''), COALESCE(sa.mail, ''), "
                       "COALESCE((SELECT sum(borc) FROM cari_hareket h WHERE h.carino = c.carino), 0), "
                       "COALESCE((SELECT sum(alacak) FROM cari_hareket h WHERE h.carino = c.carino), 0) "
                       "FROM cari c LEFT JOIN satici sa ON sa.saticino = c.saticino WHERE c.carino = ?1");
    s.bind(1, user->carino);
    if (!s.step()) {
        s.reset();
        return std::nullopt;
    }
    AccountDetails a;
    a.carino = user->carino;
    a.identity = identity;
    a.cariKod = s.text(0);
    a.cariAdi = s.text(1);
    a.yetkili = s.text(2);
    a.ozelKod = s.text(3);
    a.anaGrup = s.text(4);
    a.altGrup = s.text(5);
    a.adres1 = s.text(6);
    a.adres2 = s.text(7);
    a.ilce = s.text(8);
    a.sehir = s.text(9);
    a.ulke = s.text(10);
    a.vergiDairesi = s.text(11);
    a.vergiNo = s.text(12);
    a.tel1 = s.text(13);
    a.tel2 = s.text(14);
    a.fax1 = s.text(15);
    a.fax2 = s.text(16);
    a.gsm = s.text(17);
    a.email = s.text(18);
    a.saticiAdi = s.text(19);
    a.saticiTelefon = s.text(20);
    a.saticiMail = s.text(21);
    a.borc = s.real(22);
    a.alacak = s.real(23);
    s.reset();
    // The user's own mail wins, and an empty one falls back to the account's email.
    a.mail = user->mail.isEmpty() ? a.email : user->mail;
    a.kullaniciAdi = user->adi;
    a.sifre = user->sifre;
    return a;
}

void SqliteLoginStore::logEvent(int userSirano, const QString &event)
{
    // This is checked before the write lock is taken, and the transaction rolls back if the insert
    // throws.
    requireText(event, limits::kText, u"Olay"_s);
    SqliteTransaction t(m_db);
    m_db.prepare("INSERT INTO olay (zaman, kullanici, olay) VALUES (?1, ?2, ?3)")
        .bindAll(nowText(), userSirano, event)
        .run();
    t.commit();
}

} // namespace morvex::server
