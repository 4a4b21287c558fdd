/*
 * Decides who a call's caller is and whether they may touch the account or document it names.
 * Methods that carry a session record go through authenticate, which checks the record against the
 * stored user; requireAccount or requireStaff then narrows the result. Methods without a record go
 * through connectionCaller, which trusts only the user the connection was bound to. Any refusal
 * raises AuthenticationError or StorageError before the method reads or writes anything.
 */
#include "server/methods/SessionCheck.h"

#include "core/records/TSonucBilgisi.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

Caller authenticate(Storage &storage, ConnectionAccess *access, const TSonucBilgisi *session)
{
    if (!session)
        throw AuthenticationError(u"Oturum bilgisi gönderilmedi"_s);
    // The attempt begins before the lookup, so every check is counted. Only reaching succeeded()
    // marks it good.
    LoginAttempt attempt = access ? access->beginAttempt(currentPeer(), session->ADI()) : LoginAttempt {};
    const auto user = storage.login().userForIdentity(session->BILGISAYARID());
    if (!user || user->adi != session->ADI() || user->sifre != session->SIFRE())
        throw AuthenticationError(u"Oturum bilgisi geçersiz"_s);
    // Correct credentials count as a successful attempt even when the user is inactive. The
    // inactive user is still refused on the next line.
    attempt.succeeded();
    if (user->aktif != 1)
        throw AuthenticationError(u"Kullanıcı aktif değil"_s);
    // Staff rights come from the stored type and account code, never from the record.
    return { *user, isStaff(user->musteriTipi, user->cariKod) };
}

void requireAccount(Storage &storage, const Caller &caller, int carino)
{
    if (caller.staff) {
        if (!storage.account().accountExists(carino))
            throw StorageError(u"Cari bulunamadı: %1"_s.arg(carino));
        return;
    }
    if (carino != caller.user.carino)
        throw StorageError(u"Bu cari hesap üzerinde işlem yetkiniz yok"_s);
}

void requireStaff(const Caller &caller)
{
    if (!caller.staff)
        throw StorageError(u"Bu işlem yalnızca personel kullanıcılar içindir"_s);
}

Caller requireSessionAccount(Storage &storage, ConnectionAccess *access, const TSonucBilgisi *session)
{
    Caller caller = authenticate(storage, access, session);
    // The account checked is the one the record itself names.
    requireAccount(storage, caller, session->CARINO());
    return caller;
}

namespace {

// The caller the connection is bound to; nothing for a legacy client that may read everything.
std::optional<Caller> connectionCaller(const ConnectionAccess *access)
{
    ConnectionLogin login = currentConnectionLogin();
    if (login.user && login.user->aktif != 1)
        throw AuthenticationError(u"Kullanıcı aktif değil"_s);
    if (login.user) {
        const bool staff = isStaff(login.user->musteriTipi, login.user->cariKod);
        return Caller { std::move(*login.user), staff };
    }
    // A connection that sent credentials but is not bound to a user is refused, even when legacy
    // clients are allowed.
    if (!login.sentCredentials && access && access->options().allowLegacyClients)
        return std::nullopt;
    throw AuthenticationError(u"Bu işlem için geçerli bir kullanıcı adı ve şifreyle bağlanılmalıdır"_s);
}

} // namespace

void requireAccountAccess(const ConnectionAccess *access, int carino)
{
    const std::optional<Caller> caller = connectionCaller(access);
    // No caller, meaning an allowed legacy client, passes for any account.
    if (caller && !caller->staff && caller->user.carino != carino)
        throw StorageError(u"Bu cari hesap üzerinde işlem yetkiniz yok"_s);
}

AccountScope documentScope(const ConnectionAccess *access)
{
    const std::optional<Caller> caller = connectionCaller(access);
    if (!caller || caller->staff)
        return std::nullopt;
    return caller->user.carino;
}

void refuseForeignDocument(Storage &storage, AccountScope scope, OwnedDocument kind, int number)
{
    if (!scope)
        return;
    // An unknown owner passes silently. Only a document owned by a different account raises.
    const std::optional<int> owner = storage.account().documentOwner(kind, number);
    if (owner && *owner != *scope)
        throw StorageError(u"Bu cari hesap üzerinde işlem yetkiniz yok"_s);
}

void requireLoggedInConnection(const ConnectionAccess *access)
{
    // The result is dropped, so only the throw matters.
    connectionCaller(access);
}

void requireStaffConnection(const ConnectionAccess *access)
{
    // An allowed legacy client, with no caller, passes.
    if (const std::optional<Caller> caller = connectionCaller(access))
        requireStaff(*caller);
}

bool mayReadPasswordOf(const ConnectionAccess *access, const UserAccount &user)
{
    const ConnectionLogin login = currentConnectionLogin();
    // A bound connection may see only its own user's password, compared by user number.
    if (login.user)
        return login.user->sirano == user.sirano;
    return !login.sentCredentials && access && access->options().allowLegacyClients;
}

} // namespace morvex::server
