/*
 * Builds the card-payment page's address with its query values percent-encoded, and picks where
 * the page opens.
 */
#include "core/messages/PaymentPage.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace morvex::paymentpage {

namespace {

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString address(const QString &page, qint32 carino, const QString &firmasi, const QString &bakiye)
{
    return page + u"?carino="_s + QString::number(carino) + u"&sube="_s
        + encoded(QString::fromUtf16(kBranchCode)) + u"&firmasi="_s + encoded(firmasi) + u"&bakiye="_s
        + encoded(bakiye);
}

Route route(int engineVersion, const QString &browserPath)
{
    // A recent enough engine wins even when a browser path is also given; with neither, the page
    // is refused.
    if (engineVersion >= kMinimumEngineVersion)
        return Route::Embedded;
    if (!browserPath.trimmed().isEmpty())
        return Route::InstalledBrowser;
    return Route::Refused;
}

} // namespace morvex::paymentpage
