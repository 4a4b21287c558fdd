/*
 * Tests the price change helpers. pricePreview gives the net price after a percent discount and
 * the VAT-inclusive price, and twoDigitMoneyText shows each with at least two integer digits.
 * priceFieldText writes the price field's TL-suffixed Turkish text, and readPriceField reads it
 * back.
 */
#include "core/account/PriceChange.h"

#include "core/account/OrderTotals.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

const QLocale turkish(QLocale::Turkish, QLocale::Turkey);

TEST(PriceChange, PreviewsNetAndVatInclusivePrice)
{
    struct Case
    {
        double price, discount;
        QString net, kdvDahil;
    };
    // At a 10% discount, 200 gives 180 net, and 180 × 1.18 = 212.40 with VAT. A 100% discount
    // leaves zero.
    const Case cases[] = {
        { 200, 10, u"180,00"_s, u"212,40"_s }, { 200, 0, u"200,00"_s, u"236,00"_s },
        { 5, 0, u"05,00"_s, u"05,90"_s },
        { 5, -20, u"05,00"_s, u"05,90"_s }, // only a positive discount counts
        { 200, 100, u"00,00"_s, u"00,00"_s }, { 0, 0, u"00,00"_s, u"00,00"_s },
        { 1234.5, 12.5, u"1.080,19"_s, u"1.274,62"_s }, // 1080.1875 and 1274.62125, rounded only for display
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " at " << c.discount);
        const PricePreview p = pricePreview(c.price, c.discount);
        EXPECT_EQ(twoDigitMoneyText(p.net, turkish), c.net);
        EXPECT_EQ(twoDigitMoneyText(p.kdvDahil, turkish), c.kdvDahil);
    }
}

TEST(PriceChange, FieldTextsAndWhatTheUserTypes)
{
    EXPECT_EQ(priceFieldText(1234.5, turkish), u"1.234,50 TL"_s);
    EXPECT_EQ(priceFieldText(0, turkish), u"0,00 TL"_s);
    EXPECT_EQ(priceFieldText(-7.125, turkish), u"-7,13 TL"_s);

    // Reading drops the TL suffix and surrounding spaces, and it ignores dot grouping even when
    // misplaced, as in 1.2345,5. Text with no digits or with two decimal commas reads as nullopt.
    const std::pair<QString, std::optional<double>> typed[] = {
        { u"1.234,50 TL"_s, 1234.5 },
        { u"1234,5"_s, 1234.5 },
        { u" 12 TL "_s, 12.0 },
        { u"12TL"_s, 12.0 },
        { u"-7,13 TL"_s, -7.13 },
        { u"1.2345,5"_s, 12345.5 },
        { u""_s, std::nullopt },
        { u" TL"_s, std::nullopt },
        { u"abc"_s, std::nullopt },
        { u"12,5,5"_s, std::nullopt },
    };
    for (const auto &[text, value] : typed) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(readPriceField(text, turkish), value);
    }
}

} // namespace
} // namespace morvex
