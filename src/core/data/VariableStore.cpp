/*
 * Stores a column's variable-length cells back to back in one byte arena. Each cell is a varint
 * header followed by its bytes, and a uint32 mark records where every kStride-th row starts.
 * Appends grow the arena and add a mark at the start of each stride. A read takes the last row
 * straight from m_lastOffset; any other row is found by walking forward from the nearest mark.
 * Rewriting or erasing a middle cell shifts the later bytes and shortens the valid run of marks,
 * and rebuildMarks walks forward to restore them when a read needs them.
 */
#include "core/data/VariableStore.h"

#include "core/data/RecordSet.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace morvex::detail {

namespace {

// Marks hold offsets as uint32, so the arena may not grow past what that type can hold.
constexpr std::size_t kArenaLimit = std::numeric_limits<std::uint32_t>::max();

// Writes value as a base-128 varint: seven bits per byte, low bits first, with the high bit set on
// every byte but the last. For example, 300 becomes 0xAC 0x02. A 64-bit value needs at most ten
// bytes, which is why callers pass a 10-byte buffer.
std::size_t writeHeader(char *out, std::uint64_t value)
{
    std::size_t n = 0;
    while (value >= 0x80) {
        out[n++] = char((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out[n++] = char(value);
    return n;
}

// Only a hint to load the memory at `at` early; it reads nothing and changes no result, and it
// does nothing on compilers without the builtin.
void prefetch(const char *at)
{
#if defined(__GNUC__)
    __builtin_prefetch(at);
#else
    (void)at;
#endif
}

// Inverse of writeHeader: it gathers seven bits per byte at rising shifts until it reaches a byte
// without the high bit, and returns how many bytes the header took.
std::size_t readHeader(const char *in, std::uint64_t &value)
{
    value = 0;
    std::size_t n = 0;
    int shift = 0;
    for (;;) {
        const auto byte = std::uint8_t(in[n++]);
        value |= std::uint64_t(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return n;
        shift += 7;
    }
}

} // namespace

// Callers run this before growing m_data, passing the number of bytes about to be added.
void VariableStore::checkArenaLimit(std::size_t extra) const
{
    if (m_data.size() + extra > kArenaLimit)
        throw RecordSetError("A text or bytes column cannot hold more than 4 GB.");
}

// The header's upper bits are the byte length and bit 0 is the flag; the view starts right after
// the header. A header of 0x0B gives five bytes with the flag set.
VariableStore::Cell VariableStore::cellAt(std::size_t offset) const
{
    std::uint64_t header = 0;
    const std::size_t n = readHeader(m_data.data() + offset, header);
    return { std::string_view(m_data.data() + offset + n, std::size_t(header >> 1)), bool(header & 1) };
}

// Each missing mark is found by walking kStride cells from the mark before it, so marks become
// valid strictly in order. With m_validMarks at 1 and upTo at 2, it walks 16 cells to fill
// m_marks[1], then 16 more for m_marks[2].
void VariableStore::rebuildMarks(std::size_t upTo) const
{
    // m_marks[0] is 0 whenever a row exists, so a walk can always start from a valid mark.
    if (m_validMarks == 0 && !m_marks.empty()) {
        m_marks[0] = 0;
        m_validMarks = 1;
    }
    while (m_validMarks <= upTo) {
        std::size_t offset = m_marks[m_validMarks - 1];
        for (int i = 0; i < kStride; ++i) {
            const Cell cell = cellAt(offset);
            offset = std::size_t(cell.bytes.data() - m_data.data()) + cell.bytes.size();
        }
        m_marks[m_validMarks++] = std::uint32_t(offset);
    }
}

// The last row is kept by its offset, so appends and resizeLast never walk; any other row is
// reached through the marks.
std::size_t VariableStore::offsetOf(int row) const
{
    return row == m_rows - 1 ? m_lastOffset : walkTo(row);
}

// Row 37 uses mark 2 (row 32) and then skips five cells; a stale mark is rebuilt first.
std::size_t VariableStore::walkTo(int row) const
{
    const std::size_t mark = std::size_t(row / kStride);
    if (mark >= m_validMarks)
        rebuildMarks(mark);
    std::size_t offset = m_marks[mark];
    for (int i = row % kStride; i > 0; --i) {
        const Cell cell = cellAt(offset);
        offset = std::size_t(cell.bytes.data() - m_data.data()) + cell.bytes.size();
    }
    return offset;
}

// Called when m_rows is a multiple of kStride, so the new mark is the offset where the next row
// will start. All marks stay valid only if they were valid before. The check covers a whole stride
// of one-byte empty cells.
void VariableStore::appendMark()
{
    checkArenaLimit(kStride);
    const bool allValid = m_validMarks == m_marks.size();
    m_marks.push_back(std::uint32_t(m_data.size()));
    if (allValid)
        m_validMarks = m_marks.size();
}

void VariableStore::appendEmpty(int count)
{
    for (int i = 0; i < count; ++i)
        appendEmpty();
}

VariableStore::Cell VariableStore::get(int row) const
{
    return cellAt(offsetOf(row));
}

// Rewrites the last cell's header in place and sizes the arena to end right after the new bytes,
// which drops the old content. It needs at least one row, and the limit is checked only when the
// arena grows.
char *VariableStore::resizeLast(std::size_t size, bool flag)
{
    char header[10];
    const std::size_t headerSize = writeHeader(header, (std::uint64_t(size) << 1) | (flag ? 1 : 0));
    const std::size_t end = m_lastOffset + headerSize + size;
    if (end > m_data.size())
        checkArenaLimit(end - m_data.size());
    m_data.resize(end);
    std::memcpy(m_data.data() + m_lastOffset, header, headerSize);
    return m_data.data() + m_lastOffset + headerSize;
}

void VariableStore::set(int row, std::string_view bytes, bool flag)
{
    if (row == m_rows - 1) {
        // The last cell: the common case of a table filled row by row.
        char *p = resizeLast(bytes.size(), flag);
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), bytes.size());
        return;
    }
    // Measures the old cell including its header, so the difference between newSize and oldSize is
    // how far the later cells must move.
    const std::size_t offset = offsetOf(row);
    const Cell old = cellAt(offset);
    const std::size_t oldEnd = std::size_t(old.bytes.data() - m_data.data()) + old.bytes.size();
    const std::size_t oldSize = oldEnd - offset;

    char header[10];
    const std::size_t headerSize = writeHeader(header, (std::uint64_t(bytes.size()) << 1) | (flag ? 1 : 0));
    const std::size_t newSize = headerSize + bytes.size();
    if (newSize > oldSize)
        checkArenaLimit(newSize - oldSize);

    // A cell that ends at the arena's end has nothing after it to move, so it is cut off and
    // written again by appending.
    if (oldEnd == m_data.size()) {
        // The last cell: the common case of a table filled row by row.
        m_data.resize(offset);
        m_data.append(header, headerSize);
        m_data.append(bytes.data(), bytes.size());
    } else {
        // Widens or narrows the old cell's span at its end so that the later cells shift; the
        // header and bytes are then copied over its start. A 4-byte cell rewritten as 11 bytes
        // inserts a 7-byte gap.
        if (newSize > oldSize)
            m_data.insertGap(oldEnd, newSize - oldSize);
        else if (newSize < oldSize)
            m_data.erase(offset + newSize, oldEnd);
        std::memcpy(m_data.data() + offset, header, headerSize);
        if (!bytes.empty())
            std::memcpy(m_data.data() + offset + headerSize, bytes.data(), bytes.size());
        // Marks up to the row's own stride point at or before the row and stay valid, while later
        // marks and the last row's offset move by the size change. Unsigned wraparound keeps the
        // sum right when the cell shrinks.
        if (newSize != oldSize) {
            m_validMarks = std::min(m_validMarks, std::size_t(row / kStride) + 1);
            m_lastOffset = m_lastOffset + newSize - oldSize;
        }
    }
}

// Copies the source bytes from the first row's cell to the end of the last one in a single append.
// When the range reaches the source's final row, the stop is the end of the source arena.
void VariableStore::appendRange(const VariableStore &from, int first, int count)
{
    if (count <= 0)
        return;
    const int end = first + count;
    const std::size_t begin = from.offsetOf(first);
    const std::size_t last = from.offsetOf(end - 1);
    const std::size_t stop = end == from.m_rows ? from.m_data.size() : from.offsetAfter(from.cellAt(last));
    checkArenaLimit(stop - begin);
    const std::size_t base = m_data.size();
    m_data.append(from.m_data.data() + begin, stop - begin);
    // Marks of the new rows are left for the next read that needs them.
    const bool allValid = m_validMarks == m_marks.size();
    // Sizes marks to ceil(rows / kStride). Only when the old rows filled whole strides and every
    // mark was valid does the copy begin a stride exactly at base, so that one mark is set. With
    // 20 old rows, the new rows continue stride 1, and later marks are rebuilt on read.
    m_marks.resize(std::size_t((m_rows + count + kStride - 1) / kStride));
    if (allValid && m_rows % kStride == 0) {
        m_marks[std::size_t(m_rows / kStride)] = std::uint32_t(base);
        m_validMarks = std::size_t(m_rows / kStride) + 1;
    }
    m_rows += count;
    // The last copied cell keeps its distance from the start of the copied block.
    m_lastOffset = base + (last - begin);
}

// Copies each picked row separately, in the given order, so rows may repeat or be unordered.
void VariableStore::appendRows(const VariableStore &from, std::span<const int> rows)
{
    if (rows.empty() || from.m_rows == 0)
        return;
    // Room for cells of the average size, so that a pick of a few hundred rows does not grow
    // the arena a dozen times.
    const std::size_t average = from.m_data.size() / std::size_t(from.m_rows) + 1;
    m_data.reserve(m_data.size() + rows.size() * average + average * 4);
    m_marks.reserve(std::size_t((m_rows + int(rows.size()) + kStride - 1) / kStride));
    // A scattered pick reaches a cache line the processor has not seen for nearly every cell:
    // asking for all of them first lets those reads overlap instead of waiting one by one.
    if (from.m_validMarks == from.m_marks.size()) {
        for (const int row : rows) {
            const char *at = from.m_data.data() + from.m_marks[std::size_t(row / kStride)];
            prefetch(at);
            prefetch(at + 64);
        }
    }
    int previous = -1;
    std::size_t offset = 0;
    for (const int row : rows) {
        // If rows 33 and then 35 are picked, both lie in stride 2, so two cells are skipped from
        // row 33's offset instead of walking again from row 32.
        if (previous >= 0 && row > previous && row / kStride == previous / kStride) {
            // A neighbour in the same stride: walk on from the previous cell, not from its mark.
            for (int i = previous; i < row; ++i)
                offset = from.offsetAfter(from.cellAt(offset));
        } else {
            offset = from.offsetOf(row);
        }
        previous = row;
        const std::size_t end = from.offsetAfter(from.cellAt(offset));
        // Marks are added as strides start, as in appendEmpty, so the target's marks stay valid if
        // they were valid before.
        if (m_rows % kStride == 0)
            appendMark();
        checkArenaLimit(end - offset);
        m_lastOffset = m_data.size();
        m_data.append(from.m_data.data() + offset, end - offset);
        ++m_rows;
    }
}

// Removes the cell's bytes and shrinks marks to ceil(rows / kStride). Marks past the row's own
// stride now point at shifted cells, so they leave the valid range.
void VariableStore::erase(int row)
{
    const std::size_t offset = offsetOf(row);
    const Cell old = cellAt(offset);
    const std::size_t oldEnd = std::size_t(old.bytes.data() - m_data.data()) + old.bytes.size();
    const bool wasLast = row == m_rows - 1;
    m_data.erase(offset, oldEnd);
    --m_rows;
    if (!wasLast)
        m_lastOffset -= oldEnd - offset;

    m_marks.resize(std::size_t((m_rows + kStride - 1) / kStride));
    m_validMarks = std::min({ m_validMarks, std::size_t(row / kStride) + 1, m_marks.size() });
    // When the last row goes, the new last offset is found by a walk. Erasing row 16 of 17 leaves
    // one valid mark and walks 15 cells.
    if (wasLast && m_rows > 0)
        m_lastOffset = walkTo(m_rows - 1);
}

void VariableStore::clear()
{
    m_data.clear();
    m_marks.clear();
    m_validMarks = 0;
    m_rows = 0;
    m_lastOffset = 0;
}

// The byte request is capped at the arena limit, and marks get one slot per stride.
void VariableStore::reserve(int rows, std::size_t bytes)
{
    m_data.reserve(std::min(bytes, kArenaLimit));
    m_marks.reserve(std::size_t((rows + kStride - 1) / kStride));
}

// Completes every mark first, so that const reads never write afterwards, and then releases spare
// capacity.
void VariableStore::squeeze()
{
    if (!m_marks.empty())
        rebuildMarks(m_marks.size() - 1);
    m_data.shrink_to_fit();
    m_marks.shrink_to_fit();
}

// Counts the arena's capacity plus four bytes for each mark slot.
std::size_t VariableStore::capacityBytes() const
{
    return m_data.capacity() + m_marks.capacity() * sizeof(std::uint32_t);
}

std::size_t VariableStore::spareBytes() const
{
    return (m_data.capacity() - m_data.size())
        + (m_marks.capacity() - m_marks.size()) * sizeof(std::uint32_t);
}

} // namespace morvex::detail
