#pragma once

#include "core/wire/ServerEvents.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>

namespace morvex::server {

enum class LogLevel { Error, Warning, Info, Debug };

// "error", "warning", "info" or "debug"; nothing for anything else.
std::optional<LogLevel> logLevelNamed(const QString &name);

// The operator's log: one line per event on stderr. Under systemd (JOURNAL_STREAM set) each line
// carries the journal's priority prefix instead of a time stamp. Parameter values, passwords and
// session records never reach it: a call is logged by method, peer, time and error text only.
class ServerLog : public ServerEvents
{
public:
    ServerLog(LogLevel level, std::chrono::milliseconds slowCall, std::FILE *out = stderr);

    void write(LogLevel level, const QString &text);

    void connectionOpened(const QString &peer) override;
    void connectionClosed(const QString &peer, std::chrono::milliseconds duration, int calls) override;
    void connectRefused(const QString &peer, const QString &error) override;
    void connectionLimited(const QString &address, const QString &detail) override;
    void callFinished(const CallReport &call) override;

private:
    const LogLevel m_level;
    const std::chrono::milliseconds m_slowCall;
    std::FILE *const m_out;
    const bool m_journal;
    std::mutex m_mutex;
};

} // namespace morvex::server
