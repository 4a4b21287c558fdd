#pragma once

#include <QNetworkReply>
#include <QString>
#include <QUrl>

class QLocale;

// Rules of the program update: which program version this is, where the setup program is
// fetched from, and what the update window says while and after it downloads.
namespace morvex::update {

// The program version the server is asked to expect; any other makes the login start an update.
inline constexpr int kProgramVersion = 15;

// The setup program's file name (a build-time setting; the Windows setup by default).
QString setupFileName();
// Where the setup program is fetched from: plain HTTP on the web-site host (which may carry a
// ":port"), in the folder set at build time.
QUrl setupUrl(const QString &webSiteHost);

// The update window's message for the version the server expects.
QString message(int serverVersion);

// "Bilgi: %45,23  İndirilen: 1,23/2,72 Mb": the percent and the megabytes (bytes / 1024 / 1024)
// with two decimals and the locale's decimal separator. Empty while the total is unknown (not
// above 0).
QString progressText(qint64 received, qint64 total, const QLocale &locale);

// What went wrong with the request, in words: the network error, or for an error status of the
// web server the status itself.
QString failureText(QNetworkReply::NetworkError error, int httpStatus);

} // namespace morvex::update
