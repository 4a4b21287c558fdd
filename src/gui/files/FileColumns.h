#pragma once

#include "gui/grid/GridColumn.h"

#include <vector>

namespace morvex {

// The documents grid's columns over the Documents result: type icon, description, the "İndir"
// button and the download's progress, with fixed starting widths.
std::vector<GridColumn> fileColumns();

} // namespace morvex
