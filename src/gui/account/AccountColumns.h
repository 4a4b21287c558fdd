#pragma once

#include "gui/grid/GridColumn.h"

#include <vector>

// The account windows' grid columns as tables: caption, field, weight, shown, offered, kind.
// Columns switched by the customer type start hidden and not offered; the windows apply the
// rules of core/account/AccountVisibility.h to them.
namespace morvex::accountgrid {

// Order list of the order-status tab.
std::vector<GridColumn> orders();

// The three grids over order lines share their columns with small differences.
enum class OrderLinesGrid {
    Detail, // "Sipariş Ayrıntısı": weights, "Sipariş No" offered
    Movements, // "Sipariş Hareketleri": no CARINO, status icons, stock on hand
    Balances, // "Bakiye Siparişler": its own order, "Kod" for FINISHKOD
};
std::vector<GridColumn> orderLines(OrderLinesGrid grid);
inline std::vector<GridColumn> orderDetail()
{
    return orderLines(OrderLinesGrid::Detail);
}
inline std::vector<GridColumn> orderMovements()
{
    return orderLines(OrderLinesGrid::Movements);
}
inline std::vector<GridColumn> balances()
{
    return orderLines(OrderLinesGrid::Balances);
}

// Statement of the "Cari Ekstre" tab.
std::vector<GridColumn> statement();
// Invoice lines of "Evrak Ayrıntısı".
std::vector<GridColumn> invoiceLines();
// Collection document of "Evrak Ayrıntı".
std::vector<GridColumn> collection();

} // namespace morvex::accountgrid
