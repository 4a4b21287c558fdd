#pragma once

#include "server/storage/AccountStore.h"
#include "server/storage/BasketStore.h"
#include "server/storage/CatalogueStore.h"
#include "server/storage/FileStore.h"
#include "server/storage/LoginStore.h"
#include "server/storage/MessageStore.h"
#include "server/storage/NoticeStore.h"
#include "server/storage/OrderStore.h"
#include "server/storage/StaffStore.h"

#include <memory>

namespace morvex::server {

// Everything the server's methods need of a database, one store per area of the method
// catalogue. One instance is one database session, used by one thread at a time; every changing
// operation is one transaction and raises StorageError (storing nothing) when it refuses its
// input. Table results have the columns of their ResultShape. A storage engine implements the
// nine stores and this aggregate; the methods see only these interfaces.
class Storage
{
public:
    virtual ~Storage() = default;
    virtual LoginStore &login() = 0;
    virtual CatalogueStore &catalogue() = 0;
    virtual BasketStore &basket() = 0;
    virtual OrderStore &orders() = 0;
    virtual AccountStore &account() = 0;
    virtual StaffStore &staff() = 0;
    virtual MessageStore &messages() = 0;
    virtual NoticeStore &notices() = 0;
    virtual FileStore &files() = 0;
};

// Opens database sessions, one per serving thread.
class StorageProvider
{
public:
    virtual ~StorageProvider() = default;
    virtual std::unique_ptr<Storage> open() = 0;
};

} // namespace morvex::server
