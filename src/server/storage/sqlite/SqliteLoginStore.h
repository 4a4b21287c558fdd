/*
 * Implements LoginStore over a referenced SqliteDatabase: user lookup by identity or name, account
 * details and event logging, each through the connection's cached statements.
 */
#pragma once

#include "server/storage/LoginStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace morvex::server {

class SqliteLoginStore final : public LoginStore
{
public:
    explicit SqliteLoginStore(SqliteDatabase &db);

    std::optional<UserAccount> userForIdentity(const QString &identity) override;
    std::optional<UserAccount> userNamed(const QString &name) override;
    std::optional<AccountDetails> accountForIdentity(const QString &identity) override;
    void logEvent(int userSirano, const QString &event) override;

private:
    SqliteDatabase &m_db;
};

} // namespace morvex::server
