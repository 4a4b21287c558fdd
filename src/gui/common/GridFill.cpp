/*
 * Refills a shown record set with the grid detached, reattaching it on every exit, and applies the
 * float display pattern only after a fill that did not raise.
 */
#include "gui/common/GridFill.h"

#include "core/data/RecordSet.h"
#include "gui/grid/DataGrid.h"

#include <QScopeGuard>

#include <exception>

namespace morvex {

bool refillGrid(DataGrid &grid, RecordSet &set, const std::function<void(RecordSet &)> &fill)
{
    grid.detach();
    // The guard reattaches on both the success and the exception return.
    const auto reattach = qScopeGuard([&] { grid.attach(&set); });
    try {
        fill(set);
    } catch (const std::exception &) {
        return false;
    }
    applyFloatDisplayPattern(set);
    return true;
}

bool refillGrid(DataGrid &grid, RecordSet &set, RecordSet &&rows)
{
    // The rows are moved into `set` inside the fill, so they are consumed whether or not the fill
    // succeeds.
    return refillGrid(grid, set, [&rows](RecordSet &target) { target.fillFrom(std::move(rows)); });
}

} // namespace morvex
