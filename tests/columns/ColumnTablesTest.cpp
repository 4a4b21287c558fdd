// Each grid's column table names only fields of the result it shows. A new grid adds one line
// to kColumnTables.
#include "gui/account/AccountColumns.h"
#include "gui/basket/BasketColumns.h"
#include "gui/catalogue/GenuinePartColumns.h"
#include "gui/catalogue/ProductColumns.h"
#include "gui/catalogue/StockColumns.h"
#include "gui/common/ShapedColumns.h"
#include "gui/files/FileColumns.h"
#include "gui/staff/AccountListColumns.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

// One row of the parameter table: a grid's column factory paired with the result shape whose
// fields its columns may name.
struct ColumnTable
{
    const char *name; // the test's name: letters, digits and underscores
    ResultShape shape;
    // Called anew in each test case, so every run checks the columns as the factory builds them at
    // that moment.
    std::vector<GridColumn> (*columns)();
};

// Several grids may share one shape: order_detail, order_movements and balances are all checked
// against OrderLines, and stock and new_stock both against Stock.
const ColumnTable kColumnTables[] = {
    { "stock", ResultShape::Stock, &stockgrid::gridColumns },
    { "genuine_parts", ResultShape::GenuineParts, &genuinePartColumns },
    { "basket", ResultShape::Basket, &basketgrid::columns },
    { "files", ResultShape::Documents, &fileColumns },
    { "orders", ResultShape::Orders, &accountgrid::orders },
    { "order_detail", ResultShape::OrderLines, &accountgrid::orderDetail },
    { "order_movements", ResultShape::OrderLines, &accountgrid::orderMovements },
    { "balances", ResultShape::OrderLines, &accountgrid::balances },
    { "statement", ResultShape::Statement, &accountgrid::statement },
    { "invoice_lines", ResultShape::InvoiceLines, &accountgrid::invoiceLines },
    { "collection", ResultShape::Collection, &accountgrid::collection },
    { "new_stock", ResultShape::Stock, &productgrids::newStockGridColumns },
    { "campaign_stock", ResultShape::CampaignStock, &productgrids::campaignGridColumns },
    { "staff_accounts", ResultShape::Accounts, &accountListColumns },
};

// Lets gtest print a failing parameter by its name instead of the raw bytes of the struct.
void PrintTo(const ColumnTable &table, std::ostream *out)
{
    *out << table.name;
}

class ColumnTables : public testing::TestWithParam<ColumnTable>
{
};

TEST_P(ColumnTables, NameOnlyFieldsOfTheirResult)
{
    const ColumnTable &table = GetParam();
    const std::vector<GridColumn> columns = table.columns();
    // An empty table would pass the field check with nothing to check, so it fails here first.
    ASSERT_FALSE(columns.empty());
    // Joining the missing names into one string makes a failure list every offending field at
    // once; an empty string means every named field exists in the shape.
    EXPECT_EQ(columnFieldsMissingFrom(table.shape, columns).join(u", "_s).toStdString(), "")
        << table.name << " names fields that " << shapeName(table.shape).toString().toStdString() << " lacks";
}

// The name generator makes each entry's name the test's suffix, which is why names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Grids, ColumnTables, testing::ValuesIn(kColumnTables),
    [](const testing::TestParamInfo<ColumnTable> &testInfo) { return std::string(testInfo.param.name); });

TEST(ColumnTableCheck, NamesTheFieldsAResultLacks)
{
    // Starts from a table that passes and adds three columns: one with an unknown field, one
    // button that names no field, and one named kod.
    std::vector<GridColumn> columns = genuinePartColumns();
    columns.push_back({ .caption = u"Fiyat"_s, .field = u"FIYAT"_s });
    columns.push_back({ .caption = u"İndir"_s, .kind = ColumnKind::Button });
    columns.push_back({ .caption = u"Kod"_s, .field = u"kod"_s }); // spelled as the shape spells it
    // Only FIYAT and kod come back, in the order they were added; the button column has no field,
    // so it is never counted as missing.
    EXPECT_EQ(
        columnFieldsMissingFrom(ResultShape::GenuineParts, columns), QStringList({ u"FIYAT"_s, u"kod"_s }));
    // The stock grid's columns also fit the CampaignStock shape, so that shape holds every field
    // the stock grid names.
    EXPECT_TRUE(columnFieldsMissingFrom(ResultShape::CampaignStock, stockgrid::gridColumns()).isEmpty());
}

} // namespace
} // namespace morvex
