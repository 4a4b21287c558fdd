#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace morvex {

class RecordSet;

namespace notices {

// A picture sent as hexadecimal text: two digits per byte, high half first, either case. A
// final single digit left over is one byte of its own value ("0A1" gives 0x0A 0x01). Nothing
// when a character is not a hexadecimal digit.
std::optional<QByteArray> decodeHexPicture(QStringView hex);

// Where an advertisement's or announcement's search target leads. The tab targets compare the
// whole text exactly (so "#yeni#" is a stock search); a target that is blank after trimming
// leads nowhere.
enum class TargetKind { None, CampaignTab, NewStockTab, StockSearch };
TargetKind classifyTarget(const QString &arama);
inline const QString kCampaignTarget = QStringLiteral("#KAMPANYA#");
inline const QString kNewStockTarget = QStringLiteral("#YEN\u0130#");

// A rate in the shortest general decimal form (up to 15 significant digits) with `locale`'s
// decimal separator and no grouping: 34.8512 reads "34,8512" in Turkish.
QString rateText(double rate, const QLocale &locale);
// The exchange-rate label once the rates are loaded.
QString ratesLabel(double usd, double eur, const QLocale &locale);

// Rounds to the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4);
// values beyond the int range are clamped, and NaN gives 0.
int roundHalfEven(double value);

// The tab badges the counters table sets.
struct TabCounters
{
    int sepet = 0;
    int yeniStoklar = 0;
    int kampanyali = 0;
    int bakiyeler = 0;
    friend bool operator==(const TabCounters &, const TabCounters &) = default;
};
// Columns 0, 1 and 2 (integers) and 4 (real, rounded half to even), read by position; with
// several rows the last one wins. Nothing when the table has no rows or fewer than five
// columns.
std::optional<TabCounters> countersFrom(const RecordSet &table);

// The advertisement page a step leads to (-1 previous, +1 next) from `page` of `count`;
// nothing at either end.
std::optional<int> steppedPage(int page, int count, int step);

} // namespace notices
} // namespace morvex
