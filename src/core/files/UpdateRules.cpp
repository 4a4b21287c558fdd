/*
 * Builds the setup program's address from build-time settings, formats download progress, and
 * turns a finished request's outcome into a sentence from filestexts.
 */
#include "core/files/UpdateRules.h"

#include "core/files/FilesTexts.h"

#include <QLocale>

namespace morvex::update {

using namespace Qt::StringLiterals;

QString setupFileName()
{
    return QStringLiteral(MORVEX_UPDATE_FILE_NAME);
}

QUrl setupUrl(const QString &webSiteHost)
{
    // The folder follows the host directly, so the folder supplies any separator between them.
    return QUrl(u"http://"_s + webSiteHost + QStringLiteral(MORVEX_UPDATE_FOLDER) + u"/"_s + setupFileName());
}

QString message(int serverVersion)
{
    return filestexts::updateMessage(serverVersion, kProgramVersion);
}

QString progressText(qint64 received, qint64 total, const QLocale &locale)
{
    // An unknown total gives no text at all.
    if (total <= 0)
        return {};
    // Two decimals and no group separator, however large the file.
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    const auto number = [&plain](double value) { return plain.toString(value, 'f', 2); };
    // In a locale that uses a decimal point, 1048576 of 4194304 bytes gives "25.00", "1.00" and
    // "4.00".
    const double megabyte = 1024.0 * 1024.0;
    return filestexts::updateProgress(number(double(received) / double(total) * 100.0),
        number(double(received) / megabyte), number(double(total) / megabyte));
}

QString failureText(QNetworkReply::NetworkError error, int httpStatus)
{
    using namespace filestexts;
    switch (error) {
    // With no network error, an HTTP error status is still reported by the check after the switch;
    // otherwise the text is empty.
    case QNetworkReply::NoError: break;
    case QNetworkReply::ConnectionRefusedError: return updateRefused();
    case QNetworkReply::HostNotFoundError: return updateHostNotFound();
    case QNetworkReply::RemoteHostClosedError: return updateConnectionClosed();
    case QNetworkReply::TimeoutError:
    // A cancelled request is reported with the timeout text.
    case QNetworkReply::OperationCanceledError: return updateTimedOut();
    case QNetworkReply::ContentNotFoundError: return updateNotFound();
    default:
        // Any other error names the HTTP status when the server sent one at 400 or above, and
        // otherwise names the numeric error code.
        if (httpStatus >= 400)
            return updateHttpStatus(httpStatus);
        return updateNetwork(int(error));
    }
    return httpStatus >= 400 ? updateHttpStatus(httpStatus) : QString();
}

} // namespace morvex::update
