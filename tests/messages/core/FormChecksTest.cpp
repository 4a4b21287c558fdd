/*
 * Tests isBlank and the order in which missing fields are reported. Mail fields baslik and konu
 * are checked in that order, and the request form's mandatory fields in their own order.
 * filledForm gives every request field a distinct non-blank text as a starting point.
 */
#include "core/messages/FormChecks.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;

namespace {

TEST(FormChecks, BlankMeansNothingLeftAfterTrimmingBlanksAndControls)
{
    // U+0001 is trimmed like whitespace. Any visible character, even one surrounded by newlines,
    // makes the text filled.
    for (const QString &blank : { QString(), u" "_s, u"\t \r\n"_s, u"\n\n"_s, u"\u0001 "_s })
        EXPECT_TRUE(isBlank(blank)) << blank.toStdString();
    for (const QString &filled : { u"a"_s, u"  a  "_s, u"\n.\n"_s, u"ı"_s })
        EXPECT_FALSE(isBlank(filled)) << filled.toStdString();
}

TEST(FormChecks, MailSubjectIsCheckedBeforeTheMessage)
{
    const struct
    {
        QString baslik;
        QString konu;
        std::optional<MailField> missing;
    } cases[] = {
        { QString(), QString(), MailField::baslik },
        { u"   "_s, u"mesaj"_s, MailField::baslik },
        { u"Konu"_s, u" \n \n"_s, MailField::konu },
        { u"Konu"_s, QString(), MailField::konu },
        { u" Konu "_s, u"mesaj"_s, std::nullopt },
    };
    // baslik is checked first, so when both are blank the answer is baslik. A filled baslik with
    // surrounding blanks is accepted.
    for (const auto &c : cases)
        EXPECT_EQ(firstMissingMailField(c.baslik, c.konu), c.missing) << c.baslik.toStdString();
}

RequestTexts filledForm()
{
    RequestTexts texts;
    // Fields are indexed by RequestField's underlying value, from 0 to kRequestFieldCount - 1.
    for (int i = 0; i < kRequestFieldCount; ++i)
        texts[std::size_t(i)] = u"alan %1"_s.arg(i);
    return texts;
}

TEST(FormChecks, RequestFieldsAreCheckedInScreenOrderAndOptionalOnesMayStayEmpty)
{
    RequestTexts empty;
    // An all-empty form reports firmaadi, the first mandatory field.
    EXPECT_EQ(firstMissingRequestField(empty), RequestField::firmaadi);

    // Emptying the mandatory fields from the last one backwards, the first empty one is named.
    RequestTexts texts = filledForm();
    EXPECT_EQ(firstMissingRequestField(texts), std::nullopt);
    // Going backwards makes each newly blanked field the earliest blank one. The result therefore
    // checks the order of the checks, not just blankness.
    for (auto it = kMandatoryRequestFields.rbegin(); it != kMandatoryRequestFields.rend(); ++it) {
        texts[std::size_t(*it)] = u" \t"_s;
        EXPECT_EQ(firstMissingRequestField(texts), *it);
    }

    RequestTexts optionalEmpty = filledForm();
    // These five fields are optional, so clearing all of them leaves nothing missing.
    for (RequestField f : { RequestField::adres2, RequestField::fax, RequestField::vd, RequestField::vn,
             RequestField::kargoambar })
        optionalEmpty[std::size_t(f)].clear();
    EXPECT_EQ(firstMissingRequestField(optionalEmpty), std::nullopt);
}

} // namespace
