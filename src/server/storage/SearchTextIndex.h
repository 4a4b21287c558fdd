#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvex::server {

// The search texts of a list of rows, one a row, with the rows that hold each three-byte
// sequence (trigram) of them, so that a search tests only the rows holding every trigram of
// its words instead of every text. A row list is kept as sorted row numbers, or as a bitmap
// once that is smaller (a trigram in more than one row in 32): the index never takes more than
// four bytes for each byte of text, plus one small entry per distinct trigram.
//
// Texts are bytes (UTF-8 as stored); a word matches where its bytes appear in a row's text.
// Fill with append() in row order, then finish() once; a finished index is only read, from any
// number of threads.
class SearchTextIndex
{
public:
    void append(std::string_view text);
    void finish();

    int size() const { return int(m_ends.size()); }
    std::string_view text(int row) const
    {
        const std::uint32_t begin = row ? m_ends[std::size_t(row - 1)] : 0;
        return std::string_view(m_texts).substr(begin, m_ends[std::size_t(row)] - begin);
    }

    // The rows whose text contains every word, ascending, at most `limit` of them. Words
    // shorter than three bytes are tested on the rows the others leave; when all are that
    // short, on the rows holding a trigram that contains one of them (and the texts too short
    // for a trigram), unless that word is so common that testing every text in order costs
    // less. `tested`, when given, receives how many texts were tested.
    std::vector<int> find(
        const std::vector<std::string> &words, std::size_t limit, std::size_t *tested = nullptr) const;

    // Bytes held: the texts and the index over them.
    std::size_t memoryBytes() const;
    std::size_t indexBytes() const;

private:
    struct Postings
    {
        std::uint32_t key = 0; // the trigram's bytes, first in the high bits
        std::uint32_t count = 0; // rows holding it
        std::uint32_t begin = 0; // into m_rows, or the first word of its bitmap in m_bits
        bool bitmap = false;
    };

    const Postings *postingsOf(std::uint32_t key) const;
    bool shortWordRows(std::string_view word, std::vector<std::uint64_t> &bits) const;
    bool holds(const Postings &p, int row, std::size_t &cursor) const;
    const std::uint64_t *bitsOf(const Postings &p) const { return m_bits.data() + p.begin; }

    std::string m_texts; // every row's text, one after another
    std::vector<std::uint32_t> m_ends; // where each row's text ends in m_texts
    std::vector<Postings> m_postings; // by key
    std::vector<std::uint32_t> m_rows; // the sorted row lists, one after another
    std::vector<std::uint64_t> m_bits; // the bitmaps, one after another
    std::vector<std::uint32_t> m_shortRows; // rows whose text holds no trigram
    std::size_t m_bitmapWords = 0; // 64-bit words per bitmap
};

} // namespace morvex::server
