// The trigram index over the kept search texts must find exactly the rows a test of every text
// finds, in row order, whatever the words: short, repeated, inside others, absent, everywhere.
#include "server/storage/SearchTextIndex.h"

#include <gtest/gtest.h>

#include <random>

using morvex::server::SearchTextIndex;

namespace {

// Texts in the stock list's form: a code every row shares a prefix of, words from a small
// vocabulary (some in most rows, some in few), numbers, and a few letters beyond ASCII.
std::vector<std::string> corpus()
{
    const std::vector<std::string> vocabulary
        = { "FREN", "BALATA", "PASSAT", "DISKI", "ARKA", "ON", "SAG", "SOL", "FIAT", "EGEA", "BOSCH", "VALEO",
              "AMORTISOR", "DEBRIYAJ", "SETI", "A", "1", "4", "PAS", "BALAT", "\xC3\x89TRIER", "\xC3\x89" };
    std::mt19937 random(19);
    std::vector<std::string> texts;
    for (int row = 0; row < 3000; ++row) {
        std::string text = "ORV " + std::to_string(100000 + row * 7);
        const int words = int(random() % 8);
        for (int w = 0; w < words; ++w) {
            // Skewed: the first words of the vocabulary are far more common.
            const std::size_t pick = std::min(random() % vocabulary.size(), random() % vocabulary.size());
            text += ' ' + vocabulary[pick];
        }
        texts.push_back(text);
    }
    texts[17] = "";
    texts[18] = "AB";
    texts[19] = "ZZZ";
    texts[20] = "PASSATPASSAT";
    return texts;
}

std::vector<int> scan(
    const std::vector<std::string> &texts, const std::vector<std::string> &words, std::size_t limit)
{
    std::vector<int> rows;
    for (int r = 0; r < int(texts.size()) && rows.size() < limit; ++r) {
        bool all = true;
        for (const std::string &w : words)
            all = all && texts[std::size_t(r)].find(w) != std::string::npos;
        if (all)
            rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST(SearchTextIndex, FindsWhatATestOfEveryTextFinds)
{
    const std::vector<std::string> texts = corpus();
    SearchTextIndex index;
    for (const std::string &t : texts)
        index.append(t);
    index.finish();
    ASSERT_EQ(index.size(), int(texts.size()));
    EXPECT_EQ(index.text(20), "PASSATPASSAT");
    EXPECT_EQ(index.text(17), "");

    const std::vector<std::vector<std::string>> searches = {
        { "BALATA", "PASSAT" }, // both sparse and common trigrams
        { "FREN" }, // in most rows: the bitmaps
        { "ORV" }, // every row, one trigram and nothing else to test
        { "ORV", "FREN", "DISKI" }, // only bitmaps
        { "BALAT" }, { "ALAT" }, { "PAS" }, // inside longer words
        { "ASSATP" }, // across a repetition inside one row
        { "TAPAS" }, // its trigrams are all there, the word nowhere
        { "QQQ" }, { "ORV", "XYZW" }, // a trigram no text holds
        { "A" }, { "4" }, { "AB" }, { "A", "1" }, // shorter than a trigram
        { "ZZ" }, { "Z" }, { "B" }, { "TA" }, { "IE" }, { "OR" }, { "R " }, { "1", "4" }, { "\xC3" },
        { "\x89T" }, { "A", "BALATA" }, { "SA", "FIAT" }, // short words tested on the others' rows
        { "FREN", "FREN" }, { "PASSAT", "PASSAT", "PAS" }, // repeated words
        { "\xC3\x89" }, { "\xC3\x89TRIER" }, { "\xC3\x89T" }, // two-byte letters
        { "ZZZ" }, { "ZZZ", "Z" }, // a one-row trigram
        { "IER", "ZZZ" }, { "BAL", "IER" }, { "SAG", "SOL", "IER" }, // trigrams alone, nothing else tested
        { "100007" }, { "10000" }, // numbers
    };
    for (const std::vector<std::string> &words : searches) {
        std::string name;
        for (const std::string &w : words)
            name += w + ' ';
        SCOPED_TRACE(name);
        for (const std::size_t limit : { std::size_t(-1), std::size_t(1), std::size_t(7) }) {
            const std::vector<int> expected = scan(texts, words, limit);
            EXPECT_EQ(index.find(words, limit), expected) << "limit " << limit;
        }
    }
    EXPECT_TRUE(index.find({ "ORV" }, 0).empty());
    EXPECT_EQ(index.find({ "ORV" }, std::size_t(-1)).size(), texts.size() - 4);

    // Never more than four bytes of index per byte of text, a small table of trigrams aside.
    std::size_t textBytes = 0;
    for (const std::string &t : texts)
        textBytes += t.size();
    EXPECT_LE(index.indexBytes(), 4 * textBytes + 64 * 1024);
}

TEST(SearchTextIndex, EmptyIndexAndTextsShorterThanATrigram)
{
    SearchTextIndex none;
    none.finish();
    EXPECT_TRUE(none.find({ "ABC" }, std::size_t(-1)).empty());
    EXPECT_TRUE(none.find({ "A" }, std::size_t(-1)).empty());

    SearchTextIndex shortTexts;
    for (const char *t : { "A", "", "AB", "BA" })
        shortTexts.append(t);
    shortTexts.finish();
    EXPECT_EQ(shortTexts.find({ "A" }, std::size_t(-1)), (std::vector<int> { 0, 2, 3 }));
    EXPECT_EQ(shortTexts.find({ "AB" }, std::size_t(-1)), (std::vector<int> { 2 }));
    EXPECT_TRUE(shortTexts.find({ "ABA" }, std::size_t(-1)).empty());
}

TEST(SearchTextIndex, RareShortWordsTestOnlyTheRowsThatMayHoldThem)
{
    // Many rows, a two-letter word in a few of them: at the start, inside, at the end, alone.
    std::vector<std::string> texts;
    for (int row = 0; row < 20000; ++row)
        texts.push_back("ORV " + std::to_string(row) + " FREN BALATA");
    texts[5] = "QX FREN";
    texts[9000] = "FREN AQXB";
    texts[12000] = "FREN QX";
    texts[15000] = "QX";
    texts[15001] = "Q";
    SearchTextIndex index;
    for (const std::string &t : texts)
        index.append(t);
    index.finish();

    const struct
    {
        std::vector<std::string> words;
        std::size_t limit;
        std::vector<int> rows;
        std::size_t mostTested;
    } cases[] = {
        { { "QX" }, std::size_t(-1), { 5, 9000, 12000, 15000 }, 10 },
        { { "QX" }, 2, { 5, 9000 }, 10 },
        { { "Q" }, std::size_t(-1), { 5, 9000, 12000, 15000, 15001 }, 10 },
        { { "QX", "X" }, std::size_t(-1), { 5, 9000, 12000, 15000 }, 10 },
        // Common: every text in order, up to the cap.
        { { "RE" }, 3, { 0, 1, 2 }, 3 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words.front() + " limit " + std::to_string(c.limit));
        std::size_t tested = 0;
        EXPECT_EQ(index.find(c.words, c.limit, &tested), c.rows);
        EXPECT_LE(tested, c.mostTested);
    }
}
