// The dealer's calls through the client's remote layer (DataSnapConnection, the generated
// TServerMethods1Client, RecordSet) against a running morvex-server:
//   dump       --port P --identity ID --search S --copy-file F --schema-file S --bytes-file B
//              the stock search's rows in COPY format for PostgreSQL, and the bytes on the wire;
//              with --db FILE --search-file F --order-search S3 --order-file O also each item's
//              search column (stokno, arama) and the stock numbers StokAraOrvex(S3) answers, in order
//   table      --port P --identity ID --search S --runs R          (figure 1)
//   latency    --port P --runs R --calls K --new-calls K2          (figure 2)
//   throughput --port P --identity ID --clients 1,8,32 --seconds T --runs R --search S2  (figure 3)
//              [--workloads basket,search] [--search-series NAME: the search's key, StokAraOrvex]
// Each identity's session is fetched on a connection logged in as the user it is bound to
// (--user, default the demo dealer; --staff-user for --staff-identity, default PERSONEL1;
// --password, default the demo users'), and its calls go on connections logged in as that user.

#include "CopyFormat.h"
#include "Loopback.h"
#include "SampleLog.h"

#include "core/data/RecordSet.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace morvex;
using namespace morvex::bench;

namespace {

// Builds loopback settings for the given port, sets credentials only when a user name is given,
// and opens the connection before handing it back. With no user, as the latency figure uses it,
// the connection opens without credentials.
std::unique_ptr<DataSnapConnection> openConnection(
    int port, const QString &user = {}, const QString &password = {})
{
    DataSnapSettings settings;
    settings.hostName = QStringLiteral("127.0.0.1");
    settings.port = QString::number(port);
    auto connection = std::make_unique<DataSnapConnection>(std::move(settings));
    if (!user.isEmpty())
        connection->setCredentials(user, password);
    connection->open();
    return connection;
}

// A connection for a session's calls: the server answers them on a connection logged in as the
// session's user.
std::unique_ptr<DataSnapConnection> openConnection(int port, const TSonucBilgisi &session)
{
    // The session record carries its own user name (ADI) and password (SIFRE), so every call made
    // for a session goes out as that session's user.
    return openConnection(port, session.ADI(), session.SIFRE());
}

// The session record the server keeps for this computer's identity, as the login fetches it.
TSonucBilgisi login(int port, const Options &options, std::string_view identityOption)
{
    // The option name picks the role: "staff-identity" reads --staff-user with PERSONEL1 as
    // default, any other name reads --user with BAYI0 as default; both share --password and its
    // demo default.
    const bool staff = identityOption == "staff-identity";
    const std::string identity = options.text(identityOption);
    auto connection = openConnection(port,
        QString::fromStdString(options.text(staff ? "staff-user" : "user", staff ? "PERSONEL1" : "BAYI0")),
        QString::fromStdString(options.text("password", "1234")));
    TServerMethods1Client proxy(*connection);
    // A missing record and a record whose CARINO is zero are both taken to mean the identity has
    // no account, and the command stops with an exception.
    std::unique_ptr<TSonucBilgisi> record = proxy.BuyukGetir(QString::fromStdString(identity));
    if (!record || record->CARINO() == 0)
        throw std::runtime_error("no account is registered to identity " + identity);
    // The session is returned by value, so the fetched record and the connection used to fetch it
    // are both released when the function returns.
    return *record;
}

// Calls that take a session take it as a unique_ptr, so each call is handed a fresh copy made with
// Kopyala and the caller's const session is never given away.
std::unique_ptr<TSonucBilgisi> copyOf(const TSonucBilgisi &session)
{
    auto copy = std::make_unique<TSonucBilgisi>();
    copy->Kopyala(session);
    return copy;
}

// Maps each field type to the PostgreSQL column type written into the schema file beside the COPY
// data.
std::string pgType(FieldType type)
{
    switch (type) {
    case FieldType::Text: return "text";
    case FieldType::Int32: return "integer";
    case FieldType::Int64: return "bigint";
    case FieldType::Double: return "double precision";
    case FieldType::DateTime: return "timestamp";
    case FieldType::Boolean: return "boolean";
    case FieldType::Bytes: return "bytea";
    }
    // Only reached for a value outside the listed enumerators, which then falls back to a text
    // column.
    return "text";
}

// Raw bytes of the values: texts as UTF-8, 32-bit integers 4, 64-bit 8, doubles 8, date-times
// 8, booleans 1, byte arrays their length, nulls 0.
std::size_t rawBytes(const RecordSet &set)
{
    // Walks the set column by column and skips nulls. Int64, Double and DateTime all fall to the
    // default of 8. For example, an Int32 column of three rows with one null adds 8, and a text
    // value "ÇA" adds 3, because Ç takes two bytes in UTF-8.
    std::size_t total = 0;
    for (int c = 0; c < set.fieldCount(); ++c) {
        const FieldType type = set.field(c).type;
        for (int r = 0; r < set.rowCount(); ++r) {
            if (set.isNull(r, c))
                continue;
            switch (type) {
            case FieldType::Text: total += std::size_t(set.text(r, c).toUtf8().size()); break;
            case FieldType::Int32: total += 4; break;
            case FieldType::Boolean: total += 1; break;
            case FieldType::Bytes: total += std::size_t(set.bytes(r, c).size()); break;
            default: total += 8; break;
            }
        }
    }
    return total;
}

void appendNumber(std::string &line, double value)
{
    // std::to_chars without a precision writes the shortest text that reads back to the same
    // double; 64 characters is more than any double needs in that form.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

void dump(const Options &options)
{
    // Two connections are opened for the same session: this direct one serves only the ordered
    // search further down, and the counted one below serves the measured call.
    const int port = int(options.number("port", 9090));
    const QString search = QString::fromStdString(options.text("search", "ORV"));
    const TSonucBilgisi session = login(port, options, "identity");
    auto direct = openConnection(port, session);

    // Once through a relay that counts what the answer puts on the wire.
    CountingRelay relay { std::uint16_t(port) };
    auto counted = openConnection(relay.port(), session);
    RecordSet set;
    {
        TServerMethods1Client proxy(*counted);
        // The counters are reset after the connection and proxy exist and right before the call,
        // so the counts read afterwards cover the StokAraOrvex exchange rather than the
        // connection's setup.
        relay.reset();
        set = proxy.StokAraOrvex(search, copyOf(session));
    }
    // Both counts are read before the connection is closed, so whatever closing sends is left out
    // of them.
    const std::uint64_t answerBytes = relay.bytesToClient(), requestBytes = relay.bytesToServer();
    counted->close();

    // The schema lists the columns in the set's own order with their PostgreSQL types, matching
    // the column order of every COPY line written below.
    std::vector<CopyColumn> columns;
    for (int c = 0; c < set.fieldCount(); ++c)
        columns.push_back({ set.field(c).name.toStdString(), pgType(set.field(c).type) });
    writeSchema(options.text("schema-file"), columns);
    // Opened in binary mode so each row ends with a bare '\n', as COPY's text format expects,
    // whatever the platform.
    std::ofstream out(options.text("copy-file"), std::ios::binary | std::ios::trunc);
    std::string line;
    for (int r = 0; r < set.rowCount(); ++r) {
        line.clear();
        for (int c = 0; c < set.fieldCount(); ++c) {
            // Columns are separated by one tab with none before the first, the COPY text format's
            // default delimiter.
            if (c)
                line += '\t';
            if (set.isNull(r, c)) {
                // Nulls are written as the COPY null marker and skip the type switch entirely.
                line += kCopyNull;
                continue;
            }
            switch (set.field(c).type) {
            case FieldType::Int32: line += std::to_string(set.int32(r, c)); break;
            case FieldType::Int64: line += std::to_string(set.int64(r, c)); break;
            case FieldType::Double: appendNumber(line, set.real(r, c)); break;
            case FieldType::Boolean: line += set.boolean(r, c) ? "t" : "f"; break;
            case FieldType::DateTime:
                // Date-times go out as ISO 8601 text with milliseconds, which PostgreSQL's
                // timestamp input accepts.
                line += set.dateTime(r, c).toString(Qt::ISODateWithMs).toStdString();
                break;
            // The C++ literal is two backslashes and an x. COPY's text format turns the doubled
            // backslash back into one, so bytea receives its hex form \x; bytes 01 AB are written
            // as \\x01ab.
            case FieldType::Bytes: line += "\\\\x" + set.bytes(r, c).toHex().toStdString(); break;
            // Only text goes through appendCopyField; the other types' renderings are appended as
            // they are.
            case FieldType::Text: appendCopyField(line, set.text(r, c).toStdString()); break;
            }
        }
        line += '\n';
        out << line;
    }
    // The stream's state is checked once after all rows, so a failure on any earlier write is
    // still caught here.
    if (!out)
        throw std::runtime_error("cannot write " + options.text("copy-file"));
    // The bytes file receives only the answer's byte count; the request count goes to the log
    // alone.
    std::ofstream(options.text("bytes-file"), std::ios::trunc) << answerBytes << '\n';

    const std::size_t raw = rawBytes(set);
    info("f1.rows",
        std::to_string(set.rowCount()) + " rows × " + std::to_string(set.fieldCount())
            + " columns, the answer to StokAraOrvex(\"" + search.toStdString() + "\")");
    info("f1.wire",
        "morvex on the wire: " + std::to_string(answerBytes) + " bytes answer, "
            + std::to_string(requestBytes) + " bytes request");
    info("f1.raw", "raw bytes of the values: " + std::to_string(raw));
    // The raw size is also recorded as a sample in MiB, so 1048576 bytes of values give 1.0.
    sample("f4.raw", double(raw) / (1024.0 * 1024.0), "MiB");

    // For PostgreSQL's search (figure 3): each item's search column as the database file holds
    // it, and the stock numbers the dealer's search answers, in order, to check PostgreSQL's.
    if (options.has("search-file")) {
        // Reads the database file named by --db directly, not through the server, to write each
        // item's stock number and search column.
        server::SqliteDatabase db(QString::fromStdString(options.text("db")));
        server::SqliteStatement &rows = db.prepare("SELECT stokno, arama FROM stok");
        std::ofstream searchOut(options.text("search-file"), std::ios::binary | std::ios::trunc);
        while (rows.step()) {
            searchOut << rows.int64(0) << '\t';
            // The line buffer left over from the COPY loop is cleared and reused, so each search
            // column is passed through appendCopyField on its own.
            line.clear();
            appendCopyField(line, rows.utf8(1));
            searchOut << line << '\n';
        }
        const QString text = QString::fromStdString(options.text("order-search", "BALATA PASSAT"));
        // This search uses the direct connection, so its traffic never passes through the counting
        // relay.
        TServerMethods1Client proxy(*direct);
        const RecordSet answer = proxy.StokAraOrvex(text, copyOf(session));
        std::ofstream orderOut(options.text("order-file"), std::ios::trunc);
        // The stock numbers are written one per line in the order of the answer's rows, which is
        // the order the check against PostgreSQL relies on.
        const int stokno = answer.fieldIndex(u"STOK_STOKNO");
        for (int r = 0; r < answer.rowCount(); ++r)
            orderOut << answer.int32(r, stokno) << '\n';
    }
}

void table(const Options &options)
{
    const int port = int(options.number("port", 9090));
    // Run -1 is a warm-up: it is timed and its row count is checked, but it gives no sample.
    const int runs = int(options.number("runs", 7));
    const QString search = QString::fromStdString(options.text("search", "ORV"));
    const long long expectRows = options.number("expect-rows", -1);
    const TSonucBilgisi session = login(port, options, "identity");
    auto connection = openConnection(port, session);
    TServerMethods1Client proxy(*connection);
    for (int run = -1; run < runs; ++run) {
        // A fresh set is made on each pass and filled from the answer, so every fetch, warm-up
        // included, fills an empty set.
        RecordSet stockList; // the tab's set, which keeps its columns between searches
        const long long faults = minorFaults();
        const auto start = Clock::now();
        stockList.fillFrom(proxy.StokAraOrvex(search, copyOf(session)));
        const double ms = millisecondsSince(start);
        // Page faults are reported once, on run 0, the first fetch after the warm-up.
        if (run == 0)
            info("f6.faults.morvex",
                "client-side page faults (first touches of fresh pages) in one fetch: morvex "
                    + std::to_string(minorFaults() - faults));
        // A negative --expect-rows, the default, turns the row check off; otherwise every pass,
        // warm-up included, must return exactly that many rows.
        if (expectRows >= 0 && stockList.rowCount() != expectRows)
            throw std::runtime_error("the search returned " + std::to_string(stockList.rowCount())
                + " rows, not " + std::to_string(expectRows));
        // Each sample is one whole fetch in milliseconds, including the copy of the session and
        // the fill.
        if (run >= 0)
            sample("f1.morvex", ms, "ms");
    }
}

void latency(const Options &options)
{
    const int port = int(options.number("port", 9090));
    const int runs = int(options.number("runs", 7));
    const int calls = int(options.number("calls", 1000));
    const int newCalls = int(options.number("new-calls", 100));
    const QString text = QStringLiteral("morvex1234");
    {
        // The first phase reuses one connection opened without credentials; each sample is the
        // mean of --calls echoes in microseconds, and a wrong echo stops the command.
        auto connection = openConnection(port);
        TServerMethods1Client proxy(*connection);
        for (int run = -1; run < runs; ++run) {
            const auto start = Clock::now();
            for (int i = 0; i < calls; ++i) {
                if (proxy.EchoString(text) != text)
                    throw std::runtime_error("EchoString answered something else");
            }
            if (run >= 0)
                sample("f2.echo.open", microsecondsSince(start) / calls, "us");
        }
    }
    // What every background load pays: a clone of the main connection, opened, a proxy made
    // on it, one call (prepare and execute), then all of it closed and destroyed.
    DataSnapSettings settings;
    settings.hostName = QStringLiteral("127.0.0.1");
    settings.port = QString::number(port);
    // This connection is never opened itself; it only serves as the template each clone is made
    // from.
    const DataSnapConnection main(settings);
    std::vector<double> each;
    for (int run = -1; run < runs; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < newCalls; ++i) {
            const auto one = Clock::now();
            std::unique_ptr<DataSnapConnection> clone = main.clone();
            clone->open();
            {
                TServerMethods1Client proxy(*clone);
                if (proxy.EchoString(text) != text)
                    throw std::runtime_error("EchoString answered something else");
            }
            clone->close();
            // Each cycle's time is stored on its own as well as summed, so the median and maximum
            // below are taken over every measured cycle of every sampled run.
            if (run >= 0)
                each.push_back(microsecondsSince(one));
        }
        if (run >= 0)
            sample("f2.echo.new", microsecondsSince(start) / newCalls, "us");
    }
    std::sort(each.begin(), each.end());
    // After sorting, the median is the element at size/2: with 7 runs of 100 calls that is index
    // 350 of 700.
    sample("f2.echo.new.p50", each[each.size() / 2], "us");
    sample("f2.echo.new.max", each.back(), "us");
}

// Latencies of one method over all clients of a run.
struct ClientResult
{
    // Samples are kept per method name so the caller can merge them across clients method by
    // method.
    std::map<std::string, Latencies> latencies;
    // Only lines this client kept in the basket appear here, with the quantity they were last
    // updated to.
    std::map<int, double> left; // stokno -> quantity the client's calls left in the basket
    // A non-empty error means the client stopped early; the caller then aborts the whole workload.
    std::string error;
};

// One client of the basket workload, on an account of its own (or shared with clients that work
// on other stock numbers). A cycle is what a dealer does to the basket: four items put in
// (SepetEkle), the basket read back (SepetVer) for their line numbers, each quantity changed
// (SepetGuncelle), and two of the lines taken out again (SepetSatirSil); once twenty lines are
// left the cycle takes all four out, so the basket stays the size of a real one.
ClientResult basketClient(
    int port, const TSonucBilgisi &session, int firstStock, int lastStock, Clock::time_point deadline)
{
    // Any exception thrown inside the loop ends this client and is recorded in the result rather
    // than escaping its thread.
    ClientResult result;
    try {
        auto connection = openConnection(port, session);
        TServerMethods1Client proxy(*connection);
        const int carino = session.CARINO();
        constexpr int kPerCycle = 4, kKept = 20;
        // Stock numbers advance in groups of four, and a group is started only if it fits inside
        // the client's range and the deadline has not passed. With range 1..10 the groups are 1-4
        // and 5-8, while 9-12 does not fit and is never started.
        for (int stokno = firstStock; stokno + kPerCycle - 1 <= lastStock && Clock::now() < deadline;
             stokno += kPerCycle) {
            for (int k = 0; k < kPerCycle; ++k) {
                const auto start = Clock::now();
                // Each put is timed on its own, including the copy of the session passed with it.
                proxy.SepetEkle(copyOf(session), carino, stokno + k, QString(), QString(), 1, 18, 100, 10,
                    session.Sirano(), 0);
                result.latencies["SepetEkle"].add(microsecondsSince(start));
            }
            auto start = Clock::now();
            const RecordSet basket = proxy.SepetVer(carino);
            result.latencies["SepetVer"].add(microsecondsSince(start));
            // Only rows for this cycle's four stock numbers are mapped to their line numbers;
            // lines kept from earlier cycles, and other clients' lines on a shared account, are
            // ignored.
            const int stockColumn = basket.fieldIndex(u"STOKNO"), lineColumn = basket.fieldIndex(u"SIRANO");
            std::map<int, int> lineOf;
            for (int r = 0; r < basket.rowCount(); ++r) {
                const int s = basket.int32(r, stockColumn);
                if (s >= stokno && s < stokno + kPerCycle)
                    lineOf[s] = basket.int32(r, lineColumn);
            }
            // Unless all four lines just put in come back, the client stops with an error.
            if (int(lineOf.size()) != kPerCycle)
                throw std::runtime_error("SepetVer lacks lines just added (" + std::to_string(lineOf.size())
                    + " of " + std::to_string(kPerCycle) + ")");
            // This is decided once per cycle. Each keeping cycle keeps two new stock numbers, so
            // after ten cycles twenty lines are kept and every later cycle removes all four.
            const bool keepTwo = int(result.left.size()) < kKept;
            for (int k = 0; k < kPerCycle; ++k) {
                // The quantity is 2, 3 or 4, depending on the stock number modulo 3; stock number
                // 5 gives 2 + 2 = 4.
                const double quantity = 2 + (stokno + k) % 3;
                start = Clock::now();
                proxy.SepetGuncelle(copyOf(session), carino, stokno + k, QString(), QString(), quantity, 18,
                    100, 10, session.Sirano(), lineOf[stokno + k]);
                result.latencies["SepetGuncelle"].add(microsecondsSince(start));
                // In a keeping cycle the items at k 0 and 2 stay, recorded with their updated
                // quantity for the final check; the items at k 1 and 3 are deleted by their line
                // numbers.
                if (keepTwo && k % 2 == 0) {
                    result.left[stokno + k] = quantity;
                    continue;
                }
                start = Clock::now();
                proxy.SepetSatirSil(copyOf(session), lineOf[stokno + k], QString());
                result.latencies["SepetSatirSil"].add(microsecondsSince(start));
            }
        }
    } catch (const std::exception &e) {
        result.error = e.what();
    }
    return result;
}

ClientResult searchClient(
    int port, const TSonucBilgisi &session, const QString &text, Clock::time_point deadline)
{
    // Calls the search back to back until the deadline, timing each call; an answer with no rows
    // counts as a failure and ends the client.
    ClientResult result;
    try {
        auto connection = openConnection(port, session);
        TServerMethods1Client proxy(*connection);
        while (Clock::now() < deadline) {
            const auto start = Clock::now();
            const RecordSet rows = proxy.StokAraOrvex(text, copyOf(session));
            result.latencies["StokAraOrvex"].add(microsecondsSince(start));
            if (rows.rowCount() == 0)
                throw std::runtime_error("StokAraOrvex found nothing");
        }
    } catch (const std::exception &e) {
        result.error = e.what();
    }
    return result;
}

// Compares the stored basket with what the clients' calls left; returns the differences.
std::string checkBasket(TServerMethods1Client &proxy, int carino, const std::map<int, double> &expected)
{
    // Reads the account's basket through the caller's proxy; if two rows carry the same stock
    // number, the later row's quantity is the one kept.
    RecordSet stored = proxy.SepetVer(carino);
    const int stockColumn = stored.fieldIndex(u"STOKNO"), quantityColumn = stored.fieldIndex(u"MIKTAR");
    // A negative column index means SepetVer's answer lacks that column, which is reported as the
    // difference itself.
    if (stockColumn < 0 || quantityColumn < 0)
        return "SepetVer has no STOKNO or MIKTAR column";
    std::map<int, double> found;
    for (int r = 0; r < stored.rowCount(); ++r)
        found[stored.int32(r, stockColumn)] = stored.real(r, quantityColumn);
    // Lost are expected stock numbers that are absent, wrong are those stored with a different
    // quantity, and extra are stored stock numbers that were not expected. The quantities are
    // small whole numbers, so comparing the doubles exactly is reliable.
    int lost = 0, wrong = 0, extra = 0;
    for (const auto &[stokno, quantity] : expected) {
        const auto it = found.find(stokno);
        if (it == found.end())
            ++lost;
        else if (it->second != quantity)
            ++wrong;
    }
    for (const auto &[stokno, quantity] : found)
        extra += expected.count(stokno) == 0;
    if (lost || wrong || extra)
        return std::to_string(lost) + " lines lost, " + std::to_string(wrong) + " with a wrong quantity, "
            + std::to_string(extra) + " that should be gone (of " + std::to_string(expected.size()) + ")";
    // An empty string means the stored basket matches exactly.
    return {};
}

void throughput(const Options &options)
{
    const int port = int(options.number("port", 9090));
    const int runs = int(options.number("runs", 3));
    // The run length comes from --millis, 2000 by default, i.e. two seconds per run.
    const double seconds = double(options.number("millis", 2000)) / 1000.0;
    const int stockCount = int(options.number("stock", 100000));
    const QString search = QString::fromStdString(options.text("search", "BALATA PASSAT"));
    const std::string workloads = options.text("workloads", "basket,search");
    const std::string searchSeries = options.text("search-series", "StokAraOrvex");
    const TSonucBilgisi dealer = login(port, options, "identity");
    const TSonucBilgisi staff = login(port, options, "staff-identity");
    auto connection = openConnection(port, staff);
    TServerMethods1Client admin(*connection);

    // Staff may work on any account, so every client gets an account's basket of its own.
    std::vector<TSonucBilgisi> accounts;
    {
        // An empty search text is passed to CariAra; each account listed becomes a copy of the
        // staff session with that account's number put in its place.
        const RecordSet all = admin.CariAra(copyOf(staff), QString());
        const int column = all.fieldIndex(u"CARINO");
        for (int r = 0; r < all.rowCount(); ++r) {
            accounts.push_back(staff);
            accounts.back().setCARINO(all.int32(r, column));
        }
    }
    if (accounts.empty())
        throw std::runtime_error("CariAra lists no accounts");
    // Every listed account's basket is emptied before each basket run and once more before the
    // search runs.
    auto clearBaskets = [&] {
        for (const TSonucBilgisi &account : accounts)
            admin.SepetHepsiniSil(copyOf(account));
    };
    auto deadlineIn = [&] {
        return Clock::now()
            + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    long long checkedLines = 0;
    int checkedRuns = 0;
    std::string problems;

    for (const int clients : options.numbers("clients", "1,8,32")) {
        // The basket runs only happen when the --workloads text contains "basket".
        for (int run = 0; run < runs && workloads.find("basket") != std::string::npos; ++run) {
            clearBaskets();
            const auto deadline = deadlineIn();
            std::vector<ClientResult> results(static_cast<std::size_t>(clients));
            std::vector<std::thread> threads;
            // Integer division gives each client an equal slice of stock numbers: with 100000
            // items and 8 clients, client 1 gets 12501..25000. Clients that share an account
            // therefore never touch the same stock numbers.
            const int share = stockCount / clients;
            const auto start = Clock::now();
            for (int c = 0; c < clients; ++c) {
                // Each thread writes only its own slot of the results vector, which is sized
                // before any thread starts and read only after all have joined.
                threads.emplace_back([&, c] {
                    results[std::size_t(c)] = basketClient(port, accounts[std::size_t(c) % accounts.size()],
                        1 + c * share, (c + 1) * share, deadline);
                });
            }
            for (std::thread &t : threads)
                t.join();
            // Elapsed time runs from before the first thread starts until the last one joins, so
            // it includes each client's connection setup.
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            std::map<std::string, Latencies> merged;
            std::map<int, std::map<int, double>> expected; // account -> stokno -> quantity
            for (int c = 0; c < clients; ++c) {
                ClientResult &r = results[std::size_t(c)];
                // A single failed client aborts the whole throughput command.
                if (!r.error.empty())
                    throw std::runtime_error("basket client: " + r.error);
                for (auto &[method, lat] : r.latencies)
                    merged[method].us.insert(merged[method].us.end(), lat.us.begin(), lat.us.end());
                // Kept lines are gathered per account; clients sharing an account work on disjoint
                // stock numbers, so their entries never collide.
                expected[accounts[std::size_t(c) % accounts.size()].CARINO()].insert(
                    r.left.begin(), r.left.end());
            }
            // Besides one series per method, every method's samples are pooled into the combined
            // "basket" series.
            Latencies all;
            for (auto &[method, lat] : merged) {
                all.us.insert(all.us.end(), lat.us.begin(), lat.us.end());
                emitRun(method, clients, lat, elapsed);
            }
            emitRun("basket", clients, all, elapsed);
            for (const auto &[carino, lines] : expected) {
                // A mismatch does not stop the command; each one is appended to the problems
                // reported at the end, and the checked line count grows either way.
                const std::string difference = checkBasket(admin, carino, lines);
                if (!difference.empty())
                    problems += (problems.empty() ? "" : "; ") + std::to_string(clients)
                        + " clients, account " + std::to_string(carino) + ": " + difference;
                checkedLines += static_cast<long long>(lines.size());
            }
            ++checkedRuns;
        }
        clearBaskets();
        for (int run = 0; run < runs && workloads.find("search") != std::string::npos; ++run) {
            const auto deadline = deadlineIn();
            std::vector<ClientResult> results(static_cast<std::size_t>(clients));
            std::vector<std::thread> threads;
            const auto start = Clock::now();
            for (int c = 0; c < clients; ++c)
                threads.emplace_back(
                    [&, c] { results[std::size_t(c)] = searchClient(port, dealer, search, deadline); });
            for (std::thread &t : threads)
                t.join();
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            Latencies merged;
            for (ClientResult &r : results) {
                if (!r.error.empty())
                    throw std::runtime_error("search client: " + r.error);
                for (auto &[method, lat] : r.latencies)
                    merged.us.insert(merged.us.end(), lat.us.begin(), lat.us.end());
            }
            // The search series is named by --search-series, so runs against another search can be
            // told apart in the output.
            emitRun(searchSeries, clients, merged, elapsed);
        }
    }
    {
        // The row count is fetched once more on the staff connection, passing a copy of the
        // dealer's session as the search's session.
        const RecordSet rows = admin.StokAraOrvex(search, copyOf(dealer));
        info("f3.search",
            "the search text \"" + search.toStdString() + "\" finds " + std::to_string(rows.rowCount())
                + " rows for the dealer");
    }
    // The account and check lines are logged only when the basket workload ran.
    if (workloads.find("basket") == std::string::npos)
        return;
    info("f3.accounts",
        "basket clients work on " + std::to_string(accounts.size())
            + " accounts (clients beyond that share an account, on other stock items), as a staff user");
    if (problems.empty())
        info("f3.check",
            "nothing lost: " + std::to_string(checkedLines) + " stored lines checked after "
                + std::to_string(checkedRuns) + " runs");
    else
        info("f3.check", "LOST: " + problems);
}

} // namespace

int main(int argc, char *argv[])
{
    // The Qt application object is created before any option is parsed or connection opened, and
    // lives until main returns.
    QCoreApplication app(argc, argv);
    try {
        const Options options(argc, argv);
        if (options.command() == "dump")
            dump(options);
        else if (options.command() == "table")
            table(options);
        else if (options.command() == "latency")
            latency(options);
        else if (options.command() == "throughput")
            throughput(options);
        else {
            std::fprintf(stderr, "usage: bench_suite_remote dump|table|latency|throughput --port P ...\n");
            // An unknown command prints usage and returns 2; any exception returns 1 with its
            // message, and success returns 0.
            return 2;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_suite_remote: %s\n", e.what());
        return 1;
    }
    return 0;
}
