/*
 * Computes the basket's five totals over selected lines only, from plain line amounts or from a
 * basket record set, and tells whether any line is selected. The record-set overload copies every
 * row, selected or not, into BasketLineAmounts. The span overload then does the filtering and
 * rounding. BasketFields resolves the three column indexes once per call.
 */
#include "core/basket/BasketTotals.h"

#include "core/data/NumberFormat.h"
#include "core/data/RecordSet.h"

#include <vector>

namespace morvex {

namespace {

struct BasketFields
{
    // Each index is negative when the set lacks that field.
    int sec;
    int tutar;
    int indirimTutar;

    explicit BasketFields(const RecordSet &sepet)
        : sec(sepet.fieldIndex(u"SEC"))
        , tutar(sepet.fieldIndex(u"TUTAR"))
        , indirimTutar(sepet.fieldIndex(u"INDIRIMTUTAR"))
    {
    }
    // A set without SEC has no selected line, so hasSelectedLine returns false for an unloaded
    // basket.
    bool selected(const RecordSet &sepet, int row) const { return sec >= 0 && sepet.int32(row, sec) == 1; }
};

} // namespace

BasketTotals basketTotals(std::span<const BasketLineAmounts> lines)
{
    BasketTotals t;
    for (const BasketLineAmounts &line : lines) {
        // Only SEC exactly 1 counts; 0, 2 or any other value is skipped.
        if (line.sec != 1)
            continue;
        t.toplam = round2(t.toplam + line.tutar);
        t.indirim = round2(t.indirim + line.indirimTutar);
    }
    t.araToplam = round2(t.toplam - t.indirim);
    // round2 of the difference only drops the binary noise of the subtraction (24.380000000000024).
    t.vergi = round2(round2(t.araToplam * (1 + kBasketVatRate)) - t.araToplam);
    t.genelToplam = round2(t.araToplam + t.vergi);
    return t;
}

BasketTotals basketTotals(const RecordSet &sepet)
{
    const BasketFields f(sepet);
    // Any missing field gives all-zero totals instead of raising.
    if (f.sec < 0 || f.tutar < 0 || f.indirimTutar < 0)
        return {};
    std::vector<BasketLineAmounts> lines;
    lines.reserve(static_cast<std::size_t>(sepet.rowCount()));
    for (int row = 0; row < sepet.rowCount(); ++row)
        lines.push_back(
            { sepet.int32(row, f.sec), sepet.real(row, f.tutar), sepet.real(row, f.indirimTutar) });
    return basketTotals(lines);
}

bool hasSelectedLine(const RecordSet &sepet)
{
    const BasketFields f(sepet);
    for (int row = 0; row < sepet.rowCount(); ++row) {
        if (f.selected(sepet, row))
            return true;
    }
    return false;
}

} // namespace morvex
