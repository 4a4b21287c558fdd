/*
 * Limits login failures per peer address, per case-folded user name and server-wide, and also
 * limits mails per address and logouts per connection and user. The limits use Windows tables of
 * keyed counters that count within a time window and are pruned when full. beginAttempt checks the
 * limits and counts a pending failure before the password is compared. The returned LoginAttempt
 * then settles it through settle, as a failure on destruction or as a success through succeeded(),
 * which also records the peer-and-name pair as trusted so the name and total limits spare it
 * later. All tables share one mutex. bind ties this to a connect request and hands back the
 * ConnectionLogin stored on the connection.
 */
#include "server/methods/ConnectionAccess.h"

#include "core/wire/ServerConnection.h"
#include "core/wire/WireError.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// Keys (addresses, user names) a table remembers at most.
constexpr size_t kMaxKeys = 4096;
// How long a user name that logged in from an address is spared the per-name and server-wide
// failure limits there.
constexpr auto kTrustedFor = std::chrono::hours(1);

QString property(const ConnectRequest &request, QStringView name)
{
    // Property names are matched case-insensitively and the first match wins; a missing property
    // gives an empty string.
    for (const auto &[key, value] : request.properties) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString trustKey(const QString &peer, const QString &name)
{
    // The newline separates address and name so the pair forms one map key.
    return peer + u'\n' + name;
}

} // namespace

// Taking the access pointer and leaving null behind means only the moved-to attempt settles, so a
// move never counts an attempt twice.
LoginAttempt::LoginAttempt(LoginAttempt &&other) noexcept
    : m_access(std::exchange(other.m_access, nullptr))
    , m_peer(std::move(other.m_peer))
    , m_name(std::move(other.m_name))
    , m_peerSince(other.m_peerSince)
    , m_nameSince(other.m_nameSince)
    , m_totalSince(other.m_totalSince)
{
}

LoginAttempt::~LoginAttempt()
{
    // An attempt that was never marked succeeded is settled as a failure when it goes out of
    // scope, including when an exception unwinds past it.
    if (m_access)
        m_access->settle(*this, false);
}

void LoginAttempt::succeeded()
{
    if (m_access)
        m_access->settle(*this, true);
    // Clearing the pointer keeps the destructor from settling the same attempt a second time as a
    // failure.
    m_access = nullptr;
}

ConnectionAccess::Windows::Windows(std::chrono::milliseconds length, int limit, qint64 maxSize)
    : m_length(length)
    , m_limit(limit)
    , m_maxSize(maxSize)
{
}

ConnectionAccess::Window *ConnectionAccess::Windows::find(const QString &key, Clock::time_point now)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    // An expired window is erased on lookup, so callers only ever see live counts.
    if (!live(it->second, now)) {
        m_entries.erase(it);
        return nullptr;
    }
    return &it->second;
}

ConnectionAccess::Window *ConnectionAccess::Windows::open(const QString &key, Clock::time_point now)
{
    if (const auto it = m_entries.find(key); it != m_entries.end()) {
        Window &w = it->second;
        // An expired window, or one with nothing counted, restarts at now, so the window's length
        // is measured from its first counted event.
        if (!live(w, now) || (w.count == 0 && w.size == 0))
            w = { now, 0, 0 };
        return &w;
    }
    if (m_entries.size() >= kMaxKeys) {
        // When the table is full, expired entries are dropped first.
        std::erase_if(m_entries, [&](const auto &entry) { return !live(entry.second, now); });
        if (m_entries.size() >= kMaxKeys) {
            // Forgetting a blocked key would unblock it before its time: only one under its
            // limits may go, the one that did least.
            auto victim = m_entries.end();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                const Window &w = it->second;
                const bool blocked = w.count >= m_limit || (m_maxSize > 0 && w.size >= m_maxSize);
                // Among entries still under their limits, the one with the lowest count is
                // evicted.
                if (!blocked && (victim == m_entries.end() || w.count < victim->second.count))
                    victim = it;
            }
            // If every remembered key is blocked, nothing is evicted and null is returned, which
            // callers treat as a refusal.
            if (victim == m_entries.end())
                return nullptr;
            m_entries.erase(victim);
        }
    }
    return &m_entries.emplace(key, Window { now, 0, 0 }).first->second;
}

ConnectionAccess::Window &ConnectionAccess::Windows::total(Clock::time_point now)
{
    // The shared total window follows the same restart rule as a keyed window.
    if (!live(m_total, now) || (m_total.count == 0 && m_total.size == 0))
        m_total = { now, 0, 0 };
    return m_total;
}

// Login failures are counted per address and per name; mails are limited in count and in
// characters; logouts are limited per user.
ConnectionAccess::ConnectionAccess(AccessOptions options)
    : m_options(options)
    , m_failuresByPeer(options.failureWindow, options.maxFailures)
    , m_failuresByName(options.failureWindow, options.maxFailuresPerUser)
    , m_mails(options.mailWindow, options.maxMails, options.maxMailCharacters)
    , m_logouts(options.logoutWindow, options.maxLogoutsPerUser)
{
}

ConnectionLogin ConnectionAccess::bind(Storage &storage, const ConnectRequest &request)
{
    ConnectionLogin login;
    // Every bound connection gets its own logout counter, even one without credentials, so
    // chargeLogout can count its reports.
    login.logouts = std::make_shared<std::atomic<int>>(0);
    const QString name = property(request, u"DSAuthenticationUser");
    // Without a user name no attempt is started and nothing is counted against the address.
    if (name.isEmpty())
        return login;
    login.sentCredentials = true;
    // This may throw before the password is even looked at, when a limit is already reached.
    LoginAttempt attempt = beginAttempt(request.peerAddress, name);
    const QString password = property(request, u"DSAuthenticationPassword");
    auto user = storage.login().userNamed(name);
    // An inactive user is bound too: the login then tells the user so, as it always has; the
    // account-only methods still refuse it.
    if (user && user->adi == name && user->sifre == password) {
        login.user = std::move(user);
        attempt.succeeded();
    }
    // On a mismatch the attempt is destroyed here unsettled, which records it as a failure.
    return login;
}

void ConnectionAccess::refuseAttempt()
{
    throw ServerMethodError(u"TDBXError"_s, 0,
        u"Çok sayıda hatalı giriş denemesi yapıldı; lütfen bir süre sonra tekrar deneyin"_s);
}

LoginAttempt ConnectionAccess::beginAttempt(const QString &peer, const QString &name)
{
    // Names differing in case only are one name to the limit.
    const QString nameKey = name.toCaseFolded();
    // Everything below reads and changes the shared tables, so it runs under the mutex.
    const std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    const auto trusted = m_trusted.find(trustKey(peer, nameKey));
    // A pair is spared only when this name logged in successfully from this address within the
    // last hour.
    const bool spared
        = !nameKey.isEmpty() && trusted != m_trusted.end() && now - trusted->second < kTrustedFor;
    const Window *byPeer = m_failuresByPeer.find(peer, now);
    const Window *byName = nameKey.isEmpty() ? nullptr : m_failuresByName.find(nameKey, now);
    // The server-wide total lives in the peer table's total window.
    Window &total = m_failuresByPeer.total(now);
    // The peer limit always applies; the per-name and server-wide limits are skipped for a spared
    // pair.
    if ((byPeer && byPeer->reaches(m_options.maxFailures))
        || (!spared && byName && byName->reaches(m_options.maxFailuresPerUser))
        || (!spared && total.reaches(m_options.maxFailuresTotal)))
        refuseAttempt();
    // Windows are opened only after the checks, so a refused attempt adds nothing to any count.
    Window *peerWindow = m_failuresByPeer.open(peer, now);
    Window *nameWindow = nameKey.isEmpty() ? nullptr : m_failuresByName.open(nameKey, now);
    // A null window means its table is full of blocked keys and nothing could be evicted.
    if (!peerWindow || (!nameKey.isEmpty() && !nameWindow))
        refuseAttempt(); // every remembered address or name is blocked
    LoginAttempt attempt;
    attempt.m_access = this;
    attempt.m_peer = peer;
    attempt.m_name = nameKey;
    // Each window counts the attempt as a failure up front and marks it pending until settle
    // decides.
    for (Window *w : { peerWindow, nameWindow, &total }) {
        if (w) {
            ++w->count;
            ++w->pending;
        }
    }
    // The start time of each window is kept so settle touches only the window generation the
    // attempt was counted in.
    attempt.m_peerSince = peerWindow->since;
    if (nameWindow)
        attempt.m_nameSince = nameWindow->since;
    attempt.m_totalSince = total.since;
    return attempt;
}

void ConnectionAccess::settle(const LoginAttempt &attempt, bool succeeded)
{
    const std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    // Only the windows it was counted in (not a later one of the same key) know the attempt.
    const auto end = [succeeded](Window *w, Clock::time_point since) {
        // Skips a window that has since expired or restarted (different since) or has no pending
        // attempt left.
        if (!w || w->since != since || w->pending == 0)
            return;
        --w->pending;
        // Success removes the provisional failure, so only failures stay counted.
        if (succeeded)
            --w->count;
    };
    end(m_failuresByPeer.find(attempt.m_peer, now), attempt.m_peerSince);
    if (!attempt.m_name.isEmpty())
        end(m_failuresByName.find(attempt.m_name, now), attempt.m_nameSince);
    end(&m_failuresByPeer.total(now), attempt.m_totalSince);
    // Only a successful attempt with a name becomes a trusted pair.
    if (!succeeded || attempt.m_name.isEmpty())
        return;
    // When full, expired pairs go first, then the oldest one.
    if (m_trusted.size() >= kMaxKeys) {
        std::erase_if(m_trusted, [&](const auto &entry) { return now - entry.second >= kTrustedFor; });
        // Forgetting a pair early only takes its exemption away.
        if (m_trusted.size() >= kMaxKeys)
            m_trusted.erase(std::min_element(m_trusted.begin(), m_trusted.end(),
                [](const auto &a, const auto &b) { return a.second < b.second; }));
    }
    // Re-trusting a pair refreshes its time, so the one-hour exemption runs from the latest
    // successful login.
    m_trusted[trustKey(attempt.m_peer, attempt.m_name)] = now;
}

void ConnectionAccess::chargeMail(const QString &peer, qint64 characters, bool loggedIn)
{
    const std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    Window *w = m_mails.open(peer, now);
    // Both the mail count and the character total are checked before anything is charged, so a
    // refused mail costs nothing; with 900 of 1000 characters used, a 150-character mail is
    // refused.
    if (!w || w->count >= m_options.maxMails || w->size + characters > m_options.maxMailCharacters)
        throw StorageError(u"Bu adresten çok sayıda mesaj gönderildi; lütfen daha sonra tekrar deneyin"_s);
    // Only senders that are not logged in also draw on the server-wide mail budget.
    if (!loggedIn) {
        Window &total = m_mails.total(now);
        if (total.count >= m_options.maxMailsTotal
            || total.size + characters > m_options.maxMailCharactersTotal)
            throw StorageError(u"Şu anda çok sayıda mesaj gönderiliyor; lütfen daha sonra tekrar deneyin"_s);
        ++total.count;
        total.size += characters;
    }
    // The per-address window is charged only after every check has passed.
    ++w->count;
    w->size += characters;
}

void ConnectionAccess::chargeLogout(const ConnectionLogin &login, int userSirano)
{
    const QString refused = u"Çok sayıda çıkış bildirildi; lütfen daha sonra tekrar deneyin"_s;
    const std::lock_guard lock(m_mutex);
    // A connection that never sent connect has no count of its own: it may report none.
    if (!login.logouts || *login.logouts >= m_options.maxLogoutsPerConnection)
        throw StorageError(refused);
    // Logouts are counted per user number, used as the key as text.
    Window *w = m_logouts.open(QString::number(userSirano), Clock::now());
    if (!w || w->count >= m_options.maxLogoutsPerUser)
        throw StorageError(refused);
    // Both counters are raised only after both checks pass.
    ++w->count;
    ++*login.logouts;
}

ConnectionLogin currentConnectionLogin()
{
    const wire::ServerConnection *connection = wire::currentServerConnection();
    if (!connection)
        return {};
    // Pointer any_cast gives null when the binding holds no ConnectionLogin, so an unbound
    // connection yields an empty login, as does no current connection.
    const auto *login = std::any_cast<ConnectionLogin>(&connection->binding);
    return login ? *login : ConnectionLogin {};
}

QString currentPeer()
{
    const wire::ServerConnection *connection = wire::currentServerConnection();
    // Returns an empty string when no connection is current on this thread of work.
    return connection ? connection->peerAddress : QString();
}

} // namespace morvex::server
