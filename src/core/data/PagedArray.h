#pragma once

#include "core/data/ByteArena.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace morvex::detail {

// A growable array of plain values (numbers, bit words, offsets) in a ByteArena: once large, it
// lives in pages of its own and grows by remapping, so filling it never copies the values and
// never holds an old and a new buffer at once, and its spare capacity is not resident.
template <typename T> class PagedArray
{
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= alignof(std::max_align_t));

public:
    std::size_t size() const { return m_bytes.size() / sizeof(T); }
    std::size_t capacity() const { return m_bytes.capacity() / sizeof(T); }
    bool empty() const { return m_bytes.size() == 0; }

    T *data() { return reinterpret_cast<T *>(m_bytes.data()); }
    const T *data() const { return reinterpret_cast<const T *>(m_bytes.data()); }
    T *begin() { return data(); }
    T *end() { return data() + size(); }
    const T *begin() const { return data(); }
    const T *end() const { return data() + size(); }
    T &operator[](std::size_t i) { return data()[i]; }
    const T &operator[](std::size_t i) const { return data()[i]; }
    T &back() { return data()[size() - 1]; }

    void push_back(T value)
    {
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + sizeof(T));
        std::memcpy(m_bytes.data() + at, &value, sizeof(T));
    }
    // New values are `fill`.
    void resize(std::size_t n, T fill = T())
    {
        const std::size_t old = size();
        m_bytes.resize(n * sizeof(T));
        if (n > old)
            std::fill(data() + old, data() + n, fill);
    }
    // `values` must not point into this array.
    void append(const T *values, std::size_t count)
    {
        m_bytes.append(reinterpret_cast<const char *>(values), count * sizeof(T));
    }
    void erase(std::size_t i) { m_bytes.erase(i * sizeof(T), (i + 1) * sizeof(T)); }
    void clear() { m_bytes.clear(); }
    void reserve(std::size_t n) { m_bytes.reserve(n * sizeof(T)); }
    void shrink_to_fit() { m_bytes.shrink_to_fit(); }

private:
    ByteArena m_bytes;
};

} // namespace morvex::detail
