/*
 * Checks the notice rules with case tables: decoding hexadecimal picture text, classifying an
 * advertisement's search target, formatting the rates line, rounding halves to even, reading tab
 * counters from a record set, and stepping advertisement pages. Each loop prints the input beside
 * a failure so the failing row can be found.
 */
#include "core/notices/NoticeRules.h"
#include "core/data/RecordSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::notices;

namespace {

// One decoding case; an empty optional means the whole text must be rejected, not decoded in part.
struct HexCase
{
    QString hex;
    std::optional<QByteArray> bytes;
};

TEST(NoticeRules, DecodesHexPictureText)
{
    // Upper, lower and mixed case decode alike; any character other than an ASCII hexadecimal
    // digit, including a space, a non-ASCII letter or a full-width digit, makes the result
    // nullopt.
    const HexCase cases[] = {
        { u""_s, QByteArray() }, { u"FFD8FF"_s, QByteArray("\xff\xd8\xff") },
        { u"ffd8Ff"_s, QByteArray("\xff\xd8\xff") },
        { u"0A1"_s, QByteArray("\x0a\x01") }, // a final single digit is one byte
        { u"7"_s, QByteArray("\x07") }, { u"00"_s, QByteArray(1, '\0') }, { u"0G"_s, std::nullopt },
        { u"G0"_s, std::nullopt }, { u"0A1Z"_s, std::nullopt }, { u"0A 1"_s, std::nullopt },
        { u"0A1\u0130"_s, std::nullopt },
        { u"\uff10\uff11"_s, std::nullopt }, // full-width digits are not hexadecimal
    };
    for (const HexCase &c : cases)
        EXPECT_EQ(decodeHexPicture(c.hex), c.bytes) << c.hex.toStdString();
}

TEST(NoticeRules, RoundTripsEveryByte)
{
    QByteArray all;
    // All 256 byte values, so every two-digit pair is decoded once in lower case from toHex and
    // once in upper case.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(decodeHexPicture(QString::fromLatin1(all.toHex())), all);
    EXPECT_EQ(decodeHexPicture(QString::fromLatin1(all.toHex().toUpper())), all);
}

TEST(NoticeRules, ClassifiesSearchTargets)
{
    const std::pair<QString, TargetKind> cases[] = {
        { u""_s, TargetKind::None },
        { u"   "_s, TargetKind::None },
        { u"\t\r\n"_s, TargetKind::None },
        { u"#KAMPANYA#"_s, TargetKind::CampaignTab },
        { u"#YEN\u0130#"_s, TargetKind::NewStockTab },
        { u"#yeni#"_s, TargetKind::StockSearch },
        { u"#YENI#"_s, TargetKind::StockSearch }, // dotless capital I
        { u"#kampanya#"_s, TargetKind::StockSearch },
        { u" #KAMPANYA#"_s, TargetKind::StockSearch }, // the whole text, not trimmed
        { u"#KAMPANYA# "_s, TargetKind::StockSearch },
        { u"BOSCH"_s, TargetKind::StockSearch },
        { u"FREN BALATASI"_s, TargetKind::StockSearch },
    };
    for (const auto &[arama, kind] : cases)
        EXPECT_EQ(classifyTarget(arama), kind) << arama.toStdString();
}

TEST(NoticeRules, RatesLineInTheShortestForm)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ratesLabel(34.8512, 37.9246, turkish),
        u"           Kurlar: $: 34,8512          \u20ac: 37,9246   "_s);
    EXPECT_EQ(ratesLabel(1.0, 1.0, turkish), u"           Kurlar: $: 1          \u20ac: 1   "_s);
    // rateText keeps at most 15 significant digits, drops trailing zeros and never groups: 35.0
    // gives 35, and 0.1 + 0.2, held as 0.30000000000000004, gives 0,3.
    const std::tuple<double, QLocale, QString> rates[] = {
        { 34.85, turkish, u"34,85"_s },
        { 34.85, english, u"34.85"_s },
        { 35.0, turkish, u"35"_s },
        { 0.1 + 0.2, turkish, u"0,3"_s }, // 15 significant digits hide the binary remainder
        { 1234.5, turkish, u"1234,5"_s }, // no grouping
        { 123456789.125, turkish, u"123456789,125"_s },
    };
    for (const auto &[rate, locale, text] : rates)
        EXPECT_EQ(rateText(rate, locale), text) << rate;
}

TEST(NoticeRules, RoundsHalvesToEven)
{
    // Exact halves go to the even neighbour on either sign (2.5 to 2, -3.5 to -4); values beyond
    // int clamp to its limits and NaN gives 0.
    const std::pair<double, int> cases[] = {
        { 2.5, 2 },
        { 3.5, 4 },
        { 0.5, 0 },
        { 1.5, 2 },
        { 2.4999, 2 },
        { 2.5001, 3 },
        { -2.5, -2 },
        { -3.5, -4 },
        { 7.0, 7 },
        { 1e12, std::numeric_limits<int>::max() },
        { -1e12, std::numeric_limits<int>::min() },
        { std::nan(""), 0 },
    };
    for (const auto &[value, rounded] : cases)
        EXPECT_EQ(roundHalfEven(value), rounded) << value;
}

// Columns take indexes 0 to 4 in addField order; without BAKIYE the set has only four columns,
// which countersFrom must refuse.
RecordSet counters(const QList<std::tuple<int, int, int, int, double>> &rows, bool withBakiye = true)
{
    RecordSet set;
    set.addField(u"SEPET"_s, FieldType::Int32);
    set.addField(u"YENI"_s, FieldType::Int32);
    set.addField(u"KAMPANYA"_s, FieldType::Int32);
    set.addField(u"DUYURU"_s, FieldType::Int32);
    if (withBakiye)
        set.addField(u"BAKIYE"_s, FieldType::Double);
    for (const auto &[a, b, c, d, e] : rows) {
        const int row = set.appendRow();
        set.setInt32(row, 0, a);
        set.setInt32(row, 1, b);
        set.setInt32(row, 2, c);
        set.setInt32(row, 3, d);
        if (withBakiye)
            set.setReal(row, 4, e);
    }
    return set;
}

TEST(NoticeRules, CountersFromTheLastRow)
{
    // Only the last row counts and DUYURU (99) is not read; the balance 2.5 rounds half to even to
    // 2, and 3.5 in the second set to 4.
    EXPECT_EQ(countersFrom(counters({ { 3, 12, 7, 99, 2.5 } })), (TabCounters { 3, 12, 7, 2 }));
    EXPECT_EQ(countersFrom(counters({ { 3, 12, 7, 99, 2.5 }, { 1, 2, 0, 99, 3.5 } })),
        (TabCounters { 1, 2, 0, 4 }));
    // No rows, or no BAKIYE column, give no counters at all.
    EXPECT_EQ(countersFrom(counters({})), std::nullopt);
    EXPECT_EQ(countersFrom(counters({ { 3, 12, 7, 99, 0 } }, false)), std::nullopt);
}

TEST(NoticeRules, StepsAdvertisementPagesWithinTheCount)
{
    // A page comes back only while the result stays within 1 to count: 1 of 3 by +1 gives 2, but 3
    // of 3 by +1, 1 of 3 by -1 and a page already beyond the count give nullopt.
    const std::tuple<int, int, int, std::optional<int>> cases[] = {
        { 1, 1, +1, std::nullopt },
        { 1, 1, -1, std::nullopt },
        { 1, 3, +1, 2 },
        { 3, 3, +1, std::nullopt },
        { 3, 3, -1, 2 },
        { 1, 3, -1, std::nullopt },
        { 4, 2, +1, std::nullopt }, // the count shrank on the server meanwhile
        { 1, 0, +1, std::nullopt },
    };
    for (const auto &[page, count, step, expected] : cases)
        EXPECT_EQ(steppedPage(page, count, step), expected) << page << " of " << count << " by " << step;
}

} // namespace
