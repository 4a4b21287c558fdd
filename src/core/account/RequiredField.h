#pragma once

#include <QStringView>

namespace morvex {

class RecordSet;

// The column of a field the account rules cannot do without; raises RecordSetError naming it
// when the result came without it.
int requiredField(const RecordSet &set, QStringView name);

} // namespace morvex
