/*
 * Connects transfer objects to their JSON object form. Writing goes through ObjectFormWriter.
 * Reading trims and parses the text, treats the text null as no object, and then lets a
 * size-bounded ObjectFormReader fill a new object. A fixed registry built from one macro list maps
 * each qualified type name to a factory, so createTransferObject, and the reader through it, can
 * make only the eleven listed classes. A new transfer class has to be added to that list before it
 * can be read.
 */
#include "core/records/ObjectForm.h"

#include "core/records/TAcilisEkran.h"
#include "core/records/TAcilisEkranlar.h"
#include "core/records/TAcilisEkranlariki.h"
#include "core/records/TMobilCariBilgisi.h"
#include "core/records/TMobilSepet.h"
#include "core/records/TMobilSepetler.h"
#include "core/records/TMobilStok.h"
#include "core/records/TMobilStoklar.h"
#include "core/records/TSiparisDipAyrinti.h"
#include "core/records/TSonucBilgisi.h"
#include "core/records/TTusSonuclari.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <string>

namespace morvex {

namespace {

// Every class that may arrive in an object form, by qualified type name.
#define MORVEX_TRANSFER_CLASSES(X)                                                                           \
    X(TSonucBilgisi)                                                                                         \
    X(TSiparisDipAyrinti)                                                                                    \
    X(TTusSonuclari)                                                                                         \
    X(TMobilStok)                                                                                            \
    X(TMobilStoklar)                                                                                         \
    X(TMobilSepet)                                                                                           \
    X(TMobilSepetler)                                                                                        \
    X(TMobilCariBilgisi)                                                                                     \
    X(TAcilisEkran)                                                                                          \
    X(TAcilisEkranlar)                                                                                       \
    X(TAcilisEkranlariki)

// Each entry pairs a class's TypeName with a function that makes a default-constructed instance.
struct TransferClass
{
    const char *typeName;
    std::unique_ptr<TransferObject> (*create)();
};

#define MORVEX_REGISTRY_ENTRY(cls)                                                                           \
    { cls::TypeName, []() -> std::unique_ptr<TransferObject> { return std::make_unique<cls>(); } },
// The captureless lambdas convert to plain function pointers, so the whole table is constexpr;
// lookups scan it in order.
constexpr TransferClass kTransferClasses[] = { MORVEX_TRANSFER_CLASSES(MORVEX_REGISTRY_ENTRY) };
#undef MORVEX_REGISTRY_ENTRY

} // namespace

QByteArray toObjectForm(const TransferObject &object)
{
    return ObjectFormWriter().write(object);
}

QByteArray toObjectForm(const TransferObject *object)
{
    // A null pointer writes the literal null, which objectFromForm turns back into nullptr.
    return object ? toObjectForm(*object) : QByteArrayLiteral("null");
}

std::unique_ptr<TransferObject> createTransferObject(QStringView qualifiedTypeName)
{
    for (const TransferClass &entry : kTransferClasses) {
        // The comparison is exact and case-sensitive, so a name that differs only in case finds
        // nothing.
        if (qualifiedTypeName == QLatin1String(entry.typeName))
            return entry.create();
    }
    return nullptr;
}

namespace {

QJsonObject parseObjectForm(QByteArrayView json, bool &isNull)
{
    // Trimming lets a trailing newline or surrounding spaces pass, and also makes a padded null
    // count as null.
    const QByteArray text = json.toByteArray().trimmed();
    isNull = text == "null";
    if (isNull)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        // The message carries the parser's own description and the byte offset where parsing
        // stopped.
        throw ObjectFormError("malformed object form: " + error.errorString().toStdString() + " at offset "
            + std::to_string(error.offset));
    }
    // A top-level array, string or number is valid JSON but is refused here.
    if (!document.isObject())
        throw ObjectFormError("malformed object form: not a JSON object");
    return document.object();
}

// An object read from a form may hold its texts at most twice over (references to earlier
// objects are copies), and a little room for small forms.
ObjectFormReader boundedReader(QByteArrayView json)
{
    // For a 100-byte form the bound is 200 + 65536 = 65736 units of text and field costs.
    return ObjectFormReader(2 * qint64(json.size()) + 64 * 1024);
}

} // namespace

std::unique_ptr<TransferObject> objectFromForm(QByteArrayView json)
{
    bool isNull = false;
    const QJsonObject form = parseObjectForm(json, isNull);
    return isNull ? nullptr : boundedReader(json).read(form);
}

std::unique_ptr<TransferObject> objectFromForm(QByteArrayView json, QLatin1String expectedType)
{
    bool isNull = false;
    const QJsonObject form = parseObjectForm(json, isNull);
    return isNull ? nullptr : boundedReader(json).read(form, expectedType);
}

} // namespace morvex
