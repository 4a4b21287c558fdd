#pragma once

#include <QLocale>
#include <QStringView>

#include <optional>

namespace morvex {

// The exchange rates the main window holds (both 1.0 until the start-up load has read them).
struct ExchangeRates
{
    double usd = 1.0; // lira per dollar
    double eur = 1.0; // lira per euro
};

// The cost of a `MALIYET` text, an amount with a currency mark ("12.5 $", "40 TL", "7,25 €"),
// in lira without VAT: round2(v / 1.18 × rate). "$" takes the dollar rate and "€" the euro
// rate (the euro wins when both occur); anything else counts as lira. Blanks, "TL", "$" and
// "€" are dropped, a "." reads as the decimal point, and the rest is read in `locale`.
// nullopt when no number is left.
std::optional<double> costOfMaliyet(
    QStringView maliyet, const ExchangeRates &rates, const QLocale &locale = QLocale());

} // namespace morvex
