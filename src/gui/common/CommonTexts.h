#pragma once

#include <QString>

// Texts the shared pieces show on behalf of any screen.
namespace morvex::commontexts {

using namespace Qt::StringLiterals;

// A window a screen opens that this build does not have; `window` is what the user chose
// (a menu entry or the window's caption).
inline QString missingWindow(const QString &window)
{
    return u"\"%1\" penceresi bu sürümde henüz yok."_s.arg(window);
}

// The label of a tab whose content this build does not have yet.
inline QString sectionNotReady()
{
    return u"Bu bölüm henüz hazır değil."_s;
}

} // namespace morvex::commontexts
