#pragma once

#include "server/storage/StorageTypes.h"

#include <optional>

namespace morvex::server {

// Logins: the user bound to a computer identity or of a name, the account behind it, the event log.
class LoginStore
{
public:
    virtual ~LoginStore() = default;
    virtual std::optional<UserAccount> userForIdentity(const QString &identity) = 0;
    virtual std::optional<UserAccount> userNamed(const QString &name) = 0;
    virtual std::optional<AccountDetails> accountForIdentity(const QString &identity) = 0;
    virtual void logEvent(int userSirano, const QString &event) = 0;
};

} // namespace morvex::server
