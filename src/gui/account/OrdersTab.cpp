/*
 * Configures the shared account list tab for the order history, with the worker fetch calling
 * OncekiSiparisler2 for the account. After each load the note columns are widened, and the seller
 * note column is made available for customer types that may see it. Double-click or the menu opens
 * the focused order's detail. The other menu entries open the open balances and all order lines
 * windows, parented to the main window.
 */
#include "gui/account/OrdersTab.h"

#include "core/account/AccountVisibility.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/account/AccountColumns.h"
#include "gui/account/AccountTexts.h"
#include "gui/account/AccountWindows.h"
#include "gui/grid/DataGrid.h"

#include <QMenu>

namespace morvex {

namespace {

// Width given to each note column after every load.
constexpr int kNoteWidth = 200;

RecordSet fetchOrders(TServerMethods1Client &proxy, int carino)
{
    return proxy.OncekiSiparisler2(carino);
}

} // namespace

OrdersTab::OrdersTab(ShellContext &shell, QWidget *parent)
    : AccountListTab(shell,
        { MainTab::SiparisDurumlari, BusySlot::Orders, ResultShape::Orders, &fetchOrders,
            accountgrid::orders(), GridOptions {}, "oncekilerGrid", "oncekilerMenu" },
        parent)
{
    setObjectName(QStringLiteral("ordersTab"));
    connect(grid(), &DataGrid::rowActivated, this, [this](int) { inspectOrder(); });
    menu()->addAction(accounttexts::inspectOrder(), this, &OrdersTab::inspectOrder);
    menu()->addAction(accounttexts::orderBalances(), this, &OrdersTab::openOrderBalances);
    menu()->addAction(accounttexts::allOrders(), this, &OrdersTab::openAllOrders);
}

QString OrdersTab::caption() const
{
    return accounttexts::ordersTabCaption();
}

void OrdersTab::loaded(bool)
{
    DataGrid *g = grid();
    // Widths are reapplied after every load, whether or not it succeeded, since the flag is
    // ignored.
    g->setColumnWidth(g->columnOf(u"VERENINNOTU"), kNoteWidth);
    g->setColumnWidth(g->columnOf(u"ALANNOTU"), kNoteWidth);
    if (showsSellerNoteColumn(shell().session().MusteriTipi())) {
        const int column = g->columnOf(u"SATICINOTU");
        g->setColumnAvailable(column, true);
        g->setColumnWidth(column, kNoteWidth);
    }
}

void OrdersTab::inspectOrder()
{
    const QVariant idno = grid()->focusedValue(u"IDNO");
    // Without a focused row or a valid IDNO there is no order to open.
    if (grid()->focusedRow() < 0 || !idno.isValid())
        return;
    showOrderDetail(shell(), shell().mainWindow(), idno.toInt());
}

void OrdersTab::openOrderBalances()
{
    showOrderBalances(shell(), shell().mainWindow());
}

void OrdersTab::openAllOrders()
{
    // A stock number of 0 asks for the order lines of every stock item.
    showOrderMovements(shell(), shell().mainWindow(), 0);
}

} // namespace morvex
