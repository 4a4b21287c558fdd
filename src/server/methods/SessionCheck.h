#pragma once

#include "server/methods/ConnectionAccess.h"
#include "server/storage/Storage.h"

namespace morvex {
class TSonucBilgisi;
}

namespace morvex::server {

// Who is calling, as the server knows it. The session record a client sends is only trusted as
// far as the server can check it: its computer identity must be bound to an active user whose
// name and password it carries; type and staff rights come from the server's own records.
struct Caller
{
    UserAccount user;
    bool staff = false;
};

// A session record the server does not trust: missing, an unbound computer, a wrong name or
// password, an inactive user. The operator's log counts these as authentication failures.
class AuthenticationError : public StorageError
{
public:
    using StorageError::StorageError;
};

// Checks a session record. Every check is a login attempt of the calling address under the name the
// record carries (counted by `access`, which may refuse it; null: not counted), and an unknown
// computer fails with the same text as a wrong name or password.
Caller authenticate(Storage &storage, ConnectionAccess *access, const TSonucBilgisi *session);
// Dealers act on their own account only; staff on any existing account.
void requireAccount(Storage &storage, const Caller &caller, int carino);
void requireStaff(const Caller &caller);
// A session record that checks out and names an account its user may act on.
Caller requireSessionAccount(Storage &storage, ConnectionAccess *access, const TSonucBilgisi *session);

// The check of the methods that take an account or document number and no session record: the
// connection's credentials decide. A connection bound to a user reads its own account (staff:
// any); one that sent no credentials reads any only when `access` allows legacy clients. Null
// `access`: no legacy clients.
void requireAccountAccess(const ConnectionAccess *access, int carino);
// The same for a document addressed by number: the account whose documents the connection may
// reach, for the store to apply in the statement that reads or writes (nothing: any account).
AccountScope documentScope(const ConnectionAccess *access);
// After an action within `scope` found nothing: refuses when `number` is another account's
// document, so that a dealer learns nothing but that it is not theirs.
void refuseForeignDocument(Storage &storage, AccountScope scope, OwnedDocument kind, int number);
// Methods for any logged-in user: the connection must be bound to one (or be an allowed legacy client).
void requireLoggedInConnection(const ConnectionAccess *access);
// Staff-only methods the client calls without a real session record: the connection's user must be
// staff (a legacy client: anyone).
void requireStaffConnection(const ConnectionAccess *access);
// Whether the connection may see `user`'s password: bound to that user, or a legacy client.
bool mayReadPasswordOf(const ConnectionAccess *access, const UserAccount &user);

} // namespace morvex::server
