// The stock search with a large result, end to end: from Enter in the search box to the stock
// grid attached again in the real main window, against moving the same table over the same
// connection into a record set without any window, side by side in one run. While the window
// searches, a 1 ms timer measures how long the UI thread goes without running its event loop.
//
//   bench_catalogue_search [rows] [repetitions]     (defaults 100000 and 5; offscreen)
//
// The server is the morvex-server program of the same build, started on a free port over a
// demo database of `rows` stock items, with no cap on the rows a stock search returns. The
// search text "ORV" is in every item's code (ORV-1xxxxx), so each search brings the whole table.

#include "core/catalogue/CatalogueSearch.h"
#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/catalogue/StockTab.h"
#include "gui/grid/DataGrid.h"
#include "gui/shell/TForm1.h"
#include "support/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace morvex;
using namespace Qt::StringLiterals;

namespace {

const QString kIdentity = u"KATALOG-BENCH"_s;
// The demo dealer the identity is registered to: the server answers a session's calls on a
// connection that logged in as its user.
const QString kUser = u"BAYI0"_s;
const QString kPassword = u"1234"_s;
const QString kEverything = u"ORV"_s;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void copyRow(const RecordSet &from, int row, RecordSet &to)
{
    const int target = to.appendRow();
    for (int c = 0; c < from.fieldCount(); ++c) {
        if (from.isNull(row, c))
            continue;
        switch (from.field(c).type) {
        case FieldType::Text: to.setText(target, c, from.text(row, c)); break;
        case FieldType::Int32: to.setInt32(target, c, from.int32(row, c)); break;
        case FieldType::Int64: to.setInt64(target, c, from.int64(row, c)); break;
        case FieldType::Double: to.setReal(target, c, from.real(row, c)); break;
        case FieldType::DateTime: to.setDateTime(target, c, from.dateTime(row, c)); break;
        case FieldType::Boolean: to.setBoolean(target, c, from.boolean(row, c)); break;
        case FieldType::Bytes: to.setBytes(target, c, from.bytes(row, c)); break;
        }
    }
}

// morvex-server as a child process: a demo database made by its --init-demo, then served on a
// port the system picks, which the server names on its "listening on" line.
class ServerProcess
{
public:
    ~ServerProcess() { stop(); }

    static QString program()
    {
        const QString fromEnvironment = qEnvironmentVariable("MORVEX_SERVER");
        return fromEnvironment.isEmpty() ? QStringLiteral(MORVEX_SERVER_PROGRAM) : fromEnvironment;
    }

    // The number of stock items the server says it wrote.
    int createDemo(const QString &db, int rows)
    {
        QProcess p;
        p.start(program(),
            { u"--init-demo"_s, db, u"--stock"_s, QString::number(rows), u"--register-identity"_s,
                kIdentity });
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            qFatal("%s --init-demo failed: %s%s", qPrintable(program()), p.readAllStandardError().constData(),
                qPrintable(p.errorString()));
        const QString said = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpressionMatch m = QRegularExpression(u": (\\d+) stock items"_s).match(said);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    quint16 start(const QString &db)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setReadChannel(QProcess::StandardOutput);
        m_process.start(program(), { u"--db"_s, db, u"--port"_s, u"0"_s, u"--max-stock-rows"_s, u"0"_s });
        if (!m_process.waitForStarted(10000))
            qFatal("%s does not start: %s", qPrintable(program()), qPrintable(m_process.errorString()));
        // "morvex-server: listening on 127.0.0.1:PORT (database ...)"
        static const QRegularExpression listening(u"listening on [^ ]+:(\\d+) "_s);
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000 && m_process.state() == QProcess::Running) {
            if (m_process.canReadLine() || m_process.waitForReadyRead(1000)) {
                while (m_process.canReadLine()) {
                    const QByteArray line = m_process.readLine();
                    said += line;
                    const QRegularExpressionMatch m = listening.match(QString::fromUtf8(line));
                    if (m.hasMatch())
                        return quint16(m.captured(1).toUInt());
                }
            }
        }
        qFatal("%s did not say where it listens: %s%s", qPrintable(program()), said.constData(),
            m_process.readAllStandardError().constData());
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};

// CPU time of the calling thread: a gap that is long on the clock but short in CPU time is the
// machine's other work preempting the UI thread, not the UI thread being busy.
qint64 threadCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Event-loop gaps of the UI thread, sampled by a 1 ms timer.
class GapProbe : public QObject
{
public:
    struct Gap
    {
        qint64 startNs;
        qint64 endNs;
        qint64 cpuNs;
        double ms() const { return double(endNs - startNs) / 1e6; }
        double cpuMs() const { return double(cpuNs) / 1e6; }
    };

    explicit GapProbe(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            gaps.push_back({ m_last, now, cpu - m_lastCpu });
            m_last = now;
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        gaps.clear();
        m_last = m_clock.nsecsElapsed();
        m_lastCpu = threadCpuNs();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

    std::vector<Gap> gaps;

private:
    const QElapsedTimer &m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
};

struct WindowRun
{
    double totalMs = 0; // Enter to the continuation's end (grid attached, columns sized)
    double attachGapMs = 0; // the UI-thread stretch that holds the continuation (clock)
    double attachCpuMs = 0; // the UI thread's CPU time in it
    double otherGapMs = 0; // the longest stretch apart from it (clock)
    double otherCpuMs = 0; // the most CPU time the UI thread spent in one other stretch
    double otherStartMs = 0; // where the longest other stretch starts, from Enter
    double otherCpuStartMs = 0; // where the one with the most CPU time starts, from Enter
    double finishedMs = 0; // where the continuation ran, from Enter
    int rows = 0;
};

WindowRun searchInWindow(TForm1 &window, StockTab &tab, GapProbe &probe, const QElapsedTimer &clock)
{
    WindowRun run;
    qint64 enterNs = 0;
    qint64 finishedNs = 0;
    QEventLoop loop;
    QObject::connect(&tab, &StockTab::searchFinished, &loop, [&](bool) {
        finishedNs = clock.nsecsElapsed();
        // Let the repaint that the attach scheduled run inside the measured stretch.
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
    });
    probe.start();
    QTimer::singleShot(20, &loop, [&] {
        window.searchBox()->setText(kEverything);
        enterNs = clock.nsecsElapsed();
        QTest::keyClick(window.searchBox(), Qt::Key_Return);
    });
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    watchdog.start(600000);
    loop.exec();
    probe.stop();

    run.totalMs = double(finishedNs - enterNs) / 1e6;
    run.rows = tab.stok().rowCount();
    for (const GapProbe::Gap &gap : probe.gaps) {
        if (gap.startNs <= finishedNs && finishedNs <= gap.endNs) {
            run.attachGapMs = gap.ms();
            run.attachCpuMs = gap.cpuMs();
        } else {
            if (gap.ms() > run.otherGapMs) {
                run.otherGapMs = gap.ms();
                run.otherStartMs = double(gap.startNs - enterNs) / 1e6;
            }
            if (gap.cpuMs() > run.otherCpuMs) {
                run.otherCpuMs = gap.cpuMs();
                run.otherCpuStartMs = double(gap.startNs - enterNs) / 1e6;
            }
        }
    }
    run.finishedMs = double(finishedNs - enterNs) / 1e6;
    return run;
}

struct AttachCost
{
    double detachMs = 0;
    double attachMs = 0;
    double paintMs = 0;
};

// The grid's own steps on the UI thread for one record set, medians over `times`.
AttachCost attachCost(DataGrid &grid, const RecordSet &set, int times)
{
    std::vector<double> detach, attach, paint;
    QElapsedTimer t;
    for (int i = 0; i < times; ++i) {
        t.start();
        grid.detach();
        detach.push_back(double(t.nsecsElapsed()) / 1e6);
        t.start();
        grid.attach(&set);
        attach.push_back(double(t.nsecsElapsed()) / 1e6);
        t.start();
        grid.repaint();
        paint.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return { median(detach), median(attach), median(paint) };
}

// The same probe over an idle second: what the machine alone does to the UI thread's turns.
std::pair<double, double> idleStretch(GapProbe &probe)
{
    QEventLoop loop;
    probe.start();
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    probe.stop();
    double clockMs = 0, cpuMs = 0;
    for (const GapProbe::Gap &gap : probe.gaps) {
        clockMs = std::max(clockMs, gap.ms());
        cpuMs = std::max(cpuMs, gap.cpuMs());
    }
    return { clockMs, cpuMs };
}

double searchWithoutWindow(DataSnapConnection &main, const TSonucBilgisi &session, RecordSet &stok)
{
    QElapsedTimer t;
    t.start();
    auto clone = main.clone();
    auto bilgi = std::make_unique<TSonucBilgisi>();
    bilgi->Kopyala(session);
    if (!callWithProxy(*clone,
            [&](TServerMethods1Client &proxy) { fetchStock(proxy, kEverything, std::move(bilgi), stok); }))
        qFatal("the server cannot be reached");
    return double(t.nsecsElapsed()) / 1e6;
}

double searchWithoutWindow(DataSnapConnection &main, const TSonucBilgisi &session, int &rows)
{
    RecordSet stok;
    const double ms = searchWithoutWindow(main, session, stok);
    rows = stok.rowCount();
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int repetitions = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    if (rows < 1 || repetitions < 1)
        qFatal("usage: bench_catalogue_search [rows] [repetitions]");

    QTemporaryDir dir;
    const QString db = dir.filePath(u"demo.db"_s);
    QElapsedTimer setup;
    setup.start();
    ServerProcess server;
    const int written = server.createDemo(db, rows);
    if (written != rows)
        qFatal("the demo database holds %d stock items, not %d", written, rows);
    const qint64 demoMs = setup.restart();
    const quint16 port = server.start(db);
    const qint64 startMs = setup.restart();

    // The dealer's session, as the login fetches it.
    std::unique_ptr<TSonucBilgisi> session;
    {
        DataSnapConnection c;
        c.setHostName(u"127.0.0.1"_s);
        c.setPort(QString::number(port));
        c.setCredentials(kUser, kPassword);
        callWithProxy(c, [&](TServerMethods1Client &proxy) { session = proxy.BuyukGetir(kIdentity); });
    }
    if (!session)
        qFatal("the demo identity is not registered");

    ScriptedMessageBoxes boxes;
    ShellEnvironment env;
    env.messages = &boxes;
    env.exitProcess = [](int) {};
    env.openUrl = [](const QUrl &) {};
    env.settingsPath = dir.filePath(u"ayar.ini"_s);
    TForm1 window(std::move(env));
    window.mainConnection().setHostName(u"127.0.0.1"_s);
    window.mainConnection().setPort(QString::number(port));
    window.mainConnection().setCredentials(kUser, kPassword);
    window.session().Kopyala(*session);
    window.adjustToRole();
    window.resize(1366, 768);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window was not shown");
    StockTab &tab = *window.stockTab();

    // Every search must bring the whole table: the demo database's item count, checked above.
    int plainRows = 0;
    searchWithoutWindow(window.mainConnection(), window.session(), plainRows);
    if (plainRows != rows)
        qFatal("\"%s\" found %d of the %d stock items", qPrintable(kEverything), plainRows, rows);

    std::printf(
        "stock search of %d rows: morvex-server, demo database %lld ms, server start %lld ms (setup); "
        "\"%s\" matches every item\n",
        rows, demoMs, startMs, qPrintable(kEverything));
    // Run lines keep six columns (bench/run reads them); the UI thread's CPU time in the same
    // stretches follows on lines of their own.
    std::printf("%4s %12s %12s %8s %14s %14s\n", "run", "window ms", "no-window ms", "ratio", "attach gap ms",
        "longest other");
    QElapsedTimer clock;
    clock.start();
    GapProbe probe(clock);
    std::vector<double> windowMs, plainMs, attachMs, otherMs, attachCpu, otherCpu, idleMs;
    // One window run to warm that path up too (the check above warmed the other), not counted.
    searchInWindow(window, tab, probe, clock);
    for (int i = 0; i < repetitions; ++i) {
        // Alternate which path goes first, so that neither always follows the other.
        double p = 0;
        if (i % 2)
            p = searchWithoutWindow(window.mainConnection(), window.session(), plainRows);
        const WindowRun w = searchInWindow(window, tab, probe, clock);
        if (i % 2 == 0)
            p = searchWithoutWindow(window.mainConnection(), window.session(), plainRows);
        idleMs.push_back(idleStretch(probe).first);
        if (w.rows != rows || plainRows != rows || !boxes.shown.isEmpty())
            qFatal("a search did not bring every row (%d, %d of %d)", w.rows, plainRows, rows);
        windowMs.push_back(w.totalMs);
        plainMs.push_back(p);
        attachMs.push_back(w.attachGapMs);
        otherMs.push_back(w.otherGapMs);
        attachCpu.push_back(w.attachCpuMs);
        otherCpu.push_back(w.otherCpuMs);
        std::printf("%4d %12.1f %12.1f %8.3f %14.1f %14.1f\n", i + 1, w.totalMs, p, w.totalMs / p,
            w.attachGapMs, w.otherGapMs);
        std::printf(
            "cpu  %d: the UI thread's CPU time in those stretches: attach %.1f ms, longest other %.1f ms\n",
            i + 1, w.attachCpuMs, w.otherCpuMs);
        std::printf("when %d: from Enter, the longest other stretch starts at %.1f ms, the one with the most "
                    "CPU time at %.1f ms, the continuation runs at %.1f ms\n",
            i + 1, w.otherStartMs, w.otherCpuStartMs, w.finishedMs);
    }
    std::printf("median %10.1f %12.1f %8.3f %14.1f %14.1f\n", median(windowMs), median(plainMs),
        median(windowMs) / median(plainMs), median(attachMs), median(otherMs));
    std::printf(
        "idle control: the longest stretch of an idle second was %.1f ms (median over the runs %.1f ms)\n",
        *std::max_element(idleMs.begin(), idleMs.end()), median(idleMs));
    std::printf(
        "longest other UI-thread stretch over all runs: %.1f ms on the clock, at most %.1f ms of UI-thread "
        "CPU in one stretch (goal: under 16 ms)\n",
        *std::max_element(otherMs.begin(), otherMs.end()),
        *std::max_element(otherCpu.begin(), otherCpu.end()));

    // What the grid's steps cost for a small and for the large set, on the same grid (the large
    // set is one more search without the window; the server is idle afterwards).
    tab.grid()->detach();
    RecordSet large;
    searchWithoutWindow(window.mainConnection(), window.session(), large);
    RecordSet small;
    for (int c = 0; c < large.fieldCount(); ++c)
        small.addField(large.field(c).name, large.field(c).type);
    for (int r = 0; r < std::min(1000, large.rowCount()); ++r)
        copyRow(large, r, small);
    applyFloatDisplayPattern(small);
    const AttachCost few = attachCost(*tab.grid(), small, 7);
    const AttachCost many = attachCost(*tab.grid(), large, 7);
    std::printf("grid steps, median of 7: %d rows: detach %.2f ms, attach %.2f ms, paint %.2f ms; "
                "%d rows: detach %.2f ms, attach %.2f ms, paint %.2f ms\n",
        small.rowCount(), few.detachMs, few.attachMs, few.paintMs, large.rowCount(), many.detachMs,
        many.attachMs, many.paintMs);
    tab.grid()->detach();
    server.stop();
    return 0;
}
