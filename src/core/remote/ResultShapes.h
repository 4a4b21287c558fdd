#pragma once

#include "core/data/RecordSet.h"
#include "core/remote/MethodId.h"
#include "core/remote/ResultShape.h"

#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

namespace morvex {

// The columns of every table result, declared once in methods.catalogue (`shape` lines) and
// generated from there. The server builds each result from its shape; a grid's column table
// names only fields of the shape it shows.
struct ShapeColumn
{
    QStringView name;
    FieldType type;
};

// The shape's columns in wire order.
std::span<const ShapeColumn> columnsOf(ResultShape shape);
QStringView shapeName(ResultShape shape);
// The shape of a method's table result; nullopt when the method returns something else.
std::optional<ResultShape> resultShapeOf(MethodId method);

// An empty record set with the shape's fields.
RecordSet emptyResult(ResultShape shape);
// Position of a column in a shape; raises std::logic_error when the shape lacks it.
int columnIndex(ResultShape shape, QStringView name);
// The fields of `fields` that the shape lacks as spelled (a record set would still find a field
// in another case, but a column table uses the shape's spelling), in the order given; empty
// fields are skipped.
QStringList fieldsMissingFrom(ResultShape shape, const QStringList &fields);

} // namespace morvex
