#include "gui/account/StatementTab.h"

#include "core/account/Statement.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/ResultShapes.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/account/AccountColumns.h"
#include "gui/account/AccountTexts.h"
#include "gui/account/AccountWindows.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/common/GridLoadView.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/grid/DataGrid.h"

#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

StatementTab::StatementTab(ShellContext &shell, QWidget *parent)
    : ShellTab(shell, MainTab::CariEkstre, parent)
    , m_ekstre(emptyResult(ResultShape::Statement))
{
    setObjectName(u"statementTab"_s);
    GridOptions options;
    // The running balance is only meaningful in the order it was accumulated.
    options.userSorting = false;
    options.sizing = sizing::Rule::WeightsTruncated;
    m_grid = new DataGrid(accountgrid::statement(), options, this);
    m_grid->setObjectName(u"ekstreGrid"_s);
    const auto footer = [](const FooterValues &values) {
        return statementFooter(values.sum(u"BORC"), values.sum(u"ALACAK"));
    };
    m_grid->setFooterSummaries({ { u"BORC"_s, SummaryKind::Sum, {} }, { u"ALACAK"_s, SummaryKind::Sum, {} },
        { u"BAKIYE"_s, SummaryKind::Custom,
            [footer](const FooterValues &v) -> QString { return footer(v).balanceText; } },
        { u"D"_s, SummaryKind::Custom,
            [footer](const FooterValues &v) -> QString { return footer(v).side; } } });
    m_grid->attach(&m_ekstre);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { inspectMovement(); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(u"ekstreMenu"_s);
    m_menu->addAction(accounttexts::inspectMovement(), this, &StatementTab::inspectMovement);
    m_grid->setContextMenu(m_menu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_view = std::make_unique<GridLoadView>(m_grid, &m_ekstre);
    m_load = std::make_unique<BackgroundLoad>(shell.messages());
    m_load->addView(m_view.get());
}

StatementTab::~StatementTab()
{
    m_load.reset();
}

QString StatementTab::caption() const
{
    return accounttexts::statementTabCaption();
}

void StatementTab::tabShown()
{
    load();
}

void StatementTab::sessionChanged()
{
    if (m_load->isRunning())
        return;
    m_grid->detach();
    m_ekstre.clearRows();
    m_grid->attach(&m_ekstre);
    if (shell().currentTab() == id())
        load();
}

bool StatementTab::load()
{
    m_load->setBusyIndicator(shell().busyIndicator(BusySlot::Statement));
    const int carino = shell().session().CARINO();
    RecordSet *ekstre = &m_ekstre;
    // The worker owns the set until the continuation: the balance pass runs there too, so a
    // set that is shown always carries its balances.
    return startRemoteLoad(
        *m_load, shell(),
        [ekstre, carino](TServerMethods1Client &proxy) {
            RecordSet rows = proxy.CariEkstreVer(carino);
            applyRunningBalance(rows);
            ekstre->fillFrom(std::move(rows));
            applyFloatDisplayPattern(*ekstre);
        },
        [this](bool succeeded) { Q_EMIT loadFinished(succeeded); });
}

void StatementTab::inspectMovement()
{
    if (m_grid->focusedRow() < 0)
        return;
    const QString turadi = m_grid->focusedValue(u"TURADI").toString();
    const int idno = m_grid->focusedValue(u"IDNO").toInt();
    showStatementDocument(shell(), shell().mainWindow(), turadi, idno);
}

} // namespace morvex
