#pragma once

#include <functional>

namespace morvex {

class DataGrid;
class RecordSet;

// The one way a window refills a shown record set on the UI thread: the grid lets go of `set`
// while `fill` runs and takes it back with one reset however the fill ends; the number columns
// then carry the float display pattern. False when `fill` raised (a result whose columns do not
// fit the set's leaves the set as it was).
bool refillGrid(DataGrid &grid, RecordSet &set, const std::function<void(RecordSet &)> &fill);
// `rows` (a call's result) into `set`.
bool refillGrid(DataGrid &grid, RecordSet &set, RecordSet &&rows);

} // namespace morvex
