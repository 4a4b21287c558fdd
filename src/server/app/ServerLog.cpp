/*
 * Writes the server's log lines to a stream, filtered by level, either with a timestamp or with a
 * journal priority prefix, and turns the server's connection and call events into those lines.
 * Text supplied by clients is flattened and shortened first. Database failures are grouped by
 * number: within the repeat window only a counter grows, the next report carries that count, and
 * the destructor reports any counts still pending.
 */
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

// entry() indexes this array by the level's numeric value, so the rows must stay in the enum's
// order.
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
    // For example, a 500-character text keeps its first 300 characters, with control characters
    // and line or paragraph separators turned into spaces, and then gets an ellipsis.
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

enum class Kind { Other, Authentication, Database };

// What a failed call threw; for a database failure also its number and detail.
Kind kindOf(const std::exception_ptr &exception, QString &number, QString &detail)
{
    if (!exception)
        return Kind::Other;
    try {
        // Rethrowing is the only way to test the type of the stored exception; a null pointer was
        // handled above.
        std::rethrow_exception(exception);
    } catch (const AuthenticationError &) {
        return Kind::Authentication;
    } catch (const DatabaseFailure &f) {
        number = f.number();
        detail = f.detail();
        return Kind::Database;
    } catch (...) {
        return Kind::Other;
    }
}

// Distinct failures remembered at most; past it, those without unlogged repeats are forgotten.
constexpr std::size_t kMaxRemembered = 1024;

} // namespace

std::optional<LogLevel> logLevelNamed(const QString &name)
{
    for (const LevelName &l : kLevels) {
        if (name == QStringView(l.name))
            return l.level;
    }
    return std::nullopt;
}

// Journal mode follows from JOURNAL_STREAM being set, which systemd does when stdout goes to the
// journal; without a clock the steady clock is used.
ServerLog::ServerLog(LogLevel level, std::chrono::milliseconds slowCall, std::FILE *out, Clock clock)
    : m_level(level)
    , m_slowCall(slowCall)
    , m_out(out)
    , m_journal(!qEnvironmentVariableIsEmpty("JOURNAL_STREAM"))
    , m_clock(clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now))
{
}

// Failures whose repeats fell inside the window and were never reported get one final line each.
ServerLog::~ServerLog()
{
    for (const auto &[number, r] : m_repeats) {
        if (r.since > 0)
            write(LogLevel::Error,
                u"database failure %1 happened %2 more times since its last report: %3"_s.arg(number)
                    .arg(r.since)
                    .arg(oneLine(r.detail)));
    }
}

void ServerLog::write(LogLevel level, const QString &text)
{
    // Levels run from most to least severe, so a line is kept when it is at least as severe as the
    // configured level; at warning, for example, info and debug lines are dropped.
    if (level > m_level)
        return;
    const LevelName &l = entry(level);
    // Under the journal the priority prefix replaces the timestamp and level name; formatting
    // happens before the lock, so only the write itself is serialized.
    const QString line = m_journal
        ? u"<%1>%2\n"_s.arg(l.journalPriority).arg(text)
        : u"%1 %2: %3\n"_s.arg(
            QDateTime::currentDateTime().toString(Qt::ISODateWithMs), QStringView(l.name).toString(), text);
    const QByteArray bytes = line.toUtf8();
    // One lock around the write and the flush keeps lines from different threads whole and in
    // order.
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
    QString number, detail;
    const Kind kind = kindOf(call.exception, number, detail);
    // A refused call gets only the refusal line and never a timing line. Other failures are
    // classed by what was thrown, and a call with neither error text nor a database or
    // authentication exception logs no failure line.
    if (call.refused)
        write(
            LogLevel::Warning, u"refused call %1 from %2: %3"_s.arg(method, call.peer, oneLine(call.error)));
    else if (kind == Kind::Database)
        databaseFailure(number, detail, method, call.peer);
    else if (kind == Kind::Authentication)
        write(LogLevel::Warning,
            u"authentication failed: call %1 from %2: %3"_s.arg(method, call.peer, oneLine(call.error)));
    else if (!call.error.isEmpty())
        write(LogLevel::Warning, u"failed call %1 from %2: %3"_s.arg(method, call.peer, oneLine(call.error)));
    // A threshold of 0 makes every completed call a slow-call warning.
    if (!call.refused && call.elapsed >= m_slowCall)
        write(LogLevel::Warning, u"slow call %1 from %2: %3 ms"_s.arg(method, call.peer).arg(ms));
    else if (!call.refused)
        write(LogLevel::Debug, u"call %1 from %2: %3 ms"_s.arg(method, call.peer).arg(ms));
}

void ServerLog::databaseFailure(
    const QString &number, const QString &detail, const QString &method, const QString &peer)
{
    const auto now = m_clock();
    int repeated = 0;
    {
        std::lock_guard lock(m_repeatsMutex);
        // When the table is full, entries with no unreported repeats are dropped before the new
        // number is added.
        if (m_repeats.size() >= kMaxRemembered) {
            std::erase_if(m_repeats, [](const auto &entry) { return entry.second.since == 0; });
        }
        const auto [it, first] = m_repeats.try_emplace(number);
        Repeats &r = it->second;
        // Within the window since the last logged report only the counter grows: failure 5 logged
        // at t=0 and seen twice more inside the window leaves since at 2.
        if (!first && now - r.logged < kRepeatWindow) {
            ++r.since;
            return;
        }
        repeated = r.since;
        // Logging restarts the window and clears the counter, and that report appends "(2 more
        // since its last report)".
        r = { now, 0, detail };
    }
    QString line = u"database failure %1 in call %2 from %3: %4"_s.arg(number, method, peer, oneLine(detail));
    if (repeated > 0)
        line += u" (%1 more since its last report)"_s.arg(repeated);
    write(LogLevel::Error, line);
}

} // namespace morvex::server
