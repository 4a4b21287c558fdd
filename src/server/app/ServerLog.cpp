#include "server/app/ServerLog.h"

#include "server/methods/SessionCheck.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

struct LevelName
{
    LogLevel level;
    const char16_t *name;
    int journalPriority; // syslog priorities: 3 err, 4 warning, 6 info, 7 debug
};

constexpr LevelName kLevels[] = {
    { LogLevel::Error, u"error", 3 },
    { LogLevel::Warning, u"warning", 4 },
    { LogLevel::Info, u"info", 6 },
    { LogLevel::Debug, u"debug", 7 },
};

const LevelName &entry(LogLevel level)
{
    return kLevels[static_cast<int>(level)];
}

// Texts that came from a client (an unknown method's name, an error about its input) stay on one
// line of bounded length.
QString oneLine(const QString &text)
{
    constexpr qsizetype kMaxChars = 300;
    QString line = text.left(kMaxChars);
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    if (text.size() > kMaxChars)
        line += u"…"_s;
    return line;
}

bool isAuthenticationFailure(const std::exception_ptr &exception)
{
    if (!exception)
        return false;
    try {
        std::rethrow_exception(exception);
    } catch (const AuthenticationError &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

std::optional<LogLevel> logLevelNamed(const QString &name)
{
    for (const LevelName &l : kLevels) {
        if (name == QStringView(l.name))
            return l.level;
    }
    return std::nullopt;
}

ServerLog::ServerLog(LogLevel level, std::chrono::milliseconds slowCall, std::FILE *out)
    : m_level(level)
    , m_slowCall(slowCall)
    , m_out(out)
    , m_journal(!qEnvironmentVariableIsEmpty("JOURNAL_STREAM"))
{
}

void ServerLog::write(LogLevel level, const QString &text)
{
    if (level > m_level)
        return;
    const LevelName &l = entry(level);
    const QString line = m_journal
        ? u"<%1>%2\n"_s.arg(l.journalPriority).arg(text)
        : u"%1 %2: %3\n"_s.arg(
            QDateTime::currentDateTime().toString(Qt::ISODateWithMs), QStringView(l.name).toString(), text);
    const QByteArray bytes = line.toUtf8();
    std::lock_guard lock(m_mutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
    std::fflush(m_out);
}

void ServerLog::connectionOpened(const QString &peer)
{
    write(LogLevel::Info, u"connection from %1 opened"_s.arg(peer));
}

void ServerLog::connectionClosed(const QString &peer, std::chrono::milliseconds duration, int calls)
{
    write(LogLevel::Info,
        u"connection from %1 closed after %2 ms, %3 calls"_s.arg(peer).arg(duration.count()).arg(calls));
}

void ServerLog::connectRefused(const QString &peer, const QString &error)
{
    write(LogLevel::Warning, u"authentication failed: connect from %1: %2"_s.arg(peer, oneLine(error)));
}

void ServerLog::connectionLimited(const QString &address, const QString &detail)
{
    write(LogLevel::Warning, u"connection cap: connection from %1 %2"_s.arg(address, oneLine(detail)));
}

void ServerLog::callFinished(const CallReport &call)
{
    const QString method = oneLine(call.method);
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(call.elapsed).count();
    if (call.refused)
        write(
            LogLevel::Warning, u"refused call %1 from %2: %3"_s.arg(method, call.peer, oneLine(call.error)));
    else if (isAuthenticationFailure(call.exception))
        write(LogLevel::Warning,
            u"authentication failed: call %1 from %2: %3"_s.arg(method, call.peer, oneLine(call.error)));
    else if (!call.error.isEmpty())
        write(LogLevel::Warning, u"failed call %1 from %2: %3"_s.arg(method, call.peer, oneLine(call.error)));
    if (!call.refused && call.elapsed >= m_slowCall)
        write(LogLevel::Warning, u"slow call %1 from %2: %3 ms"_s.arg(method, call.peer).arg(ms));
    else if (!call.refused)
        write(LogLevel::Debug, u"call %1 from %2: %3 ms"_s.arg(method, call.peer).arg(ms));
}

} // namespace morvex::server
