#pragma once

namespace morvex {

class DataGrid;
class RecordSet;

// The catalogue grids do not keep their record set's cursor on the focused row: every action
// on the focused item first positions the set on the row with the focused row's STOK_STOKNO.
// False when no row is focused (or its item is gone).
bool positionOnFocusedItem(const DataGrid &grid, RecordSet &set);

} // namespace morvex
