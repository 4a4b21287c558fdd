/*
 * Each function returns one user-visible text of the main window as a QString built from a
 * literal: the caption and the application title used for plain message boxes, the header
 * captions, the toolbar hints, the general menu's entries, the close question and the card-payment
 * tab's texts.
 */
#pragma once

#include <QString>

// The main window's user-visible texts.
namespace morvex::MainWindowTexts {

// Differs from applicationTitle() only in the blanks before the parenthesis, so the two cannot be
// merged without changing one of the texts.
inline QString caption()
{
    return QStringLiteral("ORVEX Otomotiv Online Sipari\u015f Program\u0131 (Zerdal)");
}
// The application title has two blanks before the parenthesis.
inline QString applicationTitle()
{
    return QStringLiteral("ORVEX Otomotiv Online Sipari\u015f Program\u0131  (Zerdal)");
}

inline QString userCaption()
{
    return QStringLiteral("Kullan\u0131c\u0131: ");
}
inline QString companyCaption()
{
    return QStringLiteral("Firma: ");
}
inline QString representativeCaption()
{
    return QStringLiteral("Temsilci: ");
}
// The leading blank matters: setSellerLabels joins the representative's name, this text, the
// phone, the mail text and the mail with no separators of its own.
inline QString representativePhone()
{
    return QStringLiteral(" Telefonu: ");
}
inline QString representativeMail()
{
    return QStringLiteral(" email: ");
}

inline QString searchHint()
{
    return QStringLiteral("Ara");
}
inline QString clearHint()
{
    return QStringLiteral("Temizle");
}
inline QString otherCustomer()
{
    return QStringLiteral("Ba\u015fka Cari Se\u00e7");
}
inline QString rates()
{
    return QStringLiteral("Kurlar");
}
inline QString generalMenuHint()
{
    return QStringLiteral("Genel Men\u00fc");
}

inline QString mail()
{
    return QStringLiteral("Mail G\u00f6nder");
}
inline QString passwordRequest()
{
    return QStringLiteral("\u015eifre De\u011fi\u015ftirme \u0130ste\u011fi");
}
inline QString quit()
{
    return QStringLiteral("\u00c7\u0131k\u0131\u015f");
}

inline QString closeQuestion()
{
    return QStringLiteral("Programdan \u00c7\u0131kmak \u0130stiyor musunuz ?");
}

// Tab "Sanal Pos".
inline QString cardPaymentTab()
{
    return QStringLiteral("Sanal Pos");
}
inline QString paymentConnectionError()
{
    // The \r\n breaks split the message over separate lines in the box.
    return QStringLiteral("Ba\u011flant\u0131 Hatas\u0131 \r\nL\u00fctfen Sonra Tekrar Deneyiniz !");
}
inline QString paymentNotSecure()
{
    // Three lines: two separated by \r\n, and the last built from two adjacent literals that the
    // compiler joins.
    return QStringLiteral("Sisteminiz G\u00fcvenli De\u011fil\r\n\u00d6deme Alam\u0131yoruz !\r\nL\u00fctfen "
                          "Windows'u g\u00fcncelleyiniz");
}

} // namespace morvex::MainWindowTexts
