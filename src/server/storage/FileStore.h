#pragma once

#include "core/data/RecordSet.h"
#include "server/storage/StorageTypes.h"

#include <optional>

namespace morvex::server {

// Downloadable documents and the backup file.
class FileStore
{
public:
    virtual ~FileStore() = default;
    virtual RecordSet documents() = 0;
    // The name is always a plain file name, whatever the database holds.
    virtual std::optional<StoredDocument> document(int sirano) = 0;
    virtual QByteArray backup() = 0;
};

} // namespace morvex::server
