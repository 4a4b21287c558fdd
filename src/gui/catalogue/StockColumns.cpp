/*
 * Builds the stock grid's column table once and hands it out as a read-only span for the life of
 * the program. gridColumns strips the role rules off that table to give the column list a DataGrid
 * is built with, in the same order. availableFor turns one column's role rule into a
 * shown-and-offered override for a user role. StockTab::applyRole walks the table by index and
 * passes each index straight to the grid, so a column's position in the table must stay equal to
 * its position in the grid.
 */
#include "gui/catalogue/StockColumns.h"

using namespace Qt::StringLiterals;

namespace morvex::stockgrid {

namespace {

// The order of the returned entries is the display order and also each column's index in the grid.
// Entries given without a rule default to RoleRule::None.
std::vector<Column> makeColumns()
{
    using enum ColumnKind;
    using col::Hidden, col::NotOffered, col::Offered, col::Shown;
    // Only LISTEFIYATI and MALIYET pass this alignment; every other column, numeric ones included,
    // takes makeColumn's empty default.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // makeColumn has no parameter for a blank header, so PKOD is built here and then changed
    // before it goes into the table.
    GridColumn pkod = makeColumn({}, u"PKOD"_s, 1, Hidden, NotOffered);
    pkod.blankHeader = true;

    // Note that "Fiyatı" is the caption of LISTEFIYATI and "Liste Fiyatı" that of FIYAT.
    return {
        { makeColumn(u"Barkod"_s, u"BARKOD"_s, 2, Shown, Offered) },
        { makeColumn(u"Kod"_s, u"FINISHKOD"_s, 2, Shown, Offered) },
        { makeColumn(u"Oem1"_s, u"OEM1"_s, 2, Hidden, NotOffered) },
        { makeColumn(u"Oem2"_s, u"OEM2"_s, 2, Hidden, NotOffered) },
        { makeColumn(u"Oem3"_s, u"OEM3"_s, 2, Hidden, NotOffered) },
        { makeColumn(u"Açıklama"_s, u"ADI"_s, 3, Shown, Offered) },
        { makeColumn(u"Oem4"_s, u"OEM4"_s, 2, Hidden, NotOffered) },
        { makeColumn({}, u"STOK_STOKNO"_s, 1, Hidden, NotOffered) }, // the key
        { makeColumn(u"Üretici Kod"_s, u"URETICIKODU"_s, 2, Hidden, Offered) },
        { makeColumn({}, u"BARKOD_BARKODNO"_s, 1, Hidden, NotOffered) },
        { makeColumn(u"Diğer Adı"_s, u"DIGERADI"_s, 3, Hidden, Offered) },
        { makeColumn({}, u"DPKOD"_s, 2, Hidden, NotOffered) },
        { makeColumn(u"Oem No"_s, u"OEMNO"_s, 2, Hidden, Offered) },
        { makeColumn(u"Birim"_s, u"BIRIM"_s, 1, Hidden, Offered) },
        { makeColumn(u"Marka"_s, u"MARKA"_s, 2, Shown, Offered) },
        { makeColumn(u"Model"_s, u"MODEL"_s, 2, Shown, Offered) },
        { makeColumn(u"Ana Grup"_s, u"ANAGRUP"_s, 2, Shown, Offered) },
        { makeColumn(u"Özel Kod"_s, u"OZELKOD"_s, 2, Shown, Offered) },
        { makeColumn({}, u"KALAN"_s, 1, Hidden, NotOffered, Number), RoleRule::Staff },
        { pkod },
        { makeColumn({}, u"KDV"_s, 1, Hidden, Offered, Number) }, // VAT rate in percent
        { makeColumn({}, u"ALINANSIPARIS"_s, 1, Hidden, NotOffered, Number), RoleRule::Staff },
        { makeColumn({}, u"VERILENSIPARIS"_s, 1, Hidden, NotOffered, Number), RoleRule::Staff },
        { makeColumn(u"Fiyatı"_s, u"LISTEFIYATI"_s, 2, Shown, Offered, Number, right) },
        // The cost travels as text; it is still an amount, so it lines up on the right.
        { makeColumn({}, u"MALIYET"_s, 1, Hidden, NotOffered, Text, right), RoleRule::Staff },
        { makeColumn(u"Liste Fiyatı"_s, u"FIYAT"_s, 2, Shown, Offered, Number) },
        { makeColumn(u"Yeni"_s, u"Y"_s, 1, Shown, Offered, YesNo) },
        { makeColumn(u"Kampanyalı"_s, u"K"_s, 1, Shown, Offered, Campaign), RoleRule::Campaign },
        { makeColumn(u"İndirim Oran"_s, u"INDIRIM"_s, 1, Shown, Offered, Number) },
        { makeColumn(u"Net Fiyatı"_s, u"NETFIYAT"_s, 2, Shown, Offered, Number) },
        { makeColumn(u"KDV Dahil Fiyat"_s, u"KDVDAHIL"_s, 2, Shown, Offered, Number) },
        { makeColumn(u"Durum"_s, u"DURUM"_s, 1, Shown, Offered, StockStatus) },
    };
}

} // namespace

// Any GridColumn member not passed here, such as blankHeader, keeps the default of a
// default-constructed GridColumn.
GridColumn makeColumn(QString caption, QString field, int weight, bool shown, bool offered, ColumnKind kind,
    Qt::Alignment alignment)
{
    GridColumn c;
    c.caption = std::move(caption);
    c.field = std::move(field);
    c.weight = weight;
    c.shown = shown;
    c.offered = offered;
    c.kind = kind;
    c.alignment = alignment;
    return c;
}

std::span<const Column> columns()
{
    // A function-local static, so the table is built on the first call only, with thread-safe
    // initialisation, and the span returned below stays valid.
    static const std::vector<Column> table = makeColumns();
    return table;
}

std::vector<GridColumn> gridColumns()
{
    return gridColumns(columns());
}

// Copies only the grid part of each entry and drops the role rule, keeping the table's order.
std::vector<GridColumn> gridColumns(std::span<const Column> table)
{
    std::vector<GridColumn> grid;
    for (const Column &c : table)
        grid.push_back(c.grid);
    return grid;
}

// Staff gives role.staff, and Campaign gives the inverse of campaignHidden: when campaignHidden is
// true, the K column is withdrawn. None gives nullopt, so the caller leaves the table's own shown
// and offered values alone.
std::optional<bool> availableFor(RoleRule rule, const UserRole &role)
{
    switch (rule) {
    case RoleRule::None: return std::nullopt;
    case RoleRule::Staff: return role.staff;
    case RoleRule::Campaign: return !role.campaignHidden;
    }
    // Reached only when `rule` holds a value outside the three enumerators.
    return std::nullopt;
}

} // namespace morvex::stockgrid
