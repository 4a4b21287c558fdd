/*
 * Builds the statement's running balances and side marks, the footer's balance text and side, and
 * maps a movement type name to a document window. applyRunningBalance reads BORC and ALACAK from
 * every row into movements and runs runningBalances over them. It then writes BAKIYE and D back
 * row by row. The footer derives its side mark by parsing its own formatted text.
 */
#include "core/account/Statement.h"

#include "core/account/RequiredField.h"
#include "core/data/NumberFormat.h"
#include "core/data/RecordSet.h"

using namespace Qt::StringLiterals;

namespace morvex {

QString balanceSideMark(double balance)
{
    const double shown = round2(balance);
    if (shown > 0)
        return u"B"_s;
    if (shown < 0)
        return u"A"_s;
    return u" "_s;
}

std::vector<double> runningBalances(std::span<const StatementMovement> movements)
{
    std::vector<double> balances;
    balances.reserve(movements.size());
    double balance = 0;
    for (const StatementMovement &m : movements) {
        // Debit raises the balance and credit lowers it; 100 debit then 30 credit gives rows of
        // 100 and 70.
        balance += m.borc - m.alacak;
        balances.push_back(balance);
    }
    return balances;
}

void applyRunningBalance(RecordSet &statement)
{
    const int borc = requiredField(statement, u"BORC");
    const int alacak = requiredField(statement, u"ALACAK");
    const int bakiye = requiredField(statement, u"BAKIYE");
    const int side = requiredField(statement, u"D");
    std::vector<StatementMovement> movements;
    movements.reserve(std::size_t(statement.rowCount()));
    for (int row = 0; row < statement.rowCount(); ++row)
        movements.push_back({ statement.real(row, borc), statement.real(row, alacak) });
    const std::vector<double> balances = runningBalances(movements);
    for (int row = 0; row < statement.rowCount(); ++row) {
        statement.setReal(row, bakiye, balances[std::size_t(row)]);
        statement.setText(row, side, balanceSideMark(balances[std::size_t(row)]));
    }
    statement.first();
}

StatementFooter statementFooter(double sumBorc, double sumAlacak, const QLocale &locale)
{
    const double difference = round2(sumBorc - sumAlacak);
    // The side is read back from the formatted text rather than from difference, so it agrees with
    // the digits shown.
    const QString text = plainNumberText(difference, locale);
    return { text, footerSideMark(text, locale) };
}

QString footerSideMark(QStringView footerValue, const QLocale &locale)
{
    bool ok = false;
    const double value = locale.toDouble(footerValue, &ok);
    return ok ? balanceSideMark(value) : u"B"_s;
}

DocumentKind documentKindOf(QStringView turadi)
{
    // The two exact names are tested first; only after that does any name containing "Fatura"
    // count as an invoice.
    if (turadi == u"Tediye" || turadi == u"Tahsilat")
        return DocumentKind::Collection;
    if (turadi.contains(u"Fatura", Qt::CaseSensitive))
        return DocumentKind::Invoice;
    return DocumentKind::None;
}

} // namespace morvex
