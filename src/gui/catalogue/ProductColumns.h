#pragma once

#include "gui/catalogue/StockColumns.h"

#include <span>

// The columns of the new-products grid and the campaign grid: the same 23 item columns in the
// same order, then each grid's own price columns. The role rules are the stock grid's.
namespace morvex::productgrids {

std::span<const stockgrid::Column> newStockColumns();
std::span<const stockgrid::Column> campaignColumns();
// The same as the grids start with them.
std::vector<GridColumn> newStockGridColumns();
std::vector<GridColumn> campaignGridColumns();

} // namespace morvex::productgrids
