#include "gui/account/OrdersTab.h"

#include "core/account/AccountVisibility.h"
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

namespace {
constexpr int kNoteWidth = 200;
}

OrdersTab::OrdersTab(ShellContext &shell, QWidget *parent)
    : ShellTab(shell, MainTab::SiparisDurumlari, parent)
    , m_oncekiler(emptyResult(ResultShape::Orders))
{
    setObjectName(u"ordersTab"_s);
    m_grid = new DataGrid(accountgrid::orders(), GridOptions {}, this);
    m_grid->setObjectName(u"oncekilerGrid"_s);
    m_grid->attach(&m_oncekiler);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { inspectOrder(); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(u"oncekilerMenu"_s);
    m_menu->addAction(accounttexts::inspectOrder(), this, &OrdersTab::inspectOrder);
    m_menu->addAction(accounttexts::orderBalances(), this, &OrdersTab::openOrderBalances);
    m_menu->addAction(accounttexts::allOrders(), this, &OrdersTab::openAllOrders);
    m_grid->setContextMenu(m_menu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_view = std::make_unique<GridLoadView>(m_grid, &m_oncekiler);
    m_load = std::make_unique<BackgroundLoad>(shell.messages());
    m_load->addView(m_view.get());
}

OrdersTab::~OrdersTab()
{
    m_load.reset();
}

QString OrdersTab::caption() const
{
    return accounttexts::ordersTabCaption();
}

void OrdersTab::tabShown()
{
    load();
}

void OrdersTab::sessionChanged()
{
    // The list belonged to the previous account; the next showing loads the new one.
    if (m_load->isRunning())
        return;
    m_grid->detach();
    m_oncekiler.clearRows();
    m_grid->attach(&m_oncekiler);
    if (shell().currentTab() == id())
        load();
}

bool OrdersTab::load()
{
    m_load->setBusyIndicator(shell().busyIndicator(BusySlot::Orders));
    const int carino = shell().session().CARINO();
    RecordSet *oncekiler = &m_oncekiler;
    return startRemoteLoad(
        *m_load, shell(),
        [oncekiler, carino](TServerMethods1Client &proxy) {
            oncekiler->fillFrom(proxy.OncekiSiparisler2(carino));
            applyFloatDisplayPattern(*oncekiler);
        },
        [this](bool succeeded) { finishLoad(succeeded); });
}

void OrdersTab::finishLoad(bool succeeded)
{
    m_grid->setColumnWidth(m_grid->columnOf(u"VERENINNOTU"), kNoteWidth);
    m_grid->setColumnWidth(m_grid->columnOf(u"ALANNOTU"), kNoteWidth);
    if (showsSellerNoteColumn(shell().session().MusteriTipi())) {
        const int column = m_grid->columnOf(u"SATICINOTU");
        m_grid->setColumnAvailable(column, true);
        m_grid->setColumnWidth(column, kNoteWidth);
    }
    Q_EMIT loadFinished(succeeded);
}

void OrdersTab::inspectOrder()
{
    const QVariant idno = m_grid->focusedValue(u"IDNO");
    if (m_grid->focusedRow() < 0 || !idno.isValid())
        return;
    showOrderDetail(shell(), shell().mainWindow(), idno.toInt());
}

void OrdersTab::openOrderBalances()
{
    showOrderBalances(shell(), shell().mainWindow());
}

void OrdersTab::openAllOrders()
{
    showOrderMovements(shell(), shell().mainWindow(), 0);
}

} // namespace morvex
