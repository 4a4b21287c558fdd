/*
 * Pins down commaText, which joins lines with commas and quotes those that need it. It also pins
 * down memoLines, which splits the text of a multi-line box into lines. The last test chains the
 * two the way a mail body is built.
 */
#include "core/messages/CommaText.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;

namespace {

TEST(CommaText, QuotesLinesWithBlanksControlsCommasAndQuotes)
{
    const struct
    {
        QStringList lines;
        QString expected;
    } cases[] = {
        { {}, QString() },
        { { u"Merhaba"_s }, u"Merhaba"_s },
        { { u"Merhaba"_s, u"sipariş durumu nedir"_s }, u"Merhaba,\"sipariş durumu nedir\""_s },
        { { u"dedi \"evet\""_s }, u"\"dedi \"\"evet\"\"\""_s },
        { { u"\"alıntı\""_s }, u"\"\"\"alıntı\"\"\""_s },
        { { u"a,b"_s }, u"\"a,b\""_s },
        { { u"sekme\tile"_s }, u"\"sekme\tile\""_s },
        { { u"ŞAHİN"_s, u"çağrı"_s }, u"ŞAHİN,çağrı"_s },
        // A single empty line is two double quotes; empty lines among others stay empty.
        { { QString() }, u"\"\""_s },
        { { u"a"_s, QString() }, u"a,"_s },
        { { QString(), QString() }, u","_s },
        { { QString(), u"b"_s, QString() }, u",b,"_s },
    };
    // A line is quoted when it holds a blank, a control character, a comma or a double quote, and
    // inner quotes are doubled. Non-ASCII letters alone do not trigger quoting.
    for (const auto &c : cases)
        EXPECT_EQ(commaText(c.lines), c.expected) << c.lines.join(u'|').toStdString();
}

TEST(CommaText, MemoLinesEndWithoutAnEmptyLastLine)
{
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        { QString(), {} },
        { u"bir"_s, { u"bir"_s } },
        { u"bir\n"_s, { u"bir"_s } },
        { u"bir\niki"_s, { u"bir"_s, u"iki"_s } },
        { u"bir\r\niki\r\n"_s, { u"bir"_s, u"iki"_s } },
        { u"bir\riki"_s, { u"bir"_s, u"iki"_s } },
        { u"bir\n\n"_s, { u"bir"_s, QString() } },
        { u"\niki"_s, { QString(), u"iki"_s } },
        { u"\n"_s, { QString() } },
    };
    // Line ends may be LF, CRLF or a lone CR, and one trailing line end is dropped. So "bir" plus
    // two LFs gives bir and one empty line, and a lone LF gives one empty line.
    for (const auto &c : cases)
        EXPECT_EQ(memoLines(c.text), c.lines) << c.text.toStdString();
}

TEST(CommaText, MessageBodyFromTheTextBox)
{
    // The trailing newline is dropped and the second line, which holds blanks, is quoted. A box
    // holding only a newline gives one empty line, which becomes two quotes.
    EXPECT_EQ(commaText(memoLines(u"Merhaba\nacil iade var\n"_s)), u"Merhaba,\"acil iade var\""_s);
    EXPECT_EQ(commaText(memoLines(u"\n"_s)), u"\"\""_s);
}

} // namespace
