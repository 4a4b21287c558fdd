/*
 * Each function returns one user-visible text of the login window as a QString built from a
 * literal, so the dialog and its tests share a single source for every caption, label, button
 * state, warning and the words drawn on the picture.
 */
#pragma once

#include <QString>

// The login window's user-visible texts.
namespace morvex::LoginTexts {

inline QString caption()
{
    // Same text as login(); the two are kept as separate functions so either can change alone.
    return QStringLiteral("Giri\u015f");
}
inline QString userNameLabel()
{
    // The leading blank is part of the label's text.
    return QStringLiteral(" Kullan\u0131c\u0131 Ad\u0131:");
}
inline QString passwordLabel()
{
    return QStringLiteral(" \u015eifre:");
}
inline QString remember()
{
    return QStringLiteral("Beni hat\u0131rla");
}
inline QString login()
{
    return QStringLiteral("Giri\u015f");
}
inline QString loginAgain()
{
    // Set on the login button once an attempt's address is known, replacing the connecting text,
    // and left there for later attempts.
    return QStringLiteral("Giri\u015f!");
}
inline QString connecting()
{
    // Shown on the disabled login button while an attempt runs.
    return QStringLiteral("Ba\u011flan\u0131yor...");
}
inline QString cancel()
{
    return QStringLiteral("Vazge\u00e7");
}

inline QString enterUserName()
{
    return QStringLiteral("L\u00fctfen kullan\u0131c\u0131 ad\u0131n\u0131 giriniz !");
}
inline QString enterPassword()
{
    return QStringLiteral("L\u00fctfen kullan\u0131c\u0131 \u015fifresini giriniz !");
}
inline QString noAddress()
{
    return QStringLiteral("Ba\u011flant\u0131 Kurulam\u0131yor L\u00fctfen Tekrar Deneyiniz !");
}
inline QString fetchFailed()
{
    return QStringLiteral("Ba\u011flant\u0131 Kurulamad\u0131 !");
}
inline QString wrongCredentials()
{
    return QStringLiteral(
        "Kullan\u0131c\u0131 Ad\u0131 ve \u015eifre Hatal\u0131 L\u00fctfen Tekrar Deneyiniz !");
}
// %1: the settings file's path.
inline QString notSaved()
{
    return QStringLiteral("Giri\u015f bilgileri kaydedilemedi: %1");
}

// Shown on the window's own picture.
inline QString brand()
{
    return QStringLiteral("ORVEX");
}
inline QString tagline()
{
    return QStringLiteral("Online Sipari\u015f");
}

} // namespace morvex::LoginTexts
