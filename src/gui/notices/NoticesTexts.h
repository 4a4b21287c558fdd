#pragma once

#include <QString>

// The user-visible texts of the start-up notices, the opening advertisements and the
// announcements tab. The exchange-rate line is built by notices::ratesLabel.
namespace morvex::noticestexts {

inline QString announcementsTabCaption()
{
    return QStringLiteral("Duyurular");
}

// Tacilisreklam
inline QString pageLabel(int page, int count)
{
    return QStringLiteral("%1 / %2").arg(page).arg(count);
}
inline QString close()
{
    return QStringLiteral("Kapat");
}
inline QString previousHint()
{
    return QStringLiteral("\u00d6nceki");
}
inline QString nextHint()
{
    return QStringLiteral("Sonraki");
}
inline QString zoomHint()
{
    return QStringLiteral("Yak\u0131nla\u015ft\u0131r");
}
inline QString pictureMissing()
{
    return QStringLiteral("Bu reklam\u0131n resmi g\u00f6sterilemiyor.");
}

// Announcements: a picture text that is not hexadecimal fails the load, which names the
// announcement.
inline QString announcementPictureBroken(const QString &baslik)
{
    return QStringLiteral(
        "Duyurular y\u00fcklenemedi: \"%1\" ba\u015fl\u0131kl\u0131 duyurunun resmi bozuk.\r\n"
        "L\u00fctfen daha sonra tekrar deneyiniz.")
        .arg(baslik);
}

} // namespace morvex::noticestexts
