#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <span>
#include <vector>

namespace morvex {

class RecordSet;

// The side of an account balance as the statement's D column marks it: "B" when the account
// owes (debit), "A" when it is owed (credit), a single blank when it is even. The side is
// read from the balance as it is shown, rounded to cents, so that sums like 0.1 + 0.2 - 0.3
// that leave a binary remainder are marked even.
QString balanceSideMark(double balance);

struct StatementMovement
{
    double borc = 0; // debit
    double alacak = 0; // credit
};

// The balance after each movement, in the given order, without rounding.
std::vector<double> runningBalances(std::span<const StatementMovement> movements);

// Overwrites BAKIYE with the running balance and D with its side in every row of a statement
// (an empty BORC or ALACAK counts as 0) and leaves the cursor on the first row. Raises
// RecordSetError when one of the four fields is missing.
void applyRunningBalance(RecordSet &statement);

// The statement grid's footer: the overall balance under "Bakiye" (plain number text) and its
// side under D. The difference is taken to cents before it is written, so that a balance
// that is even on paper does not show a binary remainder such as 5,55111512312578E-17.
struct StatementFooter
{
    QString balanceText;
    QString side;
};
StatementFooter statementFooter(double sumBorc, double sumAlacak, const QLocale &locale = QLocale());

// The footer cell under D shows the side of its value; a value that is not a number shows "B".
QString footerSideMark(QStringView footerValue, const QLocale &locale = QLocale());

// Which document window a statement row opens, by its movement type name: "Tediye" and
// "Tahsilat" exactly are payment or collection documents; any other name containing "Fatura"
// is an invoice; everything else opens nothing. Comparisons are case-sensitive.
enum class DocumentKind { None, Invoice, Collection };
DocumentKind documentKindOf(QStringView turadi);

} // namespace morvex
