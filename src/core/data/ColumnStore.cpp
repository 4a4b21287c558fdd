/*
 * Implements the row operations of one column: appending nulls, copying rows from another column
 * of the same type, nulling, erasing, clearing, reserving and measuring memory. Each operation
 * touches the null marks and only the value store chosen by the field type, so the stores in use
 * keep one entry per row. Text and Bytes share the variable store, and Int64 and DateTime share
 * the 64-bit store. The two copy operations share appendStores, which takes three callables and
 * dispatches on the type.
 */
#include "core/data/ColumnStore.h"

namespace morvex::detail {

ColumnStore::ColumnStore(FieldDef d)
    : def(std::move(d))
{
}

void ColumnStore::appendNulls(int count)
{
    const auto n = std::size_t(count);
    // New rows are marked null and, below, get the zero value of their store.
    nulls.resize(nulls.size() + n, true);
    switch (def.type) {
    case FieldType::Int32: int32s.resize(int32s.size() + n); break;
    case FieldType::Int64:
    case FieldType::DateTime: int64s.resize(int64s.size() + n); break;
    case FieldType::Double: doubles.resize(doubles.size() + n); break;
    case FieldType::Boolean: booleans.resize(booleans.size() + n, false); break;
    case FieldType::Text:
    case FieldType::Bytes: variable.appendEmpty(count); break;
    }
}

namespace {

// Appends `from` to `to` store by store: `values` for the number stores, `bits` for the null
// marks and booleans, `cells` for texts and bytes.
template <typename Values, typename Bits, typename Cells>
void appendStores(ColumnStore &to, const ColumnStore &from, Values values, Bits bits, Cells cells)
{
    // The null marks are copied for every type, then only the store of the destination's type, so
    // `from` must have the same type.
    bits(to.nulls, from.nulls);
    switch (to.def.type) {
    case FieldType::Int32: values(to.int32s, from.int32s); break;
    case FieldType::Int64:
    case FieldType::DateTime: values(to.int64s, from.int64s); break;
    case FieldType::Double: values(to.doubles, from.doubles); break;
    case FieldType::Boolean: bits(to.booleans, from.booleans); break;
    case FieldType::Text:
    case FieldType::Bytes: cells(to.variable, from.variable); break;
    }
}

} // namespace

void ColumnStore::appendRange(const ColumnStore &from, int first, int count)
{
    // Copies a contiguous block: numbers go in one append, and bits and cells use their own range
    // copies; first and count must lie inside `from`.
    appendStores(
        *this, from,
        [first, count](
            auto &to, const auto &values) { to.append(values.data() + first, std::size_t(count)); },
        [first, count](BitVector &to, const BitVector &bits) {
            to.appendRange(bits, std::size_t(first), std::size_t(count));
        },
        [first, count](
            VariableStore &to, const VariableStore &cells) { to.appendRange(cells, first, count); });
}

void ColumnStore::appendRows(const ColumnStore &from, std::span<const int> rows)
{
    appendStores(
        *this, from,
        [rows](auto &to, const auto &values) {
            // Reserves once, so gathering rows one by one does not grow repeatedly; rows may come
            // in any order and may repeat.
            to.reserve(to.size() + rows.size());
            for (const int row : rows)
                to.push_back(values[std::size_t(row)]);
        },
        [rows](BitVector &to, const BitVector &bits) {
            to.reserve(to.size() + rows.size());
            for (const int row : rows)
                to.pushBack(bits.get(std::size_t(row)));
        },
        [rows](VariableStore &to, const VariableStore &cells) { to.appendRows(cells, rows); });
}

void ColumnStore::setNull(int row)
{
    const auto r = std::size_t(row);
    // The old value is also overwritten with the type's zero, keeping the rule that a null cell
    // holds zero in its store.
    nulls.set(r, true);
    switch (def.type) {
    case FieldType::Int32: int32s[r] = 0; break;
    case FieldType::Int64:
    case FieldType::DateTime: int64s[r] = 0; break;
    case FieldType::Double: doubles[r] = 0.0; break;
    case FieldType::Boolean: booleans.set(r, false); break;
    case FieldType::Text:
    case FieldType::Bytes: variable.set(row, {}, false); break;
    }
}

void ColumnStore::erase(int row)
{
    // Removes the row from the null marks and from the active store, so that later rows move down
    // by one.
    nulls.erase(std::size_t(row));
    switch (def.type) {
    case FieldType::Int32: int32s.erase(std::size_t(row)); break;
    case FieldType::Int64:
    case FieldType::DateTime: int64s.erase(std::size_t(row)); break;
    case FieldType::Double: doubles.erase(std::size_t(row)); break;
    case FieldType::Boolean: booleans.erase(std::size_t(row)); break;
    case FieldType::Text:
    case FieldType::Bytes: variable.erase(row); break;
    }
}

void ColumnStore::clear()
{
    // Assigns fresh empty stores instead of clearing sizes; for the number stores this gives back
    // their buffers, because move-assigning a ByteArena releases its old memory.
    nulls = {};
    int32s = {};
    int64s = {};
    doubles = {};
    booleans = {};
    variable = {};
}

void ColumnStore::reserve(int rows)
{
    const auto n = std::size_t(rows);
    nulls.reserve(n);
    switch (def.type) {
    case FieldType::Int32: int32s.reserve(n); break;
    case FieldType::Int64:
    case FieldType::DateTime: int64s.reserve(n); break;
    case FieldType::Double: doubles.reserve(n); break;
    case FieldType::Boolean: booleans.reserve(n); break;
    // A guess of eight bytes a cell; the arena grows past it as needed.
    case FieldType::Text:
    case FieldType::Bytes: variable.reserve(rows, n * 8); break;
    }
}

std::size_t ColumnStore::capacityBytes() const
{
    // Counts every store, not only the one of the field type.
    return nulls.capacityBytes() + int32s.capacity() * sizeof(qint32) + int64s.capacity() * sizeof(qint64)
        + doubles.capacity() * sizeof(double) + booleans.capacityBytes() + variable.capacityBytes();
}

std::size_t ColumnStore::spareBytes() const
{
    // Capacity minus size for each store: the bytes allocated but not holding rows.
    return nulls.spareBytes() + (int32s.capacity() - int32s.size()) * sizeof(qint32)
        + (int64s.capacity() - int64s.size()) * sizeof(qint64)
        + (doubles.capacity() - doubles.size()) * sizeof(double) + booleans.spareBytes()
        + variable.spareBytes();
}

void ColumnStore::squeeze()
{
    // Shrinks each store to its size; an empty number store releases its buffer entirely.
    nulls.squeeze();
    int32s.shrink_to_fit();
    int64s.shrink_to_fit();
    doubles.shrink_to_fit();
    booleans.squeeze();
    variable.squeeze();
}

} // namespace morvex::detail
