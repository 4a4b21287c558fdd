#pragma once

#include <cstddef>

namespace morvex::detail {

// A growable byte buffer for the packed cells of a text or bytes column. Large buffers live in
// pages of their own that grow and shrink by remapping (on Linux): growing never copies the
// bytes and never holds the old and the new buffer at once, and only the pages written are
// resident, so the spare capacity of a growing column costs address space, not memory.
// New bytes are left uninitialised: the arena always writes them right after.
class ByteArena
{
public:
    ByteArena() = default;
    ~ByteArena();
    ByteArena(const ByteArena &other);
    ByteArena &operator=(const ByteArena &other);
    ByteArena(ByteArena &&other) noexcept;
    ByteArena &operator=(ByteArena &&other) noexcept;

    char *data() { return m_data; }
    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }

    void resize(std::size_t size)
    {
        if (size > m_capacity)
            grow(size);
        m_size = size;
    }
    void push_back(char c)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = c;
    }
    // `bytes` must not point into this arena.
    void append(const char *bytes, std::size_t count);
    // Opens `count` uninitialised bytes at `offset`, moving the rest up.
    void insertGap(std::size_t offset, std::size_t count);
    void erase(std::size_t from, std::size_t to);
    void clear() { m_size = 0; }
    void reserve(std::size_t capacity);
    void shrink_to_fit();

private:
    void grow(std::size_t atLeast);
    void setCapacity(std::size_t capacity);
    void release();

    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    bool m_mapped = false;
};

} // namespace morvex::detail
