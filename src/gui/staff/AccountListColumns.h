#pragma once

#include "gui/grid/GridColumn.h"

#include <vector>

namespace morvex {

// The columns of the customer selection's account list `CARILER`, headed by their field names.
std::vector<GridColumn> accountListColumns();

} // namespace morvex
