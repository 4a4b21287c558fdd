/*
 * Keeps a table in memory column by column: each field is a ColumnStore with a typed array, a null
 * bitmap and a variable-length store for Text and Bytes, held with the row count, cursor and edit
 * flag in a private Impl behind a unique pointer. Cell reads and writes check the row and column
 * through Impl::cell, then use the typed array directly when the column has the matching type and
 * otherwise convert through QVariant in value and setValue. fillFrom builds replacement columns in
 * a staging set and commits them only once every conversion has succeeded. The cursor and edit
 * flag are moved by first, next, locate and append, and reset by fillFrom, clearRows and
 * removeRow. ColumnReader walks one column's raw storage, and a few free helpers test rows and the
 * SEC field.
 */
#include "core/data/RecordSet.h"

#include "core/data/CellValues.h"
#include "core/data/ColumnStore.h"
#include "core/data/NumberFormat.h"
#include "core/data/VariableStore.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace morvex {

using namespace detail;

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
// Julian day number of 1970-01-01. A packed DateTime cell holds milliseconds counted from the
// start of Julian day 0, so packing adds kJulianDay1970 * kMsPerDay to Unix-style milliseconds and
// ColumnReader::dateTimeMs subtracts it again.
constexpr qint64 kJulianDay1970 = 2'440'588;
// The years 1 to 9999 either side of 1970, where the packed form needs no range check.
constexpr qint64 kMinDateTimeMs = -719'162 * kMsPerDay;
// setDateTimeMs packs values inside [kMinDateTimeMs, kMaxDateTimeMs] itself; anything outside goes
// through QDateTime instead.
constexpr qint64 kMaxDateTimeMs = 2'932'897 * kMsPerDay;

// The header documents this text as part of the fillFrom contract, so callers may compare against
// it.
const char kCopyRuleMessage[] = "Additional columns must be added after the prescribed columns.";

// Every error in this file ends up as a RecordSetError carrying the message as a std::string, so
// callers need to catch only that one type.
[[noreturn]] void fail(const QString &message)
{
    throw RecordSetError(message.toStdString());
}

} // namespace

struct RecordSet::Impl
{
    // One store per field, in field order. Every store must hold exactly `rows` entries; addField,
    // appendRow and appendRows each extend all columns together to keep that true.
    std::vector<ColumnStore> columns;
    int rows = 0;
    // -1 means no row, 0..rows-1 is a row, and rows means past the end (left there by next and
    // setCurrentRow).
    int current = -1;
    // Only recorded here; no write method in this file checks it.
    bool editing = false;
    // Reused buffer for encoded text, so text writes do not allocate a new string each time.
    std::string scratch;

    // Raises RecordSetError rather than indexing out of bounds; every accessor that takes a column
    // index comes through here.
    ColumnStore &column(int c)
    {
        if (c < 0 || c >= int(columns.size()))
            fail(u"Column index %1 out of range (%2 fields)."_s.arg(c).arg(columns.size()));
        return columns[std::size_t(c)];
    }
    // Reuses the non-const overload, which only reads, so the const_cast changes nothing.
    const ColumnStore &column(int c) const { return const_cast<Impl *>(this)->column(c); }

    void checkRow(int row) const
    {
        if (row < 0 || row >= rows)
            fail(u"Row index %1 out of range (%2 rows)."_s.arg(row).arg(rows));
    }

    // The row is checked before the column, so a call with both out of range reports the row.
    ColumnStore &cell(int row, int c)
    {
        checkRow(row);
        return column(c);
    }
    const ColumnStore &cell(int row, int c) const
    {
        checkRow(row);
        return column(c);
    }
};

namespace {

// The message quotes value.toString(), which is empty for a QVariant type with no string form.
[[noreturn]] void conversionFailure(const ColumnStore &col, const QVariant &value)
{
    fail(u"Value \"%1\" cannot be stored in the %2 field %3."_s.arg(
        value.toString(), typeName(col.def.type), col.def.name));
}

} // namespace

// ---------------------------------------------------------------------------------------

RecordSet::RecordSet()
    : d(std::make_unique<Impl>())
{
}
// Defaulted here, where Impl is a complete type, because unique_ptr<Impl> needs that to be
// destroyed.
RecordSet::~RecordSet() = default;
// The moved-from set gets a fresh empty Impl, so d is never null and the old object stays usable
// as an empty set.
RecordSet::RecordSet(RecordSet &&other) noexcept
    : d(std::exchange(other.d, std::make_unique<Impl>()))
{
}

RecordSet &RecordSet::operator=(RecordSet &&other) noexcept
{
    // Without this guard a self-move would hand d to itself and then replace it with an empty
    // Impl, losing every row.
    if (this != &other) {
        d = std::move(other.d);
        other.d = std::make_unique<Impl>();
    }
    return *this;
}

// The name must be non-empty and unique ignoring case. The new column is padded with one null per
// existing row so its length matches the others, and the return value is its index.
int RecordSet::addField(const QString &name, FieldType type)
{
    if (name.isEmpty())
        fail(u"A field needs a name."_s);
    if (fieldIndex(name) >= 0)
        fail(u"Field %1 already exists."_s.arg(name));
    ColumnStore column(FieldDef { name, type, {} });
    column.appendNulls(d->rows);
    d->columns.push_back(std::move(column));
    return int(d->columns.size()) - 1;
}

int RecordSet::fieldCount() const
{
    return int(d->columns.size());
}

const FieldDef &RecordSet::field(int column) const
{
    return d->column(column).def;
}

// Linear scan that returns the first case-insensitive match, so "Id" finds a field named "ID".
int RecordSet::fieldIndex(QStringView name) const
{
    for (std::size_t i = 0; i < d->columns.size(); ++i) {
        if (name.compare(d->columns[i].def.name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// An empty pattern clears the format on a column of any type. A non-empty pattern is accepted only
// on Double columns and is parsed once here, so displayText never parses it again.
void RecordSet::setDisplayPattern(int column, const QString &pattern)
{
    ColumnStore &col = d->column(column);
    if (pattern.isEmpty()) {
        col.format.reset();
        col.def.displayPattern.clear();
        return;
    }
    if (col.def.type != FieldType::Double)
        fail(u"Field %1 is not a floating-point field; it takes no display pattern."_s.arg(col.def.name));
    QString error;
    auto format = NumberFormat::tryParse(pattern, &error);
    // On a parse failure tryParse supplies the message, and the column keeps its previous pattern
    // and format.
    if (!format)
        fail(error);
    col.format = std::move(format);
    col.def.displayPattern = pattern;
}

// ---------------------------------------------------------------------------------------
// The copy rule.

void RecordSet::fillFrom(RecordSet &&result)
{
    // Moving from itself would empty the set, so the call does nothing.
    if (&result == this)
        return;
    Impl &src = *result.d;
    // The fields this set defined before the call; they fix the names, types and formats of the
    // first columns.
    const std::size_t prescribed = d->columns.size();
    // Only positions present in both sets are compared. With prescribed [ID, NAME], a result [id,
    // NAME, X] passes and gains X, while a result [NAME, ID] throws.
    for (std::size_t i = 0; i < src.columns.size() && i < prescribed; ++i) {
        if (src.columns[i].def.name.compare(d->columns[i].def.name, Qt::CaseInsensitive) != 0)
            throw RecordSetError(kCopyRuleMessage);
    }

    // Build the new columns aside, so that a value that fails to convert leaves this set
    // as it was.
    std::vector<ColumnStore> columns;
    columns.reserve(std::max(prescribed, src.columns.size()));
    for (std::size_t i = 0; i < std::max(prescribed, src.columns.size()); ++i) {
        // A prescribed field the result lacks keeps its definition and format and gets src.rows
        // nulls.
        if (i >= src.columns.size()) {
            ColumnStore col(d->columns[i].def);
            col.format = d->columns[i].format;
            col.appendNulls(src.rows);
            columns.push_back(std::move(col));
            continue;
        }
        ColumnStore &from = src.columns[i];
        // Same type, or an extra column of the result: the whole column moves over unchanged. For
        // a prescribed position, this set's definition and format replace the result's, so its
        // name spelling and display pattern survive.
        if (i >= prescribed || from.def.type == d->columns[i].def.type) {
            // The store is moved out of `result`, so a later conversion failure leaves this set
            // unchanged but `result` without its moved columns.
            ColumnStore col = std::move(from);
            if (i < prescribed) {
                col.def = d->columns[i].def;
                col.format = d->columns[i].format;
            }
            columns.push_back(std::move(col));
            continue;
        }
        // A prescribed field of another type: convert value by value.
        columns.emplace_back(d->columns[i].def);
        columns.back().format = d->columns[i].format;
        columns.back().reserve(src.rows);
        columns.back().appendNulls(src.rows);
    }
    // Conversions read the result's columns, which are still in place for the converted ones.
    RecordSet staging;
    staging.d->columns = std::move(columns);
    staging.d->rows = src.rows;
    for (std::size_t i = 0; i < src.columns.size() && i < prescribed; ++i) {
        if (src.columns[i].def.type == d->columns[i].def.type)
            continue;
        for (int row = 0; row < src.rows; ++row) {
            // Null cells are skipped because the staged column already holds nulls.
            if (!src.columns[i].nulls.get(std::size_t(row)))
                staging.setValue(row, int(i), result.value(row, int(i)));
        }
    }

    for (ColumnStore &col : staging.d->columns) {
        // Squeezes a column when more than one eighth of its capacity is spare. With capacity 800
        // bytes, 120 spare gives 960 > 800 and squeezes; 90 spare gives 720 and does not.
        if (col.spareBytes() * 8 > col.capacityBytes())
            col.squeeze();
    }
    // Commit point: from here nothing throws. The cursor goes to the first row (or -1 when there
    // are none), and `result` is left empty but usable.
    d->columns = std::move(staging.d->columns);
    d->rows = src.rows;
    d->current = d->rows > 0 ? 0 : -1;
    d->editing = false;
    result.d = std::make_unique<Impl>();
}

// ---------------------------------------------------------------------------------------
// Rows.

int RecordSet::rowCount() const
{
    return d->rows;
}

// Keeps the fields and their formats, drops every row, and resets the cursor and edit flag.
void RecordSet::clearRows()
{
    for (ColumnStore &col : d->columns)
        col.clear();
    d->rows = 0;
    d->current = -1;
    d->editing = false;
}

void RecordSet::reserveRows(int rows)
{
    // Never shrinks; a request at or below the current row count does nothing.
    if (rows <= d->rows)
        return;
    for (ColumnStore &col : d->columns)
        col.reserve(rows);
}

int RecordSet::appendRow()
{
    // rows is an int; without this check the increment would overflow.
    if (d->rows == std::numeric_limits<int>::max())
        fail(u"A record set cannot hold more rows."_s);
    for (ColumnStore &col : d->columns)
        col.appendNull();
    // Returns the count before the increment, which is the new row's index.
    return d->rows++;
}

void RecordSet::checkAppendable(const RecordSet &from, std::size_t count) const
{
    // `from` may have fewer fields than this set, but not more. Fields are matched by position and
    // type only; names are not compared.
    if (from.d->columns.size() > d->columns.size())
        fail(u"The rows have %1 fields; this set has %2."_s.arg(from.d->columns.size())
                 .arg(d->columns.size()));
    for (std::size_t c = 0; c < from.d->columns.size(); ++c) {
        if (from.d->columns[c].def.type != d->columns[c].def.type)
            fail(u"Field %1 has another type in the rows appended."_s.arg(d->columns[c].def.name));
    }
    // Written as a comparison against the room left, so the check itself cannot overflow int.
    if (count > std::size_t(std::numeric_limits<int>::max() - d->rows))
        fail(u"A record set cannot hold more rows."_s);
}

void RecordSet::appendRows(const RecordSet &from, int first, int count)
{
    // Checking first > rows - count instead of first + count > rows avoids overflow. With 10 rows,
    // first 8 and count 3: 8 > 7, so the call fails.
    if (first < 0 || count < 0 || first > from.d->rows - count)
        fail(u"Rows %1 to %2 are out of range (%3 rows)."_s.arg(first).arg(first + count).arg(from.d->rows));
    checkAppendable(from, std::size_t(count));
    // Columns past the end of `from` get nulls, which keeps every column at the same length.
    for (std::size_t c = 0; c < d->columns.size(); ++c) {
        if (c < from.d->columns.size())
            d->columns[c].appendRange(from.d->columns[c], first, count);
        else
            d->columns[c].appendNulls(count);
    }
    d->rows += count;
}

void RecordSet::appendRows(const RecordSet &from, std::span<const int> rows)
{
    // Every index is validated before any column is touched, so one bad index leaves the set
    // unchanged.
    for (const int row : rows) {
        if (row < 0 || row >= from.d->rows)
            fail(u"Row %1 is out of range (%2 rows)."_s.arg(row).arg(from.d->rows));
    }
    checkAppendable(from, rows.size());
    for (std::size_t c = 0; c < d->columns.size(); ++c) {
        if (c < from.d->columns.size())
            d->columns[c].appendRows(from.d->columns[c], rows);
        else
            d->columns[c].appendNulls(int(rows.size()));
    }
    d->rows += int(rows.size());
}

// Later rows shift down by one, and the cursor follows them. With 5 rows and the cursor on 3,
// removing row 1 moves the cursor to 2. A cursor past the end or on the old last row is pulled
// back to the new last row. Editing ends when the cursor lands on the removed index or the set
// becomes empty.
void RecordSet::removeRow(int row)
{
    d->checkRow(row);
    for (ColumnStore &col : d->columns)
        col.erase(row);
    --d->rows;
    if (d->current > row)
        --d->current;
    if (d->current >= d->rows)
        d->current = d->rows - 1;
    if (d->current == row || d->rows == 0)
        d->editing = false;
}

// ---------------------------------------------------------------------------------------
// Cells.

bool RecordSet::isNull(int row, int column) const
{
    return d->cell(row, column).nulls.get(std::size_t(row));
}

void RecordSet::setNull(int row, int column)
{
    d->cell(row, column).setNull(row);
}

// A null gives an invalid QVariant. A Text cell is decoded from its stored bytes (UTF-8, or UTF-16
// when flagged), and a DateTime is unpacked from its Julian-based milliseconds.
QVariant RecordSet::value(int row, int column) const
{
    const ColumnStore &col = d->cell(row, column);
    const auto r = std::size_t(row);
    if (col.nulls.get(r))
        return {};
    switch (col.def.type) {
    case FieldType::Text: return decodeText(col.variable.get(row));
    case FieldType::Int32: return QVariant(col.int32s[r]);
    case FieldType::Int64: return QVariant(col.int64s[r]);
    case FieldType::Double: return QVariant(col.doubles[r]);
    case FieldType::DateTime: return QVariant(unpackDateTime(col.int64s[r]));
    case FieldType::Boolean: return QVariant(col.booleans.get(r));
    case FieldType::Bytes: {
        const auto cell = col.variable.get(row);
        return QVariant(QByteArray(cell.bytes.data(), qsizetype(cell.bytes.size())));
    }
    }
    // Reached only for a value outside the FieldType enumerators.
    return {};
}

void RecordSet::setValue(int row, int column, const QVariant &value)
{
    ColumnStore &col = d->cell(row, column);
    if (!value.isValid() || value.isNull()) {
        setNull(row, column);
        return;
    }
    // Each case validates the value, then calls the typed setter for this column's own type. That
    // setter takes its direct path, so the set* → setValue fallback never loops.
    switch (col.def.type) {
    case FieldType::Text:
        // A Double goes through plainNumberText with the C locale, so the decimal separator is '.'
        // whatever the user's locale is.
        if (value.metaType().id() == QMetaType::Double)
            setText(row, column, plainNumberText(value.toDouble(), QLocale::c()));
        else if (value.canConvert<QString>())
            setText(row, column, value.toString());
        else
            conversionFailure(col, value);
        return;
    case FieldType::Int32: {
        // Converted through 64 bits and then range-checked; 3000000000 fails for an Int32 field.
        const auto v = toInt64(value);
        if (!v || *v < std::numeric_limits<qint32>::min() || *v > std::numeric_limits<qint32>::max())
            conversionFailure(col, value);
        setInt32(row, column, qint32(*v));
        return;
    }
    case FieldType::Int64: {
        const auto v = toInt64(value);
        if (!v)
            conversionFailure(col, value);
        setInt64(row, column, *v);
        return;
    }
    case FieldType::Double: {
        const auto v = toDouble(value);
        if (!v)
            conversionFailure(col, value);
        setReal(row, column, *v);
        return;
    }
    case FieldType::DateTime: {
        const auto v = toDateTime(value);
        if (!v)
            conversionFailure(col, value);
        setDateTime(row, column, *v);
        return;
    }
    case FieldType::Boolean: {
        const auto v = toBoolean(value);
        if (!v)
            conversionFailure(col, value);
        setBoolean(row, column, *v);
        return;
    }
    case FieldType::Bytes:
        if (!value.canConvert<QByteArray>())
            conversionFailure(col, value);
        setBytes(row, column, value.toByteArray());
        return;
    }
}

// Fixed, locale-independent forms: Double as C-locale plain text, DateTime as ISO with
// milliseconds, Boolean as "True"/"False". Int32, Int64 and Bytes fall back to QVariant::toString.
QString RecordSet::text(int row, int column) const
{
    const ColumnStore &col = d->cell(row, column);
    if (col.nulls.get(std::size_t(row)))
        return {};
    switch (col.def.type) {
    case FieldType::Text: return decodeText(col.variable.get(row));
    case FieldType::Double: return plainNumberText(col.doubles[std::size_t(row)], QLocale::c());
    case FieldType::DateTime: return unpackDateTime(col.int64s[std::size_t(row)]).toString(Qt::ISODateWithMs);
    case FieldType::Boolean: return col.booleans.get(std::size_t(row)) ? u"True"_s : u"False"_s;
    default: return value(row, column).toString();
    }
}

qint32 RecordSet::int32(int row, int column) const
{
    const ColumnStore &col = d->cell(row, column);
    // The typed path reads the array without testing the null bit.
    if (col.def.type == FieldType::Int32)
        return col.int32s[std::size_t(row)];
    if (col.nulls.get(std::size_t(row)))
        return 0;
    // Other types convert through value() and toInt64 with a range check; an Int64 cell holding
    // 5000000000 raises here.
    const QVariant v = value(row, column);
    const auto n = toInt64(v);
    if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
        fail(u"Field %1 holds \"%2\", which is not a 32-bit integer."_s.arg(col.def.name, v.toString()));
    return qint32(*n);
}

qint64 RecordSet::int64(int row, int column) const
{
    const ColumnStore &col = d->cell(row, column);
    // Both integer widths are read directly, widening an Int32.
    if (col.def.type == FieldType::Int64)
        return col.int64s[std::size_t(row)];
    if (col.def.type == FieldType::Int32)
        return col.int32s[std::size_t(row)];
    if (col.nulls.get(std::size_t(row)))
        return 0;
    const QVariant v = value(row, column);
    const auto n = toInt64(v);
    if (!n)
        fail(u"Field %1 holds \"%2\", which is not an integer."_s.arg(col.def.name, v.toString()));
    return *n;
}

double RecordSet::real(int row, int column) const
{
    const ColumnStore &col = d->cell(row, column);
    const auto r = std::size_t(row);
    switch (col.def.type) {
    case FieldType::Double: return col.doubles[r];
    case FieldType::Int32: return col.int32s[r];
    // Above 2^53 a double cannot hold every integer, so for example 2^53 + 1 reads back as 2^53.
    case FieldType::Int64: return double(col.int64s[r]);
    default: break;
    }
    if (col.nulls.get(r))
        return 0.0;
    const QVariant v = value(row, column);
    const auto n = toDouble(v);
    if (!n)
        fail(u"Field %1 holds \"%2\", which is not a number."_s.arg(col.def.name, v.toString()));
    return *n;
}

QDateTime RecordSet::dateTime(int row, int column) const
{
    const ColumnStore &col = d->cell(row, column);
    // A null gives an invalid QDateTime; other types convert through value() and toDateTime.
    if (col.nulls.get(std::size_t(row)))
        return {};
    if (col.def.type == FieldType::DateTime)
        return unpackDateTime(col.int64s[std::size_t(row)]);
    const QVariant v = value(row, column);
    const auto dt = toDateTime(v);
    if (!dt)
        fail(u"Field %1 holds \"%2\", which is not a date-time."_s.arg(col.def.name, v.toString()));
    return *dt;
}

bool RecordSet::boolean(int row, int column) const
{
    const ColumnStore &col = d->cell(row, column);
    if (col.def.type == FieldType::Boolean)
        return col.booleans.get(std::size_t(row));
    if (col.nulls.get(std::size_t(row)))
        return false;
    const QVariant v = value(row, column);
    const auto b = toBoolean(v);
    if (!b)
        fail(u"Field %1 holds \"%2\", which is not a boolean."_s.arg(col.def.name, v.toString()));
    return *b;
}

QByteArray RecordSet::bytes(int row, int column) const
{
    const ColumnStore &col = d->cell(row, column);
    if (col.nulls.get(std::size_t(row)))
        return {};
    // Bytes come back as stored, Text as UTF-8 of text(), and every other type through
    // QVariant::toByteArray.
    if (col.def.type == FieldType::Bytes) {
        const auto cell = col.variable.get(row);
        return QByteArray(cell.bytes.data(), qsizetype(cell.bytes.size()));
    }
    if (col.def.type == FieldType::Text)
        return text(row, column).toUtf8();
    return value(row, column).toByteArray();
}

void RecordSet::setText(int row, int column, QStringView value)
{
    ColumnStore &col = d->cell(row, column);
    // A non-Text column converts the string through setValue's rules for its own type.
    if (col.def.type != FieldType::Text) {
        setValue(row, column, value.toString());
        return;
    }
    // encodeText fills scratch and returns the flag kept with the cell: true when the text is held
    // as UTF-16 code units (an unpaired surrogate).
    const bool utf16 = encodeText(value, d->scratch);
    col.variable.set(row, d->scratch, utf16);
    col.nulls.set(std::size_t(row), false);
}

namespace {

// A typed write into a column of that type; any other column converts through setValue.
template <auto Store, typename T> bool storeTyped(ColumnStore &col, FieldType type, int row, T value)
{
    // Returns false before touching anything, so the caller can fall back to setValue on a column
    // of another type.
    if (col.def.type != type)
        return false;
    (col.*Store)[std::size_t(row)] = value;
    col.nulls.set(std::size_t(row), false);
    return true;
}

} // namespace

void RecordSet::setInt32(int row, int column, qint32 value)
{
    // On a Text column this stores the number's text, so setInt32 with 7 writes "7".
    if (!storeTyped<&ColumnStore::int32s>(d->cell(row, column), FieldType::Int32, row, value))
        setValue(row, column, QVariant(value));
}

void RecordSet::setInt64(int row, int column, qint64 value)
{
    if (!storeTyped<&ColumnStore::int64s>(d->cell(row, column), FieldType::Int64, row, value))
        setValue(row, column, QVariant(value));
}

void RecordSet::setReal(int row, int column, double value)
{
    // On an integer column a non-whole value such as 2.5 raises RecordSetError through setValue.
    if (!storeTyped<&ColumnStore::doubles>(d->cell(row, column), FieldType::Double, row, value))
        setValue(row, column, QVariant(value));
}

void RecordSet::setDateTime(int row, int column, const QDateTime &value)
{
    ColumnStore &col = d->cell(row, column);
    if (col.def.type != FieldType::DateTime) {
        setValue(row, column, QVariant(value));
        return;
    }
    // On a DateTime column, an invalid QDateTime writes a null.
    if (!value.isValid()) {
        setNull(row, column);
        return;
    }
    col.int64s[std::size_t(row)] = packDateTime(value);
    col.nulls.set(std::size_t(row), false);
}

void RecordSet::setBoolean(int row, int column, bool value)
{
    ColumnStore &col = d->cell(row, column);
    if (col.def.type != FieldType::Boolean) {
        setValue(row, column, QVariant(value));
        return;
    }
    col.booleans.set(std::size_t(row), value);
    col.nulls.set(std::size_t(row), false);
}

void RecordSet::setBytes(int row, int column, const QByteArray &value)
{
    ColumnStore &col = d->cell(row, column);
    if (col.def.type != FieldType::Bytes) {
        setValue(row, column, QVariant(value));
        return;
    }
    // Byte cells carry the flag false; only Text cells can set it.
    col.variable.set(row, std::string_view(value.constData(), std::size_t(value.size())), false);
    col.nulls.set(std::size_t(row), false);
}

// A Text cell in one pass from Latin-1. The UTF-8 length is worked out first so the target is
// sized exactly once.
void RecordSet::setTextLatin1(int row, int column, std::string_view latin1)
{
    ColumnStore &col = d->cell(row, column);
    if (col.def.type != FieldType::Text) {
        setText(row, column, QString::fromLatin1(latin1.data(), qsizetype(latin1.size())));
        return;
    }
    // Latin-1 is the first 256 code points: one UTF-8 byte below 0x80, two from there on.
    std::size_t high = 0;
    std::size_t i = 0;
    // Reads eight bytes at a time through memcpy, so alignment does not matter; the popcount of
    // the masked word counts the bytes at or above 0x80.
    for (std::uint64_t word; i + 8 <= latin1.size(); i += 8) {
        std::memcpy(&word, latin1.data() + i, 8);
        high += std::size_t(std::popcount(word & 0x8080808080808080ull));
    }
    for (; i < latin1.size(); ++i)
        high += std::uint8_t(latin1[i]) >> 7;
    char *o;
    // On the last row the bytes are written straight into the column's arena through resizeLast;
    // other rows go through scratch and a set call.
    if (row == d->rows - 1) {
        o = col.variable.resizeLast(latin1.size() + high, false);
    } else {
        d->scratch.resize(latin1.size() + high);
        o = d->scratch.data();
    }
    // Pure ASCII copies as it is. memcpy is skipped for empty input, whose data pointer may be
    // null.
    if (high == 0) {
        if (!latin1.empty())
            std::memcpy(o, latin1.data(), latin1.size());
    } else {
        for (const char ch : latin1) {
            // Two-byte form: 0xE9 becomes 0xC3 0xA9, so "café" grows from 4 to 5 bytes.
            const auto c = std::uint8_t(ch);
            if (c < 0x80) {
                *o++ = char(c);
            } else {
                *o++ = char(0xc0 | (c >> 6));
                *o++ = char(0x80 | (c & 0x3f));
            }
        }
    }
    if (row != d->rows - 1)
        col.variable.set(row, d->scratch, false);
    col.nulls.set(std::size_t(row), false);
}

void RecordSet::setDateTimeMs(int row, int column, qint64 msSince1970)
{
    ColumnStore &col = d->cell(row, column);
    // Inside the range a DateTime cell is packed by one addition. Other columns, or values outside
    // the range, go through QDateTime.
    if (col.def.type != FieldType::DateTime || msSince1970 < kMinDateTimeMs || msSince1970 > kMaxDateTimeMs) {
        qint64 day = msSince1970 / kMsPerDay;
        qint64 ms = msSince1970 % kMsPerDay;
        // % truncates toward zero, so a negative remainder is folded into the previous day. For -1
        // ms: day 0, ms -1 becomes day -1, ms 86399999, which is 23:59:59.999 on the day before
        // 1970-01-01.
        if (ms < 0) {
            ms += kMsPerDay;
            --day;
        }
        setDateTime(row, column,
            QDateTime(QDate::fromJulianDay(day + kJulianDay1970), QTime::fromMSecsSinceStartOfDay(int(ms))));
        return;
    }
    col.int64s[std::size_t(row)] = msSince1970 + kJulianDay1970 * kMsPerDay;
    col.nulls.set(std::size_t(row), false);
}

QString RecordSet::displayText(int row, int column) const
{
    // Uses the default QLocale, unlike text(), which uses fixed C-locale forms.
    return displayText(row, column, QLocale());
}

// Double uses its parsed display pattern, or plainNumberText in the given locale. DateTime uses
// the locale's short format, integers have no grouping, Bytes show a placeholder, and Text and
// Boolean reuse text().
QString RecordSet::displayText(int row, int column, const QLocale &locale) const
{
    const ColumnStore &col = d->cell(row, column);
    const auto r = std::size_t(row);
    if (col.nulls.get(r))
        return {};
    switch (col.def.type) {
    case FieldType::Double:
        return col.format ? col.format->format(col.doubles[r], locale)
                          : plainNumberText(col.doubles[r], locale);
    case FieldType::DateTime: return locale.toString(unpackDateTime(col.int64s[r]), QLocale::ShortFormat);
    case FieldType::Int32: return QString::number(col.int32s[r]);
    case FieldType::Int64: return QString::number(col.int64s[r]);
    case FieldType::Bytes: return u"(BLOB)"_s;
    default: return text(row, column);
    }
}

// ---------------------------------------------------------------------------------------
// Cursor and editing.

int RecordSet::currentRow() const
{
    return d->current;
}

void RecordSet::setCurrentRow(int row)
{
    // rows itself is allowed and means past the end, the same position next() leaves.
    if (row < -1 || row > d->rows)
        fail(u"Row index %1 out of range (%2 rows)."_s.arg(row).arg(d->rows));
    // Moving to another row ends an edit; staying on the same row keeps it.
    if (row != d->current)
        d->editing = false;
    d->current = row;
}

bool RecordSet::first()
{
    d->editing = false;
    d->current = d->rows > 0 ? 0 : -1;
    return d->rows > 0;
}

// Once past the last row, further calls leave the cursor at rowCount() and keep returning false.
bool RecordSet::next()
{
    d->editing = false;
    if (d->current + 1 < d->rows) {
        ++d->current;
        return true;
    }
    d->current = d->rows;
    return false;
}

bool RecordSet::atEnd() const
{
    // An empty set is always at the end, even with the cursor at -1; a non-empty set with the
    // cursor at -1 is not.
    return d->rows == 0 || d->current >= d->rows;
}

bool RecordSet::locate(QStringView fieldName, const QVariant &value)
{
    const int c = fieldIndex(fieldName);
    if (c < 0)
        fail(u"Field %1 not found."_s.arg(fieldName));
    const ColumnStore &col = d->columns[std::size_t(c)];
    int found = -1;
    // Searching for an invalid or null QVariant finds the first null cell.
    if (!value.isValid() || value.isNull()) {
        for (int row = 0; row < d->rows && found < 0; ++row)
            if (col.nulls.get(std::size_t(row)))
                found = row;
    } else {
        auto notNull = [&](int row) { return !col.nulls.get(std::size_t(row)); };
        switch (col.def.type) {
        case FieldType::Text:
        case FieldType::Bytes: {
            // The value is encoded the way Text or Bytes cells are stored, then compared byte for
            // byte with the flag, so a Text match is exact and case-sensitive.
            std::string wanted;
            bool flag = false;
            if (col.def.type == FieldType::Text) {
                flag = encodeText(value.toString(), wanted);
            } else {
                const QByteArray b = value.toByteArray();
                wanted.assign(b.constData(), std::size_t(b.size()));
            }
            int row = -1;
            // The counter assumes findIf visits cells in row order starting at 0. notNull is
            // needed because a null cell's stored bytes can still equal the wanted ones.
            found = col.variable.findIf([&](detail::VariableStore::Cell cell) {
                ++row;
                return cell.flag == flag && cell.bytes == wanted && notNull(row);
            });
            break;
        }
        case FieldType::Int32:
        case FieldType::Int64: {
            const auto wanted = toInt64(value);
            // If the value does not convert, wanted is empty, the loop never runs, and locate
            // returns false.
            for (int row = 0; wanted && row < d->rows && found < 0; ++row) {
                const qint64 v = col.def.type == FieldType::Int32 ? col.int32s[std::size_t(row)]
                                                                  : col.int64s[std::size_t(row)];
                if (v == *wanted && notNull(row))
                    found = row;
            }
            break;
        }
        case FieldType::Double: {
            const auto wanted = toDouble(value);
            // Exact double equality: a NaN never matches, and 0.1 + 0.2 does not find 0.3.
            for (int row = 0; wanted && row < d->rows && found < 0; ++row)
                if (col.doubles[std::size_t(row)] == *wanted && notNull(row))
                    found = row;
            break;
        }
        case FieldType::DateTime: {
            const auto wanted = toDateTime(value);
            // The 0 is used only when wanted is empty, and then the loop does not run.
            const qint64 packed = wanted ? packDateTime(*wanted) : 0;
            for (int row = 0; wanted && row < d->rows && found < 0; ++row)
                if (col.int64s[std::size_t(row)] == packed && notNull(row))
                    found = row;
            break;
        }
        case FieldType::Boolean: {
            const auto wanted = toBoolean(value);
            for (int row = 0; wanted && row < d->rows && found < 0; ++row)
                if (col.booleans.get(std::size_t(row)) == *wanted && notNull(row))
                    found = row;
            break;
        }
        }
    }
    if (found < 0)
        return false;
    // Through setCurrentRow, so moving to a different row also ends any edit.
    setCurrentRow(found);
    return true;
}

void RecordSet::append()
{
    // The new row is all nulls; set* calls then fill it while editing is true.
    const int row = appendRow();
    d->current = row;
    d->editing = true;
}

void RecordSet::edit()
{
    // Requires the cursor on a real row; -1 and past the end both fail.
    if (d->current < 0 || d->current >= d->rows)
        fail(u"There is no current row to edit."_s);
    d->editing = true;
}

void RecordSet::post()
{
    // Only ends the edit; values were written to the row as each set* call ran.
    if (!d->editing)
        fail(u"The record set is not being edited."_s);
    d->editing = false;
}

bool RecordSet::isEditing() const
{
    return d->editing;
}

std::size_t RecordSet::storageBytes() const
{
    // Counts capacity, not just used bytes, so spare growth room is included until squeeze().
    std::size_t total = 0;
    for (const ColumnStore &col : d->columns)
        total += col.capacityBytes();
    return total;
}

void RecordSet::squeeze()
{
    for (ColumnStore &col : d->columns)
        col.squeeze();
}

// ---------------------------------------------------------------------------------------
// Sequential column reading.

ColumnReader::ColumnReader(const RecordSet &set, int column, int row)
    : m_type(set.d->column(column).def.type)
    , m_row(row)
    , m_rows(set.d->rows)
{
    // The initializer has already checked the column, so a bad column raises before the row is
    // checked. row == rows gives a reader that is already at its end.
    if (row < 0 || row > m_rows)
        fail(u"Row index %1 out of range (%2 rows)."_s.arg(row).arg(m_rows));
    const ColumnStore &col = set.d->columns[std::size_t(column)];
    // With no rows every pointer stays null, so the typed readers return zero and bytes() is
    // empty.
    if (m_rows == 0)
        return;
    m_nulls = col.nulls.words();
    switch (m_type) {
    case FieldType::Int32: m_int32s = col.int32s.data(); break;
    case FieldType::Int64:
    // DateTime shares int64s, but int64() returns values only for Int64 columns; DateTime cells
    // are read through dateTimeMs().
    case FieldType::DateTime: m_int64s = col.int64s.data(); break;
    case FieldType::Double: m_doubles = col.doubles.data(); break;
    case FieldType::Boolean: m_booleans = col.booleans.words(); break;
    case FieldType::Text:
    case FieldType::Bytes:
        m_arena = col.variable.arena();
        // offsetOfRow is the reader's only search for a cell. After it, next() finds each
        // following cell just past the end of the current one's bytes.
        if (m_row < m_rows) {
            m_offset = col.variable.offsetOfRow(m_row);
            loadCell();
        }
        break;
    }
}

void ColumnReader::pastTheEnd() const
{
    fail(u"Row index %1 out of range (%2 rows)."_s.arg(m_row).arg(m_rows));
}

qint64 ColumnReader::dateTimeMs() const
{
    // Returns 0 for a non-DateTime column or a null cell; otherwise it undoes the Julian offset
    // that packing added.
    if (m_type != FieldType::DateTime || bit(m_nulls, m_row))
        return 0;
    return m_int64s[m_row] - kJulianDay1970 * kMsPerDay;
}

// ---------------------------------------------------------------------------------------

bool hasRows(const RecordSet &set)
{
    return set.rowCount() > 0;
}

bool anySelected(RecordSet &set)
{
    // An empty set returns false before the SEC field is looked up, so a missing SEC raises only
    // when there are rows.
    if (!hasRows(set))
        return false;
    const int sec = set.fieldIndex(u"SEC");
    if (sec < 0)
        fail(u"Field SEC not found."_s);
    // The scan uses the cursor: on a match the cursor stays on that row, and with no match it ends
    // at rowCount(). Any edit in progress ends on the first move.
    for (bool more = set.first(); more; more = set.next()) {
        const int row = set.currentRow();
        if (!set.isNull(row, sec) && set.real(row, sec) == 1.0)
            return true;
    }
    return false;
}

void applyFloatDisplayPattern(RecordSet &set)
{
    // Only Double columns get the pattern, because setDisplayPattern raises on any other type.
    for (int c = 0; c < set.fieldCount(); ++c) {
        if (set.field(c).type == FieldType::Double)
            set.setDisplayPattern(c, floatDisplayPattern());
    }
}

} // namespace morvex
