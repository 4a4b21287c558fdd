/*
 * Answers the one metadata command a client runs after connecting. metaDataCommand recognises that
 * command by its type and text, ignoring case, and returns a fixed signature whose only parameter
 * is a returned table; databaseMetaData builds that table. The table has a single row, and its
 * columns are added in the order of a local array, so the index used while filling the row is also
 * the array index. Text columns take their string from the array, Boolean columns take the array's
 * flag, and the one Int32 column takes the caller's maxCommands.
 */
#include "core/wire/DatabaseMetaData.h"

#include "core/data/RecordSet.h"
#include "core/wire/WireChoices.h"
#include "core/wire/WireTypes.h"

using namespace Qt::StringLiterals;

namespace morvex::wire {

const MethodSignature *metaDataCommand(QStringView type, QStringView text)
{
    // Built once, on the first call, and returned by address, so the pointer stays valid for the
    // rest of the program.
    static const MethodSignature database { u"GetDatabase"_s,
        { ParamSpec { u"ReturnParameter"_s, DataType::Table, 0, Direction::Return } } };
    if (type.compare(u"Dbx.MetaData", Qt::CaseInsensitive) == 0
        && text.compare(u"GetDatabase", Qt::CaseInsensitive) == 0)
        return &database;
    return nullptr;
}

std::shared_ptr<RecordSet> databaseMetaData(int maxCommands)
{
    // The collection's columns in its order. Identifiers are quoted the SQL way; the server has
    // no transactions, schemas or catalogs, and reports parameter metadata at prepare.
    const QString quote = u"\""_s;
    const struct
    {
        QString name;
        FieldType type;
        QString text;
        bool flag;
    } columns[] = {
        { u"QuoteChar"_s, FieldType::Text, quote, false },
        { u"ProcedureQuoteChar"_s, FieldType::Text, quote, false },
        { u"MaxCommands"_s, FieldType::Int32, {}, false },
        { u"SupportsTransactions"_s, FieldType::Boolean, {}, false },
        { u"SupportsNestedTransactions"_s, FieldType::Boolean, {}, false },
        { u"SupportsRowSetSize"_s, FieldType::Boolean, {}, false },
        { u"ProductVersion"_s, FieldType::Text, QString::number(kProtocolVersion), false },
        { u"ProductName"_s, FieldType::Text, QString(kProductName), false },
        { u"QuotePrefix"_s, FieldType::Text, quote, false },
        { u"QuoteSuffix"_s, FieldType::Text, quote, false },
        { u"SupportsLowerCaseIdentifiers"_s, FieldType::Boolean, {}, false },
        { u"SupportsUpperCaseIdentifiers"_s, FieldType::Boolean, {}, false },
        { u"SupportsSPReturnCode"_s, FieldType::Boolean, {}, false },
        { u"SupportsParameterMetadata"_s, FieldType::Boolean, {}, true },
        { u"SupportsCatalogFunctions"_s, FieldType::Boolean, {}, false },
        { u"SupportsCatalogs"_s, FieldType::Boolean, {}, false },
        { u"SupportsSchemas"_s, FieldType::Boolean, {}, false },
    };
    auto set = std::make_shared<RecordSet>();
    for (const auto &c : columns)
        set->addField(c.name, c.type);
    const int row = set->appendRow();
    // The same index i addresses the record set's field and the array entry, which relies on the
    // fields having been added in the array's order just above.
    for (int i = 0; i < set->fieldCount(); ++i) {
        const auto &c = columns[i];
        // Any column that is neither Text nor Boolean falls to the last branch and gets
        // maxCommands, which is right only because MaxCommands is the one Int32 column.
        if (c.type == FieldType::Text)
            set->setText(row, i, c.text);
        else if (c.type == FieldType::Boolean)
            set->setBoolean(row, i, c.flag);
        else
            set->setInt32(row, i, maxCommands);
    }
    return set;
}

} // namespace morvex::wire
