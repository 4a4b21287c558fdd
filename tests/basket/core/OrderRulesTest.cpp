/*
 * Checks the order rules. checkOrder reports the first missing choice in a fixed order: a selected
 * line, then the delivery type, the cargo kind and the cargo company. A company position of 0 or
 * below counts as none, because position 0 is the blank entry. orderSummaryText builds seven
 * labelled lines joined by CR LF for the confirmation window. deletedLineNote joins a barcode and
 * a description with a dash.
 */
#include "core/basket/OrderRules.h"

#include "support/Printers.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

TEST(OrderChecks, TheFirstMissingChoiceWins)
{
    struct Case
    {
        OrderChoices choices;
        OrderCheck expected;
    };
    // Each case fails on its earliest missing choice, whatever the later choices hold; a company
    // position of -1 or 0 is treated as no company.
    const Case cases[] = {
        { { false, false, false, -1 }, OrderCheck::NothingToSend }, // nothing chosen at all
        { { false, true, true, 2 }, OrderCheck::NothingToSend },
        { { true, false, false, -1 }, OrderCheck::NoDeliveryType },
        { { true, false, true, 3 }, OrderCheck::NoDeliveryType },
        { { true, true, false, 1 }, OrderCheck::NoCargoKind }, // a company left from before
        { { true, true, true, -1 }, OrderCheck::NoCargoCompany },
        { { true, true, true, 0 }, OrderCheck::NoCargoCompany }, // the blank first entry
        { { true, true, true, 1 }, OrderCheck::Complete },
    };
    for (const Case &c : cases) {
        // Prints the four choices so a failing case can be told apart from the others.
        SCOPED_TRACE(testing::Message() << c.choices.anyLineSelected << c.choices.deliveryTypeChosen
                                        << c.choices.cargoKindChosen << c.choices.cargoCompanyPosition);
        EXPECT_EQ(checkOrder(c.choices), c.expected);
    }
}

TEST(OrderSummaryText, SevenLinesWithTheColonsInTheTenthColumn)
{
    OrderSummary s;
    s.user = u"BAYI0"_s;
    s.account = u"YILDIZ OTO"_s;
    s.deliveryType = u"Kargo ile Gönderim"_s;
    s.cargoKind = u"Anlaşmalı Kargo"_s;
    s.grandTotal = u"1.234,56"_s;
    s.cargoCompany = u"Yurtiçi Kargo"_s;
    s.message = u"Acele"_s;
    const QString text = orderSummaryText(s);
    EXPECT_EQ(text,
        u"Kullanıcı: BAYI0\r\nCari     : YILDIZ OTO\r\nTeslim   : Kargo ile Gönderim\r\n"
        u"Kargo    : Anlaşmalı Kargo\r\nTutar    : 1.234,56\r\nKargo    : Yurtiçi Kargo\r\n"
        u"Açıklama : Acele"_s);
    const QStringList lines = text.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 7);
    // Index 9 is the tenth column: every label is padded so all values start at the same place.
    for (const QString &line : lines)
        EXPECT_EQ(line.indexOf(u':'), 9) << line.toStdString();

    // The message keeps its own line breaks: three lines make the summary nine lines long.
    s.message = u"bir\r\niki\r\nüç"_s;
    // The seven lines plus the two line breaks inside the message make nine.
    EXPECT_EQ(orderSummaryText(s).split(u"\r\n"_s).size(), 9);
    EXPECT_TRUE(orderSummaryText(s).endsWith(u"Açıklama : bir\r\niki\r\nüç"_s));

    // Empty values keep their prefixes.
    EXPECT_EQ(orderSummaryText({}),
        u"Kullanıcı: \r\nCari     : \r\nTeslim   : \r\nKargo    : \r\nTutar    : \r\nKargo    : \r\n"
        u"Açıklama : "_s);
}

TEST(DeletedLineNote, BarcodeDashDescription)
{
    EXPECT_EQ(deletedLineNote(u"8690001"_s, u"FREN BALATASI"_s), u"8690001-FREN BALATASI"_s);
    // An empty barcode and description still leave the dash.
    EXPECT_EQ(deletedLineNote({}, {}), u"-"_s);
}

} // namespace
} // namespace morvex
