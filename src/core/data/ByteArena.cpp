#include "core/data/ByteArena.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// ThreadSanitizer does not follow mremap: memory a moved mapping lands on keeps the last owner's
// history, and unrelated record sets in two threads are reported as racing. Its builds keep
// buffers in the heap.
#if defined(Q_OS_LINUX) && !defined(__SANITIZE_THREAD__)
#include <sys/mman.h>
#define MORVEX_ARENA_PAGES 1
#endif

namespace morvex::detail {

namespace {

#ifdef MORVEX_ARENA_PAGES
// From this size on a buffer gets pages of its own. Small, so that a growing column leaves
// little behind in the heap of the thread that filled it (freed heap blocks stay with that
// heap), yet a few pages, so that small record sets stay in the heap.
constexpr std::size_t kPagesFrom = std::size_t(16) << 10;
constexpr std::size_t kPage = 4096;

std::size_t roundToPages(std::size_t bytes)
{
    return (bytes + kPage - 1) / kPage * kPage;
}
#endif

} // namespace

ByteArena::~ByteArena()
{
    release();
}

ByteArena::ByteArena(const ByteArena &other)
{
    append(other.m_data, other.m_size);
}

ByteArena &ByteArena::operator=(const ByteArena &other)
{
    if (this != &other) {
        m_size = 0;
        append(other.m_data, other.m_size);
    }
    return *this;
}

ByteArena::ByteArena(ByteArena &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_mapped(std::exchange(other.m_mapped, false))
{
}

ByteArena &ByteArena::operator=(ByteArena &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

void ByteArena::append(const char *bytes, std::size_t count)
{
    if (count == 0)
        return;
    const std::size_t at = m_size;
    resize(m_size + count);
    std::memcpy(m_data + at, bytes, count);
}

void ByteArena::insertGap(std::size_t offset, std::size_t count)
{
    const std::size_t tail = m_size - offset;
    resize(m_size + count);
    std::memmove(m_data + offset + count, m_data + offset, tail);
}

void ByteArena::erase(std::size_t from, std::size_t to)
{
    std::memmove(m_data + from, m_data + to, m_size - to);
    m_size -= to - from;
}

void ByteArena::reserve(std::size_t capacity)
{
    if (capacity > m_capacity)
        setCapacity(capacity);
}

void ByteArena::shrink_to_fit()
{
    if (m_size < m_capacity)
        setCapacity(m_size);
}

void ByteArena::grow(std::size_t atLeast)
{
    setCapacity(std::max(atLeast, m_capacity * 2));
}

void ByteArena::setCapacity(std::size_t capacity)
{
    if (capacity == 0) {
        release();
        return;
    }
#ifdef MORVEX_ARENA_PAGES
    if (capacity >= kPagesFrom) {
        capacity = roundToPages(capacity);
        void *pages = m_mapped
            ? mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE)
            : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        if (!m_mapped) {
            // Leaving the heap: the only copy a growing buffer makes, of less than kPagesFrom.
            if (m_size)
                std::memcpy(pages, m_data, m_size);
            std::free(m_data);
        }
        m_data = static_cast<char *>(pages);
        m_capacity = capacity;
        m_mapped = true;
        return;
    }
    if (m_mapped) {
        auto *heap = static_cast<char *>(std::malloc(capacity));
        if (!heap)
            throw std::bad_alloc();
        std::memcpy(heap, m_data, std::min(m_size, capacity));
        munmap(m_data, m_capacity);
        m_data = heap;
        m_capacity = capacity;
        m_mapped = false;
        return;
    }
#endif
    auto *heap = static_cast<char *>(std::realloc(m_data, capacity));
    if (!heap)
        throw std::bad_alloc();
    m_data = heap;
    m_capacity = capacity;
}

void ByteArena::release()
{
#ifdef MORVEX_ARENA_PAGES
    if (m_mapped)
        munmap(m_data, m_capacity);
    else
#endif
        std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
    m_mapped = false;
}

} // namespace morvex::detail
