/*
 * Gathers each column's field name in table order and asks fieldsMissingFrom which of them the
 * shape lacks.
 */
#include "gui/common/ShapedColumns.h"

namespace morvex {

QStringList columnFieldsMissingFrom(ResultShape shape, std::span<const GridColumn> columns)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields.append(c.field);
    return fieldsMissingFrom(shape, fields);
}

} // namespace morvex
