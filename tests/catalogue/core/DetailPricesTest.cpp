/*
 * Checks the price arithmetic behind the product detail and the cost reading it relies on.
 * recompute derives the discounted, VAT-inclusive and total amounts. forCatalogueRow and
 * forBasketLine pick the opening amounts from a grid row or a basket line, and costOfMaliyet with
 * atCost gives the cost price used for BDM accounts. The case tables pin down the rounding: two
 * decimals, half away from zero, the discount rounded before it is subtracted, and the total taken
 * from the rounded VAT-inclusive price. Several tests feed one function's result into another,
 * such as atCost into recompute, so that the amounts the detail opens with agree with those it
 * recomputes.
 */
#include "core/catalogue/DetailPrices.h"
#include "core/catalogue/StockCost.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

using namespace detailprices;

TEST(DetailPrices, RecomputesTheDiscountedAndVatInclusivePriceAndTheTotal)
{
    struct Case
    {
        const char *name;
        double birimfiyat, indoran, kdvoran;
        int quantity;
        Recomputed expected;
    };
    // The first case traced: 12.5 % of 100 is 12.50, leaving 87.50; times 1.18 gives 103.25, and
    // times 3 gives 309.75. In the third case, 0.00011 % of 1e6 is 1.10, leaving 999998.90, and
    // times 1.18 is 1179998.702, which rounds to 1179998.70. The last case shows the total is
    // built from the rounded price: 1.99 × 1.20 = 2.388 becomes 2.39, and times 10000 gives 23900,
    // not 23880.
    const Case cases[] = {
        { "12.5 % off 100 at 18 % VAT, three", 100.00, 12.50, 18, 3, { 87.50, 103.25, 309.75 } },
        // On a million a rate of 0.0001 would be 1.00 off; it applies no discount.
        { "a rate of 0.0001 applies no discount", 1e6, 0.0001, 18, 1, { 1e6, 1.18e6, 1.18e6 } },
        { "just above the threshold", 1e6, 0.00011, 18, 1, { 999998.90, 1179998.70, 1179998.70 } },
        { "a negative rate applies none", 100.00, -5, 18, 2, { 100.00, 118.00, 236.00 } },
        // 33.33 % of 10.01 is 3.336333: the discount is rounded before it is taken off.
        { "discount rounded first", 10.01, 33.33, 8, 7, { 6.67, 7.20, 50.40 } },
        // 1.18 × 0.125 = 0.1475: the half of the VAT-inclusive price goes up.
        { "half away from zero", 0.125, 0, 18, 1, { 0.13, 0.15, 0.15 } },
        { "staff cost at BDM", 317.80, 0, 18, 1, { 317.80, 375.00, 375.00 } },
        { "the largest quantity", 1.99, 0, 20, 10000, { 1.99, 2.39, 23900.00 } },
    };
    // SCOPED_TRACE names the failing case. EXPECT_DOUBLE_EQ allows only a few ULPs of difference,
    // so each expected value must be the exact two-decimal result, not merely a close one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Recomputed r = recompute(c.birimfiyat, c.indoran, c.kdvoran, c.quantity);
        EXPECT_DOUBLE_EQ(r.indtutar, c.expected.indtutar);
        EXPECT_DOUBLE_EQ(r.kdvdahiltutar, c.expected.kdvdahiltutar);
        EXPECT_DOUBLE_EQ(r.geneltutar, c.expected.geneltutar);
    }
}

TEST(DetailPrices, OpeningTotalIsTheQuantityTimesTheVatInclusivePrice)
{
    EXPECT_DOUBLE_EQ(openingTotal(3, 103.25), 309.75);
    EXPECT_DOUBLE_EQ(openingTotal(5, 118.005), 590.03); // 590.025 rounds up
    // A zero price gives a zero total whatever the quantity.
    EXPECT_DOUBLE_EQ(openingTotal(1, 0), 0.0);
}

TEST(DetailPrices, CatalogueRowsOpenWithTheirGridsPriceTable)
{
    // FIYAT 100, INDIRIM 12.5, NETFIYAT 87.5, KDVDAHIL 103.30 (the server's own rounding, kept
    // apart from 103.25 to show which field each amount comes from), KDV 18.
    const auto row = [](std::optional<qint32> k) { return CatalogueRow { k, 100, 12.5, 87.5, 103.30, 18 }; };
    using enum DiscountCaption;
    struct Case
    {
        const char *name;
        PriceSource source;
        std::optional<qint32> k;
        Amounts expected; // birimfiyat, indoran, indtutar, kdvdahiltutar, kdvlifiyat, caption
    };
    // For StockGrid, K 0 keeps the rate with the Rate caption, K 1 and K 7 drop the rate and show
    // Campaign, and a negative or missing K zeroes every amount. For NewProducts, K 1 keeps
    // KDVDAHIL 103.30 as the VAT-inclusive price, while any other K derives 103.25 from NETFIYAT
    // 87.5 × 1.18. CampaignGrid always derives 103.25 and shows Plain.
    const Case cases[] = {
        { "stock, K 0", PriceSource::StockGrid, 0, { 100, 12.5, 87.5, 103.30, 103.30, Rate } },
        { "stock, K 1: no rate", PriceSource::StockGrid, 1, { 100, 0, 87.5, 103.30, 103.30, Campaign } },
        { "stock, K 7", PriceSource::StockGrid, 7, { 100, 0, 87.5, 103.30, 103.30, Campaign } },
        { "stock, K -1: zero prices", PriceSource::StockGrid, -1, { 0, 0, 0, 0, 0, Plain } },
        { "stock, empty K: zero prices", PriceSource::StockGrid, std::nullopt, { 0, 0, 0, 0, 0, Plain } },
        { "new, K 1", PriceSource::NewProducts, 1, { 100, 12.5, 87.5, 103.30, 103.30, Campaign } },
        // Any other K: the VAT-inclusive price follows from NETFIYAT, the total from KDVDAHIL.
        { "new, K 0", PriceSource::NewProducts, 0, { 100, 12.5, 87.5, 103.25, 103.30, Rate } },
        { "new, K -3", PriceSource::NewProducts, -3, { 100, 12.5, 87.5, 103.25, 103.30, Rate } },
        { "new, empty K", PriceSource::NewProducts, std::nullopt, { 100, 12.5, 87.5, 103.25, 103.30, Rate } },
        { "campaign, K 1", PriceSource::CampaignGrid, 1, { 100, 12.5, 87.5, 103.25, 103.30, Plain } },
        { "campaign, K 0", PriceSource::CampaignGrid, 0, { 100, 12.5, 87.5, 103.25, 103.30, Plain } },
        { "campaign, empty K", PriceSource::CampaignGrid, std::nullopt,
            { 100, 12.5, 87.5, 103.25, 103.30, Plain } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(forCatalogueRow(c.source, row(c.k)), c.expected);
    }
}

TEST(DetailPrices, AmountFieldsKeepTwoDecimals)
{
    // The two-decimal rounding lifts 10.005 to 10.01 and 12.345 to 12.35, while 8.764999 stays at
    // 8.76, below the half.
    const CatalogueRow row { 0, 10.005, 12.345, 8.764999, 10.345, 18 };
    const Amounts a = forCatalogueRow(PriceSource::StockGrid, row);
    EXPECT_DOUBLE_EQ(a.birimfiyat, 10.01);
    EXPECT_DOUBLE_EQ(a.indoran, 12.35);
    EXPECT_DOUBLE_EQ(a.indtutar, 8.76);
    EXPECT_DOUBLE_EQ(a.kdvdahiltutar, 10.35);
    EXPECT_DOUBLE_EQ(a.kdvlifiyat, 10.345); // not an amount field: kept as it came
}

TEST(DetailPrices, CostPriceIsForBdmAccountsOnStockAndCampaignRows)
{
    // Only an account containing upper-case BDM counts, since lower-case bdm is refused, and only
    // on stock and campaign rows; NewProducts rows never use the cost price.
    EXPECT_TRUE(usesCostPrice(PriceSource::StockGrid, u"120.BDM.001"_s));
    EXPECT_TRUE(usesCostPrice(PriceSource::CampaignGrid, u"BDM"_s));
    EXPECT_FALSE(usesCostPrice(PriceSource::NewProducts, u"120.BDM.001"_s));
    EXPECT_FALSE(usesCostPrice(PriceSource::StockGrid, u"120.bdm.001"_s));
    EXPECT_FALSE(usesCostPrice(PriceSource::StockGrid, u"120.01.0001"_s));

    // 12.5 $ at 30: 12.5 / 1.18 × 30 = 317.7966 -> 317.80; at 18 % VAT 375.00.
    const std::optional<double> cost = costOfMaliyet(u"12.5 $", { 30, 35 });
    ASSERT_TRUE(cost);
    // atCost uses the cost as both the unit price and the discounted price, sets the rate to 0
    // with the ZeroRate caption, and gives both VAT prices as cost × 1.18 rounded: 317.80 × 1.18 =
    // 375.004, which becomes 375.00.
    const Amounts a = atCost(*cost, 18);
    EXPECT_EQ(a, (Amounts { 317.80, 0, 317.80, 375.00, 375.00, DiscountCaption::ZeroRate }));
    // Recomputing from the cost amounts gives the same 375.00, so the price the detail opens with
    // matches what an edit would produce.
    EXPECT_EQ(recompute(a.birimfiyat, a.indoran, 18, 1).kdvdahiltutar, 375.00);
}

TEST(DetailPrices, BasketLinesOpenWithTheirOwnPrices)
{
    // BIRIMFIYAT 100, NETBIRIMFIYAT 87.5, INDIRIMORANI1 12.5, KDV 18.
    const Amounts a = forBasketLine({ 100, 87.5, 12.5, 18, 5 });
    // A basket line takes its discounted price straight from NETBIRIMFIYAT, and 87.5 × 1.18 =
    // 103.25 fills both VAT-inclusive fields.
    EXPECT_EQ(a, (Amounts { 100, 12.5, 87.5, 103.25, 103.25, DiscountCaption::Plain }));
    // The opening total agrees with quantity times the VAT-inclusive price shown.
    EXPECT_DOUBLE_EQ(openingTotal(5, a.kdvlifiyat), 516.25);
    // Both paths give 5 × 103.25 = 516.25.
    EXPECT_EQ(recompute(a.birimfiyat, a.indoran, 18, 5).geneltutar, 516.25);
}

TEST(DetailPrices, BasketQuantityIsAWholeNumberFromOneToTenThousand)
{
    // 2.4 and 2.5 show rounding to the nearest whole number with the half going up. Values above
    // 10000 are clamped to 10000, and zero, negatives and NaN fall back to 1.
    const std::pair<double, int> cases[] = {
        { 1, 1 },
        { 5, 5 },
        { 2.4, 2 },
        { 2.5, 3 },
        { 10000, 10000 },
        { 10001, 10000 },
        { 1e12, 10000 },
        { 0, 1 },
        { -4, 1 },
        { std::nan(""), 1 },
    };
    for (const auto &[miktar, quantity] : cases) {
        SCOPED_TRACE(miktar);
        EXPECT_EQ(basketQuantity(miktar), quantity);
    }
}

TEST(StockCost, ReadsTheAmountAndConvertsItsCurrency)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const ExchangeRates rates { 30, 40 };
    struct Case
    {
        QString text;
        const QLocale &locale;
        std::optional<double> cost;
    };
    // With rates {30, 40} the dollar uses the first rate and the euro the second, and the amount
    // is divided by 1.18. So 12.5 × 30 / 1.18 = 317.797, which becomes 317.80; 11.8 × 40 / 1.18 =
    // 400; and 118 lira / 1.18 = 100. Both locales accept '.', which is why the Turkish "1.234,50"
    // ends up with two decimal points.
    const Case cases[] = {
        { u"12.5 $"_s, turkish, 317.80 },
        { u"12.5 $"_s, english, 317.80 },
        { u"12,5 $"_s, turkish, 317.80 }, // the locale's own separator
        { u"118 TL"_s, turkish, 100.00 },
        { u"118"_s, turkish, 100.00 }, // no mark: lira
        { u"  1 1 8TL "_s, turkish, 100.00 }, // every blank goes
        { u"11.8 \u20ac"_s, turkish, 400.00 },
        { u"11.8 $ \u20ac"_s, turkish, 400.00 }, // both marks: the euro wins
        { u"\u20ac11.8$"_s, turkish, 400.00 },
        { u"0 TL"_s, turkish, 0.0 },
        { u""_s, turkish, std::nullopt },
        { u"TL"_s, turkish, std::nullopt },
        { u"12.5 USD"_s, turkish, std::nullopt },
        { u"1.234,50 TL"_s, turkish, std::nullopt }, // two decimal points once "." is one
        { u"abc"_s, turkish, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<double> cost = costOfMaliyet(c.text, rates, c.locale);
        // ASSERT stops the case when only one side holds a value, so the values are compared only
        // when both are present.
        ASSERT_EQ(cost.has_value(), c.cost.has_value());
        if (cost) {
            EXPECT_DOUBLE_EQ(*cost, *c.cost);
        }
    }
}

} // namespace
} // namespace morvex
