#include "server/storage/sqlite/SqliteDatabase.h"

#include "server/storage/Pricing.h"
#include "server/storage/StorageTypes.h"

#include <sqlite3.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// A connection blocked by another connection's lock waits up to ten seconds before getting
// SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 10000;

// Reads count decimal digits starting at at. Any non-digit gives -1: "07" gives 7 and "0a" gives
// -1, which makes the QDate or QTime built from it invalid.
int digits(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// search_key(text): the text in the search form (Pricing.h), so that a query can compare what a
// user typed with stored text the way the stock search does, Turkish letters included, which
// SQLite's own upper() leaves as they are.
void searchKeyFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    if (!data) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray key = searchKey(QString::fromUtf8(data, sqlite3_value_bytes(argv[0]))).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, since key is freed on return.
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

} // namespace

QString storedDateTime(const QDateTime &value)
{
    return value.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// Fields sit at fixed positions and the separators are not checked. Under 10 characters gives an
// invalid QDateTime, 10 to 18 gives the date at midnight, and 19 or more adds the time from
// positions 11, 14 and 17.
QDateTime parseStoredDateTime(QStringView text)
{
    if (text.size() < 10)
        return {};
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    QTime time(0, 0);
    if (text.size() >= 19)
        time = QTime(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    return QDateTime(date, time);
}

// Writes UTF-8 text into a cell. Pure ASCII takes the Latin-1 path; other text is decoded into
// scratch, which the caller reuses across rows.
void setTextUtf8(RecordSet &set, int row, int column, std::string_view utf8, std::u16string &scratch)
{
    std::size_t i = 0;
    // Checks 8 bytes at a time for any byte with its high bit set; memcpy avoids unaligned reads.
    for (std::uint64_t word; i + 8 <= utf8.size(); i += 8) {
        std::memcpy(&word, utf8.data() + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < utf8.size() && !(std::uint8_t(utf8[i]) & 0x80))
        ++i;
    if (i == utf8.size()) {
        set.setTextLatin1(row, column, utf8); // ASCII: the same bytes in Latin-1 and UTF-8
        return;
    }
    // Decodes well-formed UTF-8 into UTF-16; anything else is left to QString's own rules.
    scratch.assign(utf8.begin(), utf8.begin() + std::ptrdiff_t(i));
    while (i < utf8.size()) {
        const auto b = std::uint8_t(utf8[i]);
        if (b < 0x80) {
            scratch.push_back(char16_t(b));
            ++i;
            continue;
        }
        // The lead byte gives the count of continuation bytes. Continuation bytes and 0xc0/0xc1,
        // which only start overlong forms, give -1, and a sequence that runs past the end is
        // rejected too.
        const int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc2 ? 1 : -1;
        if (extra < 0 || b > 0xf4 || i + std::size_t(extra) >= utf8.size()) {
            set.setText(row, column, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
            return;
        }
        // Keeps the payload bits of the lead byte. For ş, the bytes c5 9f give 0x05, then (0x05 <<
        // 6) | 0x1f = 0x15f.
        char32_t cp = b & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = std::uint8_t(utf8[i + std::size_t(k)]);
            if ((c & 0xc0) != 0x80) {
                set.setText(row, column, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
                return;
            }
            cp = (cp << 6) | (c & 0x3f);
        }
        const char32_t least[] = { 0, 0x80, 0x800, 0x10000 };
        // Rejects overlong forms, code points past 0x10ffff and surrogates, so any malformed text
        // is handed whole to QString::fromUtf8.
        if (cp < least[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            set.setText(row, column, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
            return;
        }
        if (cp >= 0x10000) {
            // Code points from 0x10000 up become a surrogate pair: 0x1f600 gives 0xd83d then
            // 0xde00.
            scratch.push_back(char16_t(0xd800 + ((cp - 0x10000) >> 10)));
            scratch.push_back(char16_t(0xdc00 + ((cp - 0x10000) & 0x3ff)));
        } else {
            scratch.push_back(char16_t(cp));
        }
        i += std::size_t(extra) + 1;
    }
    set.setText(row, column, QStringView(scratch.data(), qsizetype(scratch.size())));
}

SqliteStatement::SqliteStatement(SqliteDatabase &db, sqlite3_stmt *statement)
    : m_db(db)
    , m_statement(statement)
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement &SqliteStatement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT is needed because the UTF-8 copy dies on return, so SQLite must keep its
    // own.
    if (sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, double value)
{
    if (sqlite3_bind_double(m_statement, index, value) != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const QByteArray &value)
{
    if (sqlite3_bind_blob(m_statement, index, value.constData(), int(value.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

SqliteStatement &SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The detail is taken before the reset so it describes the failed step; the reset leaves the
    // statement reusable.
    const QString detail = m_db.failureDetail("step", sqlite3_sql(m_statement));
    sqlite3_reset(m_statement);
    throw DatabaseFailure(detail);
}

// Steps through and discards every row, then resets so the statement is ready for its next use.
void SqliteStatement::run()
{
    while (step()) { }
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // Clearing the bindings makes a later use that binds fewer parameters see NULL rather than the
    // previous values.
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column)) : QString();
}

std::string_view SqliteStatement::utf8(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return data ? std::string_view(data, std::size_t(sqlite3_column_bytes(m_statement, column)))
                : std::string_view();
}

qint64 SqliteStatement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return data ? QByteArray(data, sqlite3_column_bytes(m_statement, column)) : QByteArray();
}

QDateTime SqliteStatement::dateTime(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!data)
        return {};
    return parseStoredDateTime(QString::fromLatin1(data, sqlite3_column_bytes(m_statement, column)));
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

void SqliteStatement::fillInto(RecordSet &set, ResultShape shape)
{
    const auto columns = columnsOf(shape);
    // Column count and names are checked against the shape on first use only. The flag lives on
    // the cached statement, so later calls skip the check.
    if (!m_checkedShape) {
        if (columnCount() != int(columns.size()))
            throw std::logic_error("query column count differs from its result shape");
        for (int i = 0; i < columnCount(); ++i) {
            if (columnName(i) != columns[std::size_t(i)].name)
                throw std::logic_error(
                    "query column " + columnName(i).toStdString() + " differs from its shape");
        }
        m_checkedShape = true;
    }
    while (step()) {
        const int row = set.appendRow();
        for (int c = 0; c < int(columns.size()); ++c) {
            // NULL cells are left unset in the record set.
            if (isNull(c))
                continue;
            switch (columns[std::size_t(c)].type) {
            case FieldType::Text: set.setText(row, c, text(c)); break;
            case FieldType::Int32: set.setInt32(row, c, int32(c)); break;
            case FieldType::Int64: set.setInt64(row, c, int64(c)); break;
            case FieldType::Double: set.setReal(row, c, real(c)); break;
            case FieldType::DateTime: set.setDateTime(row, c, dateTime(c)); break;
            case FieldType::Boolean: set.setBoolean(row, c, int64(c) != 0); break;
            case FieldType::Bytes: set.setBytes(row, c, blob(c)); break;
            }
        }
    }
    reset();
}

SqliteDatabase::SqliteDatabase(const QString &path, bool create)
{
    // With NOMUTEX, SQLite does not serialize this connection, so two threads must not use it at
    // once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // A handle may be allocated even when opening fails, so it is closed; with no handle at
        // all, the failure is reported as out of memory.
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"out of memory"_s;
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseFailure(u"cannot open %1: %2"_s.arg(path, message));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // The function is registered on this connection only, so search_key exists only on connections
    // opened here. DETERMINISTIC lets it appear in index expressions.
    sqlite3_create_function(m_db, "search_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
        nullptr, searchKeyFunction, nullptr, nullptr);
    // WAL lets readers proceed alongside one writer. Foreign keys are off by default in SQLite and
    // must be switched on for each connection.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
}

SqliteDatabase::~SqliteDatabase()
{
    // Statements are finalized first, since closing a connection that still has unfinalized
    // statements fails with SQLITE_BUSY.
    m_statements.clear();
    sqlite3_close(m_db);
}

void SqliteDatabase::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("exec", sql);
}

SqliteStatement &SqliteDatabase::prepare(const char *sql)
{
    // A cached statement is reset and its bindings cleared before it is handed out again. The
    // returned reference stays valid until the database is destroyed.
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        it->second->reset();
        return *it->second;
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        fail("prepare", sql);
    auto owned = std::make_unique<SqliteStatement>(*this, statement);
    SqliteStatement &ref = *owned;
    m_statements.emplace(sql, std::move(owned));
    return ref;
}

qint64 SqliteDatabase::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

// Gives the rows changed by the most recent INSERT, UPDATE or DELETE on this connection.
int SqliteDatabase::changes() const
{
    return sqlite3_changes(m_db);
}

// Builds the message from the step name, SQLite's message, the extended code's text and number,
// and up to 80 characters of the statement with its whitespace collapsed.
QString SqliteDatabase::failureDetail(const char *what, const char *sql) const
{
    constexpr qsizetype kStatementChars = 80;
    const int code = sqlite3_extended_errcode(m_db);
    QString detail
        = u"%1: %2 (%3, code %4)"_s.arg(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(m_db)),
            QString::fromUtf8(sqlite3_errstr(code)), QString::number(code));
    if (sql)
        detail += u" in \"%1\""_s.arg(QString::fromUtf8(sql).simplified().left(kStatementChars));
    return detail;
}

void SqliteDatabase::fail(const char *what, const char *sql) const
{
    throw DatabaseFailure(failureDetail(what, sql));
}

SqliteReadSnapshot::SqliteReadSnapshot(SqliteDatabase &db)
    : m_db(db)
{
    // A deferred BEGIN starts the read snapshot at the first read, and all reads until COMMIT see
    // the same data.
    m_db.exec("BEGIN");
}

SqliteReadSnapshot::~SqliteReadSnapshot()
{
    try {
        m_db.exec("COMMIT");
    } catch (const StorageError &) {
        // Nothing was written; the read transaction ends with the connection at worst.
    }
}

SqliteTransaction::SqliteTransaction(SqliteDatabase &db)
    : m_db(db)
{
    // IMMEDIATE takes the write lock at once, so reads done before the writes cannot later fail to
    // upgrade the lock.
    m_db.exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    // Calls sqlite3_exec directly so the destructor never throws; any transaction not committed is
    // rolled back.
    if (!m_done)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    m_db.exec("COMMIT");
    // The flag is set only after COMMIT succeeds, so if COMMIT throws, the destructor rolls back.
    m_done = true;
}

} // namespace morvex::server
