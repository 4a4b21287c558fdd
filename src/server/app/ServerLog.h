#pragma once

#include "core/wire/ServerEvents.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace morvex::server {

enum class LogLevel { Error, Warning, Info, Debug };

// "error", "warning", "info" or "debug"; nothing for anything else.
std::optional<LogLevel> logLevelNamed(const QString &name);

// The operator's log: one line per event on stderr. Under systemd (JOURNAL_STREAM set) each line
// carries the journal's priority prefix instead of a time stamp. Parameter values, passwords and
// session records never reach it: a call is logged by method, peer, time and error text only.
// A database failure is logged with its number and the database's own text, once a minute at most
// for the same failure (a full disk fails every call): the next line, or the last one when the log
// ends, tells how many went unlogged.
class ServerLog : public ServerEvents
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kRepeatWindow { 60 };

    // `clock` times the repeats (steady_clock when empty).
    ServerLog(LogLevel level, std::chrono::milliseconds slowCall, std::FILE *out = stderr, Clock clock = {});
    ~ServerLog() override;

    void write(LogLevel level, const QString &text);

    void connectionOpened(const QString &peer) override;
    void connectionClosed(const QString &peer, std::chrono::milliseconds duration, int calls) override;
    void connectRefused(const QString &peer, const QString &error) override;
    void connectionLimited(const QString &address, const QString &detail) override;
    void callFinished(const CallReport &call) override;

private:
    void databaseFailure(
        const QString &number, const QString &detail, const QString &method, const QString &peer);

    struct Repeats
    {
        std::chrono::steady_clock::time_point logged;
        int since = 0; // failures not logged since then
        QString detail;
    };

    const LogLevel m_level;
    const std::chrono::milliseconds m_slowCall;
    std::FILE *const m_out;
    const bool m_journal;
    const Clock m_clock;
    std::mutex m_mutex;
    std::mutex m_repeatsMutex;
    std::map<QString, Repeats> m_repeats; // by failure number
};

} // namespace morvex::server
