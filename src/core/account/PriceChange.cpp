/*
 * Supplies the price dialog's arithmetic and text handling: a preview of the discounted net and
 * VAT-inclusive price, the grouped " TL" text of a field, and a lenient reader that turns typed
 * text back into a number.
 */
#include "core/account/PriceChange.h"

#include "core/data/NumberFormat.h"

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

constexpr double kVatFactor = 1.18;
constexpr QStringView kCurrencySuffix = u" TL";

} // namespace

PricePreview pricePreview(double price, double discountPercent)
{
    // A zero or negative discount leaves the price as is. Example: price 200 at 15 % gives 200 -
    // 30 = 170 net and 170 × 1.18 = 200.6 with VAT.
    const double net = discountPercent > 0 ? price - price * discountPercent / 100 : price;
    return { net, net * kVatFactor };
}

QString priceFieldText(double value, const QLocale &locale)
{
    static const NumberFormat grouped = NumberFormat::parse(u"#,##0.00");
    return grouped.format(value, locale) + kCurrencySuffix;
}

std::optional<double> readPriceField(QStringView text, const QLocale &locale)
{
    QStringView number = text.trimmed();
    // The suffix is matched without its blank, which trimming has already removed, so "12TL" also
    // loses it.
    if (number.endsWith(u"TL"))
        number = number.chopped(2).trimmed();
    if (number.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = locale.toDouble(number, &ok);
    if (ok)
        return value;
    // Grouping typed in the wrong places ("1.2345,5") is still the number the user meant.
    QString ungrouped = number.toString();
    // Strict parsing failed, so every group separator is dropped and the text parsed again.
    ungrouped.remove(locale.groupSeparator());
    const double loose = locale.toDouble(ungrouped, &ok);
    return ok ? std::optional<double>(loose) : std::nullopt;
}

} // namespace morvex
