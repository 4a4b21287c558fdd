#pragma once

#include <QStringView>

#include <memory>

namespace morvex {
class RecordSet;
struct MethodSignature;
} // namespace morvex

namespace morvex::wire {

// The metadata command a stock DataSnap client executes right after connect
// ("Dbx.MetaData" "GetDatabase", unprepared): nullptr for any other command.
const MethodSignature *metaDataCommand(QStringView type, QStringView text);

// Its answer: one row describing this server's "database" in the seventeen columns of the DBX
// database metadata collection. `maxCommands` is the most commands a connection may hold open.
std::shared_ptr<RecordSet> databaseMetaData(int maxCommands);

} // namespace morvex::wire
