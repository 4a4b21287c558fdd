/*
 * Answers questions about the catalogue of remote server methods: it looks a method up by id or by
 * command text, names value kinds for messages, and turns each parameter's kind and direction into
 * the DataSnap type, subtype, direction and flags that make up a method signature. Every lookup
 * runs over the span methodCatalogue() returns, so a method's id is its position in that span.
 */
#include "core/remote/MethodCatalogue.h"

#include "core/wire/WireChoices.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace morvex {

QString RemoteMethod::commandText() const
{
    // The command text is the server class name and the method name joined by a point, which is
    // the same form findRemoteMethod accepts.
    return kServerClassName + u'.' + QLatin1StringView(name);
}

const RemoteMethod &remoteMethod(MethodId id)
{
    const auto all = methodCatalogue();
    const auto index = static_cast<std::size_t>(id);
    // An id past the end of the catalogue is a program error and raises std::out_of_range.
    if (index >= all.size())
        throw std::out_of_range("no remote method with id " + std::to_string(index));
    return all[index];
}

const RemoteMethod *findRemoteMethod(QStringView text)
{
    QStringView name = text;
    const QStringView prefix = kServerClassName;
    // The server class prefix is optional and is compared without case. The length check makes
    // sure a character exists at the point position, so text equal to the bare class name is
    // matched as a method name.
    if (name.size() > prefix.size() && name.at(prefix.size()) == u'.'
        && name.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0)
        name = name.sliced(prefix.size() + 1);
    // Method names also compare without case. The first match in catalogue order wins, and nullptr
    // means no method has that name.
    for (const RemoteMethod &method : methodCatalogue()) {
        if (name.compare(QLatin1StringView(method.name), Qt::CaseInsensitive) == 0)
            return &method;
    }
    return nullptr;
}

const char *valueKindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Text: return "text";
    case ValueKind::Int32: return "integer";
    case ValueKind::Int64: return "large integer";
    case ValueKind::Double: return "real";
    case ValueKind::Date: return "date";
    case ValueKind::Boolean: return "boolean";
    case ValueKind::Table: return "table";
    case ValueKind::Stream: return "byte stream";
    case ValueKind::JsonArray: return "JSON array";
    case ValueKind::Object: return "transfer object";
    case ValueKind::Callback: return "callback";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

DataType dataSnapType(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Text: return DataType::WideString;
    case ValueKind::Int32: return DataType::Int32;
    case ValueKind::Int64: return DataType::Int64;
    // Dates travel as the bare day count, a 64-bit float, not as a DataSnap timestamp.
    case ValueKind::Double:
    case ValueKind::Date: return DataType::Double;
    case ValueKind::Boolean: return DataType::Boolean;
    case ValueKind::Table: return DataType::Table;
    case ValueKind::Stream: return DataType::BinaryBlob;
    case ValueKind::JsonArray:
    case ValueKind::Object: return DataType::JsonValue;
    case ValueKind::Callback: return DataType::Callback;
    }
    return DataType::Unknown;
}

int dataSnapSubType(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Object: return static_cast<int>(SubType::ObjectForm);
    case ValueKind::Stream: return wire::kStreamParameterSubType;
    default: return static_cast<int>(SubType::None);
    }
}

MethodSignature methodSignature(const RemoteMethod &method)
{
    MethodSignature signature;
    signature.name = method.commandText();
    for (const RemoteParam &param : method.params()) {
        ParamSpec spec;
        spec.name = QLatin1StringView(param.name);
        spec.type = dataSnapType(param.kind);
        spec.subType = dataSnapSubType(param.kind);
        switch (param.direction) {
        case ParamDirection::In: spec.direction = Direction::In; break;
        case ParamDirection::Out: spec.direction = Direction::Out; break;
        case ParamDirection::Result: spec.direction = Direction::Return; break;
        }
        spec.flags = wire::kDefaultParameterFlags;
        signature.params.push_back(std::move(spec));
    }
    return signature;
}

} // namespace morvex
