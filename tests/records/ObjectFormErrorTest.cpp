/*
 * Checks that malformed or mismatched object-form JSON is refused by objectFromForm and
 * objectFromFormAs with an ObjectFormError whose text names the fault. badForms builds a table of
 * cases, many made from a valid sample form by swapping one piece of text through sessionWith or
 * by wrapping elements in a list form through screensWith. The first test reads every case and
 * checks each message. The later tests check the exact unknown-type message, that a typed read
 * checks the type before the body, and that references cannot inflate a form far beyond its text.
 */
#include "RecordSamples.h"

#include "core/records/ObjectForm.h"

#include <gtest/gtest.h>

#include <string>

using namespace morvex;
using namespace morvex::test;

namespace {

// One failing case: a label for SCOPED_TRACE, the bytes to read, and a substring the error text
// must contain.
struct BadForm
{
    const char *what;
    QByteArray json;
    std::string message; // the error's text must contain this
};

// A valid session record form with one field's text replaced.
QByteArray sessionWith(const char *from, const char *to)
{
    // The expectation reports a `from` that the sample form lacks. Without it, replace would
    // change nothing and the case would pass a valid form, failing only with a vague "read as"
    // message. QByteArray::replace changes every occurrence, so `from` should occur once.
    QByteArray text = toObjectForm(TSonucBilgisi());
    EXPECT_TRUE(text.contains(from)) << from;
    return text.replace(from, to);
}

// Wraps `items` in a TAcilisEkranlar form: an FItems array followed by the `count` text. The
// default FCount of 1 suits one element. Passing ",\"FCount\":2" with one element gives the "count
// beyond items" case.
QByteArray screensWith(const QByteArray &items, const QByteArray &count = ",\"FCount\":1")
{
    return R"({"type":"mobilstokunit.TAcilisEkranlar","id":1,"fields":{"FItems":[)" + items + "]" + count
        + "}}";
}

// A complete TAcilisEkran element with id 2, so it does not clash with id 1 of the list that holds
// it.
const QByteArray kScreen
    = R"({"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FSiraNo":1,"FResim":"","FBaslik":"","FArama":""}})";

std::vector<BadForm> badForms()
{
    // The cases fix several rules. Type names need the unit prefix and are matched
    // case-sensitively. Field names are case-sensitive too. Integers must fit 32 bits: 2147483648
    // is one above the largest value and -2147483649 is one below the smallest. FCount must lie
    // between 0 and the number of items. Errors name the type, then the field, then the element
    // index.
    return {
        { "empty text", "", "malformed object form" },
        { "cut short", R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FBILGISAYARID":")",
            "malformed object form" },
        { "trailing garbage", toObjectForm(TTusSonuclari()) + "}", "malformed object form" },
        { "not JSON", "<html>", "malformed object form" },
        { "an array", "[]", "not a JSON object" },
        { "invalid UTF-8", "{\"type\":\"baglantiu.TSonucBilgisi\",\"fields\":{\"FADI\":\"\xC5\"}}",
            "malformed object form" },
        { "unknown type", R"({"type":"baglantiu.TBilinmeyen","id":1,"fields":{}})",
            "Internal: Cannot instantiate type baglantiu.TBilinmeyen" },
        { "type without unit", R"({"type":"TSonucBilgisi","id":1,"fields":{}})",
            "Internal: Cannot instantiate type TSonucBilgisi" },
        { "type in other case", R"({"type":"BAGLANTIU.TSONUCBILGISI","id":1,"fields":{}})",
            "Internal: Cannot instantiate type BAGLANTIU.TSONUCBILGISI" },
        { "unknown element type", screensWith(R"({"type":"mobilstokunit.TReklam","id":2,"fields":{}})"),
            "Internal: Cannot instantiate type mobilstokunit.TReklam" },
        { "no type", R"({"id":1,"fields":{}})", "object form has no \"type\" string" },
        { "type not text", R"({"type":7,"id":1,"fields":{}})", "object form has no \"type\" string" },
        { "no fields", R"({"type":"baglantiu.TSonucBilgisi","id":1})",
            "baglantiu.TSonucBilgisi: \"fields\" is missing or not an object" },
        { "fields not an object", R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":[]})",
            "baglantiu.TTusSonuclari: \"fields\" is missing or not an object" },
        { "id not a number", sessionWith("\"id\":1", "\"id\":\"1\""),
            "baglantiu.TSonucBilgisi: \"id\" is not an integer" },
        { "missing field", sessionWith("\"FSaticiNo\":0,", ""),
            "baglantiu.TSonucBilgisi, field \"FSaticiNo\": is missing" },
        { "field name in other case", sessionWith("\"FCARINO\"", "\"FCariNo\""),
            "baglantiu.TSonucBilgisi, field \"FCARINO\": is missing" },
        { "text as number", sessionWith("\"FADI\":\"\"", "\"FADI\":5"),
            "baglantiu.TSonucBilgisi, field \"FADI\": must be a string, found a number" },
        { "text as null", sessionWith("\"FADI\":\"\"", "\"FADI\":null"),
            "baglantiu.TSonucBilgisi, field \"FADI\": must be a string, found null" },
        { "integer as text", sessionWith("\"FCARINO\":0", "\"FCARINO\":\"0\""),
            "baglantiu.TSonucBilgisi, field \"FCARINO\": must be an integer, found a string" },
        { "integer with fraction", sessionWith("\"FCARINO\":0", "\"FCARINO\":1.5"),
            "baglantiu.TSonucBilgisi, field \"FCARINO\": must be a 32-bit integer" },
        { "integer too large", sessionWith("\"FCARINO\":0", "\"FCARINO\":2147483648"),
            "baglantiu.TSonucBilgisi, field \"FCARINO\": must be a 32-bit integer" },
        { "integer too small", sessionWith("\"FCARINO\":0", "\"FCARINO\":-2147483649"),
            "baglantiu.TSonucBilgisi, field \"FCARINO\": must be a 32-bit integer" },
        { "boolean as number", sessionWith("\"FVarmi\":false", "\"FVarmi\":0"),
            "baglantiu.TSonucBilgisi, field \"FVarmi\": must be true or false, found a number" },
        { "real as text", toObjectForm(TMobilStok()).replace("\"FKDV\":18", "\"FKDV\":\"18\""),
            "mobilstokunit.TMobilStok, field \"FKDV\": must be a number, found a string" },
        { "array as object",
            R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":{}}})",
            "mobilstokunit.TAcilisEkranlariki, field \"FEkranlar\": must be an array, found an object" },
        { "null in array",
            R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[null]}})",
            "mobilstokunit.TAcilisEkranlariki, field \"FEkranlar\": element 0 must be an object, found "
            "null" },
        { "list without items", R"({"type":"mobilstokunit.TMobilStoklar","id":1,"fields":{"FCount":0}})",
            "mobilstokunit.TMobilStoklar, field \"FItems\": is missing" },
        { "null element within count", screensWith(kScreen + ",null", ",\"FCount\":2"),
            "mobilstokunit.TAcilisEkranlar, field \"FItems\": element 1 must be an object, found null" },
        { "count beyond items", screensWith(kScreen, ",\"FCount\":2"),
            "mobilstokunit.TAcilisEkranlar, field \"FCount\": must be a whole number from 0 to the 1 "
            "elements" },
        { "negative count", screensWith(kScreen, ",\"FCount\":-1"),
            "mobilstokunit.TAcilisEkranlar, field \"FCount\": must be a whole number" },
        { "element of another class", screensWith(toObjectForm(TMobilStok())),
            "mobilstokunit.TAcilisEkranlar, field \"FItems\": element 0 is a mobilstokunit.TMobilStok, "
            "expected "
            "mobilstokunit.TAcilisEkran" },
        { "element without type", screensWith(R"({"id":2,"fields":{}})"),
            "mobilstokunit.TAcilisEkranlar, field \"FItems\", element 0 has no \"type\" string" },
        { "bad field in element",
            screensWith(QByteArray(kScreen).replace("\"FSiraNo\":1", "\"FSiraNo\":true")),
            "mobilstokunit.TAcilisEkran, field \"FSiraNo\": must be an integer, found a boolean" },
        { "reference to nothing", screensWith(R"({"type":"mobilstokunit.TAcilisEkran","ref":9})"),
            "mobilstokunit.TAcilisEkranlar, field \"FItems\": element 0 refers to no earlier object" },
        { "reference to its container",
            R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[{"type":"mobilstokunit.TAcilisEkran","ref":1}]}})",
            "mobilstokunit.TAcilisEkranlariki, field \"FEkranlar\": element 0 refers to an object that "
            "contains it" },
    };
}

} // namespace

// Each form must throw ObjectFormError. Any other exception type escapes the loop and fails the
// test.
TEST(ObjectFormErrors, BadFormsFailWithAClearMessage)
{
    for (const BadForm &form : badForms()) {
        SCOPED_TRACE(form.what);
        try {
            const auto object = objectFromForm(form.json);
            // ADD_FAILURE rather than FAIL, so the remaining cases still run after one form
            // wrongly reads.
            ADD_FAILURE() << "read as " << (object ? object->qualifiedTypeName().data() : "null");
        } catch (const ObjectFormError &error) {
            // A substring match, so the table may hold a prefix such as "must be a whole number"
            // of a longer message.
            EXPECT_NE(std::string(error.what()).find(form.message), std::string::npos) << error.what();
        }
    }
}

// Compares the whole text, not a substring. The catch is std::runtime_error, so any exception
// derived from it satisfies the check.
TEST(ObjectFormErrors, UnknownTypeMessageIsExact)
{
    try {
        objectFromForm(R"({"type":"mobilstokunit.TMobilStokEski","id":1,"fields":{}})");
        FAIL() << "read";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "Internal: Cannot instantiate type mobilstokunit.TMobilStokEski");
    }
}

TEST(ObjectFormErrors, TypedReadRefusesAnotherClass)
{
    const QByteArray screens = toObjectForm(TAcilisEkranlar());
    // First shows that the form reads under its own type, so the refusals below come from the type
    // check alone.
    EXPECT_NE(objectFromFormAs<TAcilisEkranlar>(screens), nullptr);
    // The second form's body is wrong for its own class too: the type is refused before it is read.
    for (const QByteArray &form :
        { screens, QByteArray(R"({"type":"mobilstokunit.TAcilisEkranlar","fields":{}})") }) {
        try {
            // Both forms must give the same mismatch message. The second has no id and no FItems,
            // so it would fail its own read. The identical message shows that the type is compared
            // before the body is read.
            objectFromFormAs<TSonucBilgisi>(form);
            FAIL() << "read";
        } catch (const ObjectFormError &error) {
            EXPECT_STREQ(error.what(),
                "expected an object of type baglantiu.TSonucBilgisi, got mobilstokunit.TAcilisEkranlar");
        }
    }
}

// One picture and many references to it: each reference is read as a copy, so the form may
// become at most twice its text (a 100 kB form of 2,000 references would otherwise hold 200 MB).
TEST(ObjectFormErrors, ReferencesMayNotMultiplyTheForm)
{
    // One element with a 100,000-character FResim, then `references` entries referring to its id
    // 2. FCount is set to references + 1 so the count matches the items.
    const auto formWith = [](int references) {
        QByteArray items = R"({"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FSiraNo":1,"FResim":")"
            + QByteArray(100'000, 'A') + R"(","FBaslik":"","FArama":""}})";
        for (int i = 0; i < references; ++i)
            items += R"(,{"type":"mobilstokunit.TAcilisEkran","ref":2})";
        return screensWith(items, ",\"FCount\":" + QByteArray::number(references + 1));
    };
    // With one reference, about 200 kB is read from about 100 kB of text, which is within the
    // limit of twice the text.
    const auto read = objectFromFormAs<TAcilisEkranlar>(formWith(1));
    ASSERT_NE(read, nullptr);
    // The reference is counted as an element of its own, beside the original.
    EXPECT_EQ(read->Count(), 2) << "a reference is read as a copy";
    try {
        // With 2,000 references the copies would come to about 200 MB, so the read must fail with
        // the size message.
        objectFromForm(formWith(2000));
        FAIL() << "read";
    } catch (const ObjectFormError &error) {
        EXPECT_NE(std::string(error.what()).find("makes the object larger than"), std::string::npos)
            << error.what();
    }
}
