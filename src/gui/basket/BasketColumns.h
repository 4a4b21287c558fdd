#pragma once

#include "gui/common/UserRole.h"
#include "gui/grid/GridColumn.h"

#include <optional>
#include <vector>

// The basket grid's columns as one table, in display order: the fourteen shown at start, then
// those the column chooser offers, then those kept hidden.
namespace morvex::basketgrid {

std::vector<GridColumn> columns();

// Whether the role shows (and offers) a column, or nullopt when the column keeps what the
// table says: "Kalan" is for staff users only, "Durum" is withdrawn for customer type 3.
std::optional<bool> availableFor(const GridColumn &column, const UserRole &role);

} // namespace morvex::basketgrid
