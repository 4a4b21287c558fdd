/*
 * Tests paymentpage::address and paymentpage::route. address builds the query string for the
 * card-payment page. route chooses how that page is shown from an engine version and a browser
 * path.
 */
#include "core/messages/PaymentPage.h"

#include "support/Printers.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;

namespace {

const QString kPage = u"https://www.orvex.com.tr/velunkart.html"_s;

TEST(PaymentPage, AddressCarriesTheFourValuesInOrder)
{
    // The four values go in the fixed order carino, sube, firmasi, bakiye. sube is a constant that
    // the caller does not pass.
    EXPECT_EQ(paymentpage::address(kPage, 1201, u"YILDIZ"_s, u"0"_s),
        u"https://www.orvex.com.tr/velunkart.html?carino=1201&sube=ZERDAL&firmasi=YILDIZ&bakiye=0"_s);
}

TEST(PaymentPage, EveryValueReachesThePageWhole)
{
    const struct
    {
        QString firmasi;
        QString bakiye;
    } cases[] = {
        { u"Şahin & Oğulları Ltd. Şti."_s, u"1.234,50"_s },
        { u"A#1 Oto"_s, u"-12,5"_s },
        { u"Yüzde %50 + KDV = ?"_s, u"0"_s },
        { u"\"Öz\" <İğdır>"_s, u"1 234,00 TL"_s },
    };
    for (const auto &c : cases) {
        // Strict parsing plus full decoding of each item checks that &, #, %, + and = are escaped.
        // Otherwise a value could split into extra items or a fragment.
        const QUrl url(paymentpage::address(kPage, 7, c.firmasi, c.bakiye), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << c.firmasi.toStdString();
        EXPECT_EQ(url.fragment(), QString());
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItems().size(), 4);
        EXPECT_EQ(query.queryItemValue(u"carino"_s), u"7"_s);
        EXPECT_EQ(query.queryItemValue(u"sube"_s), u"ZERDAL"_s);
        EXPECT_EQ(query.queryItemValue(u"firmasi"_s, QUrl::FullyDecoded), c.firmasi);
        EXPECT_EQ(query.queryItemValue(u"bakiye"_s, QUrl::FullyDecoded), c.bakiye);
    }
}

TEST(PaymentPage, EmbeddedFromEngineVersion50ThenABrowserThenRefused)
{
    using paymentpage::Route;
    const struct
    {
        int engine;
        QString browser;
        Route route;
    } cases[] = {
        { 102, u"/usr/bin/chromium"_s, Route::Embedded },
        { 50, QString(), Route::Embedded },
        { 49, u"/usr/bin/chromium"_s, Route::InstalledBrowser },
        { 0, u"/usr/bin/firefox"_s, Route::InstalledBrowser },
        { 11, u"   "_s, Route::Refused },
        { 0, QString(), Route::Refused },
    };
    // Version 50 and above is embedded even with no browser. Below 50 a browser path is used, and
    // a path of blanks counts as none, which gives Refused.
    for (const auto &c : cases)
        EXPECT_EQ(paymentpage::route(c.engine, c.browser), c.route) << c.engine;
}

} // namespace
