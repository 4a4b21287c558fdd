/*
 * Builds the sixteen wire texts for the two server mail methods and sends them. accountMail takes
 * the texts from the registered account record and leaves kargoambar empty. requestMail takes them
 * from the form's texts, with a subject chosen by the mode. Both send functions pass a MailFields
 * member by member in its declared order, and sendAccountMail adds the typed message as a
 * seventeenth argument.
 */
#include "core/messages/MailFields.h"

#include "core/records/TMobilCariBilgisi.h"
#include "core/remote/TServerMethods1Client.h"

using namespace Qt::StringLiterals;

namespace morvex {

MailFields accountMail(const QString &identity, const QString &baslik, const TMobilCariBilgisi &account)
{
    return { identity, baslik, account.CARIADI(), account.ADRES1(), account.ADRES2(), account.ILCE(),
        account.SEHIR(), account.TEL1(), account.FAX1(), account.VERGIDAIRESI(), account.VERGINO(),
        account.YETKILI(), account.KULLANICIADI(), account.SIFRE(), account.MAIL(), QString() };
}

QString requestSubject(Durum durum)
{
    // Any mode other than teski, which here means tyeni, gets the new-user subject.
    return durum == Durum::teski ? u"Şifre Değiştirme İsteği"_s : u"B2B Yeni Kullanıcı İstek"_s;
}

MailFields requestMail(const QString &identity, Durum durum, const RequestTexts &texts)
{
    using F = RequestField;
    const auto t = [&texts](F field) { return text(texts, field); };
    return { identity, requestSubject(durum), t(F::firmaadi), t(F::adres1), t(F::adres2), t(F::ilce),
        t(F::sehir), t(F::telefon), t(F::fax), t(F::vd), t(F::vn), t(F::yetkili), t(F::kullaniciadi),
        t(F::sifre), t(F::mail), t(F::kargoambar) };
}

void sendRequestMail(TServerMethods1Client &proxy, const MailFields &f)
{
    proxy.MailGonserCari(f.idsi, f.baslik, f.firmaadi, f.adres1, f.adres2, f.ilce, f.sehir, f.telefon, f.fax,
        f.vd, f.vn, f.yetkili, f.kullaniciadi, f.sifre, f.mail, f.kargoambar);
}

void sendAccountMail(TServerMethods1Client &proxy, const MailFields &f, const QString &konu)
{
    proxy.MailGonserCariNormal(f.idsi, f.baslik, f.firmaadi, f.adres1, f.adres2, f.ilce, f.sehir, f.telefon,
        f.fax, f.vd, f.vn, f.yetkili, f.kullaniciadi, f.sifre, f.mail, f.kargoambar, konu);
}

} // namespace morvex
