/*
 * Checks NumberFormat, which parses a narrow family of grouped decimal patterns and formats values
 * with a locale's separators, together with the rounding helpers round2 and roundTo and the
 * plainNumberText helper. Parameterized cases pair a pattern, a value and a locale with the exact
 * text expected. Other tests pin the parsed properties of the float display pattern, list patterns
 * that must be refused, and fix half-away-from-zero rounding on a value's decimal form. A sweep
 * ties formatting and rounding together: formatting a value and formatting its round2 result must
 * give the same text.
 */
#include "core/data/NumberFormat.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using morvex::NumberFormat;

namespace {

// Both locales live at file scope because FormatCase keeps only a pointer to one, and PrintTo
// tells them apart by that address.
const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
const QLocale english(QLocale::English, QLocale::UnitedStates);

struct FormatCase
{
    const char *pattern;
    double value;
    const QLocale *locale;
    const char *expected;
};

// Fifteen significant digits print a value like 1.005 as written rather than as its longer binary
// expansion, so case names stay readable.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << QString::number(c.value, 'g', 15).toStdString() << " as " << c.pattern
        << (c.locale == &turkish ? " tr" : " en");
}

class NumberFormatCases : public testing::TestWithParam<FormatCase>
{
};

TEST_P(NumberFormatCases, FormatsWithLocaleSeparators)
{
    const FormatCase &c = GetParam();
    const NumberFormat f = NumberFormat::parse(QString::fromUtf8(c.pattern));
    // The pattern is parsed in each case, so a pattern outside the family would throw here and
    // fail the case.
    EXPECT_EQ(f.format(c.value, *c.locale), QString::fromUtf8(c.expected)) << c.pattern << " " << c.value;
}

// The cases cover ties whose binary value lies just below the half (1.005, 2.675), carries that
// add a group (999.995 becomes 1.000,00), small negatives that round to zero and print with no
// minus sign, a two-digit integer minimum, a pattern with no integer digit (#.00 gives ,50), and
// NaN and infinity, which print as NAN and -INF.
INSTANTIATE_TEST_SUITE_P(Patterns, NumberFormatCases,
    testing::Values(FormatCase { "#,###,##0.00", 1234567.5, &turkish, "1.234.567,50" },
        FormatCase { "#,###,##0.00", 0.004, &turkish, "0,00" },
        FormatCase { "#,###,##0.00", -0.004, &turkish, "0,00" },
        FormatCase { "#,###,##0.00", 0.0, &turkish, "0,00" },
        FormatCase { "#,###,##0.00", -0.0, &turkish, "0,00" },
        FormatCase { "#,###,##0.00", 1.005, &turkish, "1,01" },
        FormatCase { "#,###,##0.00", -1.005, &turkish, "-1,01" },
        FormatCase { "#,###,##0.00", 2.675, &turkish, "2,68" },
        FormatCase { "#,###,##0.00", -1234.5, &turkish, "-1.234,50" },
        FormatCase { "#,###,##0.00", 999.995, &turkish, "1.000,00" },
        FormatCase { "#,###,##0.00", 999999.999, &turkish, "1.000.000,00" },
        FormatCase { "#,###,##0.00", 100.0, &turkish, "100,00" },
        FormatCase { "#,###,##0.00", 1e15, &turkish, "1.000.000.000.000.000,00" },
        FormatCase { "#,###,##0.00", 1234567.891, &english, "1,234,567.89" },
        FormatCase { "#,###,##00.00", 5.0, &turkish, "05,00" },
        FormatCase { "#,###,##00.00", 0.0, &turkish, "00,00" },
        FormatCase { "#,###,##00.00", 1234.0, &turkish, "1.234,00" },
        FormatCase { "#,###,##00.00", -5.0, &turkish, "-05,00" }, FormatCase { "0", 2.5, &turkish, "3" },
        FormatCase { "0", -2.5, &turkish, "-3" }, FormatCase { "#,##0", 1234.4, &turkish, "1.234" },
        FormatCase { "0.000", 1.0005, &turkish, "1,001" }, FormatCase { "#.00", 0.5, &turkish, ",50" },
        FormatCase { "#", 0.0, &turkish, "0" },
        FormatCase { "#,###,##0.00", std::numeric_limits<double>::quiet_NaN(), &turkish, "NAN" },
        FormatCase { "#,###,##0.00", -std::numeric_limits<double>::infinity(), &turkish, "-INF" }),
    morvex::test::NamedByValue());

TEST(NumberFormat, DescribesTheFloatPattern)
{
    // The display pattern parses to grouping on, at least one integer digit and two decimals; a
    // second zero before the point raises the integer minimum to two.
    const NumberFormat f = NumberFormat::parse(morvex::floatDisplayPattern());
    EXPECT_EQ(f.pattern(), u"#,###,##0.00"_s);
    EXPECT_TRUE(f.grouping());
    EXPECT_EQ(f.minIntegerDigits(), 1);
    EXPECT_EQ(f.decimals(), 2);
    EXPECT_EQ(NumberFormat::parse(u"#,###,##00.00").minIntegerDigits(), 2);
}

TEST(NumberFormat, RejectsPatternsOutsideTheFamily)
{
    // Each pattern falls outside the family: optional decimals, sections, currency or percent
    // marks, exponents, a zero before a #, misplaced, doubled or trailing separators, a text
    // suffix, a point with no digits on one side, and nineteen decimals.
    for (const char *pattern : { "", "0.0#", "#,##0.00;(#,##0.00)", "$#,##0", "0.00E+00", "0%", "0#", ",##0",
             "#,,##0", "0.", "#,##0,", "0..0", "0.00 TL", ".00", "0.0000000000000000000" }) {
        QString error;
        // tryParse reports a refusal as an empty optional plus an error text, while parse throws
        // NumberFormatError for the same input.
        EXPECT_FALSE(NumberFormat::tryParse(QString::fromUtf8(pattern), &error).has_value()) << pattern;
        EXPECT_TRUE(error.startsWith(u"Unsupported number pattern"_s)) << pattern;
        EXPECT_THROW(NumberFormat::parse(QString::fromUtf8(pattern)), morvex::NumberFormatError) << pattern;
    }
}

struct RoundCase
{
    double value;
    double expected;
};

void PrintTo(const RoundCase &c, std::ostream *os)
{
    *os << QString::number(c.value, 'g', 15).toStdString() << " to "
        << QString::number(c.expected, 'g', 15).toStdString();
}

class Round2Cases : public testing::TestWithParam<RoundCase>
{
};

TEST_P(Round2Cases, RoundsHalfAwayFromZeroOnTheDecimalForm)
{
    const RoundCase &c = GetParam();
    const double r = morvex::round2(c.value);
    EXPECT_EQ(r, c.expected) << c.value;
    // round2 must not return -0.0: -0.004 and -0.0 both become a plain 0.0, which a formatter
    // prints with no minus sign.
    EXPECT_FALSE(std::signbit(r) && r == 0.0) << "negative zero for " << c.value;
}

// Products and sums such as 0.1 + 0.2, 100.0 * 1.18 and 19.99 * 3 carry binary error yet must land
// on the cent their decimal form gives; 1e16 comes back unchanged and 1e-300 becomes zero.
INSTANTIATE_TEST_SUITE_P(Money, Round2Cases,
    testing::Values(RoundCase { 1.005, 1.01 }, RoundCase { 2.675, 2.68 }, RoundCase { -1.005, -1.01 },
        RoundCase { -2.675, -2.68 }, RoundCase { 0.285, 0.29 }, RoundCase { 0.125, 0.13 },
        RoundCase { 1.00499, 1.0 }, RoundCase { 1234.5678, 1234.57 }, RoundCase { -0.004, 0.0 },
        RoundCase { -0.005, -0.01 }, RoundCase { 0.0, 0.0 }, RoundCase { -0.0, 0.0 },
        RoundCase { 999.995, 1000.0 }, RoundCase { 123456789.125, 123456789.13 }, RoundCase { 1e16, 1e16 },
        RoundCase { 1e-300, 0.0 }, RoundCase { 0.1 + 0.2, 0.3 }, RoundCase { 100.0 * 1.18, 118.0 },
        RoundCase { 19.99 * 3, 59.97 }),
    morvex::test::NamedByValue());

TEST(Round, OtherPrecisionsAndNonFiniteValues)
{
    // roundTo rounds half away from zero at any precision the test uses, so 2.5 and -2.5 go to 3
    // and -3.
    EXPECT_EQ(morvex::roundTo(2.5, 0), 3.0);
    EXPECT_EQ(morvex::roundTo(-2.5, 0), -3.0);
    EXPECT_EQ(morvex::roundTo(1.0005, 3), 1.001);
    EXPECT_EQ(morvex::roundTo(1234.5, 0), 1235.0);
    // NaN passes through round2 and infinity comes back unchanged; precisions -1 and 19 are
    // refused with NumberFormatError.
    EXPECT_TRUE(std::isnan(morvex::round2(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(
        morvex::round2(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_THROW(morvex::roundTo(1.0, -1), morvex::NumberFormatError);
    EXPECT_THROW(morvex::roundTo(1.0, 19), morvex::NumberFormatError);
}

// The text of an amount and the amount used in totals must never disagree.
TEST(Round, DisplayAgreesWithRound2)
{
    const NumberFormat f = NumberFormat::parse(morvex::floatDisplayPattern());
    // v steps in thousandths from -20 to 20; k % 3 adds 0, 0.0005 or 0.001 (negative for negative
    // k, as C++ % keeps the sign), so k = 15 gives the half-cent tie 0.015 and k = 4 gives 0.0045.
    // ASSERT stops at the first disagreement.
    for (int k = -20000; k <= 20000; ++k) {
        const double v = k / 1000.0 + 0.0005 * (k % 3);
        ASSERT_EQ(f.format(v, turkish), f.format(morvex::round2(v), turkish)) << v;
    }
}

TEST(PlainNumberText, FifteenSignificantDigitsWithLocaleSeparators)
{
    // plainNumberText writes at most fifteen significant digits with no trailing zeros, so 0.1 +
    // 0.2 prints as 0,3; -0.0 prints as 0, and 1e20 in the C locale switches to exponent form.
    EXPECT_EQ(morvex::plainNumberText(1234.5, turkish), u"1234,5"_s);
    EXPECT_EQ(morvex::plainNumberText(0.1 + 0.2, turkish), u"0,3"_s);
    EXPECT_EQ(morvex::plainNumberText(-0.0, turkish), u"0"_s);
    EXPECT_EQ(morvex::plainNumberText(-12.25, english), u"-12.25"_s);
    EXPECT_EQ(morvex::plainNumberText(1e20, QLocale::c()), u"1E+20"_s);
}

} // namespace
