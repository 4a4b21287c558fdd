#pragma once

#include <span>

namespace morvex {

class RecordSet;

// What one basket line contributes to the totals.
struct BasketLineAmounts
{
    int sec = 0; // 1 = selected; anything else does not count
    double tutar = 0; // amount before discount
    double indirimTutar = 0; // discount amount
};

// The five totals the basket shows under its grid.
struct BasketTotals
{
    double toplam = 0; // T: selected lines' amounts
    double indirim = 0; // I: selected lines' discounts
    double araToplam = 0; // N = T - I
    double vergi = 0; // V: VAT on N
    double genelToplam = 0; // G = N + V

    friend bool operator==(const BasketTotals &, const BasketTotals &) = default;
};

// The VAT rate of the totals. The lines' own rates do not enter them.
inline constexpr double kBasketVatRate = 0.18;

// Sums the selected lines with round2 after every line (so the totals match what the dealer
// adds up from the rounded figures), then N = round2(T - I), V = round2(N * 1.18) - N and
// G = round2(N + V).
BasketTotals basketTotals(std::span<const BasketLineAmounts> lines);

// The same over a basket record set (fields SEC, TUTAR and INDIRIMTUTAR); a set without those
// fields (never loaded) gives zeros.
BasketTotals basketTotals(const RecordSet &sepet);

// True when at least one line has SEC equal to 1.
bool hasSelectedLine(const RecordSet &sepet);

} // namespace morvex
