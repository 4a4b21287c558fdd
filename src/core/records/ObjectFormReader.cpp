/*
 * Reads parsed object forms into transfer objects. read resets the per-message state, makes the
 * root from its type name and calls fill. fill records the form's id, swaps in that form's fields
 * and class name, and lets the object call back through operator() for each declared field. Nested
 * objects in arrays go through arrayElement, which resolves ref forms against the ids seen so far
 * and recurses into fill. Every field read is charged against m_maxMaterialised, and every problem
 * throws ObjectFormError through fail, naming the class and the field.
 */
#include "core/records/ObjectFormReader.h"

#include "core/records/ObjectForm.h"
#include "core/records/ObjectFormError.h"
#include "core/records/TransferObject.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace morvex {

namespace {

// Names a JSON value's kind for error messages; Undefined, which QJsonObject::value returns for a
// missing key, reads as nothing.
const char *kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a boolean";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: break;
    }
    return "nothing";
}

std::string latin1(QLatin1String text)
{
    return std::string(text.data(), static_cast<std::size_t>(text.size()));
}

// A JSON number holding a whole value within [low, high]; nothing otherwise.
std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 low, qint64 high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The negated range test also rejects NaN, and the trunc test rejects fractions: 3.0 passes,
    // while 3.5 fails, and so does 1e10 against the 32-bit range.
    if (!(number >= static_cast<double>(low) && number <= static_cast<double>(high))
        || number != std::trunc(number))
        return std::nullopt;
    return static_cast<qint64>(number);
}

[[noreturn]] void cannotInstantiate(const QString &typeName)
{
    throw ObjectFormError("Internal: Cannot instantiate type " + typeName.toStdString());
}

QString typeOf(const QJsonObject &form, const std::string &where)
{
    const QJsonValue type = form.value(QLatin1String("type"));
    // A missing type comes back as Undefined and a numeric one as a Double, and both fail here.
    if (!type.isString())
        throw ObjectFormError(where + " has no \"type\" string");
    return type.toString();
}

} // namespace

// What reading a field costs against the materialised bound besides its text.
constexpr qint64 kFieldUnits = 8;

ObjectFormReader::ObjectFormReader(qint64 maxMaterialised)
    : m_maxMaterialised(maxMaterialised)
{
}

std::unique_ptr<TransferObject> ObjectFormReader::read(const QJsonObject &form, QLatin1String expectedType)
{
    const QString typeName = typeOf(form, "object form");
    if (typeName != expectedType) {
        // An unknown type is reported as not instantiable before any mismatch, so a name with no
        // class gives the same message on both read paths.
        if (!createTransferObject(typeName))
            cannotInstantiate(typeName);
        throw ObjectFormError(
            "expected an object of type " + latin1(expectedType) + ", got " + typeName.toStdString());
    }
    return read(form);
}

std::unique_ptr<TransferObject> ObjectFormReader::read(const QJsonObject &form)
{
    // Clearing the state lets one reader be reused, but a ref can never reach an object from an
    // earlier read.
    m_fields = {};
    m_className = {};
    m_formsById.clear();
    m_idsBeingRead.clear();
    m_materialised = 0;

    const QString typeName = typeOf(form, "object form");
    std::unique_ptr<TransferObject> object = createTransferObject(typeName);
    if (!object)
        cannotInstantiate(typeName);
    fill(form, *object);
    return object;
}

void ObjectFormReader::fill(const QJsonObject &form, TransferObject &object)
{
    const QLatin1String className = object.qualifiedTypeName();
    std::optional<qint64> id;
    // The id is optional, and a form without one can be read but never referred to.
    if (form.contains(QLatin1String("id"))) {
        id = wholeNumber(form.value(QLatin1String("id")), std::numeric_limits<qint32>::min(),
            std::numeric_limits<qint32>::max());
        if (!id)
            throw ObjectFormError(latin1(className) + ": \"id\" is not an integer");
        // The form is stored before its fields are read, so a ref inside it to its own id is
        // caught as self-containing and not as unknown.
        m_formsById.insert(*id, form);
        m_idsBeingRead.insert(*id);
    }
    const QJsonValue fields = form.value(QLatin1String("fields"));
    if (!fields.isObject())
        throw ObjectFormError(latin1(className) + ": \"fields\" is missing or not an object");

    const QJsonObject outerFields = std::exchange(m_fields, fields.toObject());
    const QLatin1String outerClass = std::exchange(m_className, className);
    object.readFields(*this);
    m_fields = outerFields;
    m_className = outerClass;
    // If readFields throws, the id stays marked, but the next read clears it.
    if (id)
        m_idsBeingRead.remove(*id);
}

QJsonValue ObjectFormReader::field(const char *name)
{
    const auto it = m_fields.constFind(QLatin1String(name));
    if (it == m_fields.constEnd())
        fail(name, "is missing");
    // Every field costs eight units even when it is empty, so many copies of small objects still
    // count against the bound.
    charge(name, kFieldUnits);
    return it.value();
}

void ObjectFormReader::charge(const char *name, qint64 units)
{
    m_materialised += units;
    if (m_materialised > m_maxMaterialised)
        fail(name, "makes the object larger than " + std::to_string(m_maxMaterialised) + " characters");
}

void ObjectFormReader::operator()(const char *name, QString &value)
{
    const QJsonValue json = field(name);
    if (!json.isString())
        fail(name, std::string("must be a string, found ") + kindOf(json));
    value = json.toString();
    // A string costs its UTF-16 length on top of the field cost, so a 10-character text costs 18
    // units.
    charge(name, value.size());
}

void ObjectFormReader::operator()(const char *name, qint32 &value)
{
    const QJsonValue json = field(name);
    const auto number
        = wholeNumber(json, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!number) {
        // A number that is out of range or has a fraction gets its value quoted; any other kind is
        // named instead.
        fail(name,
            json.isDouble()
                ? std::string("must be a 32-bit integer, found ") + json.toVariant().toString().toStdString()
                : std::string("must be an integer, found ") + kindOf(json));
    }
    value = static_cast<qint32>(*number);
}

void ObjectFormReader::operator()(const char *name, double &value)
{
    const QJsonValue json = field(name);
    if (!json.isDouble())
        fail(name, std::string("must be a number, found ") + kindOf(json));
    value = json.toDouble();
}

void ObjectFormReader::operator()(const char *name, bool &value)
{
    const QJsonValue json = field(name);
    if (!json.isBool())
        fail(name, std::string("must be true or false, found ") + kindOf(json));
    value = json.toBool();
}

QJsonArray ObjectFormReader::arrayField(const char *name)
{
    const QJsonValue json = field(name);
    if (!json.isArray())
        fail(name, std::string("must be an array, found ") + kindOf(json));
    return json.toArray();
}

qsizetype ObjectFormReader::listCount(qsizetype arraySize) const
{
    if (!m_fields.contains(QLatin1String("FCount")))
        return arraySize;
    // The upper bound is the array's own size: FCount 3 with 5 elements reads the first 3, and
    // FCount 6 with 5 elements fails.
    const auto count = wholeNumber(m_fields.value(QLatin1String("FCount")), 0, arraySize);
    if (!count)
        fail("FCount",
            "must be a whole number from 0 to the " + std::to_string(arraySize) + " elements of \"FItems\"");
    return static_cast<qsizetype>(*count);
}

void ObjectFormReader::arrayElement(
    const char *name, qsizetype index, const QJsonValue &value, TransferObject &element)
{
    const std::string which = "element " + std::to_string(index);
    if (!value.isObject())
        fail(name, which + " must be an object, found " + kindOf(value));

    QJsonObject form = value.toObject();
    // A form that has fields is read as itself, even if it also carries ref.
    if (form.contains(QLatin1String("ref")) && !form.contains(QLatin1String("fields"))) {
        // A repeat of an object already written in this message; records are values, so the
        // repeat is read again as a copy.
        const auto id = wholeNumber(form.value(QLatin1String("ref")), std::numeric_limits<qint32>::min(),
            std::numeric_limits<qint32>::max());
        if (!id || !m_formsById.contains(*id))
            fail(name, which + " refers to no earlier object");
        // Refusing a ref to an object that is still being filled stops endless copying: an element
        // of object 1 that refers to id 1 fails here.
        if (m_idsBeingRead.contains(*id))
            fail(name, which + " refers to an object that contains it");
        // The copy goes through fill again, so its ids are registered again and its texts are
        // charged again.
        form = m_formsById.value(*id);
    }

    // The context names the enclosing class, field and element, for use when the type is missing.
    const QString typeName = typeOf(form, latin1(m_className) + ", field \"" + name + "\", " + which);
    const QLatin1String expected = element.qualifiedTypeName();
    if (typeName != expected) {
        if (!createTransferObject(typeName))
            cannotInstantiate(typeName);
        fail(name, which + " is a " + typeName.toStdString() + ", expected " + latin1(expected));
    }
    fill(form, element);
}

void ObjectFormReader::fail(const char *name, const std::string &problem) const
{
    throw ObjectFormError(latin1(m_className) + ", field \"" + name + "\": " + problem);
}

} // namespace morvex
