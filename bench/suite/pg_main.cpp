// The PostgreSQL anchors, through PostgreSQL's own client library on TCP loopback:
//   load     --port P --schema-file S --copy-file F    the stock rows into table stok (COPY FROM)
//   generate --rows N --schema-file S --copy-file F    stock-shaped rows of our own, used only when
//                                                      morvex-server could not provide its rows
//   table    --port P --runs R     SELECT * with every value copied out; COPY TO STDOUT into /dev/null
//   latency  --port P --runs R --calls K --new-calls K2   SELECT 1 on an open and on a new connection
//   search   --port P --schema-file S --order-file O --search TEXT --clients 1,8,32 --runs R --millis M
//            the dealer's search with a pg_trgm GIN index, after `load --search-file` (figure 3)

#include "CopyFormat.h"
#include "Loopback.h"
#include "SampleLog.h"

#include <libpq-fe.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace morvex::bench;

namespace {

// Owns one libpq connection for its whole lifetime, and throws if the connection did not open.
struct PgConnection
{
    PGconn *conn = nullptr;
    explicit PgConnection(const std::string &conninfo)
        : conn(PQconnectdb(conninfo.c_str()))
    {
        if (PQstatus(conn) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(conn);
            // The destructor does not run when the constructor throws, so the failed connection is
            // finished here before throwing.
            PQfinish(conn);
            throw std::runtime_error("PostgreSQL connection: " + message);
        }
    }
    ~PgConnection() { PQfinish(conn); }
    // Copies are deleted because two owners would each call `PQfinish` on the same connection.
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;
};

struct PgResult
{
    PGresult *result;
    explicit PgResult(PGresult *r)
        : result(r)
    {
    }
    ~PgResult() { PQclear(result); }
    PgResult(const PgResult &) = delete;
    PgResult &operator=(const PgResult &) = delete;
};

// A nonzero `port` replaces `--port` (default 5432); `table` uses it to connect through the
// counting relay instead of straight to the server.
std::string conninfo(const Options &options, int port = 0)
{
    return "host=127.0.0.1 port=" + std::to_string(port ? port : options.number("port", 5432))
        + " dbname=postgres user=" + options.text("user", "postgres") + " sslmode=disable gssencmode=disable";
}

// `expected` lets the COPY statements accept their own start status in place of command
// completion. The error message quotes only the first 60 characters of the SQL.
void exec(PGconn *conn, const std::string &sql, ExecStatusType expected = PGRES_COMMAND_OK)
{
    PgResult r(PQexec(conn, sql.c_str()));
    if (PQresultStatus(r.result) != expected)
        throw std::runtime_error(sql.substr(0, 60) + ": " + PQresultErrorMessage(r.result));
}

void copyIn(PGconn *conn, const std::string &copySql, const std::string &file)
{
    // The COPY statement must be accepted before any data is sent.
    exec(conn, copySql, PGRES_COPY_IN);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file);
    std::vector<char> block(1 << 20);
    // The file is sent in 1 MiB blocks. The final read is short and sets EOF, but its `gcount`
    // bytes are still sent before the loop ends.
    while (in) {
        in.read(block.data(), std::streamsize(block.size()));
        if (in.gcount() > 0 && PQputCopyData(conn, block.data(), int(in.gcount())) != 1)
            throw std::runtime_error(std::string("COPY FROM: ") + PQerrorMessage(conn));
    }
    if (PQputCopyEnd(conn, nullptr) != 1)
        throw std::runtime_error(std::string("COPY FROM: ") + PQerrorMessage(conn));
    {
        // The first result after the end of the data tells whether the server accepted the rows.
        PgResult done(PQgetResult(conn));
        if (PQresultStatus(done.result) != PGRES_COMMAND_OK)
            throw std::runtime_error(std::string("COPY FROM: ") + PQresultErrorMessage(done.result));
    }
    // The remaining results are drained so the connection is ready for the next command.
    while (PGresult *extra = PQgetResult(conn))
        PQclear(extra);
}

// The search's table: the stock rows with each item's search column (as morvex-server's
// database holds it) and a trigram GIN index on it, which answers "contains" (LIKE '%w%').
void loadSearchTable(PGconn *conn, const std::vector<CopyColumn> &columns, const std::string &searchFile)
{
    // The extension must exist before the index below can use `gin_trgm_ops`.
    exec(conn, "CREATE EXTENSION IF NOT EXISTS pg_trgm");
    // Both tables are dropped so that a second load starts from scratch.
    exec(conn, "DROP TABLE IF EXISTS stok_ara, arama");
    exec(conn, "CREATE TABLE arama (stokno integer PRIMARY KEY, arama text NOT NULL)");
    copyIn(conn, "COPY arama FROM STDIN", searchFile);
    std::string select = "CREATE TABLE stok_ara AS SELECT ";
    for (const CopyColumn &c : columns)
        select += "s.\"" + c.name + "\", ";
    // The inner join leaves out any stock row that has no entry in `arama`. The table `stok` must
    // already be filled, which is why `load` calls this after its own COPY.
    exec(conn, select + "a.arama FROM stok s JOIN arama a ON a.stokno = s.\"STOK_STOKNO\"");
    // The index is built after the rows are in, and VACUUM ANALYZE then gives the planner
    // statistics for the search's LIKE conditions.
    exec(conn, "CREATE INDEX stok_ara_arama ON stok_ara USING gin (arama gin_trgm_ops)");
    exec(conn, "VACUUM ANALYZE stok_ara");
}

void load(const Options &options)
{
    const std::vector<CopyColumn> columns = readSchema(options.text("schema-file"));
    PgConnection pg(conninfo(options));
    std::string create = "CREATE TABLE stok (";
    // Quoted names keep the schema file's letter case, which the later queries rely on, since they
    // quote the same names.
    for (std::size_t i = 0; i < columns.size(); ++i)
        create += (i ? ", " : "") + std::string("\"") + columns[i].name + "\" " + columns[i].type;
    create += ")";
    // Dropping first lets `load` run again over an existing database.
    exec(pg.conn, "DROP TABLE IF EXISTS stok");
    exec(pg.conn, create);
    copyIn(pg.conn, "COPY stok FROM STDIN", options.text("copy-file"));
    exec(pg.conn, "VACUUM ANALYZE stok");
    if (options.has("search-file"))
        loadSearchTable(pg.conn, columns, options.text("search-file"));
    // `pg_total_relation_size` also counts the table's indexes and TOAST data.
    PgResult count(PQexec(pg.conn, "SELECT count(*), pg_total_relation_size('stok') FROM stok"));
    info("f1.pgload",
        std::string("PostgreSQL table stok: ") + PQgetvalue(count.result, 0, 0) + " rows, "
            + PQgetvalue(count.result, 0, 1) + " bytes on disk");
}

// Stock-shaped rows: the same 32 columns with values of the lengths a stock list holds.
void generate(const Options &options)
{
    // Writes the schema file and then rows in COPY text format: tab-separated fields, one row per
    // line.
    const int rows = int(options.number("rows", 100000));
    const std::vector<CopyColumn> columns = stockColumns();
    writeSchema(options.text("schema-file"), columns);
    std::ofstream out(options.text("copy-file"), std::ios::binary | std::ios::trunc);
    // A fixed seed makes every run generate the same rows.
    std::mt19937 rng(20240611);
    const char *parts[] = { "FREN BALATASI ÖN", "YAĞ FİLTRESİ", "HAVA FİLTRESİ", "DEBRİYAJ SETİ",
        "AMORTİSÖR ARKA", "ROT BAŞI SAĞ", "SALINCAK SOL", "TRİGER KAYIŞI", "SU POMPASI", "BUJİ" };
    const char *brands[] = { "BOSCH", "VALEO", "MANN", "SACHS", "TRW", "FEBI", "MAHLE", "DELPHI" };
    const char *models[]
        = { "PASSAT 1.6 TDI", "DOBLO 1.3 MULTIJET", "CLIO IV 1.5 DCI", "FOCUS III 1.6 TDCI" };
    const char *groups[] = { "FREN SİSTEMİ", "MOTOR PARÇALARI", "SÜSPANSİYON", "ELEKTRİK", "FİLTRELER" };
    auto digits = [&](const char *prefix, int n) {
        std::string s = prefix;
        for (int i = 0; i < n; ++i)
            s += char('0' + rng() % 10);
        return s;
    };
    std::string line;
    // COPY maps fields to columns by position, so the order of the appends below must follow
    // `stockColumns()`, 32 fields in all. The first field is appended without escaping and without
    // a leading tab.
    for (int r = 0; r < rows; ++r) {
        line.clear();
        auto text = [&](const std::string &v) {
            line += '\t';
            appendCopyField(line, v);
        };
        // `std::to_string` prints six decimals, for example "12.500000".
        auto num = [&](double v) { line += '\t' + std::to_string(v); };
        auto integer = [&](long long v) { line += '\t' + std::to_string(v); };
        // List price in hundredths: 500 + (0 to 499999), divided by 100, gives 5.00 to 5004.99.
        const double liste = double(500 + rng() % 500000) / 100.0;
        // A discount of 0, 5, …, 40.
        const int indirim = int(rng() % 9) * 5;
        line += digits("869", 10);
        text(digits("FR-", 5));
        text(digits("1K0 615 ", 3) + " AA");
        text(rng() % 2 ? digits("7701 ", 6) : "");
        text(rng() % 4 == 0 ? digits("A", 9) : "");
        text(std::string(parts[rng() % 10]) + " " + models[rng() % 4]);
        text(rng() % 10 == 0 ? digits("", 8) : "");
        integer(1000 + r);
        text(digits("UK", 7));
        integer(r + 1);
        text(rng() % 3 == 0 ? parts[rng() % 10] : "");
        text(digits("DP", 6));
        text(digits("", 10));
        text("ADET");
        text(brands[rng() % 8]);
        text(models[rng() % 4]);
        text(groups[rng() % 5]);
        text(rng() % 5 == 0 ? "KAMPANYA" : "");
        num(double(rng() % 500));
        text(digits("P", 6));
        integer(18);
        num(double(rng() % 20));
        num(double(rng() % 20));
        num(liste);
        text(std::to_string(liste * 0.6));
        num(liste);
        // The comparisons give 0 or 1, written as integers.
        integer(rng() % 10 == 0);
        integer(rng() % 20 == 0);
        num(indirim);
        // With `liste` 100 and `indirim` 20, this gives 80, and the next line gives 80 × 1.18 =
        // 94.4.
        num(liste * (100 - indirim) / 100.0);
        num(liste * (100 - indirim) / 100.0 * 1.18);
        integer(rng() % 6);
        line += '\n';
        out << line;
    }
    // The stream's state is checked once, after all rows are written.
    if (!out)
        throw std::runtime_error("cannot write " + options.text("copy-file"));
}

// What a C++ program keeps of a result once the library's copy is freed: the values, typed.
struct CopiedTable
{
    // Only the vector that matches the column's kind is filled. `nulls` has one entry per row in
    // every column.
    struct Column
    {
        std::vector<std::string> texts;
        std::vector<long long> integers;
        std::vector<double> reals;
        std::vector<bool> nulls;
    };
    std::vector<Column> columns;
};

enum class Kind { Text, Integer, Real };

Kind kindOf(Oid type)
{
    switch (type) {
    case 20:
    case 21:
    case 23:
    case 16: return Kind::Integer; // int8, int2, int4, bool
    case 700:
    case 701:
    case 1700: return Kind::Real; // float4, float8, numeric
    // Any type not listed above is kept as its text.
    default: return Kind::Text;
    }
}

// Every row pushes a value, NULL or not, so a row's index is the same in `nulls` and in the value
// vector.
void copyOut(const PGresult *r, CopiedTable &table)
{
    const int rows = PQntuples(r), columns = PQnfields(r);
    table.columns.assign(std::size_t(columns), {});
    for (int c = 0; c < columns; ++c) {
        CopiedTable::Column &column = table.columns[std::size_t(c)];
        const Kind kind = kindOf(PQftype(r, c));
        column.nulls.resize(std::size_t(rows));
        if (kind == Kind::Text)
            column.texts.reserve(std::size_t(rows));
        else if (kind == Kind::Integer)
            column.integers.reserve(std::size_t(rows));
        else
            column.reals.reserve(std::size_t(rows));
        for (int row = 0; row < rows; ++row) {
            const bool null = PQgetisnull(r, row, c);
            column.nulls[std::size_t(row)] = null;
            const char *v = PQgetvalue(r, row, c);
            const int length = PQgetlength(r, row, c);
            if (kind == Kind::Text) {
                column.texts.emplace_back(v, std::size_t(length));
            } else if (kind == Kind::Integer) {
                long long n = 0;
                // A bool arrives as 't' or 'f'. A value that `from_chars` cannot read stays 0.
                if (*v == 't' || *v == 'f')
                    n = *v == 't';
                else
                    std::from_chars(v, v + length, n);
                column.integers.push_back(n);
            } else {
                double d = 0;
                std::from_chars(v, v + length, d);
                column.reals.push_back(d);
            }
        }
    }
}

void table(const Options &options)
{
    // Run -1 is a warm-up that is timed but never sampled.
    const int runs = int(options.number("runs", 7));
    PgConnection pg(conninfo(options));
    const char *query = "SELECT * FROM stok";
    for (int run = -1; run < runs; ++run) {
        CopiedTable copied;
        const long long faults = minorFaults();
        const auto start = Clock::now();
        {
            PgResult r(PQexec(pg.conn, query));
            if (PQresultStatus(r.result) != PGRES_TUPLES_OK)
                throw std::runtime_error(std::string("SELECT: ") + PQresultErrorMessage(r.result));
            copyOut(r.result, copied);
        }
        const double ms = millisecondsSince(start);
        // The page faults are reported for the first sampled fetch only.
        if (run == 0)
            info("f6.faults.libpq",
                "client-side page faults (first touches of fresh pages) in one fetch: libpq "
                    + std::to_string(minorFaults() - faults));
        if (run >= 0)
            sample("f1.libpq", ms, "ms");
    }

    // The COPY output is written to /dev/null so the write cost is paid but nothing is kept.
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (int run = -1; run < runs; ++run) {
        long long bytes = 0;
        const auto start = Clock::now();
        exec(pg.conn, "COPY stok TO STDOUT", PGRES_COPY_OUT);
        char *buffer = nullptr;
        int n;
        // In blocking mode `PQgetCopyData` returns each row's length, -1 at the end and -2 on
        // error. Each row buffer must be freed with `PQfreemem`.
        while ((n = PQgetCopyData(pg.conn, &buffer, 0)) > 0) {
            if (::write(devnull, buffer, std::size_t(n)) != n)
                throw std::runtime_error("write /dev/null");
            bytes += n;
            PQfreemem(buffer);
        }
        if (n == -2)
            throw std::runtime_error(std::string("COPY TO: ") + PQerrorMessage(pg.conn));
        // The final results are drained so the next run's COPY can start.
        while (PGresult *done = PQgetResult(pg.conn))
            PQclear(done);
        const double ms = millisecondsSince(start);
        if (run >= 0)
            sample("f1.copy", ms, "ms");
        if (run == 0)
            info("f1.pgcopy", "PostgreSQL COPY text: " + std::to_string(bytes) + " bytes");
    }
    ::close(devnull);

    // What the query puts on the wire, through a relay that counts (not timed).
    CountingRelay relay { std::uint16_t(options.number("port", 5432)) };
    {
        PgConnection counted(conninfo(options, relay.port()));
        // The reset comes after the login, so the count covers the query's answer only.
        relay.reset();
        PgResult r(PQexec(counted.conn, query));
        info("f1.pgwire",
            "PostgreSQL on the wire: " + std::to_string(relay.bytesToClient()) + " bytes answer ("
                + std::to_string(PQntuples(r.result)) + " rows)");
    }
}

void latency(const Options &options)
{
    const int runs = int(options.number("runs", 7));
    const int calls = int(options.number("calls", 1000));
    const int newCalls = int(options.number("new-calls", 50));
    const std::string connection = conninfo(options);
    // Checks that the answer's value is "1" as well as that the call succeeded.
    auto selectOne = [](PGconn *conn) {
        PgResult r(PQexec(conn, "SELECT 1"));
        if (PQresultStatus(r.result) != PGRES_TUPLES_OK || std::strcmp(PQgetvalue(r.result, 0, 0), "1") != 0)
            throw std::runtime_error(std::string("SELECT 1: ") + PQresultErrorMessage(r.result));
    };
    {
        PgConnection pg(connection);
        for (int run = -1; run < runs; ++run) {
            const auto start = Clock::now();
            // The mean per call over `calls` calls on one open connection.
            for (int i = 0; i < calls; ++i)
                selectOne(pg.conn);
            if (run >= 0)
                sample("f2.pg.open", microsecondsSince(start) / calls, "us");
        }
    }
    std::vector<double> each;
    for (int run = -1; run < runs; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < newCalls; ++i) {
            const auto one = Clock::now();
            {
                // Each call connects, runs the query and disconnects, so connection setup is part
                // of the time.
                PgConnection pg(connection);
                selectOne(pg.conn);
            }
            if (run >= 0)
                each.push_back(microsecondsSince(one));
        }
        if (run >= 0)
            sample("f2.pg.new", microsecondsSince(start) / newCalls, "us");
    }
    std::sort(each.begin(), each.end());
    // Over 7 runs of 50 calls, `each` holds 350 times and index 175 is taken, the upper middle
    // one.
    sample("f2.pg.new.p50", each[each.size() / 2], "us");
    sample("f2.pg.new.max", each.back(), "us");
}

// The dealer's search as PostgreSQL would answer it: every word of the text contained in the
// search column, the 32 columns, in code order, at most 5,000 rows (morvex-server's cap), each
// answer copied out as figure 1 copies. The text is given in the search column's form (upper
// case, Turkish letters folded); the first answer must hold the stock numbers morvex-server
// answered, in its order.
void search(const Options &options)
{
    const std::vector<CopyColumn> columns = readSchema(options.text("schema-file"));
    std::vector<std::string> words;
    {
        // "BALATA PASSAT" becomes the patterns "%BALATA%" and "%PASSAT%", bound as $1 and $2 with
        // AND between them.
        std::istringstream text(options.text("search", "BALATA PASSAT"));
        for (std::string w; text >> w;)
            words.push_back("%" + w + "%");
    }
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", \"" : "\"") + columns[i].name + "\"";
    sql += " FROM stok_ara WHERE ";
    for (std::size_t i = 0; i < words.size(); ++i)
        sql += (i ? " AND arama LIKE $" : "arama LIKE $") + std::to_string(i + 1);
    // `STOK_STOKNO` is the last sort key, so it settles the ties that the first two keys leave.
    sql += " ORDER BY \"FINISHKOD\", arama, \"STOK_STOKNO\" LIMIT 5000";
    // `params` points into the strings of `words`, so `words` must stay unchanged while the
    // statement runs.
    std::vector<const char *> params;
    for (const std::string &w : words)
        params.push_back(w.c_str());
    const std::string connection = conninfo(options);
    // A prepared statement belongs to its session, so every connection, including each client
    // thread's own, prepares "search" itself.
    auto prepare = [&](PGconn *conn) {
        PgResult r(PQprepare(conn, "search", sql.c_str(), int(params.size()), nullptr));
        if (PQresultStatus(r.result) != PGRES_COMMAND_OK)
            throw std::runtime_error(std::string("PREPARE: ") + PQresultErrorMessage(r.result));
    };
    auto run = [&](PGconn *conn, CopiedTable &copied) {
        PgResult r(PQexecPrepared(conn, "search", int(params.size()), params.data(), nullptr, nullptr, 0));
        if (PQresultStatus(r.result) != PGRES_TUPLES_OK)
            throw std::runtime_error(std::string("search: ") + PQresultErrorMessage(r.result));
        copyOut(r.result, copied);
        return PQntuples(r.result);
    };

    {
        PgConnection pg(connection);
        prepare(pg.conn);
        CopiedTable copied;
        const int rows = run(pg.conn, copied);
        std::vector<long long> expected;
        std::ifstream order(options.text("order-file"));
        for (long long n; order >> n;)
            expected.push_back(n);
        std::size_t stokno = 0;
        // If no column is named STOK_STOKNO, the check below fails. If the column is not of an
        // integer type, its `integers` vector stays empty and the check fails as well.
        while (stokno < columns.size() && columns[stokno].name != "STOK_STOKNO")
            ++stokno;
        if (stokno == columns.size() || copied.columns[stokno].integers != expected)
            throw std::runtime_error("PostgreSQL's " + std::to_string(rows) + " rows are not the "
                + std::to_string(expected.size()) + " morvex-server answered, in its order");
        info("f3.pgcheck",
            "PostgreSQL's search answers the same " + std::to_string(rows)
                + " stock items as morvex-server, in the same order");
    }

    const int runs = int(options.number("runs", 3));
    const auto length = std::chrono::milliseconds(options.number("millis", 2000));
    for (const int clients : options.numbers("clients", "1,8,32")) {
        for (int r = 0; r < runs; ++r) {
            // Each client writes only its own slot in `latencies` and `errors`, and these are read
            // only after every thread has joined.
            std::vector<Latencies> latencies(static_cast<std::size_t>(clients));
            std::vector<std::string> errors(static_cast<std::size_t>(clients));
            const auto start = Clock::now();
            const auto deadline = start + length;
            std::vector<std::thread> threads;
            for (int c = 0; c < clients; ++c) {
                // `c` is captured by value so each thread keeps its own index; everything else is
                // shared by reference.
                threads.emplace_back([&, c] {
                    try {
                        PgConnection pg(connection);
                        prepare(pg.conn);
                        // The deadline is checked only before each call starts, so the last call
                        // may end after it. The elapsed time is therefore measured after the
                        // joins.
                        while (Clock::now() < deadline) {
                            const auto one = Clock::now();
                            CopiedTable copied;
                            run(pg.conn, copied);
                            latencies[std::size_t(c)].add(microsecondsSince(one));
                        }
                    } catch (const std::exception &e) {
                        // The exception is caught inside the thread, because one escaping a
                        // thread's function would call `std::terminate`.
                        errors[std::size_t(c)] = e.what();
                    }
                });
            }
            for (std::thread &t : threads)
                t.join();
            // This span runs from before the threads start, so it includes each client's
            // connection and prepare time.
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            Latencies merged;
            for (int c = 0; c < clients; ++c) {
                // A failure in any client aborts the whole measurement, after all threads have
                // finished.
                if (!errors[std::size_t(c)].empty())
                    throw std::runtime_error("search client: " + errors[std::size_t(c)]);
                merged.us.insert(merged.us.end(), latencies[std::size_t(c)].us.begin(),
                    latencies[std::size_t(c)].us.end());
            }
            // The series name is the one the report's throughput table gives its PostgreSQL label.
            emitRun("PostgreSQL-pg_trgm", clients, merged, elapsed);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        const Options options(argc, argv);
        // An unknown or missing sub-command prints the usage and exits with 2; any exception exits
        // with 1.
        if (options.command() == "load")
            load(options);
        else if (options.command() == "generate")
            generate(options);
        else if (options.command() == "table")
            table(options);
        else if (options.command() == "latency")
            latency(options);
        else if (options.command() == "search")
            search(options);
        else {
            std::fprintf(stderr, "usage: bench_suite_pg load|generate|table|latency|search [--port P] ...\n");
            return 2;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_suite_pg: %s\n", e.what());
        return 1;
    }
    return 0;
}
