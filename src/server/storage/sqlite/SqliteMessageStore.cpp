/*
 * Stores contact mails in mail_kutusu and reads them all back. storeMail checks every text before
 * opening a write transaction, then inserts one row whose columns outbox later reads in the same
 * order to rebuild the request.
 */
#include "server/storage/sqlite/SqliteMessageStore.h"

#include "server/storage/InputChecks.h"
#include "server/storage/sqlite/SqliteQueries.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

SqliteMessageStore::SqliteMessageStore(SqliteDatabase &db)
    : m_db(db)
{
}

int SqliteMessageStore::storeMail(const MailRequest &r)
{
    requireText(r.idsi, limits::kIdentity, u"Bilgisayar ID"_s);
    // Pairs each short field with the label its length error names.
    const std::pair<const QString *, const char16_t *> shortFields[]
        = { { &r.baslik, u"Başlık" }, { &r.firmaadi, u"Firma adı" }, { &r.adres1, u"Adres" },
              { &r.adres2, u"Adres2" }, { &r.ilce, u"İlçe" }, { &r.sehir, u"Şehir" },
              { &r.telefon, u"Telefon" }, { &r.fax, u"Fax" }, { &r.vd, u"Vergi dairesi" },
              { &r.vn, u"Vergi no" }, { &r.yetkili, u"Yetkili" }, { &r.kullaniciadi, u"Kullanıcı adı" },
              { &r.sifre, u"Şifre" }, { &r.mail, u"Mail" }, { &r.kargoambar, u"Kargo ambar" } };
    for (const auto &[value, name] : shortFields)
        requireText(*value, limits::kText, QString::fromUtf16(name));
    requireText(r.konu, limits::kMailBody, u"Mesaj"_s);
    // Validation runs first, so a rejected request never waits for the write lock.
    SqliteTransaction t(m_db);
    m_db.prepare("INSERT INTO mail_kutusu (zaman, yontem, idsi, baslik, firmaadi, adres1, adres2, ilce, "
                 "sehir, telefon, "
                 "fax, vd, vn, yetkili, kullaniciadi, sifre, mail, kargoambar, konu) VALUES (?1, ?2, ?3, ?4, "
                 "?5, ?6, "
                 "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)")
        .bindAll(nowText(), r.method, r.idsi, r.baslik, r.firmaadi, r.adres1, r.adres2, r.ilce, r.sehir,
            r.telefon, r.fax, r.vd, r.vn, r.yetkili, r.kullaniciadi, r.sifre, r.mail, r.kargoambar, r.konu)
        .run();
    // This is read before commit on the same connection, so it is the rowid of the row just
    // inserted.
    const int id = int(m_db.lastInsertId());
    t.commit();
    return id;
}

std::vector<StoredMail> SqliteMessageStore::outbox()
{
    std::vector<StoredMail> mails;
    SqliteStatement &s = m_db.prepare(
        "SELECT sirano, zaman, yontem, idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, "
        "vd, vn, "
        "yetkili, kullaniciadi, sifre, mail, kargoambar, konu FROM mail_kutusu ORDER BY sirano");
    // Reads every row, lowest sirano first; an empty table gives an empty vector.
    while (s.step()) {
        StoredMail m;
        m.sirano = s.int32(0);
        m.zaman = s.text(1);
        // Columns 2 to 19 fill the request by position, so they must stay in MailRequest's member
        // order, which is the order storeMail binds from ?2 onward.
        m.request = { s.text(2), s.text(3), s.text(4), s.text(5), s.text(6), s.text(7), s.text(8), s.text(9),
            s.text(10), s.text(11), s.text(12), s.text(13), s.text(14), s.text(15), s.text(16), s.text(17),
            s.text(18), s.text(19) };
        mails.push_back(std::move(m));
    }
    s.reset();
    return mails;
}

} // namespace morvex::server
