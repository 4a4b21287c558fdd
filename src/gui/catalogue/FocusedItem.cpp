/*
 * Positions a catalogue record set on the grid's focused row by looking up that row's STOK_STOKNO
 * value in the set.
 */
#include "gui/catalogue/FocusedItem.h"

#include "core/data/RecordSet.h"
#include "gui/grid/DataGrid.h"

namespace morvex {

bool positionOnFocusedItem(const DataGrid &grid, RecordSet &set)
{
    const QVariant key = grid.focusedValue(u"STOK_STOKNO");
    if (!key.isValid())
        return false;
    return set.locate(u"STOK_STOKNO", key);
}

} // namespace morvex
