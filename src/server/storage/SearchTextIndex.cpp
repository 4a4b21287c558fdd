#include "server/storage/SearchTextIndex.h"

#include <algorithm>
#include <bit>

namespace morvex::server {

namespace {

constexpr std::uint32_t kNoKey = 0xFFFFFFFF; // a trigram key has 24 bits

std::uint32_t keyAt(std::string_view text, std::size_t i)
{
    return std::uint32_t(std::uint8_t(text[i])) << 16 | std::uint32_t(std::uint8_t(text[i + 1])) << 8
        | std::uint32_t(std::uint8_t(text[i + 2]));
}

// Trigram key -> a dense slot number. The build looks up every byte position of every text
// twice, which a node-based map would make the larger part of a rebuild: trigrams of ASCII
// bytes (nearly all of them) are found in a table of every such trigram, the others by open
// addressing.
class KeySlots
{
public:
    std::uint32_t slotOf(std::uint32_t key)
    {
        if ((key & 0x808080) == 0) {
            std::uint32_t &ascii = m_ascii[(key >> 16) << 14 | ((key >> 8) & 0x7F) << 7 | (key & 0x7F)];
            if (!ascii) {
                m_keys.push_back(key);
                ascii = std::uint32_t(m_keys.size());
            }
            return ascii - 1;
        }
        if ((m_keys.size() + 1) * 2 > m_table.size())
            grow();
        std::size_t i = hash(key);
        while (m_table[i].key != kNoKey) {
            if (m_table[i].key == key)
                return m_table[i].slot;
            i = (i + 1) & (m_table.size() - 1);
        }
        m_table[i] = { key, std::uint32_t(m_keys.size()) };
        m_keys.push_back(key);
        return m_table[i].slot;
    }
    const std::vector<std::uint32_t> &keys() const { return m_keys; }

private:
    struct Entry
    {
        std::uint32_t key = kNoKey;
        std::uint32_t slot = 0;
    };

    std::size_t hash(std::uint32_t key) const
    {
        return std::size_t((key * 0x9E3779B1u) >> 8) & (m_table.size() - 1);
    }
    void grow()
    {
        std::vector<Entry> old = std::move(m_table);
        m_table.assign(std::max<std::size_t>(1024, old.size() * 2), Entry {});
        for (const Entry &e : old) {
            if (e.key == kNoKey)
                continue;
            std::size_t i = hash(e.key);
            while (m_table[i].key != kNoKey)
                i = (i + 1) & (m_table.size() - 1);
            m_table[i] = e;
        }
    }

    std::vector<std::uint32_t> m_ascii = std::vector<std::uint32_t>(std::size_t(1) << 21, 0); // slot + 1
    std::vector<Entry> m_table;
    std::vector<std::uint32_t> m_keys; // by slot
};

// Calls f(row, slot) once for every distinct trigram of every row's text.
template <typename F> void forEachRowTrigram(const SearchTextIndex &index, KeySlots &slots, F &&f)
{
    std::vector<std::uint32_t> lastRow; // by slot: the row that last counted it, plus one
    for (int row = 0; row < index.size(); ++row) {
        const std::string_view text = index.text(row);
        for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
            const std::uint32_t slot = slots.slotOf(keyAt(text, i));
            if (slot >= lastRow.size())
                lastRow.resize(std::size_t(slot) + 1, 0);
            if (lastRow[slot] == std::uint32_t(row) + 1)
                continue;
            lastRow[slot] = std::uint32_t(row) + 1;
            f(row, slot);
        }
    }
}

} // namespace

void SearchTextIndex::append(std::string_view text)
{
    m_texts.append(text);
    m_ends.push_back(std::uint32_t(m_texts.size()));
}

void SearchTextIndex::finish()
{
    m_texts.shrink_to_fit();
    m_ends.shrink_to_fit();
    const std::size_t rows = m_ends.size();
    m_shortRows.clear();
    for (int row = 0; row < size(); ++row) {
        if (text(row).size() < 3)
            m_shortRows.push_back(std::uint32_t(row));
    }
    m_bitmapWords = (rows + 63) / 64;

    KeySlots slots;
    std::vector<std::uint32_t> counts;
    forEachRowTrigram(*this, slots, [&](int, std::uint32_t slot) {
        if (slot >= counts.size())
            counts.resize(std::size_t(slot) + 1, 0);
        ++counts[slot];
    });

    // Postings in key order; a bitmap where it is smaller than the row list.
    const std::vector<std::uint32_t> &keys = slots.keys();
    std::vector<std::uint32_t> order(keys.size());
    for (std::uint32_t s = 0; s < order.size(); ++s)
        order[s] = s;
    std::sort(
        order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    m_postings.assign(order.size(), Postings {});
    std::vector<std::uint32_t> postingOfSlot(order.size());
    std::size_t rowTotal = 0;
    std::size_t bitmaps = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint32_t slot = order[i];
        Postings &p = m_postings[i];
        p.key = keys[slot];
        p.count = counts[slot];
        p.bitmap = std::size_t(p.count) * sizeof(std::uint32_t) > m_bitmapWords * sizeof(std::uint64_t);
        p.begin = std::uint32_t(p.bitmap ? bitmaps++ * m_bitmapWords : rowTotal);
        if (!p.bitmap)
            rowTotal += p.count;
        postingOfSlot[slot] = std::uint32_t(i);
    }
    m_rows.assign(rowTotal, 0);
    m_bits.assign(bitmaps * m_bitmapWords, 0);
    m_rows.shrink_to_fit();
    m_bits.shrink_to_fit();

    std::vector<std::uint32_t> filled(m_postings.size(), 0);
    forEachRowTrigram(*this, slots, [&](int row, std::uint32_t slot) {
        const std::uint32_t i = postingOfSlot[slot];
        const Postings &p = m_postings[i];
        if (p.bitmap)
            m_bits[p.begin + std::size_t(row) / 64] |= std::uint64_t(1) << (row % 64);
        else
            m_rows[p.begin + filled[i]++] = std::uint32_t(row);
    });
}

const SearchTextIndex::Postings *SearchTextIndex::postingsOf(std::uint32_t key) const
{
    const auto it = std::lower_bound(m_postings.begin(), m_postings.end(), key,
        [](const Postings &p, std::uint32_t k) { return p.key < k; });
    return it != m_postings.end() && it->key == key ? &*it : nullptr;
}

bool SearchTextIndex::shortWordRows(std::string_view word, std::vector<std::uint64_t> &bits) const
{
    // Where a word of one or two bytes stands in a text of three or more, some trigram of the
    // text contains it: one byte anywhere in the trigram, two as its first or last pair.
    const auto contains = [&](std::uint32_t key) {
        const auto b = std::uint32_t(std::uint8_t(word[0]));
        if (word.size() == 1)
            return (key >> 16) == b || ((key >> 8) & 0xFF) == b || (key & 0xFF) == b;
        const std::uint32_t pair = b << 8 | std::uint8_t(word[1]);
        return (key >> 8) == pair || (key & 0xFFFF) == pair;
    };
    // Setting the rows costs about one step per listed row or bitmap word; past a few steps per
    // row a test of every text in order is cheaper, and a word that common fills the cap early.
    const std::size_t budget = 4 * std::size_t(size());
    std::size_t cost = 0;
    std::vector<const Postings *> holding;
    for (const Postings &p : m_postings) {
        if (!contains(p.key))
            continue;
        cost += p.bitmap ? m_bitmapWords : p.count;
        if (cost > budget)
            return false;
        holding.push_back(&p);
    }
    bits.assign(m_bitmapWords, 0);
    for (const Postings *p : holding) {
        if (p->bitmap) {
            const std::uint64_t *from = bitsOf(*p);
            for (std::size_t w = 0; w < m_bitmapWords; ++w)
                bits[w] |= from[w];
        } else {
            for (std::uint32_t i = 0; i < p->count; ++i) {
                const std::uint32_t row = m_rows[p->begin + i];
                bits[row / 64] |= std::uint64_t(1) << (row % 64);
            }
        }
    }
    for (const std::uint32_t row : m_shortRows)
        bits[row / 64] |= std::uint64_t(1) << (row % 64);
    return true;
}

bool SearchTextIndex::holds(const Postings &p, int row, std::size_t &cursor) const
{
    if (p.bitmap)
        return (bitsOf(p)[std::size_t(row) / 64] >> (row % 64)) & 1;
    // Rows are asked in ascending order: gallop from where the last one was found.
    const std::uint32_t *list = m_rows.data() + p.begin;
    const auto target = std::uint32_t(row);
    std::size_t low = cursor;
    std::size_t step = 1;
    std::size_t high = low;
    while (high < p.count && list[high] < target) {
        low = high + 1;
        high += step;
        step *= 2;
    }
    cursor = std::size_t(
        std::lower_bound(list + low, list + std::min<std::size_t>(high, p.count), target) - list);
    return cursor < p.count && list[cursor] == target;
}

std::vector<int> SearchTextIndex::find(
    const std::vector<std::string> &words, std::size_t limit, std::size_t *tested) const
{
    std::vector<int> found;
    std::size_t testedTexts = 0;
    struct Count
    {
        std::size_t &texts;
        std::size_t *out;
        ~Count()
        {
            if (out)
                *out = texts;
        }
    } count { testedTexts, tested };
    // Every trigram of every word must be in the row; a word of exactly three bytes is its own
    // trigram and needs no further test.
    struct Wanted
    {
        const Postings *postings;
        std::size_t word;
    };
    std::vector<Wanted> wanted;
    std::vector<std::string_view> tests;
    for (std::size_t w = 0; w < words.size(); ++w) {
        for (std::size_t i = 0; i + 3 <= words[w].size(); ++i) {
            const Postings *p = postingsOf(keyAt(words[w], i));
            if (!p)
                return found;
            wanted.push_back({ p, w });
        }
        if (words[w].size() != 3)
            tests.push_back(words[w]);
    }
    std::sort(wanted.begin(), wanted.end(), [](const Wanted &a, const Wanted &b) {
        return a.postings->count != b.postings->count ? a.postings->count < b.postings->count
                                                      : a.postings < b.postings;
    });
    wanted.erase(std::unique(wanted.begin(), wanted.end(),
                     [](const Wanted &a, const Wanted &b) { return a.postings == b.postings; }),
        wanted.end());
    // Rarest first; but the trigrams of one word come in the same rows (BAL, ALA and LAT of
    // BALATA), so after the rarest the first checks are the rarest of each other word.
    std::vector<bool> wordSeen(words.size(), false);
    std::vector<const Postings *> lists;
    std::vector<const Postings *> later;
    for (const Wanted &w : wanted) {
        (wordSeen[w.word] ? later : lists).push_back(w.postings);
        wordSeen[w.word] = true;
    }
    lists.insert(lists.end(), later.begin(), later.end());
    std::sort(tests.begin(), tests.end());
    tests.erase(std::unique(tests.begin(), tests.end()), tests.end());

    const auto take = [&](int row) {
        ++testedTexts;
        const std::string_view t = text(row);
        for (const std::string_view w : tests) {
            if (t.find(w) == std::string_view::npos)
                return false;
        }
        found.push_back(row);
        return found.size() >= limit;
    };
    if (limit == 0)
        return found;

    if (lists.empty()) {
        // Only short words: the rows that may hold the rarest-looking one (two bytes before
        // one), else every text in order.
        std::vector<std::string_view> shortest(tests.begin(), tests.end());
        std::stable_sort(shortest.begin(), shortest.end(),
            [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
        std::vector<std::uint64_t> bits;
        for (const std::string_view word : shortest) {
            if (!word.empty() && shortWordRows(word, bits))
                break;
        }
        if (bits.empty()) {
            for (int row = 0; row < size(); ++row) {
                if (take(row))
                    break;
            }
            return found;
        }
        for (std::size_t w = 0; w < m_bitmapWords; ++w) {
            for (std::uint64_t word = bits[w]; word; word &= word - 1) {
                if (take(int(w * 64 + std::size_t(std::countr_zero(word)))))
                    return found;
            }
        }
    } else if (lists.front()->bitmap) {
        // The rarest trigram is in many rows, so every one is: their bitmaps together.
        std::vector<std::uint64_t> bits(bitsOf(*lists.front()), bitsOf(*lists.front()) + m_bitmapWords);
        for (std::size_t l = 1; l < lists.size(); ++l) {
            const std::uint64_t *other = bitsOf(*lists[l]);
            for (std::size_t w = 0; w < m_bitmapWords; ++w)
                bits[w] &= other[w];
        }
        for (std::size_t w = 0; w < m_bitmapWords; ++w) {
            for (std::uint64_t word = bits[w]; word; word &= word - 1) {
                if (take(int(w * 64 + std::size_t(std::countr_zero(word)))))
                    return found;
            }
        }
    } else {
        // The rarest trigram's rows, each checked against the other trigrams, rarest first.
        const Postings &first = *lists.front();
        std::vector<std::size_t> cursors(lists.size(), 0);
        for (std::uint32_t i = 0; i < first.count; ++i) {
            const int row = int(m_rows[first.begin + i]);
            bool all = true;
            for (std::size_t l = 1; l < lists.size() && all; ++l)
                all = holds(*lists[l], row, cursors[l]);
            if (all && take(row))
                break;
        }
    }
    return found;
}

std::size_t SearchTextIndex::indexBytes() const
{
    return m_postings.capacity() * sizeof(Postings) + m_rows.capacity() * sizeof(std::uint32_t)
        + m_bits.capacity() * sizeof(std::uint64_t) + m_shortRows.capacity() * sizeof(std::uint32_t);
}

std::size_t SearchTextIndex::memoryBytes() const
{
    return m_texts.capacity() + m_ends.capacity() * sizeof(std::uint32_t) + indexBytes();
}

} // namespace morvex::server
