/*
 * Reads a JSON-like byte stream from a ByteSource through one buffer and a read position. ensure()
 * is the single gate: it checks the per-message size cap and pulls data from the source until
 * enough bytes are buffered. Every token reader (strings, integers, literals, raw bytes) builds on
 * ensure() or peek(). The cap is counted from the offset at the moment limitNext() is called.
 */
#include "core/wire/ByteReader.h"

#include "core/wire/WireError.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace morvex::wire {

void EndOfInputSource::fill(QByteArray &)
{
    // This source never has more data, so any read past the bytes already buffered ends in a
    // ProtocolError.
    throw ProtocolError(u"The message ends too early"_s);
}

ByteReader::ByteReader(ByteSource &source)
    : m_source(source)
{
}

ByteReader::ByteReader(ByteSource &source, QByteArray initial)
    : m_source(source)
    , m_buf(std::move(initial))
{
}

void ByteReader::compact()
{
    // Drop consumed bytes once they dominate the buffer, so that a long session does not grow it.
    if (m_pos > 65536 && m_pos * 2 > m_buf.size()) {
        // Example: with 70000 of 100000 bytes consumed, those 70000 are dropped and added to
        // m_consumed, so the running count of consumed bytes is kept.
        m_buf.remove(0, m_pos);
        m_consumed += m_pos;
        m_pos = 0;
    }
}

void ByteReader::limitNext(qint64 maxBytes)
{
    m_limitBytes = maxBytes;
    // Clamped so that offset plus a huge cap cannot overflow; the qint64 maximum then means no
    // cap.
    m_limitEnd = maxBytes > std::numeric_limits<qint64>::max() - offset() ? std::numeric_limits<qint64>::max()
                                                                          : offset() + maxBytes;
}

const char *ByteReader::ensure(qsizetype n)
{
    // Checked before any fill, so an oversized request fails without waiting for the bytes to
    // arrive.
    if (n > m_limitEnd - offset())
        throw LimitError(u"The message is larger than %1 bytes"_s.arg(m_limitBytes));
    while (m_buf.size() - m_pos < n) {
        compact();
        const qsizetype before = m_buf.size();
        m_source.fill(m_buf);
        // A fill that adds nothing ends the read instead of looping forever.
        if (m_buf.size() <= before)
            throw ConnectionError(u"The connection delivered no data"_s);
    }
    // The pointer is valid only until the next fill or compaction changes the buffer.
    return m_buf.constData() + m_pos;
}

char ByteReader::get()
{
    const char c = *ensure(1);
    ++m_pos;
    return c;
}

void ByteReader::skip(qsizetype n)
{
    ensure(n);
    m_pos += n;
}

static bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void ByteReader::skipWhitespace()
{
    while (isSpace(peek()))
        ++m_pos;
}

char ByteReader::peekNonSpace()
{
    skipWhitespace();
    return peek();
}

void ByteReader::expect(char c)
{
    const char got = peekNonSpace();
    if (got != c) {
        throw ProtocolError(u"Expected '%1' at byte %2, found byte 0x%3"_s.arg(QLatin1Char(c))
                                .arg(offset())
                                .arg(uint(uchar(got)), 2, 16, QLatin1Char('0')));
    }
    ++m_pos;
}

static int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString ByteReader::readString()
{
    expect('"');
    QString out;
    for (;;) {
        // Take the run of plain bytes up to the next quote or backslash in one step.
        // Buffered bytes past the message's size cap are left for ensure() to refuse.
        ensure(1);
        // Example: if the cap ends 10 bytes ahead and 50 bytes are buffered, the scan stops after
        // 10. At the cap, the loop's ensure(1) then raises LimitError.
        const qsizetype stop = qsizetype(std::min<qint64>(m_buf.size(), m_pos + (m_limitEnd - offset())));
        qsizetype end = m_pos;
        while (end < stop && m_buf[end] != '"' && m_buf[end] != '\\')
            ++end;
        if (end > m_pos)
            out += QLatin1StringView(m_buf.constData() + m_pos, end - m_pos);
        m_pos = end;
        if (m_pos == stop)
            continue;
        const char c = m_buf[m_pos++];
        if (c == '"')
            return out;
        const char e = get();
        switch (e) {
        case 'b': out += QChar(u'\b'); break;
        case 'f': out += QChar(u'\f'); break;
        case 'n': out += QChar(u'\n'); break;
        case 'r': out += QChar(u'\r'); break;
        case 't': out += QChar(u'\t'); break;
        case 'u': {
            const char *h = ensure(4);
            int code = 0;
            for (int i = 0; i < 4; ++i) {
                const int v = hexValue(h[i]);
                if (v < 0)
                    throw ProtocolError(u"Bad \\u escape in a string at byte %1"_s.arg(offset()));
                code = code * 16 + v;
            }
            m_pos += 4;
            // Each escape gives one UTF-16 unit, so a surrogate pair arrives as two escapes.
            out += QChar(char16_t(code));
            break;
        }
        default:
            // Any other escaped character stands for itself (\" \\ \/ ...).
            out += QChar(char16_t(uchar(e)));
        }
    }
}

qint64 ByteReader::readInteger()
{
    skipWhitespace();
    QByteArray token;
    for (;;) {
        const char c = peek();
        // Sign, point and exponent characters are taken too, so "1.5" is read whole and then
        // rejected by toLongLong instead of being split.
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E') {
            token += c;
            ++m_pos;
            if (token.size() > 32)
                throw ProtocolError(u"Number too long at byte %1"_s.arg(offset()));
        } else {
            break;
        }
    }
    bool ok = false;
    const qint64 value = token.toLongLong(&ok);
    if (!ok)
        throw ProtocolError(
            u"Expected an integer at byte %1, found \"%2\""_s.arg(offset()).arg(QString::fromLatin1(token)));
    return value;
}

QByteArray ByteReader::readLiteral()
{
    skipWhitespace();
    QByteArray word;
    while (true) {
        const char c = peek();
        // Example: "nul}" stops at the brace with "nul" and is rejected. Reading also stops after
        // six letters, so a long run of letters is cut off.
        if (c < 'a' || c > 'z')
            break;
        word += c;
        ++m_pos;
        if (word.size() > 5)
            break;
    }
    if (word != "true" && word != "false" && word != "null")
        throw ProtocolError(
            u"Unexpected token \"%1\" at byte %2"_s.arg(QString::fromLatin1(word)).arg(offset()));
    return word;
}

QByteArray ByteReader::readRaw(qsizetype n)
{
    if (n < 0)
        throw ProtocolError(u"Negative raw length"_s);
    // Fill in steps so that a corrupt count costs no more memory than the bytes that arrive.
    const char *p = ensure(n);
    QByteArray bytes(p, n);
    m_pos += n;
    return bytes;
}

} // namespace morvex::wire
