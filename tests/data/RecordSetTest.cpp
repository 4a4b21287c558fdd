/*
 * Exercises RecordSet, a table of typed columns with a cursor, an edit state and display patterns,
 * and the helpers that read it. fillFrom takes over a decoded result: prescribed columns must lead
 * in the same order by case-insensitive name, extra columns are added after them, values convert
 * to the set's types, and a failure leaves the set as it was. Further groups cover typed storage
 * and nulls, exact-only conversion, random edits against a plain model, row copies with
 * appendRows, columns large enough to leave the heap, the cursor and locate, append, edit and
 * post, anySelected, float display patterns and ColumnReader.
 */
#include "core/data/RecordSet.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;
using morvex::FieldType;
using morvex::RecordSet;
using morvex::RecordSetError;

namespace {

// Locale for the displayText checks: a dot separates groups and a comma the decimals.
const QLocale turkish(QLocale::Turkish, QLocale::Turkey);

// A table result as the wire decoder hands it over.
RecordSet stockResult(const QStringList &names, int rows)
{
    // Three fields in fixed order; row i gets STOK_STOKNO 100 + i, a name cycling through names
    // and FIYAT 10.5 * (i + 1), so row 2 holds 102 and 31.5. An empty names list is passed only
    // with zero rows, where the loop never runs.
    RecordSet r;
    r.addField(u"STOK_STOKNO"_s, FieldType::Int32);
    r.addField(u"ADI"_s, FieldType::Text);
    r.addField(u"FIYAT"_s, FieldType::Double);
    for (int i = 0; i < rows; ++i) {
        const int row = r.appendRow();
        r.setInt32(row, 0, 100 + i);
        r.setText(row, 1, names.value(i % names.size()));
        r.setReal(row, 2, 10.5 * (i + 1));
    }
    return r;
}

// Returns the RecordSetError message, or the text "no error" when f throws nothing; other
// exception types are not caught here.
std::string errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const RecordSetError &e) {
        return e.what();
    }
    return "no error";
}

TEST(RecordSetCopyRule, FillsAnEmptySetAndTakesTheResultsColumns)
{
    RecordSet stok;
    RecordSet result = stockResult({ u"Fren Balatası"_s, u"Yağ Filtresi"_s }, 3);
    // The set starts with no fields, so it takes the result's three columns with their names and
    // types.
    stok.fillFrom(std::move(result));

    ASSERT_EQ(stok.fieldCount(), 3);
    EXPECT_EQ(stok.field(1).name, u"ADI"_s);
    EXPECT_EQ(stok.field(2).type, FieldType::Double);
    ASSERT_EQ(stok.rowCount(), 3);
    EXPECT_EQ(stok.int32(2, 0), 102);
    EXPECT_EQ(stok.text(1, 1), u"Yağ Filtresi"_s);
    EXPECT_EQ(stok.real(2, 2), 31.5);
    // After a fill that brings rows, the cursor sits on the first row.
    EXPECT_EQ(stok.currentRow(), 0);
    // fillFrom takes the moved result's storage and leaves it with no fields and no rows.
    EXPECT_EQ(result.fieldCount(), 0);
    EXPECT_EQ(result.rowCount(), 0);
}

TEST(RecordSetCopyRule, ReplacesPreviousRowsAndKeepsDisplayPatterns)
{
    RecordSet stok;
    stok.fillFrom(stockResult({ u"Eski"_s }, 5));
    // The display pattern is put on the Double column between the two fills; the second fill
    // replaces rows only, so the pattern stays and row 1's 21.0 shows as 21,00.
    morvex::applyFloatDisplayPattern(stok);
    stok.fillFrom(stockResult({ u"Yeni"_s }, 2));

    ASSERT_EQ(stok.rowCount(), 2);
    EXPECT_EQ(stok.text(0, 1), u"Yeni"_s);
    EXPECT_EQ(stok.field(2).displayPattern, u"#,###,##0.00"_s);
    EXPECT_EQ(stok.displayText(1, 2, turkish), u"21,00"_s);
}

TEST(RecordSetCopyRule, NameMismatchFailsAndLeavesTheSetAsItWas)
{
    RecordSet stok;
    stok.fillFrom(stockResult({ u"Eski"_s }, 4));

    // The same names as the set's first two columns but swapped, so the prescribed columns do not
    // lead in order.
    RecordSet reordered;
    reordered.addField(u"ADI"_s, FieldType::Text);
    reordered.addField(u"STOK_STOKNO"_s, FieldType::Int32);
    reordered.appendRow();

    EXPECT_EQ(errorOf([&] { stok.fillFrom(std::move(reordered)); }),
        "Additional columns must be added after the prescribed columns.");
    // The refused fill leaves the four old rows, their texts and the three fields untouched.
    ASSERT_EQ(stok.rowCount(), 4);
    EXPECT_EQ(stok.text(3, 1), u"Eski"_s);
    EXPECT_EQ(stok.fieldCount(), 3);
}

TEST(RecordSetCopyRule, NamesMatchCaseInsensitivelyAndExtraColumnsAreAdded)
{
    RecordSet stok;
    // A lower-case prescribed name matches STOK_STOKNO case-insensitively and keeps the set's own
    // spelling; ADI, FIYAT and DURUM from the result are added after it.
    stok.addField(u"stok_stokno"_s, FieldType::Int32);
    RecordSet result = stockResult({ u"A"_s }, 2);
    result.addField(u"DURUM"_s, FieldType::Int32);
    // Only row 1 gets a DURUM value, so row 0 reads null after the fill.
    result.setInt32(1, 3, 4);
    stok.fillFrom(std::move(result));

    ASSERT_EQ(stok.fieldCount(), 4);
    EXPECT_EQ(stok.field(0).name, u"stok_stokno"_s);
    EXPECT_EQ(stok.fieldIndex(u"durum"), 3);
    EXPECT_TRUE(stok.isNull(0, 3));
    EXPECT_EQ(stok.int32(1, 3), 4);
}

TEST(RecordSetCopyRule, EmptyResultLeavesColumnsAndNoRows)
{
    RecordSet stok;
    stok.fillFrom(stockResult({ u"A"_s }, 3));
    // The result has no rows but one more column than the set, so the fill adds KDV, clears the
    // rows and puts the cursor at -1 with atEnd true.
    RecordSet empty = stockResult({}, 0);
    empty.addField(u"KDV"_s, FieldType::Double);
    stok.fillFrom(std::move(empty));

    EXPECT_EQ(stok.rowCount(), 0);
    EXPECT_EQ(stok.fieldCount(), 4);
    EXPECT_FALSE(morvex::hasRows(stok));
    EXPECT_EQ(stok.currentRow(), -1);
    EXPECT_TRUE(stok.atEnd());
}

TEST(RecordSetCopyRule, FieldsBeyondTheResultStayNullAndOtherTypesAreConverted)
{
    RecordSet stok;
    // The set declares STOK_STOKNO as Int64 and an extra SEC; the fill keeps the set's types,
    // widening the result's Int32 values, and SEC, which the result lacks, stays null.
    stok.addField(u"STOK_STOKNO"_s, FieldType::Int64);
    stok.addField(u"ADI"_s, FieldType::Text);
    stok.addField(u"FIYAT"_s, FieldType::Double);
    stok.addField(u"SEC"_s, FieldType::Int32);
    stok.fillFrom(stockResult({ u"Şanzıman"_s }, 3));

    ASSERT_EQ(stok.rowCount(), 3);
    EXPECT_EQ(stok.field(0).type, FieldType::Int64);
    EXPECT_EQ(stok.int64(2, 0), 102);
    EXPECT_EQ(stok.text(0, 1), u"Şanzıman"_s);
    EXPECT_TRUE(stok.isNull(2, 3));
}

TEST(RecordSetCopyRule, UnconvertibleValueFailsAndLeavesTheSetAsItWas)
{
    RecordSet stok;
    stok.addField(u"KOD"_s, FieldType::Int32);
    stok.appendRow();
    stok.setInt32(0, 0, 7);

    RecordSet result;
    result.addField(u"KOD"_s, FieldType::Text);
    // "12" would convert to Int32 but "AB-12" cannot; the whole fill is refused, so not even the
    // first row arrives and the old 7 stays.
    result.setText(result.appendRow(), 0, u"12"_s);
    result.setText(result.appendRow(), 0, u"AB-12"_s);
    EXPECT_THROW(stok.fillFrom(std::move(result)), RecordSetError);
    ASSERT_EQ(stok.rowCount(), 1);
    EXPECT_EQ(stok.int32(0, 0), 7);
}

// ---------------------------------------------------------------------------------------

struct TypedCase
{
    FieldType type;
    QVariant value;
};

void PrintTo(const TypedCase &c, std::ostream *os)
{
    // Indexed by the enum's numeric value; a value past the table prints as Type. Bytes and long
    // texts are printed by size so test names stay short.
    static const char *const names[] = { "Text", "Int32", "Int64", "Double", "DateTime", "Boolean", "Bytes" };
    const auto type = static_cast<std::size_t>(c.type);
    *os << (type < std::size(names) ? names[type] : "Type") << ' ';
    if (c.type == FieldType::Bytes)
        *os << c.value.toByteArray().size() << " bytes";
    else if (c.type == FieldType::Text && c.value.toString().size() > 12)
        *os << c.value.toString().size() << " characters";
    else
        *os << c.value.toString().toStdString();
}

class RecordSetTyped : public testing::TestWithParam<TypedCase>
{
};

TEST_P(RecordSetTyped, StoresReadsAndNullsEachType)
{
    const TypedCase &c = GetParam();
    RecordSet set;
    set.addField(u"A"_s, FieldType::Int32);
    // Column 0 is there so the tested column sits at index 1 rather than 0.
    const int col = set.addField(u"V"_s, c.type);
    // Three rows, so a value set in the middle row can be checked not to leak into its neighbours.
    for (int i = 0; i < 3; ++i)
        set.appendRow();

    EXPECT_TRUE(set.isNull(1, col));
    EXPECT_FALSE(set.value(1, col).isValid());
    set.setValue(1, col, c.value);
    EXPECT_FALSE(set.isNull(1, col));
    EXPECT_TRUE(set.isNull(0, col));
    EXPECT_TRUE(set.isNull(2, col));
    // value returns exactly what was stored, including the unpaired surrogate, the zero byte
    // inside the bytes and an Int64 past what a double holds exactly.
    EXPECT_EQ(set.value(1, col), c.value);

    set.setNull(1, col);
    EXPECT_TRUE(set.isNull(1, col));
    // After setNull each typed getter gives its empty value: a null string, zero, an invalid date,
    // false or empty bytes.
    switch (c.type) {
    case FieldType::Text: EXPECT_EQ(set.text(1, col), QString()); break;
    case FieldType::Int32: EXPECT_EQ(set.int32(1, col), 0); break;
    case FieldType::Int64: EXPECT_EQ(set.int64(1, col), 0); break;
    case FieldType::Double: EXPECT_EQ(set.real(1, col), 0.0); break;
    case FieldType::DateTime: EXPECT_FALSE(set.dateTime(1, col).isValid()); break;
    case FieldType::Boolean: EXPECT_FALSE(set.boolean(1, col)); break;
    case FieldType::Bytes: EXPECT_TRUE(set.bytes(1, col).isEmpty()); break;
    }
}

// The cases reach each type's edges: the lowest Int32, 9007199254740993 (2^53 + 1, which a double
// cannot hold), 300 two-byte characters, a character outside the basic plane, a leap day at the
// last millisecond shown and bytes that start with a zero.
INSTANTIATE_TEST_SUITE_P(Types, RecordSetTyped,
    testing::Values(TypedCase { FieldType::Text, QVariant(u"Fren Diski Ön Sağ"_s) },
        TypedCase { FieldType::Text, QVariant(u"İĞŞÇÖÜ ığşçöü"_s) },
        TypedCase { FieldType::Text, QVariant(QString()) },
        TypedCase { FieldType::Text, QVariant(u"🚗 araç"_s) },
        TypedCase { FieldType::Text, QVariant(QString(u"x\xD800y"_s)) }, // unpaired surrogate kept as is
        TypedCase { FieldType::Text, QVariant(QString(300, u'ş')) },
        TypedCase { FieldType::Int32, QVariant(qint32(-2147483647 - 1)) },
        TypedCase { FieldType::Int64, QVariant(qint64(9007199254740993LL)) },
        TypedCase { FieldType::Double, QVariant(1234567.891) },
        TypedCase { FieldType::Double, QVariant(-0.004) },
        TypedCase { FieldType::DateTime, QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 999))) },
        TypedCase { FieldType::DateTime, QVariant(QDateTime(QDate(1899, 12, 30), QTime(6, 0))) },
        TypedCase { FieldType::Boolean, QVariant(true) }, TypedCase { FieldType::Boolean, QVariant(false) },
        TypedCase { FieldType::Bytes, QVariant(QByteArray("\0GIF89a\xff", 8)) }),
    morvex::test::NamedByValue());

TEST(RecordSetValues, EmptyTextIsNotNull)
{
    RecordSet set;
    set.addField(u"T"_s, FieldType::Text);
    set.appendRow();
    // A stored empty string marks the cell present, so only setNull or an unset cell reads as
    // null.
    set.setText(0, 0, u""_s);
    EXPECT_FALSE(set.isNull(0, 0));
}

TEST(RecordSetValues, ConvertsOnlyWhatConvertsExactly)
{
    RecordSet set;
    const int i32 = set.addField(u"I"_s, FieldType::Int32);
    const int dbl = set.addField(u"D"_s, FieldType::Double);
    const int i64 = set.addField(u"L"_s, FieldType::Int64);
    const int txt = set.addField(u"T"_s, FieldType::Text);
    const int dt = set.addField(u"Z"_s, FieldType::DateTime);
    set.appendRow();

    // Text converts after surrounding spaces are trimmed and a double only when it has no
    // fraction; 2.5, non-digit text and 2^40, past the Int32 range, throw.
    set.setValue(0, i32, u" 42 "_s);
    EXPECT_EQ(set.int32(0, i32), 42);
    set.setValue(0, i32, 7.0);
    EXPECT_EQ(set.int32(0, i32), 7);
    EXPECT_THROW(set.setValue(0, i32, 2.5), RecordSetError);
    EXPECT_THROW(set.setValue(0, i32, u"AB12"_s), RecordSetError);
    EXPECT_THROW(set.setValue(0, i32, qint64(1) << 40), RecordSetError);
    EXPECT_EQ(set.int32(0, i32), 7) << "a refused value leaves the cell as it was";
    // real widens an Int32 cell, so the 7 still stored reads as 7.0.
    EXPECT_EQ(set.real(0, i32), 7.0);

    set.setInt64(0, i64, qint64(1) << 40);
    // An Int64 cell holding 2^40 cannot narrow to Int32, so reading it that way throws rather than
    // truncating.
    EXPECT_THROW(set.int32(0, i64), RecordSetError);
    set.setInt32(0, dbl, 3);
    EXPECT_EQ(set.real(0, dbl), 3.0);
    // A Double written into a text column is stored as "1.5" with a point whatever the locale, and
    // real parses it back; text such as "x" makes real throw.
    set.setReal(0, txt, 1.5);
    EXPECT_EQ(set.text(0, txt), u"1.5"_s);
    EXPECT_EQ(set.real(0, txt), 1.5);
    set.setText(0, txt, u"x"_s);
    EXPECT_THROW(set.real(0, txt), RecordSetError);

    // The wire's day count: 45000.5 is 15 March 2023, noon.
    set.setValue(0, dt, 45000.5);
    EXPECT_EQ(set.dateTime(0, dt), QDateTime(QDate(2023, 3, 15), QTime(12, 0)));
    // An invalid QDateTime stores a null instead of an invalid date.
    set.setDateTime(0, dt, QDateTime());
    EXPECT_TRUE(set.isNull(0, dt));
}

TEST(RecordSetValues, BadIndexesAndNamesGiveClearErrors)
{
    RecordSet set;
    set.addField(u"A"_s, FieldType::Int32);
    set.appendRow();
    // Row 1 and column 1 lie past the only row and field; "a" clashes with "A" because field names
    // compare case-insensitively. locate throws on an unknown name, while fieldIndex returns -1.
    EXPECT_THROW(set.int32(1, 0), RecordSetError);
    EXPECT_THROW(set.int32(-1, 0), RecordSetError);
    EXPECT_THROW(set.setText(0, 1, u"x"_s), RecordSetError);
    EXPECT_THROW(set.field(5), RecordSetError);
    EXPECT_THROW(set.addField(u"a"_s, FieldType::Text), RecordSetError);
    EXPECT_THROW(set.locate(u"YOK", 1), RecordSetError);
    EXPECT_EQ(set.fieldIndex(u"YOK"), -1);
}

TEST(RecordSetValues, AddingAFieldToFilledSetGivesNulls)
{
    RecordSet set = stockResult({ u"A"_s }, 40);
    // Fields added after 40 rows exist start null in every row; the writes that follow go to rows
    // out of order.
    const int k = set.addField(u"K"_s, FieldType::Boolean);
    const int t = set.addField(u"T"_s, FieldType::Text);
    for (int row = 0; row < 40; ++row) {
        ASSERT_TRUE(set.isNull(row, k));
        ASSERT_TRUE(set.isNull(row, t));
    }
    set.setText(39, t, u"son"_s);
    set.setText(17, t, u"orta"_s);
    EXPECT_EQ(set.text(39, t), u"son"_s);
    EXPECT_EQ(set.text(17, t), u"orta"_s);
}

// Random edits, removals and nulls against a plain model: catches slips in the packed text
// arena, its row marks and the bit vectors across word boundaries.
TEST(RecordSetValues, RandomEditsMatchAPlainModel)
{
    RecordSet set;
    const int txt = set.addField(u"T"_s, FieldType::Text);
    const int flag = set.addField(u"B"_s, FieldType::Boolean);
    const int num = set.addField(u"N"_s, FieldType::Int32);
    struct Row
    {
        std::optional<QString> text;
        std::optional<bool> flag;
        std::optional<int> num;
    };
    std::vector<Row> model;
    // A fixed seed keeps the edit sequence, and so any failure, repeatable.
    std::mt19937 rng(20240601);
    // Texts of very different lengths, an empty one and a surrogate pair make each overwrite
    // shrink or grow a cell.
    const QStringList words = { u""_s, u"a"_s, u"Şişe"_s, QString(70, u'x'), QString(200, u'ğ'), u"💡"_s };

    for (int step = 0; step < 4000; ++step) {
        // op 0 to 2 appends (always so while the model is empty), 3 removes a row, 4 nulls the
        // text, 5 and 6 set text, 7 sets the flag and 8 and 9 set the number, so about three steps
        // in ten append.
        const int op = int(rng() % 10);
        if (op < 3 || model.empty()) {
            set.appendRow();
            model.push_back({});
        } else {
            const int row = int(rng() % model.size());
            if (op == 3) {
                set.removeRow(row);
                model.erase(model.begin() + row);
            } else if (op == 4) {
                set.setNull(row, txt);
                model[std::size_t(row)].text.reset();
            } else if (op < 7) {
                const QString w = words[int(rng() % words.size())];
                set.setText(row, txt, w);
                model[std::size_t(row)].text = w;
            } else if (op == 7) {
                const bool b = rng() % 2;
                set.setBoolean(row, flag, b);
                model[std::size_t(row)].flag = b;
            } else {
                const int n = int(rng() % 1000);
                set.setInt32(row, num, n);
                model[std::size_t(row)].num = n;
            }
        }
        // Every 97th step, and the last, compares every row, so a slip shows within a few dozen
        // edits of where it happened.
        if (step % 97 == 0 || step == 3999) {
            ASSERT_EQ(set.rowCount(), int(model.size()));
            for (int row = 0; row < set.rowCount(); ++row) {
                const Row &m = model[std::size_t(row)];
                ASSERT_EQ(set.isNull(row, txt), !m.text) << "step " << step << " row " << row;
                ASSERT_EQ(set.text(row, txt), m.text.value_or(QString()))
                    << "step " << step << " row " << row;
                ASSERT_EQ(set.isNull(row, flag), !m.flag) << "step " << step << " row " << row;
                ASSERT_EQ(set.boolean(row, flag), m.flag.value_or(false)) << "step " << step;
                // The number is never nulled after being set, so an unset cell reads through int32
                // as 0, the model's default.
                ASSERT_EQ(set.int32(row, num), m.num.value_or(0)) << "step " << step;
            }
        }
    }
    // squeeze compacts storage after all the removals and overwrites; every text must read the
    // same afterwards.
    set.squeeze();
    for (int row = 0; row < set.rowCount(); ++row)
        ASSERT_EQ(set.text(row, txt), model[std::size_t(row)].text.value_or(QString()));
}

// Row ranges copied between sets: every type, nulls, ranges that start and end inside a bit
// word or a text stride, onto sets that already hold rows; the copy then reads, edits and
// grows as a set filled cell by cell.
TEST(RecordSetAppendRows, CopiesRangesOfEveryTypeAsTheyWereStored)
{
    const std::vector<std::pair<FieldType, QString>> fields
        = { { FieldType::Text, u"T"_s }, { FieldType::Int32, u"I"_s }, { FieldType::Int64, u"L"_s },
              { FieldType::Double, u"D"_s }, { FieldType::Boolean, u"B"_s }, { FieldType::Bytes, u"Y"_s } };
    const auto makeSet = [&] {
        RecordSet set;
        for (const auto &[type, name] : fields)
            set.addField(name, type);
        return set;
    };
    // Row v has its own null pattern per column: text null when v % 7 == 3, Int32 when v % 11 == 0
    // and Boolean when v % 3 == 1; when v is a multiple of 5 the text is v % 300 copies of x, and
    // bytes hold v % 4 copies of char(v).
    const auto fill = [](RecordSet &set, int rows, int first) {
        for (int i = 0; i < rows; ++i) {
            const int row = set.appendRow();
            const int v = first + i;
            if (v % 7 != 3)
                set.setText(row, 0, v % 5 ? u"Şanzıman %1"_s.arg(v) : QString(v % 300, u'x'));
            if (v % 11 != 0)
                set.setInt32(row, 1, v);
            set.setInt64(row, 2, qint64(v) << 33);
            set.setReal(row, 3, v * 1.25);
            if (v % 3 != 1)
                set.setBoolean(row, 4, v % 2 == 0);
            set.setBytes(row, 5, QByteArray(v % 4, char(v)));
        }
    };
    RecordSet source = makeSet();
    fill(source, 200, 0);
    // squeeze before copying so the copy starts from compacted source storage.
    source.squeeze();

    struct Case
    {
        int already, first, count;
    };
    // Each case is rows already in the copy, the first source row and a count; {7, 63, 70} appends
    // source rows 63 to 132 as copy rows 7 to 76, and {0, 0, 0} appends nothing.
    for (const Case c : { Case { 0, 0, 200 }, Case { 0, 0, 0 }, Case { 0, 5, 11 }, Case { 16, 16, 32 },
             Case { 7, 63, 70 }, Case { 100, 199, 1 }, Case { 64, 3, 190 } }) {
        SCOPED_TRACE(testing::Message() << c.already << " rows, then " << c.first << " + " << c.count);
        RecordSet copy = makeSet();
        // EXTRA does not exist in the source, so copied rows must leave it null; a copy may have
        // more fields than the source, but no fewer.
        copy.addField(u"EXTRA"_s, FieldType::Int32);
        fill(copy, c.already, 1000);
        copy.appendRows(source, c.first, c.count);
        ASSERT_EQ(copy.rowCount(), c.already + c.count);
        for (int i = 0; i < c.count; ++i) {
            const int row = c.already + i;
            for (int col = 0; col < source.fieldCount(); ++col) {
                ASSERT_EQ(copy.isNull(row, col), source.isNull(c.first + i, col)) << row << "," << col;
                ASSERT_EQ(copy.value(row, col), source.value(c.first + i, col)) << row << "," << col;
            }
            ASSERT_TRUE(copy.isNull(row, source.fieldCount()));
        }
        // Rows read in order as a codec reads them, then the set keeps growing and changing.
        morvex::ColumnReader reader(copy, 0, c.already);
        for (int i = 0; i < c.count; ++i, reader.next())
            ASSERT_EQ(reader.bytes(), source.text(c.first + i, 0).toStdString());
        const int added = copy.appendRow();
        copy.setText(added, 0, u"son"_s);
        // After the copy, a row halfway down is rewritten with longer text, moving one cell; the
        // other copied texts must still read back. With no rows before the append, added is 0 and
        // no middle row is rewritten.
        const int middle = added > 0 ? added / 2 : -1;
        if (middle >= 0)
            copy.setText(middle, 0, u"orta satır, daha uzun bir metin"_s);
        for (int i = 0; i < c.count; ++i) {
            if (c.already + i != middle) {
                ASSERT_EQ(copy.text(c.already + i, 0), source.text(c.first + i, 0)) << i;
            }
        }
        if (middle >= 0) {
            EXPECT_EQ(copy.text(middle, 0), u"orta satır, daha uzun bir metin"_s);
        }
        EXPECT_EQ(copy.text(added, 0), u"son"_s);
    }

    // Picks of single rows (a search's matches): neighbours in one text stride, across strides,
    // out of order, repeated, the last row.
    const std::vector<std::vector<int>> picks = { {}, { 199 }, { 0, 1, 2, 15, 16, 17, 40, 199 },
        { 5, 3, 3, 180, 2 }, { 31, 33, 47, 48, 100, 101 } };
    for (const std::vector<int> &pick : picks) {
        SCOPED_TRACE(testing::Message() << "a pick of " << pick.size() << " rows");
        RecordSet copy = makeSet();
        copy.addField(u"EXTRA"_s, FieldType::Int32);
        fill(copy, 9, 1000);
        // Rows arrive in the pick's order, repeats included, after the copy's nine rows.
        copy.appendRows(source, pick);
        ASSERT_EQ(copy.rowCount(), 9 + int(pick.size()));
        const int added = copy.appendRow();
        copy.setText(added, 0, u"son"_s);
        // A longer text written into row 4, before the picked rows, must not disturb them.
        copy.setText(4, 0, u"baştaki satır, daha uzun bir metin"_s);
        morvex::ColumnReader reader(copy, 0, 9);
        for (std::size_t i = 0; i < pick.size(); ++i, reader.next()) {
            const int row = 9 + int(i);
            ASSERT_EQ(reader.bytes(), source.text(pick[i], 0).toStdString());
            for (int col = 0; col < source.fieldCount(); ++col) {
                ASSERT_EQ(copy.isNull(row, col), source.isNull(pick[i], col)) << row << "," << col;
                ASSERT_EQ(copy.value(row, col), source.value(pick[i], col)) << row << "," << col;
            }
            ASSERT_TRUE(copy.isNull(row, source.fieldCount()));
        }
        EXPECT_EQ(copy.text(added, 0), u"son"_s);
    }

    RecordSet narrow;
    narrow.addField(u"T"_s, FieldType::Int32);
    // A set with fewer fields than the source refuses both forms of appendRows.
    EXPECT_NE(errorOf([&] { narrow.appendRows(source, 0, 1); }), "no error");
    EXPECT_NE(errorOf([&] { narrow.appendRows(source, std::vector<int> { 1 }); }), "no error");
    RecordSet same = makeSet();
    // Index 200 is one past the source's 200 rows; 150 + 51 and -1 also reach outside them.
    EXPECT_NE(errorOf([&] { same.appendRows(source, std::vector<int> { 3, 200 }); }), "no error");
    EXPECT_NE(errorOf([&] { same.appendRows(source, std::vector<int> { -1 }); }), "no error");
    EXPECT_NE(errorOf([&] { same.appendRows(source, 150, 51); }), "no error");
    EXPECT_NE(errorOf([&] { same.appendRows(source, -1, 1); }), "no error");
    // Every refused call adds nothing, not even the valid index 3 that came before 200 in its
    // pick.
    EXPECT_EQ(same.rowCount(), 0);
}

// A text column past the size where its arena moves to pages of its own, changed in the
// middle, copied, and shrunk back below that size: every cell reads back.
TEST(RecordSetValues, LargeTextColumnGrowsChangesAndShrinks)
{
    RecordSet set;
    set.addField(u"T"_s, FieldType::Text);
    const auto textOf = [](int row) -> QString { return u"satır %1 "_s.arg(row) + QString(row % 97, u'ş'); };
    const int rows = 40000; // about 4 MiB of cells
    for (int row = 0; row < rows; ++row)
        set.setText(set.appendRow(), 0, textOf(row));
    // A 5000-character text replaces a short one in the middle and a short one replaces a long one
    // near the end.
    set.setText(100, 0, QString(5000, u'x'));
    set.setText(rows - 2, 0, u"kısa"_s);
    // Removing row 7 shifts later rows up by one: the 5000 x's now read at row 99 and "kısa" at
    // rows - 3.
    set.removeRow(7);
    RecordSet copy;
    copy.addField(u"T"_s, FieldType::Text);
    copy.appendRows(set, 0, set.rowCount());
    for (RecordSet *s : { &set, &copy }) {
        ASSERT_EQ(s->rowCount(), rows - 1);
        EXPECT_EQ(s->text(6, 0), textOf(6));
        EXPECT_EQ(s->text(7, 0), textOf(8));
        EXPECT_EQ(s->text(99, 0), QString(5000, u'x'));
        EXPECT_EQ(s->text(rows - 3, 0), u"kısa"_s);
        EXPECT_EQ(s->text(rows - 2, 0), textOf(rows - 1));
    }
    while (set.rowCount() > 1000)
        set.removeRow(set.rowCount() - 1);
    set.squeeze();
    // Storage below 1 MiB after cutting to 1000 rows and squeezing shows the space of the removed
    // rows is given back.
    EXPECT_LT(set.storageBytes(), std::size_t(1) << 20);
    for (int row = 200; row < 1000; ++row)
        ASSERT_EQ(set.text(row, 0), textOf(row + 1)) << row;
}

// Columns of every type at sizes around and far past the one where a column's values, null
// marks and text offsets move from the heap to pages of their own: filled row by row, copied
// into a set that already holds rows, thinned out from the middle, shrunk back into the heap,
// taken over by fillFrom and emptied. Each row's values follow from its number, so any value
// lost or shifted at a page or word boundary shows.
TEST(RecordSetValues, LargeColumnsOfEveryTypeKeepTheirValuesThroughGrowthCopiesAndShrinking)
{
    const std::vector<std::pair<FieldType, QString>> fields = { { FieldType::Text, u"T"_s },
        { FieldType::Int32, u"I"_s }, { FieldType::Int64, u"L"_s }, { FieldType::Double, u"D"_s },
        { FieldType::DateTime, u"Z"_s }, { FieldType::Boolean, u"B"_s }, { FieldType::Bytes, u"Y"_s } };
    // DateTime values are this moment plus v seconds, so each row's value follows from its number.
    const QDateTime day(QDate(2024, 1, 1), QTime(8, 30));
    const auto makeSet = [&] {
        RecordSet set;
        for (const auto &[type, name] : fields)
            set.addField(name, type);
        return set;
    };
    // Row v's cells; every column has its own pattern of nulls.
    const auto fill = [&](RecordSet &set, int v) {
        const int row = set.appendRow();
        if (v % 7 != 3)
            set.setText(row, 0, u"Parça %1"_s.arg(v));
        if (v % 11 != 0)
            set.setInt32(row, 1, -v);
        set.setInt64(row, 2, qint64(v) << 33);
        if (v % 5 != 2)
            set.setReal(row, 3, v * 0.25);
        if (v % 13 != 1)
            set.setDateTime(row, 4, day.addSecs(v));
        if (v % 3 != 1)
            set.setBoolean(row, 5, v % 2 == 0);
        set.setBytes(row, 6, QByteArray(v % 5, char(v)));
    };
    const auto expectRows
        = [&](const RecordSet &set, int firstRow, int count, const std::function<int(int)> &v) {
              for (int i = 0; i < count; ++i) {
                  const int row = firstRow + i;
                  const int n = v(i);
                  ASSERT_EQ(set.isNull(row, 0), n % 7 == 3) << row;
                  ASSERT_EQ(set.text(row, 0), n % 7 == 3 ? QString() : u"Parça %1"_s.arg(n)) << row;
                  ASSERT_EQ(set.isNull(row, 1), n % 11 == 0) << row;
                  ASSERT_EQ(set.int32(row, 1), n % 11 == 0 ? 0 : -n) << row;
                  ASSERT_EQ(set.int64(row, 2), qint64(n) << 33) << row;
                  ASSERT_EQ(set.isNull(row, 3), n % 5 == 2) << row;
                  ASSERT_EQ(set.real(row, 3), n % 5 == 2 ? 0.0 : n * 0.25) << row;
                  ASSERT_EQ(set.dateTime(row, 4), n % 13 == 1 ? QDateTime() : day.addSecs(n)) << row;
                  ASSERT_EQ(set.isNull(row, 5), n % 3 == 1) << row;
                  ASSERT_EQ(set.boolean(row, 5), n % 3 != 1 && n % 2 == 0) << row;
                  ASSERT_EQ(set.bytes(row, 6), QByteArray(n % 5, char(n))) << row;
              }
          };

    // 2048 doubles and 4096 integers fill the heap part; 131,100 rows take the null marks past it.
    for (const int rows : { 0, 1, 2047, 2048, 2049, 4097, 131100 }) {
        SCOPED_TRACE(testing::Message() << rows << " rows");
        RecordSet set = makeSet();
        for (int v = 0; v < rows; ++v)
            fill(set, v);
        ASSERT_EQ(set.rowCount(), rows);
        expectRows(set, 0, rows, [](int i) { return i; });

        // Appended after rows of its own: the copies start inside a bit word and a page.
        RecordSet copy = makeSet();
        // Values from 1'000'000 on cannot match any source row, so a copy that overwrote them
        // would show.
        for (int v = 0; v < 3; ++v)
            fill(copy, 1'000'000 + v);
        copy.appendRows(set, 0, rows);
        ASSERT_EQ(copy.rowCount(), rows + 3);
        expectRows(copy, 0, 3, [](int i) { return 1'000'000 + i; });
        expectRows(copy, 3, rows, [](int i) { return i; });
        // Columns 1 to fieldCount() - 2, the fixed-size ones, are read back with a reader, whose
        // null marks must match the source's and which must reach its end after the copied rows.
        for (int c = 1; c < set.fieldCount() - 1; ++c) {
            morvex::ColumnReader reader(copy, c, 3);
            for (int i = 0; i < rows; ++i, reader.next())
                ASSERT_EQ(reader.isNull(), set.isNull(i, c)) << c << ", " << i;
            EXPECT_TRUE(reader.atEnd());
        }

        // A row from the front and one from the middle go, then the tail down to a size that
        // fits the heap again: what is left moves down across word and page boundaries.
        if (rows >= 4) {
            // keep is at most 1000 rows; with 2049 rows keep is 1000 and middle 500. After row 0
            // goes, row j holds v = j + 1, and removing row 500 drops v = 501, so rows before 500
            // hold i + 1 and later rows i + 2.
            const int keep = std::min(rows / 2, 1000);
            const int middle = keep / 2;
            set.removeRow(0);
            set.removeRow(middle);
            while (set.rowCount() > keep)
                set.removeRow(set.rowCount() - 1);
            set.squeeze();
            expectRows(set, 0, keep, [middle](int i) { return i < middle ? i + 1 : i + 2; });
        }

        // The decoder's set taken over whole, then emptied and filled again.
        RecordSet target = makeSet();
        // The target's own row is replaced by the fill; the moved copy ends with no rows.
        fill(target, 5);
        target.fillFrom(std::move(copy));
        ASSERT_EQ(target.rowCount(), rows + 3);
        expectRows(target, 3, rows, [](int i) { return i; });
        EXPECT_EQ(copy.rowCount(), 0);
        target.clearRows();
        EXPECT_EQ(target.rowCount(), 0);
        // clearRows frees all storage, so storageBytes reads 0, and the set still takes rows
        // afterwards.
        EXPECT_EQ(target.storageBytes(), 0u);
        fill(target, 42);
        expectRows(target, 0, 1, [](int) { return 42; });
    }
}

TEST(RecordSetValues, ColumnFilledBackwardsReadsBack)
{
    RecordSet set;
    set.addField(u"T"_s, FieldType::Text);
    for (int i = 0; i < 1000; ++i)
        set.appendRow();
    // Filling the last row first makes every new text belong to a row before the texts already
    // stored.
    for (int row = 999; row >= 0; --row)
        set.setText(row, 0, QString::number(row) + u" ç"_s);
    for (int row = 0; row < 1000; ++row)
        ASSERT_EQ(set.text(row, 0), QString::number(row) + u" ç"_s);
}

// ---------------------------------------------------------------------------------------

TEST(RecordSetCursor, WalksRowsAndStopsPastTheEnd)
{
    RecordSet set = stockResult({ u"A"_s }, 3);
    // The cursor is -1 until first(); next past the last row leaves currentRow at rowCount and
    // atEnd true.
    EXPECT_EQ(set.currentRow(), -1);
    QList<int> seen;
    for (bool more = set.first(); more; more = set.next())
        seen << set.int32(set.currentRow(), 0);
    EXPECT_EQ(seen, (QList<int> { 100, 101, 102 }));
    EXPECT_TRUE(set.atEnd());
    EXPECT_EQ(set.currentRow(), 3);
    EXPECT_FALSE(set.next());

    RecordSet empty = stockResult({}, 0);
    EXPECT_FALSE(empty.first());
    EXPECT_TRUE(empty.atEnd());
    // On an empty set first returns false, and setCurrentRow(1) throws because no row 1 exists.
    EXPECT_THROW(empty.setCurrentRow(1), RecordSetError);
}

TEST(RecordSetCursor, RemovingRowsKeepsTheCursorOnARealRow)
{
    RecordSet set = stockResult({ u"A"_s }, 4);
    set.setCurrentRow(2);
    // The cursor on row 2 (value 102) follows its row when row 0 goes, moving to 1.
    set.removeRow(0);
    EXPECT_EQ(set.currentRow(), 1);
    EXPECT_EQ(set.int32(set.currentRow(), 0), 102);
    set.setCurrentRow(2);
    // Removing the current row when it is the last moves the cursor to the new last row; removing
    // every row leaves it at -1.
    set.removeRow(2);
    EXPECT_EQ(set.currentRow(), 1);
    set.removeRow(0);
    set.removeRow(0);
    EXPECT_EQ(set.currentRow(), -1);
}

TEST(RecordSetCursor, LocateFindsTheFirstMatchByType)
{
    // Names cycle over six rows, so rows 0 and 3 hold Balata, 1 and 4 Şaft, 2 and 5 balata; FIYAT
    // is 10.5 * (row + 1), so 21.0 is in row 1.
    RecordSet set = stockResult({ u"Balata"_s, u"Şaft"_s, u"balata"_s }, 6);
    const int dt = set.addField(u"TARIH"_s, FieldType::DateTime);
    const QDateTime when(QDate(2024, 5, 1), QTime(8, 30));
    set.setDateTime(4, dt, when);

    EXPECT_TRUE(set.locate(u"ADI", u"Şaft"_s));
    EXPECT_EQ(set.currentRow(), 1);
    EXPECT_TRUE(set.locate(u"adi", u"balata"_s)) << "field names match case-insensitively";
    EXPECT_EQ(set.currentRow(), 2) << "values match exactly";
    EXPECT_TRUE(set.locate(u"STOK_STOKNO", 104));
    EXPECT_EQ(set.currentRow(), 4);
    // Text "103" converts to the Int32 column's type before comparing, finding row 3.
    EXPECT_TRUE(set.locate(u"STOK_STOKNO", u"103"_s));
    EXPECT_EQ(set.currentRow(), 3);
    EXPECT_TRUE(set.locate(u"FIYAT", 21.0));
    EXPECT_EQ(set.currentRow(), 1);
    EXPECT_TRUE(set.locate(u"TARIH", when));
    EXPECT_EQ(set.currentRow(), 4);
    // An invalid QVariant matches the first null cell; only row 4 has a TARIH value, so row 0
    // matches.
    EXPECT_TRUE(set.locate(u"TARIH", QVariant()));
    EXPECT_EQ(set.currentRow(), 0);

    set.setCurrentRow(5);
    EXPECT_FALSE(set.locate(u"ADI", u"Yok"_s));
    // Values that cannot convert to Int32, such as 100.5 and "abc", make locate return false
    // instead of throwing.
    EXPECT_FALSE(set.locate(u"STOK_STOKNO", 100.5));
    EXPECT_FALSE(set.locate(u"STOK_STOKNO", u"abc"_s));
    EXPECT_EQ(set.currentRow(), 5) << "a failed locate leaves the cursor";
}

TEST(RecordSetEdit, AppendEditPost)
{
    RecordSet set = stockResult({ u"A"_s }, 2);
    // edit needs a current row and post needs an edit in progress; before any cursor move both
    // throw.
    EXPECT_THROW(set.edit(), RecordSetError) << "no current row yet";
    EXPECT_THROW(set.post(), RecordSetError);

    // append adds a row at the end, makes it current and starts editing it.
    set.append();
    EXPECT_TRUE(set.isEditing());
    EXPECT_EQ(set.currentRow(), 2);
    set.setInt32(set.currentRow(), 0, 555);
    set.setText(set.currentRow(), 1, u"Yeni Parça"_s);
    set.post();
    EXPECT_FALSE(set.isEditing());
    EXPECT_EQ(set.rowCount(), 3);
    // FIYAT was never set on the appended row, so it stays null after post.
    EXPECT_TRUE(set.isNull(2, 2));

    ASSERT_TRUE(set.locate(u"STOK_STOKNO", 100));
    set.edit();
    // A longer text in row 0 must leave rows 1 and 2 as they were.
    set.setText(set.currentRow(), 1, u"Değişti ve uzadı"_s);
    set.post();
    EXPECT_EQ(set.text(0, 1), u"Değişti ve uzadı"_s);
    EXPECT_EQ(set.text(1, 1), u"A"_s);
    EXPECT_EQ(set.text(2, 1), u"Yeni Parça"_s);
}

// ---------------------------------------------------------------------------------------

RecordSet basket(std::initializer_list<int> sec, FieldType type = FieldType::Int32)
{
    // STOKNO holds the row index; a negative entry leaves SEC null, and type lets SEC be Double as
    // well as Int32.
    RecordSet set;
    set.addField(u"STOKNO"_s, FieldType::Int32);
    set.addField(u"SEC"_s, type);
    for (int s : sec) {
        const int row = set.appendRow();
        set.setInt32(row, 0, row);
        if (s >= 0)
            set.setValue(row, 1, s);
    }
    return set;
}

TEST(RecordSetAnySelected, LeavesCursorOnFirstSelectedRow)
{
    // anySelected stops on the first row whose SEC is 1: row 2 in both sets, passing over zeros
    // and a null.
    RecordSet third = basket({ 0, 0, 1, 1 });
    EXPECT_TRUE(morvex::anySelected(third));
    EXPECT_EQ(third.currentRow(), 2);

    RecordSet asDouble = basket({ 0, -1, 1 }, FieldType::Double);
    EXPECT_TRUE(morvex::anySelected(asDouble));
    EXPECT_EQ(asDouble.currentRow(), 2);
}

TEST(RecordSetAnySelected, NoneSelectedLeavesCursorPastTheEnd)
{
    // SEC of 2 does not count as selected, so no row matches and the cursor ends past the last
    // row.
    RecordSet none = basket({ 0, -1, 2 });
    EXPECT_FALSE(morvex::anySelected(none));
    EXPECT_EQ(none.currentRow(), 3);
    EXPECT_TRUE(none.atEnd());

    RecordSet empty = basket({});
    EXPECT_FALSE(morvex::anySelected(empty));
    EXPECT_FALSE(morvex::hasRows(empty));

    RecordSet noSec = stockResult({ u"A"_s }, 1);
    // A set without a SEC field makes anySelected throw.
    EXPECT_THROW(morvex::anySelected(noSec), RecordSetError);
}

TEST(RecordSetFloatDisplay, PatternGoesOnDoubleColumnsOnly)
{
    RecordSet set = stockResult({ u"A"_s }, 1);
    const int kdv = set.addField(u"KDV"_s, FieldType::Double);
    const int durum = set.addField(u"DURUM"_s, FieldType::Int32);
    set.setReal(0, 2, 1234567.5);
    set.setReal(0, kdv, 1.005);
    set.setInt32(0, durum, 1234);
    // With no pattern, displayText gives plain text with the locale's decimal comma and no
    // grouping.
    EXPECT_EQ(set.displayText(0, 2, turkish), u"1234567,5"_s);

    // Only Double columns take the pattern; the Int32 columns keep an empty pattern and plain
    // text.
    morvex::applyFloatDisplayPattern(set);
    EXPECT_EQ(set.field(2).displayPattern, u"#,###,##0.00"_s);
    EXPECT_EQ(set.field(kdv).displayPattern, u"#,###,##0.00"_s);
    EXPECT_TRUE(set.field(0).displayPattern.isEmpty());
    EXPECT_EQ(set.displayText(0, 2, turkish), u"1.234.567,50"_s);
    EXPECT_EQ(set.displayText(0, kdv, turkish), u"1,01"_s);
    EXPECT_EQ(set.displayText(0, durum, turkish), u"1234"_s);
    EXPECT_EQ(set.real(0, 2), 1234567.5) << "the stored value is not changed";

    // A pattern outside the family and any pattern on an Int32 column are refused.
    EXPECT_THROW(set.setDisplayPattern(2, u"0.0#"_s), RecordSetError);
    EXPECT_THROW(set.setDisplayPattern(durum, u"#,##0"_s), RecordSetError);
    // Two integer digits in the pattern pad 5 to 05,00.
    set.setDisplayPattern(2, u"#,###,##00.00"_s);
    set.setReal(0, 2, 5);
    EXPECT_EQ(set.displayText(0, 2, turkish), u"05,00"_s);
}

} // namespace

namespace {

TEST(RecordSetColumnReader, ReadsEveryTypeInStoredFormFromAnyRow)
{
    // A lone low surrogate, with the empty text, non-ASCII letters and a character outside the
    // basic plane, gives text forms the store must keep.
    const QChar lone[] = { QChar(u'x'), QChar(char16_t(0xDC00)) };
    const QString texts[] = { u"FREN"_s, u""_s, u"\u015eANZIMAN D\u0130\u015eL\u0130S\u0130"_s,
        QString(lone, 2), u"a\U0001F600"_s };
    RecordSet set;
    set.addField(u"ADI"_s, FieldType::Text);
    set.addField(u"NO"_s, FieldType::Int32);
    set.addField(u"BOY"_s, FieldType::Int64);
    set.addField(u"FIYAT"_s, FieldType::Double);
    set.addField(u"TARIH"_s, FieldType::DateTime);
    set.addField(u"AKTIF"_s, FieldType::Boolean);
    set.addField(u"ICERIK"_s, FieldType::Bytes);
    const int rows = 50; // several marks of the text store
    for (int r = 0; r < rows; ++r) {
        set.appendRow();
        // Rows 6, 13, 20 and so on stay null in every column.
        if (r % 7 == 6)
            continue; // a row of nulls
        set.setText(r, 0, texts[r % 5]);
        set.setInt32(r, 1, -r);
        set.setInt64(r, 2, qint64(r) << 40);
        set.setReal(r, 3, r / 4.0);
        // Years start at 1969, so row 0, 23:59:59 on the last day of 1969 in UTC, has a negative
        // millisecond count.
        set.setDateTime(r, 4, QDateTime(QDate(1969 + r, 12, 31), QTime(23, 59, 59, r)));
        set.setBoolean(r, 5, r % 2 == 1);
        set.setBytes(r, 6, QByteArray(r, char(r)));
    }
    // Readers start at the first row, a middle row, the last row and at rowCount itself, where
    // they begin at the end.
    for (const int from : { 0, 17, rows - 1, rows }) {
        std::vector<morvex::ColumnReader> readers;
        for (int c = 0; c < set.fieldCount(); ++c)
            readers.emplace_back(set, c, from);
        for (int r = from; r < rows; ++r) {
            for (auto &reader : readers) {
                ASSERT_FALSE(reader.atEnd());
                EXPECT_EQ(reader.row(), r);
                EXPECT_EQ(reader.isNull(), r % 7 == 6) << r;
            }
            if (r % 7 != 6) {
                const std::string_view text = readers[0].bytes();
                // utf16 tells which stored form the text has: UTF-16 code units, copied here byte
                // for byte into a QString, or else UTF-8 bytes.
                if (readers[0].utf16()) {
                    QString units(qsizetype(text.size() / 2), Qt::Uninitialized);
                    std::memcpy(units.data(), text.data(), text.size());
                    EXPECT_EQ(units, texts[r % 5]) << r;
                } else {
                    EXPECT_EQ(QString::fromUtf8(text.data(), qsizetype(text.size())), texts[r % 5]) << r;
                }
                EXPECT_EQ(readers[1].int32(), -r);
                EXPECT_EQ(readers[2].int64(), qint64(r) << 40);
                EXPECT_EQ(readers[3].real(), r / 4.0);
                EXPECT_EQ(readers[4].dateTimeMs(),
                    QDateTime(QDate(1969 + r, 12, 31), QTime(23, 59, 59, r), Qt::UTC).toMSecsSinceEpoch());
                EXPECT_EQ(readers[5].boolean(), r % 2 == 1);
                EXPECT_EQ(readers[6].bytes(), std::string(std::size_t(r), char(r)));
            }
            for (auto &reader : readers)
                reader.next();
        }
        for (auto &reader : readers) {
            EXPECT_TRUE(reader.atEnd());
            // A reader at the end refuses isNull with RecordSetError.
            EXPECT_THROW(reader.isNull(), RecordSetError);
        }
    }
    // Column 7 lies past the seven fields; a start of rows + 1 lies past the end, while rows
    // itself is allowed.
    EXPECT_THROW(morvex::ColumnReader(set, 7), RecordSetError);
    EXPECT_THROW(morvex::ColumnReader(set, 0, rows + 1), RecordSetError);
}

TEST(RecordSetColumnReader, Latin1AndMillisecondSettersMatchTheQtForms)
{
    RecordSet set;
    set.addField(u"ADI"_s, FieldType::Text);
    set.addField(u"TARIH"_s, FieldType::DateTime);
    set.addField(u"NO"_s, FieldType::Int32);
    // Latin-1 byte strings with bytes above 0x7F, which must come back as the matching characters.
    const char *latin1[] = { "", "FREN", "caf\xe9 \xc7\xd6\xdc\xff", "\x80\x81 \xa0" };
    for (int r = 0; r < 40; ++r)
        set.appendRow();
    // Row by row as a decoder fills, then again into rows in the middle.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < 40; ++r) {
            // The second pass writes rows in reverse with each row's string shifted by one, so
            // every cell is rewritten with a different length.
            const int row = pass == 0 ? r : 39 - r;
            set.setTextLatin1(row, 0, latin1[(row + pass) % 4]);
        }
        for (int r = 0; r < 40; ++r)
            EXPECT_EQ(set.text(r, 0), QString::fromLatin1(latin1[(r + pass) % 4])) << pass << " " << r;
    }
    EXPECT_FALSE(set.isNull(3, 0)) << "an empty text is not a null";
    // Row 3 ends with the empty string, which reads back as an empty QString while not being null.
    EXPECT_EQ(set.text(3, 0), QString());

    // Dates at the extremes, year 1 and year 9999, plus an ordinary one, go through the
    // millisecond setter.
    const QDateTime samples[] = { QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
        QDateTime(QDate(1, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2024, 3, 31), QTime(12, 30)) };
    for (const QDateTime &dt : samples) {
        // Milliseconds are taken in UTC; the cell must give back the same date, time and
        // millisecond count.
        const qint64 ms = QDateTime(dt.date(), dt.time(), Qt::UTC).toMSecsSinceEpoch();
        set.setDateTimeMs(5, 1, ms);
        EXPECT_EQ(set.dateTime(5, 1).date(), dt.date());
        EXPECT_EQ(set.dateTime(5, 1).time(), dt.time());
        EXPECT_EQ(morvex::ColumnReader(set, 1, 5).dateTimeMs(), ms);
    }
    // Other column types convert as the general setters do.
    set.setTextLatin1(3, 2, "42");
    EXPECT_EQ(set.int32(3, 2), 42);
    // Into an Int32 column the Latin-1 text converts as setValue does: "42" becomes 42, and
    // "4\xe9" is not a number, so it throws.
    EXPECT_THROW(set.setTextLatin1(3, 2, "4\xe9"), RecordSetError);
}

} // namespace
