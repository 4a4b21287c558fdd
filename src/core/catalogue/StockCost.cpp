/*
 * Converts a MALIYET cost text with a currency mark into lira without VAT, using the held exchange
 * rates.
 */
#include "core/catalogue/StockCost.h"

#include "core/data/NumberFormat.h"

#include <QString>

#include <cmath>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// The cost arrives with VAT; it is taken out at a fixed 18 %.
constexpr double kCostVatFactor = 1.18;

} // namespace

std::optional<double> costOfMaliyet(QStringView maliyet, const ExchangeRates &rates, const QLocale &locale)
{
    double rate = 1.0;
    if (maliyet.contains(u'$'))
        rate = rates.usd;
    if (maliyet.contains(u'\u20ac'))
        rate = rates.eur;

    QString text;
    text.reserve(maliyet.size());
    for (QChar c : maliyet) {
        if (!c.isSpace())
            text.append(c);
    }
    // The dot becomes the locale's decimal point before the marks are removed, so "12.5 $" reads
    // as 12.5 in any locale; a dot used for grouping is read as a decimal point too.
    text.replace(u'.', locale.decimalPoint());
    text.remove(u"TL"_s);
    text.remove(u'$');
    text.remove(u'\u20ac');

    bool ok = false;
    const double v = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // Example: "59 TL" gives round2(59 / 1.18 × 1) = 50.00.
    return round2(v / kCostVatFactor * rate);
}

} // namespace morvex
