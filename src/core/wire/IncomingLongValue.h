#pragma once

#include "core/wire/ServerFailure.h"
#include "core/wire/WireTypes.h"

#include <QByteArray>

#include <cstddef>
#include <optional>

namespace morvex {
class ServerMethodRegistry;
}

namespace morvex::wire {

// An input value a client could not fit in its parameter row, as it arrives: the part that came
// inline, then the more_blob chunks the server asks for one by one. It is refused as soon as it
// passes the server's cap on one input value or, for a text, what its parameter takes (the
// registry's check), so that the rest is never asked for and the connection stays in step.
class IncomingLongValue
{
public:
    IncomingLongValue(const ServerMethodRegistry &registry, const MethodSignature &method,
        std::size_t ordinal, qint64 maxBytes, QByteArray inlinePart);

    // Why the value so far is refused, if it is.
    std::optional<Failure> refusal();
    void append(const QByteArray &chunk) { m_bytes += chunk; }
    // The largest message the next chunk may come in: what is left under the cap plus one
    // chunk, so that a larger one is an oversized message and the value never holds much more
    // than the cap.
    qint64 chunkMessageCap(qint64 messageCap) const;
    qint64 size() const { return m_bytes.size(); }
    QByteArray take() { return std::move(m_bytes); }

private:
    // Characters of the text so far: one a byte up to an FF byte, then one every two bytes
    // (UTF-16); the switch is looked for only in bytes not seen before.
    qsizetype characters();

    const ServerMethodRegistry &m_registry;
    const MethodSignature &m_method;
    const std::size_t m_ordinal;
    const qint64 m_maxBytes;
    const bool m_text;
    QByteArray m_bytes;
    qsizetype m_switchAt = -1;
    qsizetype m_scanned = 0;
};

} // namespace morvex::wire
