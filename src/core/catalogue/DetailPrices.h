#pragma once

#include <QtGlobal>

#include <optional>

// The price rules of the stock detail window: which amounts it opens with, and how it
// recomputes them when the quantity, the unit price or the discount rate changes. The window
// only shows the amounts; of them only the quantity, `birimfiyat` and `indoran` travel to the
// server, which computes its own line.
namespace morvex::detailprices {

// The grid the window is opened from; each has its own price table.
enum class PriceSource { StockGrid, NewProducts, CampaignGrid };

// What the discount row's caption `indirimoran` says.
enum class DiscountCaption {
    Plain, // "İndirim:"
    Rate, // "İndirim:  % " followed by the row's INDIRIM as displayed
    Campaign, // "Kampanyalı"
    ZeroRate, // "İndirim:  % 0" (the staff price at cost)
};

// The amounts of the window, by the names of its fields. The five amount fields hold at most
// two decimals (see amountField); `kdvlifiyat` is a plain number behind the opening total.
struct Amounts
{
    double birimfiyat = 0;
    double indoran = 0;
    double indtutar = 0;
    double kdvdahiltutar = 0;
    double kdvlifiyat = 0;
    DiscountCaption caption = DiscountCaption::Plain;

    friend bool operator==(const Amounts &, const Amounts &) = default;
};

// What an amount field keeps of a value put into it: two decimals, halves away from zero.
double amountField(double value);

// The price fields of a catalogue row (stock, new products or campaign).
struct CatalogueRow
{
    std::optional<qint32> k; // campaign flag `K`; nullopt when empty
    double fiyat = 0; // FIYAT
    double indirim = 0; // INDIRIM
    double netfiyat = 0; // NETFIYAT
    double kdvdahil = 0; // KDVDAHIL
    double kdv = 0; // KDV, percent
};

// The amounts the window opens with for a catalogue row. The stock grid with a K that is
// neither 0 nor positive leaves every amount at 0.
Amounts forCatalogueRow(PriceSource source, const CatalogueRow &row);

// Customer types 1 and 2 may change `birimfiyat` and `indoran`; everyone else only the quantity.
bool mayEditPrices(int musteriTipi);

// Staff accounts whose code contains "BDM" see the stock and campaign rows at cost.
bool usesCostPrice(PriceSource source, const QString &carikod);
// The amounts at cost `cost` (already converted to lira): no discount, VAT added at `kdv` %.
Amounts atCost(double cost, double kdv);

// The fields of a basket line (`sepet`) the window opens with.
struct BasketLine
{
    double birimfiyat = 0; // BIRIMFIYAT
    double netbirimfiyat = 0; // NETBIRIMFIYAT
    double indirimorani1 = 0; // INDIRIMORANI1
    double kdv = 0; // KDV, percent
    double miktar = 0; // MIKTAR
};

Amounts forBasketLine(const BasketLine &line);

inline constexpr int kMinimumQuantity = 1;
inline constexpr int kMaximumQuantity = 10000;
// The quantity box's value for a basket line: MIKTAR as a whole number within 1..10000.
int basketQuantity(double miktar);

// The total right after opening: quantity times `kdvlifiyat`.
double openingTotal(int quantity, double kdvlifiyat);

// The amounts that follow from the unit price, the discount rate and the quantity (the
// recomputation after any change). A rate of 0.0001 or less applies no discount.
struct Recomputed
{
    double indtutar = 0;
    double kdvdahiltutar = 0;
    double geneltutar = 0;

    friend bool operator==(const Recomputed &, const Recomputed &) = default;
};
inline constexpr double kNoDiscountThreshold = 0.0001;
Recomputed recompute(double birimfiyat, double indoran, double kdvoran, int quantity);

} // namespace morvex::detailprices
