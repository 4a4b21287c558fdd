/*
 * Computes order totals from per-line amount and discount pairs, given directly or read from a
 * record set's TUTAR and INDIRIMTUTAR columns, and formats the five totals for display. The
 * record-set overload gathers the accepted rows into a vector and hands it to the span overload,
 * so both share one rounding path.
 */
#include "core/account/OrderTotals.h"

#include "core/account/RequiredField.h"
#include "core/data/NumberFormat.h"
#include "core/data/RecordSet.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

constexpr double kVatFactor = 1.18;

} // namespace

OrderTotals orderTotals(std::span<const OrderLineAmount> lines)
{
    OrderTotals t;
    for (const OrderLineAmount &line : lines) {
        t.toplam = round2(t.toplam + line.tutar);
        t.indirimToplam = round2(t.indirimToplam + line.indirimTutar);
    }
    t.araToplam = round2(t.toplam - t.indirimToplam);
    // Example: N = 100.00 gives round2(118.0) - 100 = 18.0. The difference itself is not rounded
    // again; genelToplam's round2 absorbs any binary remainder.
    t.vergi = round2(t.araToplam * kVatFactor) - t.araToplam;
    t.genelToplam = round2(t.araToplam + t.vergi);
    return t;
}

OrderTotals orderTotals(const RecordSet &lines, const std::function<bool(int row)> &include)
{
    const int tutar = requiredField(lines, u"TUTAR");
    const int indirim = requiredField(lines, u"INDIRIMTUTAR");
    std::vector<OrderLineAmount> amounts;
    amounts.reserve(std::size_t(lines.rowCount()));
    for (int row = 0; row < lines.rowCount(); ++row) {
        // An empty include function takes every row.
        if (!include || include(row))
            amounts.push_back({ lines.real(row, tutar), lines.real(row, indirim) });
    }
    return orderTotals(amounts);
}

OrderTotalTexts orderTotalTexts(const OrderTotals &totals, const QLocale &locale)
{
    // Each pattern is parsed once, on the first call; only the grand total uses the
    // two-integer-digit pattern.
    static const NumberFormat money = NumberFormat::parse(floatDisplayPattern());
    return { money.format(totals.toplam, locale), money.format(totals.indirimToplam, locale),
        money.format(totals.araToplam, locale), money.format(totals.vergi, locale),
        twoDigitMoneyText(totals.genelToplam, locale) };
}

QString twoDigitMoneyText(double value, const QLocale &locale)
{
    static const NumberFormat twoDigits = NumberFormat::parse(u"#,###,##00.00");
    return twoDigits.format(value, locale);
}

} // namespace morvex
