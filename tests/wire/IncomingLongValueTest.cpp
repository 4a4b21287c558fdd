// An input value arriving in more_blob chunks, without sockets: the server's cap on one value,
// a text parameter's own limit in characters (single bytes, then UTF-16 after an FF byte), and
// the size the next chunk's message may have.

#include "core/wire/IncomingLongValue.h"
#include "core/wire/ServerMethodRegistry.h"
#include "core/wire/WireChoices.h"
#include "core/wire/WireError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::wire;

namespace {

// Texts of at most 100 characters, as a search text takes.
class LimitedTexts : public ServerMethodRegistry
{
public:
    // Neither lookup nor invocation is exercised here: each test hands IncomingLongValue its
    // signature directly, so only checkTextLength has any behaviour.
    const MethodSignature *find(QStringView) const override { return nullptr; }
    void invoke(const MethodSignature &, std::vector<WireValue> &) const override { }
    void checkTextLength(
        const MethodSignature &method, std::size_t ordinal, qsizetype characters) const override
    {
        // The check is in characters, not bytes: 100 passes and 101 throws, naming the parameter
        // found at `ordinal` in the signature.
        if (characters > 100)
            throw ServerMethodError(
                u"TDBXError"_s, 0, u"%1 takes at most 100 characters"_s.arg(method.params[ordinal].name));
    }
};

const MethodSignature kText { u"TServerMethods1.Search"_s,
    { { u"kod"_s, DataType::WideString, 0, Direction::In } } };
// A stream parameter gets no character check, so its cases can only be refused by the byte cap
// passed to the constructor.
const MethodSignature kStream { u"TServerMethods1.Upload"_s,
    { { u"dosya"_s, DataType::BinaryBlob, wire::kStreamParameterSubType, Direction::In } } };

struct Case
{
    std::string name;
    const MethodSignature *method;
    QByteArray inlinePart;
    std::vector<QByteArray> chunks;
    // A 0 here means the inline part alone was already refused, before any chunk was appended.
    int refusedAfter; // chunks taken before the refusal; -1: accepted whole
    QString message; // part of the refusal
};

class IncomingLongValues : public testing::TestWithParam<Case>
{
};

TEST_P(IncomingLongValues, AreRefusedAsSoonAsTheyPassTheirLimit)
{
    const Case &c = GetParam();
    const LimitedTexts registry;
    // Ordinal 0 is the signature's only parameter, and 1000 is the byte cap that the stream cases
    // reach. The refusal is read before the first chunk, so an inline part already over a limit
    // gives taken 0.
    IncomingLongValue value(registry, *c.method, 0, 1000, c.inlinePart);
    int taken = 0;
    std::optional<Failure> refusal = value.refusal();
    // Appending stops at the first refusal, so `taken` counts the chunks up to and including the
    // one that caused it.
    for (const QByteArray &chunk : c.chunks) {
        if (refusal)
            break;
        value.append(chunk);
        ++taken;
        refusal = value.refusal();
    }
    if (c.refusedAfter < 0) {
        // The streamed message is evaluated only when the expectation fails, that is when
        // `refusal` holds a value.
        EXPECT_FALSE(refusal) << refusal->message.toStdString();
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(taken, c.refusedAfter);
    EXPECT_TRUE(refusal->message.contains(c.message)) << refusal->message.toStdString();
}

// 60 single-byte characters inline: 40 more chunked bytes bring the text to exactly 100.
const QByteArray k60(60, 'a');
// 41 UTF-16 code units after the switch byte.
const QByteArray kWide = '\xFF' + QByteArray(82, '\x01');

// Traced: 60 + 40 = 100 is accepted, and one more byte makes 101 on the second chunk.
// `kWide.first(81)` is the switch byte plus 80 bytes, 40 code units, so 100 in all; the whole of
// `kWide` makes 101. For streams, 500 + 500 = 1000 meets the cap, and one more byte is 1001.
const Case kCases[] = {
    { "text_at_its_limit", &kText, k60, { QByteArray(40, 'b') }, -1, {} },
    { "text_one_past_its_limit", &kText, k60, { QByteArray(40, 'b'), "c" }, 2, u"at most 100 characters"_s },
    { "wide_text_counts_two_bytes_a_character", &kText, k60, { kWide.first(81) }, -1, {} },
    { "wide_text_one_past", &kText, k60, { kWide }, 1, u"at most 100 characters"_s },
    { "a_byte_that_came_inline_already_past", &kText, QByteArray(101, 'a'), { "b" }, 0,
        u"at most 100 characters"_s },
    { "stream_up_to_the_server_cap", &kStream, QByteArray(500, 's'), { QByteArray(500, 's') }, -1, {} },
    { "stream_past_the_server_cap", &kStream, QByteArray(500, 's'), { QByteArray(500, 's'), "s" }, 2,
        u"larger than 1000 bytes"_s },
};

// Lets gtest print a failing case by its name rather than by its raw bytes.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

std::string caseName(const testing::TestParamInfo<Case> &param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Wire, IncomingLongValues, testing::ValuesIn(kCases), caseName);

TEST(IncomingLongValue, NextChunkMayNotOutgrowWhatIsLeftUnderTheCap)
{
    const LimitedTexts registry;
    IncomingLongValue value(registry, kStream, 0, 1'000'000, QByteArray(400'000, 's'));
    const qint64 largestChunkMessage = 64 * 1024 + 64;
    // 1,000,000 − 400,000 leaves 600,000 bytes, plus 65,600 for one chunk's message, under a 16
    // MiB message cap.
    EXPECT_EQ(value.chunkMessageCap(16 * 1024 * 1024), 600'000 + largestChunkMessage);
    EXPECT_EQ(value.chunkMessageCap(100'000), 100'000) << "never above the message cap";
    value.append(QByteArray(600'000, 's'));
    // At the cap, nothing is left of the value, so only the 65,600 of a chunk message remains.
    EXPECT_EQ(value.chunkMessageCap(16 * 1024 * 1024), largestChunkMessage);
}

} // namespace
