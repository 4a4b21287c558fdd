/*
 * Drives openWithRetries with StandInConnection and Recorder. StandInConnection's open() succeeds
 * only on a chosen attempt and otherwise calls a raise function. Recorder captures the pause
 * lengths and reporter calls the opener makes. The connection's events list interleaves open,
 * close and pause, so tests can check the order of steps. Cases cover a server that never answers,
 * success on the third attempt after a leftover open connection, any kind of thrown value, an
 * open() that returns without connecting, a throwing reporter, and a real sleep in sleepPause.
 */
#include "core/local/RetryingOpener.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>

using namespace std::chrono_literals;
using namespace morvex;

namespace {

// One raiser throws this to show that the opener also catches values not derived from
// std::exception.
struct NotAnException
{
};

// A connection whose open() raises until a given attempt; records what the opener does.
class StandInConnection final : public OpenableConnection
{
public:
    // An opensOnAttempt of 0 never matches because attempts counts from 1, so the default
    // connection fails every time. An empty raise falls back to throwing std::runtime_error.
    explicit StandInConnection(int opensOnAttempt = 0, std::function<void()> raise = {})
        : m_opensOnAttempt(opensOnAttempt)
        , m_raise(raise ? std::move(raise) : [] { throw std::runtime_error("refused"); })
    {
    }

    void open() override
    {
        ++attempts;
        events << QStringLiteral("open");
        // On the matching attempt the connection becomes open. On every other attempt m_raise
        // runs, which either throws or, in one test, returns quietly with connected still false.
        if (attempts == m_opensOnAttempt)
            connected = true;
        else
            m_raise();
    }
    void close() override
    {
        events << QStringLiteral("close");
        connected = false;
    }
    bool isOpen() const override { return connected; }

    int attempts = 0;
    QStringList events;
    bool connected = false;

private:
    int m_opensOnAttempt;
    std::function<void()> m_raise;
};

// Holds a raw pointer to the connection, which must be set before any pause() or reporter()
// callback runs. The pause callback writes into the connection's events so pauses appear in order
// among the opens and closes.
struct Recorder
{
    StandInConnection *connection = nullptr;
    std::vector<std::chrono::milliseconds> pauses;
    int reports = 0;
    // Starts at -1 so a test can tell that the reporter never ran.
    int attemptsWhenReported = -1;

    PauseFunction pause()
    {
        return [this](std::chrono::milliseconds d) {
            pauses.push_back(d);
            connection->events << QStringLiteral("pause");
        };
    }
    FailureReporter reporter()
    {
        return [this] {
            ++reports;
            attemptsWhenReported = connection->attempts;
        };
    }
};

TEST(RetryingOpener, DeadServerCostsElevenAttemptsAndElevenPauses)
{
    for (const OpenerMode mode : { OpenerMode::Silent, OpenerMode::Reporting }) {
        StandInConnection connection;
        Recorder recorder { &connection };
        EXPECT_FALSE(openWithRetries(connection, mode, recorder.reporter(), recorder.pause()));
        // Eleven failed attempts each get a 500 ms pause, including the last one. In Reporting
        // mode the reporter runs exactly once, after all eleven attempts.
        EXPECT_EQ(connection.attempts, 11);
        EXPECT_EQ(recorder.pauses, std::vector<std::chrono::milliseconds>(11, 500ms));
        EXPECT_FALSE(connection.isOpen());
        if (mode == OpenerMode::Reporting) {
            EXPECT_EQ(recorder.reports, 1);
            EXPECT_EQ(recorder.attemptsWhenReported, 11);
        } else {
            EXPECT_EQ(recorder.reports, 0);
        }
    }
}

TEST(RetryingOpener, ClosesFirstAndStopsAtTheFirstSuccess)
{
    StandInConnection connection(3);
    connection.connected = true; // a connection left open by an earlier use
    Recorder recorder { &connection };
    EXPECT_TRUE(openWithRetries(connection, OpenerMode::Reporting, recorder.reporter(), recorder.pause()));
    // The leftover connection is closed first. Each failed open is followed by close and pause,
    // and the third open succeeds with nothing after it.
    EXPECT_EQ(connection.events,
        QStringList({ QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("close"),
            QStringLiteral("pause"), QStringLiteral("open"), QStringLiteral("close"), QStringLiteral("pause"),
            QStringLiteral("open") }));
    EXPECT_EQ(recorder.reports, 0);
}

TEST(RetryingOpener, SwallowsWhateverOpenRaises)
{
    const std::vector<std::function<void()>> raisers = {
        [] { throw std::runtime_error("refused"); },
        [] { throw 7; },
        [] { throw NotAnException {}; },
        [] { throw std::bad_alloc(); },
    };
    for (const auto &raise : raisers) {
        StandInConnection connection(0, raise);
        Recorder recorder { &connection };
        bool opened = true;
        // opened starts true, so a false result proves openWithRetries returned a value. Silent
        // mode is given an empty reporter.
        EXPECT_NO_THROW(opened = openWithRetries(connection, OpenerMode::Silent, {}, recorder.pause()));
        EXPECT_FALSE(opened);
        EXPECT_EQ(connection.attempts, 11);
    }
}

TEST(RetryingOpener, OpenThatLeavesTheConnectionClosedCountsAsFailure)
{
    StandInConnection connection(0, [] {}); // open() returns quietly but never connects
    Recorder recorder { &connection };
    // open() never throws here, so failure can only be judged from the connection staying closed.
    // All eleven attempts and the single report still happen.
    EXPECT_FALSE(openWithRetries(connection, OpenerMode::Reporting, recorder.reporter(), recorder.pause()));
    EXPECT_EQ(connection.attempts, 11);
    EXPECT_EQ(recorder.pauses.size(), 11u);
    EXPECT_EQ(recorder.reports, 1);
}

TEST(RetryingOpener, ReporterThatRaisesDoesNotEscape)
{
    StandInConnection connection;
    Recorder recorder { &connection };
    bool opened = true;
    // In Reporting mode the throwing reporter is still called, and its exception must not leave
    // openWithRetries.
    EXPECT_NO_THROW(
        opened = openWithRetries(
            connection, OpenerMode::Reporting, [] { throw std::runtime_error("no UI"); }, recorder.pause()));
    EXPECT_FALSE(opened);
}

// Without an injected pause the opener sleeps for real (kOpenerPause, 500 ms, after each failed
// attempt); one short sleep shows that the default pause is not a no-op.
TEST(RetryingOpener, DefaultPauseIsARealSleep)
{
    const auto start = std::chrono::steady_clock::now();
    sleepPause(20ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
}

} // namespace
