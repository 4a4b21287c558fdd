/*
 * Looks columns up in the generated shape tables and builds empty results from them.
 */
#include "core/remote/ResultShapes.h"

#include <stdexcept>

namespace morvex {

namespace {

std::optional<int> findColumn(ResultShape shape, QStringView name)
{
    const auto columns = columnsOf(shape);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The comparison is exact and case-sensitive, so a differently cased name counts as
        // missing.
        if (columns[i].name == name)
            return int(i);
    }
    return std::nullopt;
}

} // namespace

RecordSet emptyResult(ResultShape shape)
{
    RecordSet set;
    for (const ShapeColumn &c : columnsOf(shape))
        set.addField(c.name.toString(), c.type);
    return set;
}

int columnIndex(ResultShape shape, QStringView name)
{
    if (const auto index = findColumn(shape, name))
        return *index;
    // A missing column is a program error, so it raises std::logic_error naming both the shape and
    // the column.
    throw std::logic_error("result shape " + shapeName(shape).toString().toStdString() + " lacks column "
        + name.toString().toStdString());
}

QStringList fieldsMissingFrom(ResultShape shape, const QStringList &fields)
{
    QStringList missing;
    for (const QString &field : fields) {
        // Empty names are skipped; the rest keep their given order.
        if (!field.isEmpty() && !findColumn(shape, field))
            missing.append(field);
    }
    return missing;
}

} // namespace morvex
