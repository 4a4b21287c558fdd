#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace morvex {

// What the price dialog previews while the user types: the net price after the discount and
// that price with the fixed 18 % VAT, neither rounded before it is shown.
struct PricePreview
{
    double net = 0;
    double kdvDahil = 0;
};
PricePreview pricePreview(double price, double discountPercent);

// The price dialog's edit fields show their value as ",0.00 TL;-,0.00 TL" (grouped, two
// decimals, " TL" after it), the discount field too.
QString priceFieldText(double value, const QLocale &locale = QLocale());

// Reads what the user typed into a price field: with or without grouping and the " TL" suffix.
// Nothing when the text is not a number (the preview then takes 0).
std::optional<double> readPriceField(QStringView text, const QLocale &locale = QLocale());

inline constexpr double kMaximumDiscountPercent = 100;

} // namespace morvex
