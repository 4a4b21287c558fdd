#pragma once

#include <QString>

#include <array>
#include <optional>

namespace morvex {

// A text counts as empty when nothing is left after removing leading and trailing blanks and
// control characters (line breaks included). Texts are checked this way but sent as typed.
bool isBlank(const QString &text);

// The mail window: the subject is checked before the message.
enum class MailField { baslik, konu };
std::optional<MailField> firstMissingMailField(const QString &baslik, const QString &konu);

// The account and password request form's fields, in screen order.
enum class RequestField {
    firmaadi,
    adres1,
    adres2,
    ilce,
    sehir,
    telefon,
    fax,
    vd,
    vn,
    yetkili,
    kullaniciadi,
    sifre,
    mail,
    kargoambar,
};
inline constexpr int kRequestFieldCount = 14;
using RequestTexts = std::array<QString, kRequestFieldCount>; // indexed by RequestField

// The mandatory fields in the order they are checked.
inline constexpr std::array<RequestField, 9> kMandatoryRequestFields = { RequestField::firmaadi,
    RequestField::adres1, RequestField::ilce, RequestField::sehir, RequestField::telefon,
    RequestField::yetkili, RequestField::kullaniciadi, RequestField::sifre, RequestField::mail };

std::optional<RequestField> firstMissingRequestField(const RequestTexts &texts);

inline const QString &text(const RequestTexts &texts, RequestField field)
{
    return texts[static_cast<std::size_t>(field)];
}

} // namespace morvex
