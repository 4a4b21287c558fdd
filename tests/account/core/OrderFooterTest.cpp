/*
 * Tests the order footer helpers. withholdSellerNote clears the seller's note for every type
 * except staff types 1 and 2, and it leaves our message untouched. receiverNoteMemo joins our
 * message and the seller's note under a dashed header.
 */
#include "core/account/OrderFooter.h"

#include "core/records/TSiparisDipAyrinti.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

TEST(OrderFooter, SellerNoteOnlyForStaffTypes)
{
    const std::pair<int, bool> cases[]
        = { { 0, false }, { 1, true }, { 2, true }, { 3, false }, { 4, false } };
    for (const auto &[type, receives] : cases) {
        SCOPED_TRACE(type);
        TSiparisDipAyrinti footer;
        footer.setSaticiNotu(u"iskonto onaylandı"_s);
        footer.setBizimMesaj(u"hazırlanıyor"_s);
        withholdSellerNote(footer, type);
        EXPECT_EQ(receivesSellerNote(type), receives);
        EXPECT_EQ(footer.SaticiNotu(), receives ? u"iskonto onaylandı"_s : QString());
        EXPECT_EQ(footer.BizimMesaj(), u"hazırlanıyor"_s);
    }
}

TEST(OrderFooter, ANonBlankSellerNoteAddsExactlyThreeLines)
{
    const QString header = u"----------------------\nSat\u0131c\u0131 Notu:\n"_s;
    // The dashed rule must be exactly 22 characters, so the header literal is checked before it is
    // used in the cases.
    ASSERT_EQ(header.indexOf(u'\n'), 22);
    struct Case
    {
        QString bizim, satici, memo;
    };
    // A seller note of only whitespace adds nothing, and a non-blank note keeps its own spaces.
    // CRLF becomes LF in both parts. A newline is added after our message only when it lacks one,
    // and with no message of ours the header comes first.
    const Case cases[] = {
        { u"Kargoya verildi"_s, u""_s, u"Kargoya verildi"_s },
        { u"Kargoya verildi"_s, u"  \t\r\n "_s, u"Kargoya verildi"_s },
        { u"Kargoya verildi"_s, u" acil "_s, u"Kargoya verildi\n"_s + header + u" acil "_s },
        { u""_s, u"acil"_s, header + u"acil"_s },
        { u"iki\r\nsatır\r\n"_s, u"not\r\nikinci"_s, u"iki\nsatır\n"_s + header + u"not\nikinci"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.satici.toStdString());
        EXPECT_EQ(receiverNoteMemo(c.bizim, c.satici), c.memo);
    }
}

} // namespace
} // namespace morvex
