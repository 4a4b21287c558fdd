/*
 * Holds the wording of the mail window and the request form as inline functions returning fixed
 * QStrings. RequestField from FormChecks selects the per-field label and the missing-field text;
 * the other functions give captions, button labels and result messages.
 */
#pragma once

#include "core/messages/FormChecks.h"

#include <QString>

// Every text the mail window and the request form show, in one place.
namespace morvex::messagestexts {

using namespace Qt::StringLiterals;

inline QString send()
{
    return u"Gönder"_s;
}
inline QString close()
{
    return u"Kapat"_s;
}

// Tmailform
inline QString mailCaption()
{
    return u"Mail Gönder"_s;
}
inline QString mailSubjectLabel()
{
    return u"Konu:"_s;
}
inline QString mailBodyLabel()
{
    return u"Mail:"_s;
}
inline QString enterSubject()
{
    return u"Lütfen Başlık Giriniz !"_s;
}
inline QString enterBody()
{
    return u"Lütfen Konu Giriniz !"_s;
}
inline QString mailSent()
{
    return u"Mail Gönderildi !"_s;
}
inline QString mailFailed()
{
    // The two sentences are separated by CRLF, so they show on separate lines.
    return u"Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"_s;
}

// Tkullanicikayit
inline QString passwordChangeCaption()
{
    // Chosen by the request form when it opens in teski mode; every other mode shows
    // newUserCaption.
    return u"Şifre Değiştirme İsteği"_s;
}
inline QString newUserCaption()
{
    return u"B2B İstek Formu"_s;
}
inline QString computerIdPrefix()
{
    return u"Bilgisayar ID: "_s;
}
inline QString companyHeading()
{
    return u"Firma Bilgileri"_s;
}
inline QString userHeading()
{
    return u"Kullanıcı Bilgileri"_s;
}
inline QString requestSent()
{
    return u"İsteğiniz Gönderildi!"_s;
}

// The label in front of a field; the pairs on one row share the first field's label.
inline QString requestLabel(RequestField field)
{
    // A value that no case names falls through to the empty label after the switch.
    switch (field) {
    case RequestField::firmaadi: return u"Firma Adı:"_s;
    case RequestField::adres1: return u"Adres:"_s;
    case RequestField::adres2: return u"Adres2:"_s;
    case RequestField::ilce:
    case RequestField::sehir: return u"İlçe/Şehir:"_s;
    case RequestField::telefon:
    case RequestField::fax: return u"Telefon/Fax:"_s;
    case RequestField::vd:
    case RequestField::vn: return u"Vergi Dairesi / No:"_s;
    case RequestField::yetkili: return u"Yetkili:"_s;
    case RequestField::kullaniciadi: return u"Kullanıcı Adı:"_s;
    case RequestField::sifre: return u"Şifre:"_s;
    case RequestField::mail: return u"Mail:"_s;
    case RequestField::kargoambar: return u"Kargo Ambar:"_s;
    }
    return {};
}

// What an empty mandatory field says; the last five have two blanks before "boş".
inline QString requestFieldMissing(RequestField field)
{
    // Only mandatory fields have a text. adres2, fax, vd, vn, kargoambar and any other value get
    // an empty string.
    switch (field) {
    case RequestField::firmaadi: return u"Firma Adı boş olamaz !"_s;
    case RequestField::adres1: return u"Adres boş olamaz !"_s;
    case RequestField::ilce: return u"İlçe Adı boş olamaz !"_s;
    case RequestField::sehir: return u"Şehir Adı boş olamaz !"_s;
    case RequestField::telefon: return u"Telefon  boş olamaz !"_s;
    case RequestField::yetkili: return u"Yetkili  boş olamaz !"_s;
    case RequestField::kullaniciadi: return u"Kullanıcı  boş olamaz !"_s;
    case RequestField::sifre: return u"Şifre  boş olamaz !"_s;
    case RequestField::mail: return u"Mail  boş olamaz !"_s;
    default: return {};
    }
}

} // namespace morvex::messagestexts
