/*
 * Defines the column tables of the new-stock grid and the campaign grid as stockgrid::Column
 * entries: a shared run of 23 item columns, then each grid's price columns and the hidden cost.
 * Each table is built once into a function-local static and handed out as a span that stays valid
 * for the rest of the run. The GridColumn lists are derived fresh from those tables with
 * stockgrid::gridColumns.
 */
#include "gui/catalogue/ProductColumns.h"

using namespace Qt::StringLiterals;

namespace morvex::productgrids {

namespace {

using stockgrid::Column;
using stockgrid::makeColumn;
using stockgrid::RoleRule;

// The item columns both grids start with; only the caption of FINISHKOD differs.
std::vector<Column> itemColumns(const QString &codeCaption)
{
    using enum ColumnKind;
    using col::Hidden, col::NotOffered, col::Offered, col::Shown;
    // PKOD needs the blank-header flag set as well, so it is built on its own first and put into
    // the list as it stands.
    GridColumn pkod = makeColumn({}, u"PKOD"_s, 1, Hidden, NotOffered);
    pkod.blankHeader = true;
    // Order matters: applyRole uses these positions as grid column indexes, and both grids share
    // indexes 0 to 22. KALAN, ALINANSIPARIS and VERILENSIPARIS carry RoleRule::Staff, so the role
    // decides whether they are available.
    return {
        { makeColumn(u"Oem1"_s, u"OEM1"_s, 2, Hidden, Offered) },
        { makeColumn(u"Oem2"_s, u"OEM2"_s, 2, Hidden, Offered) },
        { makeColumn(u"Oem3"_s, u"OEM3"_s, 2, Hidden, Offered) },
        { makeColumn(u"Barkod"_s, u"BARKOD"_s, 2, Shown, Offered) },
        { makeColumn(codeCaption, u"FINISHKOD"_s, 2, Shown, Offered) },
        { makeColumn(u"Açıklama"_s, u"ADI"_s, 3, Shown, Offered) },
        { makeColumn(u"Oem4"_s, u"OEM4"_s, 2, Hidden, Offered) },
        { makeColumn({}, u"STOK_STOKNO"_s, 1, Hidden, NotOffered) }, // the key
        { makeColumn(u"Üretici Kod"_s, u"URETICIKODU"_s, 2, Hidden, Offered) },
        { makeColumn({}, u"BARKOD_BARKODNO"_s, 1, Hidden, NotOffered) },
        { makeColumn(u"Diğer Adı"_s, u"DIGERADI"_s, 3, Hidden, Offered) },
        { makeColumn({}, u"DPKOD"_s, 2, Hidden, NotOffered) },
        { makeColumn(u"Oem No"_s, u"OEMNO"_s, 2, Hidden, Offered) },
        { makeColumn(u"Birim"_s, u"BIRIM"_s, 1, Shown, Offered) },
        { makeColumn(u"Marka"_s, u"MARKA"_s, 2, Shown, Offered) },
        { makeColumn(u"Model"_s, u"MODEL"_s, 2, Shown, Offered) },
        { makeColumn(u"Ana Grup"_s, u"ANAGRUP"_s, 2, Shown, Offered) },
        { makeColumn(u"Özel Kod"_s, u"OZELKOD"_s, 2, Shown, Offered) },
        { makeColumn({}, u"KALAN"_s, 1, Hidden, NotOffered, Number), RoleRule::Staff },
        { pkod },
        { makeColumn({}, u"KDV"_s, 1, Hidden, Offered, Number) },
        { makeColumn({}, u"ALINANSIPARIS"_s, 1, Hidden, NotOffered, Number), RoleRule::Staff },
        { makeColumn({}, u"VERILENSIPARIS"_s, 1, Hidden, NotOffered, Number), RoleRule::Staff },
    };
}

// The cost travels with both lists for the detail window; no one sees it in the grids.
Column hiddenCost()
{
    return { makeColumn({}, u"MALIYET"_s, 2, col::Hidden, col::NotOffered) };
}

std::vector<Column> makeNewStock()
{
    using enum ColumnKind;
    std::vector<Column> c = itemColumns(u"Kod"_s);
    // After the 23 item columns come LISTEFIYATI (captioned Fiyat) at index 23, MALIYET at 24,
    // FIYAT (captioned Liste Fiyatı) at 25, then INDIRIM, NETFIYAT and KDVDAHIL, for 29 columns in
    // all.
    c.push_back({ makeColumn(u"Fiyat"_s, u"LISTEFIYATI"_s, 2, col::Shown, col::Offered, Number) });
    c.push_back(hiddenCost());
    c.push_back({ makeColumn(u"Liste Fiyatı"_s, u"FIYAT"_s, 2, col::Shown, col::Offered, Number) });
    c.push_back({ makeColumn(u"İndirim Oran"_s, u"INDIRIM"_s, 1, col::Shown, col::Offered, Number) });
    c.push_back({ makeColumn(u"Net Fiyatı"_s, u"NETFIYAT"_s, 2, col::Shown, col::Offered, Number) });
    c.push_back({ makeColumn(u"KDV Dahil Fiyat"_s, u"KDVDAHIL"_s, 2, col::Shown, col::Offered, Number) });
    return c;
}

std::vector<Column> makeCampaign()
{
    using enum ColumnKind;
    std::vector<Column> c = itemColumns(u"Stok Kod"_s);
    // Here the price columns run from ESKIFIYAT at index 23 to DURUM at 30, and the cost comes
    // last at 31, for 32 columns in all.
    c.push_back({ makeColumn(u"Eski Fiyat"_s, u"ESKIFIYAT"_s, 2, col::Shown, col::Offered, Number) });
    c.push_back({ makeColumn(u"Yeni Fiyat"_s, u"FIYAT"_s, 2, col::Shown, col::Offered, Number) });
    // Y, K and DURUM use the YesNo, Campaign and StockStatus kinds rather than Text or Number.
    c.push_back({ makeColumn(u"Yeni"_s, u"Y"_s, 1, col::Shown, col::Offered, YesNo) });
    c.push_back({ makeColumn(u"Kampanyalı"_s, u"K"_s, 1, col::Shown, col::Offered, Campaign) });
    c.push_back({ makeColumn(u"İndirim Oran"_s, u"INDIRIM"_s, 1, col::Shown, col::Offered, Number) });
    c.push_back({ makeColumn(u"Net Fiyatı"_s, u"NETFIYAT"_s, 2, col::Shown, col::Offered, Number) });
    c.push_back({ makeColumn(u"KDV Dahil Fiyat"_s, u"KDVDAHIL"_s, 2, col::Shown, col::Offered, Number) });
    c.push_back({ makeColumn(u"Durum"_s, u"DURUM"_s, 1, col::Shown, col::Offered, StockStatus) });
    c.push_back(hiddenCost());
    return c;
}

} // namespace

std::span<const Column> newStockColumns()
{
    // Built on the first call; C++ runs this initialisation only once, even when first calls
    // overlap, and the span points into this vector for the rest of the run.
    static const std::vector<Column> table = makeNewStock();
    return table;
}

std::span<const Column> campaignColumns()
{
    static const std::vector<Column> table = makeCampaign();
    return table;
}

std::vector<GridColumn> newStockGridColumns()
{
    // A new copy on each call, derived from the static table.
    return stockgrid::gridColumns(newStockColumns());
}

std::vector<GridColumn> campaignGridColumns()
{
    return stockgrid::gridColumns(campaignColumns());
}

} // namespace morvex::productgrids
