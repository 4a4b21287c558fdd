/*
 * Computes the amounts the stock detail window opens with and recomputes them after an edit.
 * forCatalogueRow picks fields by the grid the row came from, atCost replaces them for staff cost
 * pricing and forBasketLine reads a basket line. Each passes its amount fields through
 * amountField. recompute derives the discounted price, the VAT-inclusive price and the line total
 * from the editable unit price, rate and quantity.
 */
#include "core/catalogue/DetailPrices.h"

#include "core/data/NumberFormat.h"

#include <QString>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace morvex::detailprices {

namespace {

double withVat(double amount, double kdv)
{
    // kdv is a percent: 100 at 18 gives round2(118.0) = 118.00.
    return round2(amount * (1 + kdv / 100));
}

} // namespace

double amountField(double value)
{
    return round2(value);
}

Amounts forCatalogueRow(PriceSource source, const CatalogueRow &row)
{
    // Only a positive K counts as a campaign; 0 and an empty flag do not.
    const bool campaign = row.k && *row.k > 0;
    Amounts a;
    switch (source) {
    case PriceSource::StockGrid:
        // An empty K is treated like a negative one here; the early return also skips the rounding
        // below and keeps the Plain caption.
        if (!row.k || *row.k < 0)
            return a; // an unknown flag opens with zero prices
        a.birimfiyat = row.fiyat;
        a.indtutar = row.netfiyat;
        a.kdvdahiltutar = row.kdvdahil;
        a.kdvlifiyat = row.kdvdahil;
        if (campaign) {
            // A campaign price carries no rate of its own.
            a.caption = DiscountCaption::Campaign;
        } else {
            a.indoran = row.indirim;
            a.caption = DiscountCaption::Rate;
        }
        break;
    case PriceSource::NewProducts:
        a.birimfiyat = row.fiyat;
        a.indoran = row.indirim;
        a.indtutar = row.netfiyat;
        // Without a campaign the VAT-inclusive amount is recomputed from the net price and the
        // row's rate; with one, KDVDAHIL is taken as given.
        a.kdvdahiltutar = campaign ? row.kdvdahil : withVat(row.netfiyat, row.kdv);
        a.kdvlifiyat = row.kdvdahil;
        a.caption = campaign ? DiscountCaption::Campaign : DiscountCaption::Rate;
        break;
    // The campaign grid always recomputes the VAT-inclusive amount and keeps the Plain caption.
    case PriceSource::CampaignGrid:
        a.birimfiyat = row.fiyat;
        a.indoran = row.indirim;
        a.indtutar = row.netfiyat;
        a.kdvdahiltutar = withVat(row.netfiyat, row.kdv);
        a.kdvlifiyat = row.kdvdahil;
        break;
    }
    // kdvlifiyat is left unrounded; it only feeds openingTotal, which rounds the product.
    a.birimfiyat = amountField(a.birimfiyat);
    a.indoran = amountField(a.indoran);
    a.indtutar = amountField(a.indtutar);
    a.kdvdahiltutar = amountField(a.kdvdahiltutar);
    return a;
}

bool mayEditPrices(int musteriTipi)
{
    return musteriTipi == 1 || musteriTipi == 2;
}

bool usesCostPrice(PriceSource source, const QString &carikod)
{
    // The match is case-sensitive, so "bdm" does not qualify, and new products never use cost.
    return source != PriceSource::NewProducts && carikod.contains(u"BDM"_s, Qt::CaseSensitive);
}

Amounts atCost(double cost, double kdv)
{
    Amounts a;
    a.birimfiyat = amountField(cost);
    a.kdvdahiltutar = withVat(cost, kdv);
    a.kdvlifiyat = a.kdvdahiltutar;
    a.caption = DiscountCaption::ZeroRate;
    a.indoran = 0;
    a.indtutar = amountField(cost);
    return a;
}

Amounts forBasketLine(const BasketLine &line)
{
    Amounts a;
    a.birimfiyat = amountField(line.birimfiyat);
    a.kdvdahiltutar = withVat(line.netbirimfiyat, line.kdv);
    a.indoran = amountField(line.indirimorani1);
    a.indtutar = amountField(line.netbirimfiyat);
    // The opening total is the quantity times this price. Taken from the undiscounted unit
    // price, a discounted line would open with a total above quantity times the VAT-inclusive
    // price shown beside it; the discounted price keeps the two in agreement.
    a.kdvlifiyat = a.kdvdahiltutar;
    return a;
}

int basketQuantity(double miktar)
{
    if (!std::isfinite(miktar))
        return kMinimumQuantity;
    // Halves round away from zero before clamping, so 0.4 gives 1 and 12000 gives 10000; NaN and
    // infinities give 1 above.
    const double whole = std::round(miktar);
    return static_cast<int>(std::clamp(whole, double(kMinimumQuantity), double(kMaximumQuantity)));
}

double openingTotal(int quantity, double kdvlifiyat)
{
    return amountField(quantity * kdvlifiyat);
}

Recomputed recompute(double birimfiyat, double indoran, double kdvoran, int quantity)
{
    double p = birimfiyat;
    // Rates at or below 0.0001, negatives included, leave the price untouched.
    if (indoran > kNoDiscountThreshold)
        p -= round2(p * indoran / 100);
    Recomputed r;
    r.indtutar = amountField(p);
    // Example: 89.99 at 18 % gives round2(106.1882) = 106.19, and quantity 3 gives 318.57.
    r.kdvdahiltutar = amountField((1 + kdvoran / 100) * r.indtutar);
    r.geneltutar = amountField(r.kdvdahiltutar * quantity);
    return r;
}

} // namespace morvex::detailprices
