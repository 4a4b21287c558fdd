#pragma once

#include "core/wire/DataSnapServer.h"
#include "server/storage/Storage.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace morvex::server {

// How the server treats the credentials a client sends with connect (DSAuthenticationUser and
// DSAuthenticationPassword) and the calls anyone may make.
struct AccessOptions
{
    // A connection that sends no credentials may read any account and sees passwords, as every
    // connection could before credentials were bound (clients too old to send them).
    bool allowLegacyClients = false;
    // Failed attempts (wrong credentials or session records, unknown computer identities) within
    // `failureWindow`: from one peer address, for one user name (from any address) and on the
    // whole server. Past one of them the attempts it covers are refused until its window has passed;
    // the per-name and server-wide limits spare a user name on an address it logged in from within
    // the last hour, so an attack from elsewhere does not lock its user out.
    int maxFailures = 10;
    int maxFailuresPerUser = 10;
    int maxFailuresTotal = 100;
    std::chrono::milliseconds failureWindow = std::chrono::minutes(1);
    // Mails and request forms (which need no login) a peer address may send within `mailWindow`,
    // and the characters they may hold together; past either the next one is refused. The
    // server-wide budget covers the forms of connections not logged in, from every address.
    int maxMails = 20;
    qint64 maxMailCharacters = 64 * 1024;
    int maxMailsTotal = 200;
    qint64 maxMailCharactersTotal = 200 * (64 * 1024 / 20);
    std::chrono::milliseconds mailWindow = std::chrono::hours(1);
    // Logouts (each one an event row) one connection may report, and one user within `logoutWindow`.
    int maxLogoutsPerConnection = 4;
    int maxLogoutsPerUser = 60;
    std::chrono::milliseconds logoutWindow = std::chrono::hours(1);
};

// What a connection's credentials bound it to: the user they name when name and password match.
struct ConnectionLogin
{
    bool sentCredentials = false;
    std::optional<UserAccount> user;
    // Logouts reported on the connection (shared by the copies of this login).
    std::shared_ptr<std::atomic<int>> logouts;
};

class ConnectionAccess;

// One login attempt, counted as a failure from its start until succeeded() takes it back. While
// it runs it is pending: a key whose failures reach a limit only with pending attempts is not
// refused yet (a burst of right logins from one address goes through), but one with a failure on
// record is, so that attempts running at once pass a limit by one burst at most. Null access:
// nothing is counted.
class LoginAttempt
{
public:
    LoginAttempt() = default;
    LoginAttempt(LoginAttempt &&other) noexcept;
    LoginAttempt &operator=(LoginAttempt &&) = delete;
    ~LoginAttempt();
    void succeeded();

private:
    friend class ConnectionAccess;
    ConnectionAccess *m_access = nullptr;
    QString m_peer, m_name;
    // The windows the attempt was counted in, by their start.
    std::chrono::steady_clock::time_point m_peerSince, m_nameSince, m_totalSince;
};

// Binds connections to the users their credentials name and counts failed attempts per peer
// address, per user name and in all. Shared by every connection's thread.
class ConnectionAccess
{
public:
    explicit ConnectionAccess(AccessOptions options = {});

    const AccessOptions &options() const { return m_options; }

    // The connect check: the login the request's credentials make. Wrong credentials leave the
    // connection unbound (the login's own comparison then fails with its usual message); a peer
    // or user name past its failures is refused with ServerMethodError.
    ConnectionLogin bind(Storage &storage, const ConnectRequest &request);

    // Starts an attempt of `peer` to log in as `name` (empty: no name, as when guessing a computer
    // identity); raises ServerMethodError when a limit covering it is reached.
    LoginAttempt beginAttempt(const QString &peer, const QString &name);
    // Counts a mail of `characters` from `peer` (`loggedIn`: a connection bound to a user, which the
    // server-wide budget leaves alone); raises StorageError (storing nothing) past a budget.
    void chargeMail(const QString &peer, qint64 characters, bool loggedIn);
    // Counts a logout of `login`'s user on its connection; raises StorageError past either limit.
    void chargeLogout(const ConnectionLogin &login, int userSirano);

private:
    friend class LoginAttempt;
    using Clock = std::chrono::steady_clock;
    // What one key (an address, a user name) did within a window that starts with its first deed.
    struct Window
    {
        Clock::time_point since;
        int count = 0;
        qint64 size = 0;
        int pending = 0; // of `count`, attempts still running
        bool reaches(int limit) const { return count >= limit && count > pending; }
    };
    // Windows per key, at most kMaxKeys of them. An entry is forgotten once its window has passed;
    // a full table makes room by forgetting the live entry with the fewest deeds that is under both
    // limits (`maxSize` 0: none), never one that is blocked.
    class Windows
    {
    public:
        Windows(std::chrono::milliseconds length, int limit, qint64 maxSize = 0);
        // The key's live window; null when it has none.
        Window *find(const QString &key, Clock::time_point now);
        // The key's live window, opened when it has none; null when the table is full of blocked keys.
        Window *open(const QString &key, Clock::time_point now);
        // The window with no key (every address together).
        Window &total(Clock::time_point now);
        bool live(const Window &w, Clock::time_point now) const { return now - w.since < m_length; }

    private:
        std::chrono::milliseconds m_length;
        int m_limit;
        qint64 m_maxSize;
        std::map<QString, Window> m_entries;
        Window m_total;
    };

    // Ends a running attempt: taken back when it succeeded, kept as a failure otherwise.
    void settle(const LoginAttempt &attempt, bool succeeded);
    [[noreturn]] static void refuseAttempt();

    const AccessOptions m_options;
    std::mutex m_mutex;
    Windows m_failuresByPeer, m_failuresByName, m_mails, m_logouts;
    // When a user name last logged in from an address ("address\nname"): such a pair is spared the
    // per-name and server-wide failure limits for kTrustedFor.
    std::map<QString, Clock::time_point> m_trusted;
};

// The login of the connection the calling thread serves; unbound (no credentials) outside one.
ConnectionLogin currentConnectionLogin();
// The peer address of that connection; empty outside one.
QString currentPeer();

} // namespace morvex::server
