// Mail to the distributor and account requests.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// Fields are assigned by position in the order of targets, from idsi to konu. Extra fields are
// ignored and missing ones keep their defaults, so MailGonserCari's 16 fields fill everything up
// to kargoambar and leave konu empty.
MailRequest mailRequest(const QString &method, const QStringList &fields)
{
    MailRequest r;
    r.method = method;
    QString *targets[]
        = { &r.idsi, &r.baslik, &r.firmaadi, &r.adres1, &r.adres2, &r.ilce, &r.sehir, &r.telefon, &r.fax,
              &r.vd, &r.vn, &r.yetkili, &r.kullaniciadi, &r.sifre, &r.mail, &r.kargoambar, &r.konu };
    for (qsizetype i = 0; i < fields.size() && i < qsizetype(std::size(targets)); ++i)
        *targets[i] = fields[i];
    return r;
}

} // namespace

// The charge is the sum of every field's length, so fields of 5, 0 and 12 characters charge 17. A
// connection bound to a user is left out of the server-wide budget, and with no access object
// nothing is counted.
void ServerMethods::chargeMail(const QStringList &fields)
{
    if (!m_access)
        return;
    qint64 characters = 0;
    for (const QString &f : fields)
        characters += f.size();
    m_access->chargeMail(currentPeer(), characters, currentConnectionLogin().user.has_value());
}

std::unique_ptr<TMobilCariBilgisi> ServerMethods::MobilCariBilgisiGetir(qint32 sirano, const QString &_idsi)
{
    // The account is found by _idsi alone.
    Q_UNUSED(sirano);
    // The login comes before the look-up, so that a connection without one cannot tell known
    // identities from unknown ones.
    requireLoggedInConnection(m_access);
    const auto account = db().login().accountForIdentity(_idsi);
    if (!account)
        return nullptr;
    // The account must pass requireConnectionAccount before any of its details are built.
    requireConnectionAccount(account->carino);
    auto details = std::make_unique<TMobilCariBilgisi>(mobileAccount(*account));
    // Staff may read any account's details, but a password only goes to its own user.
    const std::optional<UserAccount> user = db().login().userForIdentity(_idsi);
    if (!user || !mayReadPasswordOf(m_access, *user))
        details->setSIFRE(QString());
    return details;
}

qint32 ServerMethods::MailGonserCari(const QString &idsi, const QString &baslik, const QString &firmaadi,
    const QString &adres1, const QString &adres2, const QString &ilce, const QString &sehir,
    const QString &telefon, const QString &fax, const QString &vd, const QString &vn, const QString &yetkili,
    const QString &kullaniciadi, const QString &sifre, const QString &mail, const QString &kargoambar)
{
    const QStringList fields { idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn,
        yetkili, kullaniciadi, sifre, mail, kargoambar };
    // The mail is charged before it is stored, so a refused charge leaves nothing stored.
    chargeMail(fields);
    return db().messages().storeMail(mailRequest(u"MailGonserCari"_s, fields));
}

qint32 ServerMethods::MailGonserCariNormal(const QString &idsi, const QString &baslik,
    const QString &firmaadi, const QString &adres1, const QString &adres2, const QString &ilce,
    const QString &sehir, const QString &telefon, const QString &fax, const QString &vd, const QString &vn,
    const QString &yetkili, const QString &kullaniciadi, const QString &sifre, const QString &mail,
    const QString &kargoambar, const QString &konu)
{
    const QStringList fields { idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn,
        yetkili, kullaniciadi, sifre, mail, kargoambar, konu };
    chargeMail(fields);
    return db().messages().storeMail(mailRequest(u"MailGonserCariNormal"_s, fields));
}

bool ServerMethods::SifremiUnuttum(const QString &idsi, qint32 &mailvarmi)
{
    // mailvarmi is reset first so that it reads 0 when the identity is unknown. In that case the
    // method returns false before any mail is charged.
    mailvarmi = 0;
    const auto account = db().login().accountForIdentity(idsi);
    if (!account)
        return false;
    mailvarmi = account->mail.isEmpty() ? 0 : 1;
    // Only the length of idsi is charged, even though the stored request also holds the account's
    // name, user name and mail.
    chargeMail({ idsi });
    MailRequest r;
    r.method = u"SifremiUnuttum"_s;
    r.idsi = idsi;
    r.baslik = u"Şifre Hatırlatma İsteği"_s;
    r.firmaadi = account->cariAdi;
    r.kullaniciadi = account->kullaniciAdi;
    r.mail = account->mail;
    db().messages().storeMail(r);
    return true;
}

} // namespace morvex::server
