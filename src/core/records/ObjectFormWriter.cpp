/*
 * Writes a transfer object into a byte buffer as one compact JSON object form. write resets the
 * state and calls object, which emits the type, the next id and a fields object. object then lets
 * the transfer object call back through operator() and the array methods for each field.
 * m_firstMember decides whether a comma goes before the next key or element, and the nested
 * writers save or reset it around their output.
 */
#include "core/records/ObjectFormWriter.h"

#include "core/records/ObjectFormError.h"
#include "core/records/TransferObject.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace morvex {

namespace {

void appendHex4(QByteArray &out, char16_t unit)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\u";
    out += digits[(unit >> 12) & 0xF];
    out += digits[(unit >> 8) & 0xF];
    out += digits[(unit >> 4) & 0xF];
    out += digits[unit & 0xF];
}

// The peer's JSON reader takes only ASCII safely, so everything else goes as \uXXXX, one escape
// per UTF-16 unit (a surrogate pair becomes two). "/" is escaped as the peer's own writer does.
void appendString(QByteArray &out, QStringView text)
{
    out += '"';
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        switch (unit) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'/': out += "\\/"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        default:
            // DEL (0x7F) and everything above it are escaped, along with the control characters.
            if (unit < 0x20 || unit >= 0x7F)
                appendHex4(out, unit);
            else
                out += static_cast<char>(unit);
        }
    }
    out += '"';
}

// The shortest text that reads back as the same double; whole values carry no fraction.
void appendDouble(QByteArray &out, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Thirty-two characters cover the longest shortest form of a double, such as
    // -1.7976931348623157e+308 at 24 characters.
    out.append(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

} // namespace

QByteArray ObjectFormWriter::write(const TransferObject &root)
{
    m_out.clear();
    // Ids restart at 1 on every write, so the root is 1 and nested objects count up in the order
    // they are opened.
    m_nextId = 1;
    m_firstMember = true;
    m_className = {};
    object(root);
    return std::exchange(m_out, {});
}

void ObjectFormWriter::operator()(const char *name, const QString &value)
{
    key(name);
    appendString(m_out, value);
}

void ObjectFormWriter::operator()(const char *name, qint32 value)
{
    key(name);
    m_out += QByteArray::number(value);
}

void ObjectFormWriter::operator()(const char *name, double value)
{
    // This is checked before the key is written, because JSON has no form for NaN or infinities.
    if (!std::isfinite(value)) {
        throw ObjectFormError(std::string(m_className.data(), static_cast<std::size_t>(m_className.size()))
            + ", field \"" + name + "\": " + (std::isnan(value) ? "NaN" : "an infinite value")
            + " has no JSON form");
    }
    key(name);
    appendDouble(m_out, value);
}

void ObjectFormWriter::operator()(const char *name, bool value)
{
    key(name);
    m_out += value ? "true" : "false";
}

void ObjectFormWriter::key(const char *name)
{
    if (!m_firstMember)
        m_out += ',';
    m_firstMember = false;
    m_out += '"';
    m_out += name;
    m_out += "\":";
}

void ObjectFormWriter::object(const TransferObject &object)
{
    const QLatin1String outerClass = m_className;
    // Both values are saved because the enclosing object or array may already hold members; they
    // are restored after the closing braces.
    const bool outerFirstMember = m_firstMember;
    m_className = object.qualifiedTypeName();

    m_out += "{\"type\":\"";
    m_out += QByteArrayView(m_className.data(), m_className.size());
    m_out += "\",\"id\":";
    m_out += QByteArray::number(m_nextId++);
    m_out += ",\"fields\":{";
    m_firstMember = true;
    object.writeFields(*this);
    m_out += "}}";

    m_className = outerClass;
    m_firstMember = outerFirstMember;
}

void ObjectFormWriter::beginArray(const char *name)
{
    key(name);
    m_out += '[';
    // This setting keeps the first element from getting a leading comma.
    m_firstMember = true;
}

void ObjectFormWriter::arrayElement(const TransferObject &element)
{
    if (!m_firstMember)
        m_out += ',';
    m_firstMember = false;
    object(element);
}

void ObjectFormWriter::endArray()
{
    m_out += ']';
    // After the array the enclosing fields object holds a member, so the next key needs a comma.
    m_firstMember = false;
}

} // namespace morvex
