/*
 * Declares the SQLite implementation of StaffStore. Its four account queries run on the
 * SqliteDatabase held by reference, which must outlive the store.
 */
#pragma once

#include "server/storage/StaffStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace morvex::server {

class SqliteStaffStore final : public StaffStore
{
public:
    explicit SqliteStaffStore(SqliteDatabase &db);

    RecordSet searchAccounts(const QString &text) override;
    RecordSet accountsInState(int n) override;
    int accountsWithBasket() override;
    OrderStateCounts orderStateCounts() override;

private:
    SqliteDatabase &m_db;
};

} // namespace morvex::server
