/*
 * Holds stateless helpers for advertisements and announcements. They decode hex-text pictures,
 * classify a search target and format the exchange-rate label. They also read tab badge counters
 * from the last row of a record set and step between advertisement pages. None of them shares
 * state, so they can be called in any order.
 */
#include "core/notices/NoticeRules.h"

#include "core/data/RecordSet.h"

#include <climits>
#include <cmath>

namespace morvex::notices {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QByteArray> decodeHexPicture(QStringView hex)
{
    QByteArray bytes;
    // The size is rounded up so that an odd length, whose last single digit makes a byte of its
    // own, still fits: 5 digits reserve 3 bytes.
    bytes.reserve((hex.size() + 1) / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        int value = hexDigit(hex[i]);
        if (value < 0)
            return std::nullopt;
        if (i + 1 < hex.size()) {
            const int low = hexDigit(hex[i + 1]);
            if (low < 0)
                return std::nullopt;
            value = value * 16 + low;
        }
        bytes.append(char(value));
    }
    return bytes;
}

TargetKind classifyTarget(const QString &arama)
{
    if (arama.trimmed().isEmpty())
        return TargetKind::None;
    if (arama == kCampaignTarget)
        return TargetKind::CampaignTab;
    if (arama == kNewStockTarget)
        return TargetKind::NewStockTab;
    return TargetKind::StockSearch;
}

QString rateText(double rate, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(rate, 'g', 15);
}

QString ratesLabel(double usd, double eur, const QLocale &locale)
{
    return QStringLiteral("           Kurlar: $: ") + rateText(usd, locale)
        + QStringLiteral("          \u20ac: ") + rateText(eur, locale) + QStringLiteral("   ");
}

int roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // Clamping before the cast keeps int(rounded) defined for values such as 1e20.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = fraction < 0.5 ? floor : floor + 1;
    // Only an exact half on an even floor goes down. For 2.5 the floor is 2, so the result is 2.
    // For 3.5 the floor is 3, so the result stays 4. For -2.5 the floor is -3, which is odd, so
    // the result stays -2.
    if (fraction == 0.5 && std::fmod(floor, 2.0) == 0)
        rounded = floor;
    return int(rounded);
}

std::optional<TabCounters> countersFrom(const RecordSet &table)
{
    if (table.rowCount() == 0 || table.fieldCount() < 5)
        return std::nullopt;
    const int row = table.rowCount() - 1;
    return TabCounters { table.int32(row, 0), table.int32(row, 1), table.int32(row, 2),
        roundHalfEven(table.real(row, 4)) };
}

std::optional<int> steppedPage(int page, int count, int step)
{
    const int next = page + step;
    // From page 1 a step of -1 gives 0 and is refused, and from the last page a step of +1 is
    // refused the same way.
    if (next < 1 || next > count)
        return std::nullopt;
    return next;
}

} // namespace morvex::notices
