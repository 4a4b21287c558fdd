/*
 * Looks up a named column and throws RecordSetError naming the field when fieldIndex reports it
 * absent with a negative index.
 */
#include "core/account/RequiredField.h"

#include "core/data/RecordSet.h"

namespace morvex {

int requiredField(const RecordSet &set, QStringView name)
{
    const int column = set.fieldIndex(name);
    if (column < 0)
        throw RecordSetError("field " + name.toString().toStdString() + " is missing");
    return column;
}

} // namespace morvex
