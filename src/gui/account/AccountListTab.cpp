/*
 * Implements the account list tab. The constructor ties a DataGrid to the row set m_rows and hands
 * a GridLoadView over both to a BackgroundLoad. load fetches on a worker through the list's Fetch
 * into m_rows, and its completion calls loaded and then emits loadFinished. Showing the tab
 * requests a load, and a session change empties the rows and reloads them if the tab is current.
 */
#include "gui/account/AccountListTab.h"

#include "core/records/TSonucBilgisi.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/common/GridLoadView.h"
#include "gui/common/RemoteCalls.h"
#include "gui/grid/DataGrid.h"

#include <QMenu>
#include <QVBoxLayout>

namespace morvex {

AccountListTab::AccountListTab(ShellContext &shell, List list, QWidget *parent)
    : ShellTab(shell, list.id, parent)
    , m_rows(emptyResult(list.shape))
    , m_busy(list.busy)
    , m_fetch(list.fetch)
{
    m_grid = new DataGrid(list.columns, list.options, this);
    m_grid->setObjectName(QString::fromLatin1(list.gridName));
    m_grid->attach(&m_rows);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QString::fromLatin1(list.menuName));
    m_grid->setContextMenu(m_menu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_view = std::make_unique<GridLoadView>(m_grid, &m_rows);
    m_load = std::make_unique<BackgroundLoad>(shell.messages());
    m_load->addView(m_view.get());
}

AccountListTab::~AccountListTab()
{
    // Reset in the body, so a running worker that writes into m_rows is waited for before the
    // tab's members are destroyed.
    m_load.reset();
}

void AccountListTab::tabShown()
{
    load();
}

void AccountListTab::sessionChanged()
{
    // The list belonged to the previous account; the next showing loads the new one.
    if (m_load->isRunning())
        return;
    // The grid is detached while the rows are cleared and attached again afterwards, so it picks
    // up the emptied set.
    m_grid->detach();
    m_rows.clearRows();
    m_grid->attach(&m_rows);
    if (shell().currentTab() == id())
        load();
}

bool AccountListTab::load()
{
    m_load->setBusyIndicator(shell().busyIndicator(m_busy));
    // Read on the UI thread and captured by value, so the worker fetches the account that was
    // current when the load began, even if the session changes meanwhile.
    const int carino = shell().session().CARINO();
    RecordSet *rows = &m_rows;
    return startRemoteLoad(
        *m_load, shell(),
        [rows, carino, fetch = m_fetch](TServerMethods1Client &proxy) {
            rows->fillFrom(fetch(proxy, carino));
            applyFloatDisplayPattern(*rows);
        },
        [this](bool succeeded) {
            loaded(succeeded);
            Q_EMIT loadFinished(succeeded);
        });
}

} // namespace morvex
