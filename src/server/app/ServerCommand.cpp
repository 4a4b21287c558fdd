/*
 * Implements the server's command line: runServerCommand parses the options and runs one mode per
 * call, which is creating a demo database, taking a backup, binding a computer identity, or
 * serving. Serving validates the listen address, the port and every numeric limit, and blocks
 * SIGINT and SIGTERM. It then copies the limits into the wire and access options, fits the
 * connection cap to the open-file limit and starts the server. After that it sleeps in sigwait
 * until a stop signal arrives and stops with a bounded grace period. Results go to stdout and
 * failures to stderr, and a reported failure returns exit code 2.
 */
#include "server/app/ServerCommand.h"

#include "server/app/Backup.h"
#include "server/app/ServerLog.h"
#include "server/demo/DemoDatabase.h"
#include "server/methods/MorvexServer.h"
#include "server/storage/StorageFactory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTextStream>

#include <csignal>
#include <cstdlib>
#include <future>
#include <limits>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// Used when --port is absent; an explicit 0 lets the system pick a free port.
constexpr quint16 kDefaultPort = 9090;
constexpr int kDefaultSlowCallMs = 1000;
// Files the server keeps open besides its connections: the database and its journal, the log.
constexpr qint64 kFilesBesideConnections = 64;
// How long SIGTERM waits for calls in flight before the process ends without them.
constexpr auto kStopGrace = std::chrono::seconds(10);

// These are function-local statics created on first use, so every message shares one stream per
// output.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Prints the message on stderr with the program's prefix and returns 2, the exit code of every
// reported failure, so callers can write return fail(...).
int fail(const QString &message)
{
    err() << "morvex-server: " << message << Qt::endl;
    return 2;
}

// The --init-demo mode builds a demo database in the named file with the chosen stock count and an
// optional identity binding, then prints the counts and the time taken.
int initDemo(const QCommandLineParser &p)
{
    DemoOptions options;
    // Only an explicit --stock overrides the demo's default count; non-numeric text is refused
    // rather than used as 0.
    if (p.isSet(u"stock"_s)) {
        bool ok = false;
        options.stockCount = p.value(u"stock"_s).toInt(&ok);
        if (!ok)
            return fail(u"--stock bir sayı olmalıdır"_s);
    }
    options.registerIdentity = p.value(u"register-identity"_s);
    options.registerAs = p.value(u"as"_s);
    QElapsedTimer timer;
    timer.start();
    const DemoSummary s = createDemoDatabase(p.value(u"init-demo"_s), options);
    out() << "morvex-server: demo database " << p.value(u"init-demo"_s) << ": " << s.stockItems
          << " stock items, " << s.accounts << " accounts, " << s.users << " users, " << s.orders
          << " orders; " << timer.elapsed() << " ms, " << s.fileBytes << " bytes" << Qt::endl;
    return 0;
}

// A positive limit flag into `value` (kept when the flag is absent); false after reporting a bad one.
bool readLimit(const QCommandLineParser &p, const QString &name, qint64 &value)
{
    // An absent flag leaves the caller's value untouched, so value must already hold the default
    // on entry.
    if (!p.isSet(name))
        return true;
    bool ok = false;
    const qint64 given = p.value(name).toLongLong(&ok);
    // Zero and negative numbers are refused as well as non-numbers, e.g. both --max-commands 0 and
    // --max-commands x fail.
    if (!ok || given <= 0) {
        fail(u"geçersiz --%1: %2"_s.arg(name, p.value(name)));
        return false;
    }
    value = given;
    return true;
}

// Every connection holds a socket, and the usual soft limit of 1,024 open files would make
// accepting fail long before the connection cap: the limit is raised to the hard one, and the cap
// lowered to what fits under it.
void fitConnectionsToOpenFiles(DataSnapServerOptions &wire, ServerLog &log)
{
    // If the limit can't be read, the connection cap stays as configured.
    rlimit files {};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0)
        return;
    // A process may raise its soft limit up to the hard one without privilege; if setrlimit still
    // fails, the old soft limit is used.
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            files = raised;
    }
    // The limit is capped at 2^24 so that an unlimited hard limit still converts to a usable
    // number. The files the server needs besides sockets are then subtracted: a limit of 1,024
    // leaves 960 connections, which the default 512 fits.
    const auto fitting = qint64(std::min<rlim_t>(files.rlim_cur, 1 << 24)) - kFilesBesideConnections;
    if (wire.maxConnections > fitting) {
        // The cap never goes below one connection, even when the limit is smaller than the
        // reserve, e.g. a limit of 50 gives a cap of 1.
        wire.maxConnections = int(std::max<qint64>(fitting, 1));
        log.write(LogLevel::Warning,
            u"only %1 open files allowed: at most %2 connections"_s.arg(files.rlim_cur)
                .arg(wire.maxConnections));
    }
}

// The --backup mode needs --db for the source and writes the snapshot to the --backup file;
// exceptions from backupDatabase reach the catch in runServerCommand.
int backup(const QCommandLineParser &p)
{
    if (!p.isSet(u"db"_s))
        return fail(u"--backup için --db DB gerekir"_s);
    QElapsedTimer timer;
    timer.start();
    const BackupSummary s = backupDatabase(p.value(u"db"_s), p.value(u"backup"_s));
    out() << "morvex-server: backup of " << p.value(u"db"_s) << " in " << p.value(u"backup"_s) << ": "
          << s.pages << " pages, " << s.bytes << " bytes, " << timer.elapsed() << " ms" << Qt::endl;
    return 0;
}

// Stops the server; calls in flight get kStopGrace to finish.
int stopGracefully(MorvexServer &server, ServerLog &log)
{
    log.write(LogLevel::Info,
        u"stopping: %1 connections open, calls in flight may take %2 s to finish"_s
            .arg(server.connectionCount())
            .arg(kStopGrace.count()));
    // The promise tells the waiting thread when stop() has returned, which lets the wait below
    // time out instead of blocking for good.
    std::promise<void> stopped;
    std::future<void> done = stopped.get_future();
    // server.stop() runs on its own thread because it waits for calls in flight and may not return
    // in time.
    std::thread stopper([&] {
        server.stop();
        stopped.set_value();
    });
    if (done.wait_for(kStopGrace) == std::future_status::timeout) {
        log.write(LogLevel::Error,
            u"calls still running %1 s after the stop signal; ending without them"_s.arg(kStopGrace.count()));
        // _Exit ends the process at once, without destructors or atexit handlers, so the stopper
        // thread that is still running is never joined.
        std::_Exit(1);
    }
    // Reached only when stop() finished inside the grace period, so the thread is already done or
    // about to be.
    stopper.join();
    return 0;
}

int serve(const QCommandLineParser &p)
{
    // The default is loopback, so nothing outside the machine can connect unless asked.
    const QString listenText = p.isSet(u"listen"_s) ? p.value(u"listen"_s) : u"127.0.0.1"_s;
    // QHostAddress only parses numeric addresses, so the one host name accepted is mapped by hand;
    // any other name gives a null address and is refused.
    QHostAddress address(listenText == u"localhost"_s ? u"127.0.0.1"_s : listenText);
    if (address.isNull())
        return fail(u"geçersiz dinleme adresi: "_s + listenText);
    if (!address.isLoopback() && !p.isSet(u"allow-remote"_s))
        return fail(u"%1 yerel (loopback) bir adres değil; dışarıya açmak için --allow-remote verin"_s.arg(
            listenText));
    bool ok = true;
    // ok stays true when --port is absent and the default is used. toUInt accepts values above
    // 65535, hence the range test: 70000, for example, is refused.
    const uint port = p.isSet(u"port"_s) ? p.value(u"port"_s).toUInt(&ok) : kDefaultPort;
    if (!ok || port > 65535)
        return fail(u"geçersiz port: "_s + p.value(u"port"_s));

    // Block the stop signals before any serving thread starts, so that every thread inherits the
    // mask and only sigwait() below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    StorageOptions storage;
    // This is the same default file that --bind-identity uses.
    storage.database = p.isSet(u"db"_s) ? p.value(u"db"_s) : u"morvex.db"_s;
    if (p.isSet(u"max-stock-rows"_s)) {
        // 0 is allowed here and, per the option's help text, means no row limit; negatives are
        // refused.
        storage.maxStockRows = p.value(u"max-stock-rows"_s).toInt(&ok);
        if (!ok || storage.maxStockRows < 0)
            return fail(u"geçersiz --max-stock-rows: "_s + p.value(u"max-stock-rows"_s));
    }
    // --log-level and --slow-call-ms always have a value because their options declare defaults,
    // so they are read without isSet.
    const std::optional<LogLevel> level = logLevelNamed(p.value(u"log-level"_s));
    if (!level)
        return fail(
            u"geçersiz --log-level: %1 (error, warning, info ya da debug)"_s.arg(p.value(u"log-level"_s)));
    const int slowCallMs = p.value(u"slow-call-ms"_s).toInt(&ok);
    if (!ok || slowCallMs < 0)
        return fail(u"geçersiz --slow-call-ms: "_s + p.value(u"slow-call-ms"_s));
    // The stock cache is on unless it is explicitly turned off.
    storage.stockCache = !p.isSet(u"no-stock-cache"_s);
    DataSnapServerOptions wire;
    AccessOptions access;
    access.allowLegacyClients = p.isSet(u"allow-legacy-clients"_s);
    // The limits are read into 64-bit copies of the defaults so that large values parse, and they
    // are narrowed once below. The idle timeout is carried in seconds and the request timeout in
    // milliseconds.
    qint64 maxFailures = access.maxFailures, userFailures = access.maxFailuresPerUser,
           totalFailures = access.maxFailuresTotal, maxMails = access.maxMails,
           totalMails = access.maxMailsTotal, connectionLogouts = access.maxLogoutsPerConnection,
           userLogouts = access.maxLogoutsPerUser, maxConnections = wire.maxConnections,
           perAddress = wire.maxConnectionsPerAddress, maxCommands = wire.maxCommands,
           maxHeldResults = wire.maxHeldResults,
           idleSeconds = std::chrono::duration_cast<std::chrono::seconds>(wire.idleTimeout).count(),
           requestMs = wire.readTimeout.count();
    // The chain stops at the first bad flag, which readLimit has already reported, so only one
    // error is printed.
    if (!readLimit(p, u"max-message-bytes"_s, wire.messageLimits.maxBytes)
        || !readLimit(p, u"max-message-elements"_s, wire.messageLimits.maxElements)
        || !readLimit(p, u"max-login-failures"_s, maxFailures)
        || !readLimit(p, u"max-login-failures-per-user"_s, userFailures)
        || !readLimit(p, u"max-login-failures-total"_s, totalFailures)
        || !readLimit(p, u"max-mails"_s, maxMails) || !readLimit(p, u"max-mails-total"_s, totalMails)
        || !readLimit(p, u"max-logouts-per-connection"_s, connectionLogouts)
        || !readLimit(p, u"max-logouts-per-user"_s, userLogouts)
        || !readLimit(p, u"max-connections"_s, maxConnections)
        || !readLimit(p, u"max-connections-per-address"_s, perAddress)
        || !readLimit(p, u"max-commands"_s, maxCommands)
        || !readLimit(p, u"max-held-results"_s, maxHeldResults)
        || !readLimit(p, u"max-held-result-bytes"_s, wire.maxHeldResultBytes)
        || !readLimit(p, u"idle-timeout-s"_s, idleSeconds)
        || !readLimit(p, u"request-timeout-ms"_s, requestMs))
        return 2;
    // Clamps to the int range instead of wrapping, e.g. --max-commands 5000000000 becomes
    // 2147483647.
    const auto toInt = [](qint64 v) { return int(std::min<qint64>(v, std::numeric_limits<int>::max())); };
    access.maxFailures = toInt(maxFailures);
    access.maxFailuresPerUser = toInt(userFailures);
    access.maxFailuresTotal = toInt(totalFailures);
    // The text allowances grow with the number of mails (3,276 characters a mail on average).
    const qint64 mailCharacters = AccessOptions {}.maxMailCharacters / AccessOptions {}.maxMails;
    // Computed from the 64-bit count before clamping, so --max-mails 40 gives an allowance of 40
    // times the per-mail average.
    access.maxMailCharacters = maxMails * mailCharacters;
    access.maxMails = toInt(maxMails);
    access.maxMailCharactersTotal = totalMails * mailCharacters;
    access.maxMailsTotal = toInt(totalMails);
    access.maxLogoutsPerConnection = toInt(connectionLogouts);
    access.maxLogoutsPerUser = toInt(userLogouts);
    wire.maxConnections = toInt(maxConnections);
    wire.maxConnectionsPerAddress = toInt(perAddress);
    wire.maxCommands = toInt(maxCommands);
    wire.maxHeldResults = toInt(maxHeldResults);
    // idleSeconds came from the duration's own count, so an unchanged default converts back to the
    // same timeout.
    wire.idleTimeout = std::chrono::seconds(idleSeconds);
    wire.readTimeout = std::chrono::milliseconds(requestMs);

    ServerLog log(*level, std::chrono::milliseconds(slowCallMs));
    // Applied after the user's --max-connections, so even an explicit value is lowered to fit the
    // open-file limit.
    fitConnectionsToOpenFiles(wire, log);
    // The log is declared before the server, so it is destroyed after the server and this pointer
    // stays valid for the server's whole life.
    wire.events = &log;
    MorvexServer server(makeStorageProvider(storage), wire, access);
    // A failure to listen, such as an address already in use, is reported with the server's own
    // error text.
    if (!server.listen(address, quint16(port)))
        return fail(u"%1:%2 dinlenemiyor: %3"_s.arg(address.toString()).arg(port).arg(server.errorString()));
    out() << "morvex-server: listening on " << address.toString() << ':' << server.port() << " (database "
          << storage.database << ')' << Qt::endl;
    // Blocks the main thread until SIGINT or SIGTERM arrives; the signal number is not used.
    int received = 0;
    sigwait(&stopSignals, &received);
    // Its result is not checked: it either returns 0 or ends the process itself.
    stopGracefully(server, log);
    out() << "morvex-server: stopped" << Qt::endl;
    return 0;
}

} // namespace

// Returns the process exit code: 0 on success and 2 for a reported failure.
int runServerCommand(const QStringList &arguments)
{
    QCommandLineParser p;
    p.setApplicationDescription(u"morvex reference application server (DataSnap TCP/IP over SQLite)"_s);
    p.addHelpOption();
    p.addVersionOption();
    // The last two options carry default values, which is why serve can read them without checking
    // isSet.
    p.addOptions({
        { u"db"_s, u"Database file (default morvex.db)."_s, u"FILE"_s },
        { u"listen"_s, u"Address to listen on (default 127.0.0.1)."_s, u"ADDR"_s },
        { u"port"_s, u"TCP port (default 9090; 0 = any free port)."_s, u"N"_s },
        { u"allow-remote"_s, u"Allow listening on an address other than loopback."_s },
        { u"max-stock-rows"_s, u"Most rows a stock search returns (default 5000; 0 = all)."_s, u"N"_s },
        { u"no-stock-cache"_s,
            u"Query the stock table on every stock list instead of keeping it in memory."_s },
        { u"max-message-bytes"_s, u"Largest request accepted, in bytes (default 16777216)."_s, u"N"_s },
        { u"max-message-elements"_s, u"Most elements of one request (default 20000)."_s, u"N"_s },
        { u"allow-legacy-clients"_s,
            u"Serve clients that send no credentials (DSAuthenticationUser/Password) as before: any account, passwords included."_s },
        { u"max-login-failures"_s,
            u"Failed logins (wrong credentials, unknown computer identities) one address may make a minute (default 10)."_s,
            u"N"_s },
        { u"max-login-failures-per-user"_s,
            u"Failed logins under one user name from any address a minute (default 10); an address the user logged in from within the hour is spared."_s,
            u"N"_s },
        { u"max-login-failures-total"_s,
            u"Failed logins from all addresses together a minute (default 100); an address a user logged in from within the hour is spared for that user."_s,
            u"N"_s },
        { u"max-mails"_s,
            u"Mails and request forms one address may send an hour (default 20), with 3276 characters each on average."_s,
            u"N"_s },
        { u"max-mails-total"_s,
            u"Mails and request forms all connections without a login may send together an hour (default 200), with 3276 characters each on average."_s,
            u"N"_s },
        { u"max-logouts-per-connection"_s, u"Logouts (CikisGonder) one connection may report (default 4)."_s,
            u"N"_s },
        { u"max-logouts-per-user"_s, u"Logouts (CikisGonder) one user may report an hour (default 60)."_s,
            u"N"_s },
        { u"max-connections"_s,
            u"Connections served at once (default 512, lowered to fit the open-file limit); the last tenth only for addresses holding none."_s,
            u"N"_s },
        { u"max-connections-per-address"_s, u"Connections one address may hold at once (default 64)."_s,
            u"N"_s },
        { u"max-commands"_s,
            u"Commands one connection may hold open (default 256); one more is refused with an error reply."_s,
            u"N"_s },
        { u"max-held-results"_s,
            u"Commands of one connection holding results still to read (default 16); executing one more drops the results of the one executed longest ago."_s,
            u"N"_s },
        { u"max-held-result-bytes"_s,
            u"Bytes of results all connections may hold together (default 201326592); past it the results held longest go, whichever connection holds them."_s,
            u"N"_s },
        { u"idle-timeout-s"_s,
            u"Close a connection that sends no complete request for N seconds (default 600)."_s, u"N"_s },
        { u"request-timeout-ms"_s,
            u"Time a whole request may take to arrive, and every write (default 60000)."_s, u"N"_s },
        { u"init-demo"_s, u"Create a demo database in FILE and exit."_s, u"FILE"_s },
        { u"stock"_s, u"Number of stock items of the demo database (default 3000)."_s, u"N"_s },
        { u"register-identity"_s, u"Bind this computer identity to the demo dealer (or --as USER)."_s,
            u"ID"_s },
        { u"bind-identity"_s, u"Bind a computer identity to --as USER in --db and exit."_s, u"ID"_s },
        { u"as"_s, u"User name for --register-identity / --bind-identity."_s, u"USER"_s },
        { u"backup"_s,
            u"Copy a consistent snapshot of --db DB to FILE (also while a server serves DB) and exit."_s,
            u"FILE"_s },
        { u"log-level"_s,
            u"Least level logged to stderr: error, warning (default), info (adds connections) or debug (adds every call)."_s,
            u"LEVEL"_s, u"warning"_s },
        { u"slow-call-ms"_s, u"Log calls that take at least N milliseconds (default 1000)."_s, u"N"_s,
            QString::number(kDefaultSlowCallMs) },
    });
    // Unknown options and missing option values fail here, before any mode runs.
    if (!p.parse(arguments))
        return fail(p.errorText());
    if (p.isSet(u"help"_s) || p.isSet(u"help-all"_s)) {
        out() << p.helpText();
        return 0;
    }
    if (p.isSet(u"version"_s)) {
        out() << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
              << Qt::endl;
        return 0;
    }
    // Any positional word is an error, since every input is given as an option.
    if (!p.positionalArguments().isEmpty())
        return fail(u"beklenmeyen argüman: "_s + p.positionalArguments().join(u' '));
    try {
        // Modes are tried in this order, so if several are given only the first runs, e.g.
        // --init-demo together with --backup only creates the demo.
        if (p.isSet(u"init-demo"_s))
            return initDemo(p);
        if (p.isSet(u"backup"_s))
            return backup(p);
        if (p.isSet(u"bind-identity"_s)) {
            if (!p.isSet(u"as"_s))
                return fail(u"--bind-identity için --as USER gerekir"_s);
            // Binds the identity in the given database and exits without serving.
            bindIdentity(p.isSet(u"db"_s) ? p.value(u"db"_s) : u"morvex.db"_s, p.value(u"bind-identity"_s),
                p.value(u"as"_s));
            out() << "morvex-server: " << p.value(u"bind-identity"_s) << " -> " << p.value(u"as"_s)
                  << Qt::endl;
            return 0;
        }
        return serve(p);
    } catch (const DatabaseFailure &e) {
        return fail(e.detail()); // the operator at the console reads the database's own words
    } catch (const std::exception &e) {
        // Any other standard exception, such as a backup failure, also ends as exit code 2 with
        // its message.
        return fail(QString::fromStdString(e.what()));
    }
}

} // namespace morvex::server
