#pragma once

#include "core/data/RecordSet.h"
#include "server/storage/SearchTextIndex.h"

#include <QtGlobal>

#include <memory>
#include <mutex>

namespace morvex::server {

class SqliteDatabase;

// The genuine parts table in code order (the GenuineParts shape) with the search index over
// its search texts, shared by every serving thread; never changed once read.
struct GenuineParts
{
    qint64 version = -1; // orjinal_surum when the rows were read
    RecordSet rows;
    SearchTextIndex search;
};

// Keeps the current GenuineParts of one database file. Each call checks the table's change
// counter (one single-row read) and reads the table again after any change: it is the
// manufacturer's price list, replaced now and then, not changed by orders.
class SqliteGenuinePartsCache
{
public:
    std::shared_ptr<const GenuineParts> current(SqliteDatabase &db);

private:
    static std::shared_ptr<const GenuineParts> read(SqliteDatabase &db);

    std::mutex m_mutex;
    std::shared_ptr<const GenuineParts> m_items;
};

} // namespace morvex::server
