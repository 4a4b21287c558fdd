/*
 * Configures the account list tab for the statement. The worker fetches CariEkstreVer and adds the
 * running balance before the set reaches the grid. User sorting is off, and the footer sums debit
 * and credit. It then derives the overall balance and its side from those two sums through
 * statementFooter. Double-click or the menu opens the document behind the focused row.
 */
#include "gui/account/StatementTab.h"

#include "core/account/Statement.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/account/AccountColumns.h"
#include "gui/account/AccountTexts.h"
#include "gui/account/AccountWindows.h"
#include "gui/grid/DataGrid.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// The balance pass runs on the worker too, so a set that is shown always carries its balances.
RecordSet fetchStatement(TServerMethods1Client &proxy, int carino)
{
    RecordSet rows = proxy.CariEkstreVer(carino);
    applyRunningBalance(rows);
    return rows;
}

GridOptions statementOptions()
{
    GridOptions options;
    // The running balance is only meaningful in the order it was accumulated.
    options.userSorting = false;
    options.sizing = sizing::Rule::WeightsTruncated;
    return options;
}

} // namespace

StatementTab::StatementTab(ShellContext &shell, QWidget *parent)
    : AccountListTab(shell,
        { MainTab::CariEkstre, BusySlot::Statement, ResultShape::Statement, &fetchStatement,
            accountgrid::statement(), statementOptions(), "ekstreGrid", "ekstreMenu" },
        parent)
{
    setObjectName(u"statementTab"_s);
    // Both custom summaries compute the same statementFooter from the BORC and ALACAK sums. BAKIYE
    // takes its balance text and D takes its side, so the two footer cells always agree.
    const auto footer = [](const FooterValues &values) {
        return statementFooter(values.sum(u"BORC"), values.sum(u"ALACAK"));
    };
    grid()->setFooterSummaries({ { u"BORC"_s, SummaryKind::Sum, {} }, { u"ALACAK"_s, SummaryKind::Sum, {} },
        { u"BAKIYE"_s, SummaryKind::Custom,
            [footer](const FooterValues &v) -> QString { return footer(v).balanceText; } },
        { u"D"_s, SummaryKind::Custom,
            [footer](const FooterValues &v) -> QString { return footer(v).side; } } });
    connect(grid(), &DataGrid::rowActivated, this, [this](int) { inspectMovement(); });
    menu()->addAction(accounttexts::inspectMovement(), this, &StatementTab::inspectMovement);
}

QString StatementTab::caption() const
{
    return accounttexts::statementTabCaption();
}

void StatementTab::inspectMovement()
{
    if (grid()->focusedRow() < 0)
        return;
    const QString turadi = grid()->focusedValue(u"TURADI").toString();
    // A row without IDNO yields 0 here; the document kind still comes from TURADI alone.
    const int idno = grid()->focusedValue(u"IDNO").toInt();
    showStatementDocument(shell(), shell().mainWindow(), turadi, idno);
}

} // namespace morvex
