#pragma once

#include "core/wire/DataSnapServer.h"
#include "server/storage/Storage.h"

#include <QString>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>

namespace morvex::server {

// How the server treats the credentials a client sends with connect (DSAuthenticationUser and
// DSAuthenticationPassword).
struct AccessOptions
{
    // A connection that sends no credentials may read any account and sees passwords, as every
    // connection could before credentials were bound (clients too old to send them).
    bool allowLegacyClients = false;
    // Failed attempts (wrong credentials, unknown computer identities) a peer address may make
    // within `failureWindow`; past them its attempts are refused until the window has passed.
    int maxFailures = 10;
    std::chrono::milliseconds failureWindow = std::chrono::minutes(1);
    // Mails and request forms (which need no login) a peer address may send within `mailWindow`,
    // and the characters they may hold together; past either the next one is refused.
    int maxMails = 20;
    qint64 maxMailCharacters = 64 * 1024;
    std::chrono::milliseconds mailWindow = std::chrono::hours(1);
};

// What a connection's credentials bound it to: the user they name when name and password match.
struct ConnectionLogin
{
    bool sentCredentials = false;
    std::optional<UserAccount> user;
};

// Binds connections to the users their credentials name and counts failed attempts per peer
// address. Shared by every connection's thread.
class ConnectionAccess
{
public:
    explicit ConnectionAccess(AccessOptions options = {});

    const AccessOptions &options() const { return m_options; }

    // The connect check: the login the request's credentials make. Wrong credentials leave the
    // connection unbound (the login's own comparison then fails with its usual message); a peer
    // past its failures is refused with ServerMethodError.
    ConnectionLogin bind(Storage &storage, const ConnectRequest &request);

    // Counts a failed attempt of `peer`.
    void recordFailure(const QString &peer);
    // Raises ServerMethodError when `peer` is past its failures.
    void requireNotThrottled(const QString &peer);
    // Counts a mail of `characters` from `peer`; raises StorageError (storing nothing) past the
    // peer's share.
    void chargeMail(const QString &peer, qint64 characters);

private:
    // What one address did within a window that starts with its first deed.
    struct Window
    {
        std::chrono::steady_clock::time_point since;
        int count = 0;
        qint64 size = 0;
    };
    using Windows = std::map<QString, Window>;
    Window &windowOf(Windows &windows, const QString &peer, std::chrono::milliseconds length);

    const AccessOptions m_options;
    std::mutex m_mutex;
    Windows m_failures;
    Windows m_mails;
};

// The login of the connection the calling thread serves; unbound (no credentials) outside one.
ConnectionLogin currentConnectionLogin();
// The peer address of that connection; empty outside one.
QString currentPeer();

} // namespace morvex::server
