/*
 * Checks how basketTotals turns basket lines into five totals and how hasSelectedLine finds a
 * selected line. Only lines whose selection flag is exactly 1 count. Their amounts and discounts
 * are summed, with each running sum rounded after every line. The net is then grossed up by 18
 * percent and rounded to cents, and the tax is the difference. The same rules are checked on plain
 * arrays and on a record set with the SEC, TUTAR and INDIRIMTUTAR fields.
 */
#include "core/basket/BasketTotals.h"

#include "core/data/RecordSet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

TEST(BasketTotals, SumsSelectedLinesAndAddsEighteenPercent)
{
    const BasketLineAmounts lines[] = { { 1, 100.00, 10.00 }, { 1, 50.50, 5.05 } };
    const BasketTotals t = basketTotals(lines);
    EXPECT_DOUBLE_EQ(t.toplam, 150.50);
    EXPECT_DOUBLE_EQ(t.indirim, 15.05);
    // The net is the sum less the discounts: 150.50 - 15.05 = 135.45.
    EXPECT_DOUBLE_EQ(t.araToplam, 135.45);
    // round2(135.45 * 1.18) = round2(159.831) = 159.83, less 135.45.
    EXPECT_DOUBLE_EQ(t.vergi, 24.38);
    EXPECT_DOUBLE_EQ(t.genelToplam, 159.83);
}

TEST(BasketTotals, OnlyLinesWithSecOneCount)
{
    // Flags 0, 2 and -1 all count as unselected, so the result equals a default BasketTotals, just
    // as an empty span does.
    const BasketLineAmounts none[] = { { 0, 100.00, 10.00 }, { 2, 50.50, 5.05 }, { -1, 7.0, 0.0 } };
    EXPECT_EQ(basketTotals(none), BasketTotals {});
    EXPECT_EQ(basketTotals(std::span<const BasketLineAmounts> {}), BasketTotals {});

    // Only the 10.00 line counts: 10.00 * 1.18 = 11.80, leaving 1.80 as tax.
    const BasketLineAmounts mixed[] = { { 0, 999.99, 1.00 }, { 1, 10.00, 0.00 }, { 2, 5.00, 0.00 } };
    const BasketTotals t = basketTotals(mixed);
    EXPECT_DOUBLE_EQ(t.toplam, 10.00);
    EXPECT_DOUBLE_EQ(t.vergi, 1.80);
    EXPECT_DOUBLE_EQ(t.genelToplam, 11.80);
}

TEST(BasketTotals, RoundsTheRunningSumsAfterEveryLine)
{
    // Unrounded, 0.005 three times makes 0.015 (0.02); rounded after every line each step
    // gives 0.01 more: 0.01, 0.02, 0.03.
    const BasketLineAmounts lines[] = { { 1, 0.005, 0.005 }, { 1, 0.005, 0.005 }, { 1, 0.005, 0.005 } };
    const BasketTotals t = basketTotals(lines);
    EXPECT_DOUBLE_EQ(t.toplam, 0.03);
    EXPECT_DOUBLE_EQ(t.indirim, 0.03);
    // Both sums reach 0.03, so the net and the grand total come out as zero.
    EXPECT_DOUBLE_EQ(t.araToplam, 0.0);
    EXPECT_DOUBLE_EQ(t.genelToplam, 0.0);
}

TEST(BasketTotals, ReadsTheBasketRecordSet)
{
    RecordSet sepet;
    const int sec = sepet.addField(u"SEC"_s, FieldType::Int32);
    const int tutar = sepet.addField(u"TUTAR"_s, FieldType::Double);
    const int indirim = sepet.addField(u"INDIRIMTUTAR"_s, FieldType::Double);
    // Fields but no rows give zero totals and no selected line.
    EXPECT_EQ(basketTotals(sepet), BasketTotals {});
    EXPECT_FALSE(hasSelectedLine(sepet));

    const auto add = [&](int s, double t, double i) {
        const int row = sepet.appendRow();
        sepet.setInt32(row, sec, s);
        sepet.setReal(row, tutar, t);
        sepet.setReal(row, indirim, i);
    };
    // A lone row with SEC 0 is still not a selected line.
    add(0, 3.00, 0.00);
    EXPECT_FALSE(hasSelectedLine(sepet));
    add(1, 100.00, 10.00);
    add(1, 50.50, 5.05);
    EXPECT_TRUE(hasSelectedLine(sepet));
    // The two selected rows are the first test's lines, so the grand total matches it; the SEC 0
    // row adds nothing.
    EXPECT_DOUBLE_EQ(basketTotals(sepet).genelToplam, 159.83);

    // A set that was never filled has no fields at all.
    EXPECT_EQ(basketTotals(RecordSet {}), BasketTotals {});
    EXPECT_FALSE(hasSelectedLine(RecordSet {}));
}

} // namespace
} // namespace morvex
