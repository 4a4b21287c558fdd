/*
 * Tests account statement helpers. applyRunningBalance rewrites each row's BAKIYE as the running
 * debit minus credit, and its D field as the side mark. statementFooter formats the closing
 * balance and its side, and documentKindOf maps a movement type name to a document kind. The side
 * is B for a debit balance, A for a credit balance, and a space when the balance rounds to zero at
 * two decimals.
 */
#include "core/account/Statement.h"

#include "core/data/RecordSet.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

const QLocale turkish(QLocale::Turkish, QLocale::Turkey);

// A statement as the server sends it: its own BAKIYE and D values, which the client replaces.
RecordSet statement(std::initializer_list<std::pair<double, double>> movements)
{
    RecordSet set;
    set.addField(u"TARIH"_s, FieldType::Text);
    const int borc = set.addField(u"BORC"_s, FieldType::Double);
    const int alacak = set.addField(u"ALACAK"_s, FieldType::Double);
    const int bakiye = set.addField(u"BAKIYE"_s, FieldType::Double);
    const int d = set.addField(u"D"_s, FieldType::Text);
    for (const auto &[debit, credit] : movements) {
        const int row = set.appendRow();
        set.setReal(row, borc, debit);
        set.setReal(row, alacak, credit);
        // Placeholder balance and side that applyRunningBalance must overwrite on every row.
        set.setReal(row, bakiye, 12345);
        set.setText(row, d, u"X"_s);
    }
    return set;
}

TEST(Statement, RunningBalanceAndSideReplaceTheServersValues)
{
    // Trace: 100 gives B, 100 − 30 = 70 gives B, 70 − 70 = 0 gives a blank side, and 0 − 10 = −10
    // gives A.
    RecordSet set = statement({ { 100, 0 }, { 0, 30 }, { 0, 70 }, { 0, 10 } });
    set.setCurrentRow(3);
    applyRunningBalance(set);

    const double balances[] = { 100, 70, 0, -10 };
    const QString sides[] = { u"B"_s, u"B"_s, u" "_s, u"A"_s };
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_DOUBLE_EQ(set.real(row, set.fieldIndex(u"BAKIYE")), balances[row]);
        EXPECT_EQ(set.text(row, set.fieldIndex(u"D")), sides[row]);
    }
    // applyRunningBalance leaves the first row current, even though row 3 was current before the
    // call.
    EXPECT_EQ(set.currentRow(), 0);

    // 100 of debit less 110 of credit shows -10 with side A.
    const StatementFooter footer = statementFooter(100, 110, turkish);
    EXPECT_EQ(footer.balanceText, u"-10"_s);
    EXPECT_EQ(footer.side, u"A"_s);
}

TEST(Statement, EmptyAmountsCountAsZeroAndAnEmptyStatementIsEven)
{
    RecordSet set = statement({ { 0, 0 }, { 0, 0 } });
    // Row 0 has a null BORC and a credit of 25.5, and row 1 has a null ALACAK and no debit. Nulls
    // count as zero, so the balance stays −25.5 on row 1.
    set.setNull(0, set.fieldIndex(u"BORC"));
    set.setNull(1, set.fieldIndex(u"ALACAK"));
    set.setReal(0, set.fieldIndex(u"ALACAK"), 25.5);
    applyRunningBalance(set);
    EXPECT_DOUBLE_EQ(set.real(1, set.fieldIndex(u"BAKIYE")), -25.5);
    EXPECT_EQ(set.text(1, set.fieldIndex(u"D")), u"A"_s);

    RecordSet none = statement({});
    applyRunningBalance(none);
    EXPECT_EQ(statementFooter(0, 0, turkish).balanceText, u"0"_s);
    EXPECT_EQ(statementFooter(0, 0, turkish).side, u" "_s);
}

TEST(Statement, ABalanceThatShowsAsZeroIsMarkedEven)
{
    // 0.1 + 0.2 - 0.3 leaves 5.55e-17 in binary; the statement shows 0,00 and no side.
    RecordSet set = statement({ { 0.1, 0 }, { 0.2, 0 }, { 0, 0.3 } });
    applyRunningBalance(set);
    EXPECT_EQ(set.text(2, set.fieldIndex(u"D")), u" "_s);
    const StatementFooter footer = statementFooter(0.1 + 0.2, 0.3, turkish);
    EXPECT_EQ(footer.balanceText, u"0"_s);
    EXPECT_EQ(footer.side, u" "_s);
    // The footer balance uses a decimal comma with no thousands grouping and no padded decimals,
    // so zero shows as a bare 0.
    EXPECT_EQ(statementFooter(1234.5, 0.25, turkish).balanceText, u"1234,25"_s);
    // The boundary is half a cent: 0.004 shows as 0,00 and is even, while 0.005 and −0.005 each
    // get a side.
    EXPECT_EQ(balanceSideMark(0.004), u" "_s);
    EXPECT_EQ(balanceSideMark(0.005), u"B"_s);
    EXPECT_EQ(balanceSideMark(-0.005), u"A"_s);
}

TEST(Statement, FooterSideOfATextThatIsNoNumberIsDebit)
{
    // Text that parses in the locale is marked by its sign, while empty or unparsable text falls
    // back to B.
    EXPECT_EQ(footerSideMark(u"12,5", turkish), u"B"_s);
    EXPECT_EQ(footerSideMark(u"-0,01", turkish), u"A"_s);
    EXPECT_EQ(footerSideMark(u"0", turkish), u" "_s);
    EXPECT_EQ(footerSideMark(u"", turkish), u"B"_s);
    EXPECT_EQ(footerSideMark(u"abc", turkish), u"B"_s);
}

TEST(Statement, RequiresTheFieldsItWrites)
{
    RecordSet set;
    set.addField(u"BORC"_s, FieldType::Double);
    set.addField(u"ALACAK"_s, FieldType::Double);
    set.addField(u"BAKIYE"_s, FieldType::Double);
    // A set lacking the D field makes applyRunningBalance throw RecordSetError.
    EXPECT_THROW(applyRunningBalance(set), RecordSetError);
}

TEST(Statement, DocumentKindByMovementTypeName)
{
    // Collections need exactly Tahsilat or Tediye, matched case-sensitively with no trimming. Any
    // name containing Fatura in that exact case is an invoice, so Tahsilat Faturası is an invoice.
    const std::pair<QString, DocumentKind> cases[] = {
        { u"Tahsilat"_s, DocumentKind::Collection },
        { u"Tediye"_s, DocumentKind::Collection },
        { u"Fatura"_s, DocumentKind::Invoice },
        { u"Fatura İade"_s, DocumentKind::Invoice },
        { u"Satış Faturası"_s, DocumentKind::Invoice },
        { u"İade Fatura"_s, DocumentKind::Invoice },
        { u"Tahsilat Faturası"_s, DocumentKind::Invoice }, // contains "Fatura", is not "Tahsilat"
        { u"tahsilat"_s, DocumentKind::None },
        { u"tediye"_s, DocumentKind::None },
        { u"fatura"_s, DocumentKind::None },
        { u"FATURA"_s, DocumentKind::None },
        { u"Tahsilat Makbuzu"_s, DocumentKind::None },
        { u" Tahsilat"_s, DocumentKind::None },
        { u"Virman"_s, DocumentKind::None },
        { u""_s, DocumentKind::None },
    };
    for (const auto &[name, kind] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(documentKindOf(name), kind);
    }
}

} // namespace
} // namespace morvex
