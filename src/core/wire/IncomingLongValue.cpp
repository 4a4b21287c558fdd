/*
 * Collects a long input value piece by piece and decides when to stop it. refusal first checks the
 * bytes so far against the byte cap, then, for text parameters only, passes a character count to
 * the registry and turns its exceptions into a Failure. characters keeps its scan position, so
 * each call scans only the newly appended bytes for the FF switch.
 */
#include "core/wire/IncomingLongValue.h"

#include "core/wire/ServerMethodRegistry.h"
#include "core/wire/ValueCodec.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace morvex::wire {

namespace {
// The largest more_blob answer a client sends: a chunk of a 64 KiB write buffer in its envelope
// {"data":[N padded to 9,<bytes>]}.
constexpr qint64 kLargestChunkMessage = 64 * 1024 + 64;
} // namespace

IncomingLongValue::IncomingLongValue(const ServerMethodRegistry &registry, const MethodSignature &method,
    std::size_t ordinal, qint64 maxBytes, QByteArray inlinePart)
    : m_registry(registry)
    , m_method(method)
    , m_ordinal(ordinal)
    , m_maxBytes(maxBytes)
    , m_text(formOf(method.params[ordinal]) != ValueForm::Stream)
    , m_bytes(std::move(inlinePart))
{
}

std::optional<Failure> IncomingLongValue::refusal()
{
    if (m_bytes.size() > m_maxBytes)
        return genericFailure(
            u"The value of parameter %1 is larger than %2 bytes"_s.arg(m_method.params[m_ordinal].name)
                .arg(m_maxBytes));
    if (!m_text)
        return std::nullopt;
    try {
        m_registry.checkTextLength(m_method, m_ordinal, characters());
    } catch (const ServerMethodError &e) {
        return Failure { e.name(), e.code(), e.message() };
    } catch (const std::exception &e) {
        return genericFailure(QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

qint64 IncomingLongValue::chunkMessageCap(qint64 messageCap) const
{
    // Example: with 100 bytes held and a 1000-byte cap, the next message may be 900 + 65600 bytes
    // long, unless messageCap is smaller.
    return std::min(messageCap, m_maxBytes - m_bytes.size() + kLargestChunkMessage);
}

qsizetype IncomingLongValue::characters()
{
    if (m_switchAt < 0) {
        m_switchAt = m_bytes.indexOf('\xFF', m_scanned);
        m_scanned = m_bytes.size();
    }
    // Example: 10 bytes with FF at index 4 count 4 + (10 − 4 − 1) / 2 = 6 characters; a trailing
    // half UTF-16 unit is not counted yet.
    return m_switchAt < 0 ? m_bytes.size() : m_switchAt + (m_bytes.size() - m_switchAt - 1) / 2;
}

} // namespace morvex::wire
