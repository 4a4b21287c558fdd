#pragma once

#include "gui/grid/GridColumn.h"

#include <vector>

namespace morvex {

// The genuine-part price grid's columns over the GenuineParts result, with fixed starting widths.
std::vector<GridColumn> genuinePartColumns();

} // namespace morvex
