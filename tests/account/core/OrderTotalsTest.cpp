/*
 * Tests order totals. orderTotals sums each line's amount and discount, rounding after every line,
 * and derives the subtotal, VAT and grand total. orderTotalTexts formats these with the Turkish
 * locale. The sums can also be read from a RecordSet's TUTAR and INDIRIMTUTAR fields, optionally
 * limited to the rows a predicate chooses.
 */
#include "core/account/OrderTotals.h"

#include "core/data/RecordSet.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

const QLocale turkish(QLocale::Turkish, QLocale::Turkey);

struct TotalsCase
{
    const char *name;
    std::vector<OrderLineAmount> lines;
    OrderTotalTexts shown;
};

TEST(OrderTotals, ShowsTheFiveLabelsFromRunningRoundedSums)
{
    // Worked example: 150.50 less 15.05 gives 135.45, and 135.45 × 1.18 = 159.831, shown as
    // 159,83. The VAT shown is 159.83 − 135.45 = 24.38. The grand total alone is padded to two
    // integer digits, so 5 shows as 05,00 and zero as 00,00.
    const TotalsCase cases[] = {
        { "no lines", {}, { u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"00,00"_s } },
        { "two lines", { { 100, 10 }, { 50.50, 5.05 } },
            { u"150,50"_s, u"15,05"_s, u"135,45"_s, u"24,38"_s, u"159,83"_s } },
        { "small grand total keeps two integer digits", { { 5, 0.7627 } },
            { u"5,00"_s, u"0,76"_s, u"4,24"_s, u"0,76"_s, u"05,00"_s } },
        { "grouping", { { 1234567.5, 0 } },
            { u"1.234.567,50"_s, u"0,00"_s, u"1.234.567,50"_s, u"222.222,15"_s, u"1.456.789,65"_s } },
        // Rounded after every line: three times 0.005 is 0.03, not round2(0.015) = 0.02.
        { "running rounding", { { 0.005, 0 }, { 0.005, 0 }, { 0.005, 0 } },
            { u"0,03"_s, u"0,00"_s, u"0,03"_s, u"0,01"_s, u"00,04"_s } },
        { "returned lines", { { 100, 0 }, { -100, 0 } },
            { u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"00,00"_s } },
    };
    for (const TotalsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const OrderTotalTexts shown = orderTotalTexts(orderTotals(c.lines), turkish);
        EXPECT_EQ(shown.toplam, c.shown.toplam);
        EXPECT_EQ(shown.indirimToplam, c.shown.indirimToplam);
        EXPECT_EQ(shown.araToplam, c.shown.araToplam);
        EXPECT_EQ(shown.vergi, c.shown.vergi);
        EXPECT_EQ(shown.genelToplam, c.shown.genelToplam);
    }
}

TEST(OrderTotals, TheVatIsTheRoundedGrossLessTheNet)
{
    const OrderTotals t = orderTotals(std::vector<OrderLineAmount> { { 100, 10 }, { 50.50, 5.05 } });
    EXPECT_DOUBLE_EQ(t.toplam, 150.50);
    EXPECT_DOUBLE_EQ(t.indirimToplam, 15.05);
    EXPECT_DOUBLE_EQ(t.araToplam, 135.45);
    EXPECT_NEAR(t.vergi, 24.38, 1e-9); // 159.83 - 135.45, not rounded again
    EXPECT_DOUBLE_EQ(t.genelToplam, 159.83);
}

// Builds order lines with the two amount fields orderTotals reads, placed after an unrelated text
// column so neither amount sits at column 0.
RecordSet orderLines(std::initializer_list<std::pair<double, double>> lines)
{
    RecordSet set;
    set.addField(u"STOKADI"_s, FieldType::Text);
    const int tutar = set.addField(u"TUTAR"_s, FieldType::Double);
    const int indirim = set.addField(u"INDIRIMTUTAR"_s, FieldType::Double);
    for (const auto &[amount, discount] : lines) {
        const int row = set.appendRow();
        set.setReal(row, tutar, amount);
        set.setReal(row, indirim, discount);
    }
    return set;
}

TEST(OrderTotals, ReadsTheRecordSetAndItsChosenRows)
{
    const RecordSet set = orderLines({ { 100, 10 }, { 999, 99 }, { 50.50, 5.05 } });
    // The predicate skips row 1, so the result must equal the two other lines alone. Without a
    // predicate, all three rows sum to 1149.50.
    EXPECT_EQ(orderTotals(set, [](int row) { return row != 1; }),
        orderTotals(std::vector<OrderLineAmount> { { 100, 10 }, { 50.50, 5.05 } }));
    EXPECT_DOUBLE_EQ(orderTotals(set).toplam, 1149.50);

    RecordSet empty = orderLines({});
    const int row = empty.appendRow(); // a line whose amounts are empty counts as 0
    (void)row;
    EXPECT_EQ(orderTotals(empty), OrderTotals {});

    RecordSet withoutDiscount;
    withoutDiscount.addField(u"TUTAR"_s, FieldType::Double);
    // A set without INDIRIMTUTAR throws RecordSetError.
    EXPECT_THROW(orderTotals(withoutDiscount), RecordSetError);
}

} // namespace
} // namespace morvex
