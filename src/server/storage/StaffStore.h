#pragma once

#include "core/data/RecordSet.h"
#include "server/storage/StorageTypes.h"

namespace morvex::server {

// What the staff window lists: customer accounts (Accounts shape) and order counts by state.
class StaffStore
{
public:
    virtual ~StaffStore() = default;
    // An empty text lists every account.
    virtual RecordSet searchAccounts(const QString &text) = 0;
    // n: 1 accounts with a basket, 2..7 accounts with orders in state n - 1.
    virtual RecordSet accountsInState(int n) = 0;
    virtual int accountsWithBasket() = 0;
    virtual OrderStateCounts orderStateCounts() = 0;
};

} // namespace morvex::server
