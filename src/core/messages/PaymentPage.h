#pragma once

#include <QString>
#include <QStringList>

namespace morvex {

// The card-payment page on the portal's web site.
namespace paymentpage {

// The distributor's branch the payment is booked to.
inline constexpr char16_t kBranchCode[] = u"ZERDAL";
// The embedded engine must be at least this major version to be trusted with a card payment.
inline constexpr int kMinimumEngineVersion = 50;

// The page's address: `page` (scheme, host and path) with the query carino, sube, firmasi and
// bakiye. Every value is percent-encoded as UTF-8, so that an account name with "&", "#", "+"
// or "%" reaches the page whole instead of cutting the address.
QString address(const QString &page, qint32 carino, const QString &firmasi, const QString &bakiye);

// Where the page opens, in this order of preference.
enum class Route { Embedded, InstalledBrowser, Refused };
Route route(int engineVersion, const QString &browserPath);

} // namespace paymentpage
} // namespace morvex
