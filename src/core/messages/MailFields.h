#pragma once

#include "core/messages/FormChecks.h"

#include <QString>

namespace morvex {

class TMobilCariBilgisi;
class TServerMethods1Client;

// The sixteen texts that both mail methods (`MailGonserCari`, `MailGonserCariNormal`) start
// with, in their wire order.
struct MailFields
{
    QString idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn, yetkili, kullaniciadi,
        sifre, mail, kargoambar;

    bool operator==(const MailFields &) const = default;
};

// A mail to the distributor: the typed subject and the account registered to this computer;
// no shipping depot.
MailFields accountMail(const QString &identity, const QString &baslik, const TMobilCariBilgisi &account);

// The request forms' two modes (`durum`): a new user, or a password change of a known one.
enum class Durum { tyeni, teski };

// The subject that tells the two requests apart on the server.
QString requestSubject(Durum durum);

// A request: the mode's subject and the form's texts exactly as typed.
MailFields requestMail(const QString &identity, Durum durum, const RequestTexts &texts);

// The two mail methods with the fields in their wire order. Their integer results mean nothing
// to the client; only an error they raise counts.
void sendRequestMail(TServerMethods1Client &proxy, const MailFields &fields); // MailGonserCari
void sendAccountMail(
    TServerMethods1Client &proxy, const MailFields &fields, const QString &konu); // MailGonserCariNormal

} // namespace morvex
