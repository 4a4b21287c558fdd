#pragma once

#include <QLocale>
#include <QString>

#include <functional>
#include <span>

namespace morvex {

class RecordSet;

struct OrderLineAmount
{
    double tutar = 0; // line amount before discount
    double indirimTutar = 0; // the line's discount amount
};

struct OrderTotals
{
    double toplam = 0; // T
    double indirimToplam = 0; // I
    double araToplam = 0; // N = T - I
    double vergi = 0; // V, a fixed 18 %
    double genelToplam = 0; // G = N + V

    friend bool operator==(const OrderTotals &, const OrderTotals &) = default;
};

// The totals of an order, a basket or a set of open balances: both running sums are rounded to
// cents after every line (so the result depends on the line order, as the printed documents
// do), then N = round2(T - I), V = round2(N * 1.18) - N and G = round2(N + V). The lines' own
// VAT rates do not enter it.
OrderTotals orderTotals(std::span<const OrderLineAmount> lines);

// The same over the TUTAR and INDIRIMTUTAR fields of a record set, from the first row to the
// last, taking only the rows `include` accepts when one is given. Raises RecordSetError when
// a field is missing.
OrderTotals orderTotals(const RecordSet &lines, const std::function<bool(int row)> &include = {});

// What the five total labels show: T, I, N and V with "#,###,##0.00", G with "#,###,##00.00".
struct OrderTotalTexts
{
    QString toplam;
    QString indirimToplam;
    QString araToplam;
    QString vergi;
    QString genelToplam;
};
OrderTotalTexts orderTotalTexts(const OrderTotals &totals, const QLocale &locale = QLocale());

// "#,###,##00.00": at least two integer digits (5 shows as 05,00 with Turkish separators).
QString twoDigitMoneyText(double value, const QLocale &locale = QLocale());

} // namespace morvex
