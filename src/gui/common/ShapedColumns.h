#pragma once

#include "core/remote/ResultShapes.h"
#include "gui/grid/GridColumn.h"

#include <QStringList>

#include <span>

namespace morvex {

// The fields a grid's column table names that the result it shows lacks (a Button column names
// none). Empty when every column reads a field of the shape.
QStringList columnFieldsMissingFrom(ResultShape shape, std::span<const GridColumn> columns);

} // namespace morvex
