/*
 * Puts the program's real windows and tabs together. completeWindows fills each empty window slot
 * of the environment with a callable that opens the real window. makeMainTabs builds the tabs and
 * hands the catalogue tabs and the basket the callables for the windows they open. Those callables
 * capture `shell` by reference, so the ShellContext must outlive the tabs.
 */
#include "gui/shell/CompositionRoot.h"

#include "core/files/UpdateRules.h"
#include "gui/account/AccountWindows.h"
#include "gui/account/BalancesTab.h"
#include "gui/account/OrdersTab.h"
#include "gui/account/StatementTab.h"
#include "gui/basket/BasketTab.h"
#include "gui/catalogue/GenuinePricesTab.h"
#include "gui/catalogue/ProductListTab.h"
#include "gui/catalogue/StockDetail.h"
#include "gui/catalogue/StockTab.h"
#include "gui/files/FilesTab.h"
#include "gui/files/Tdosyaindir.h"
#include "gui/messages/Tkullanicikayit.h"
#include "gui/messages/Tmailform.h"
#include "gui/notices/AnnouncementsTab.h"
#include "gui/notices/StartupLoaders.h"
#include "gui/shell/CardPaymentTab.h"
#include "gui/shell/ShellEnvironment.h"
#include "gui/shell/TForm1.h"
#include "gui/staff/Tseccari.h"

#include <functional>

namespace morvex {

namespace {

// Works for any slot that tests as bool, such as std::function: an empty slot is false and gets
// filled, while a set one is left as it is.
template <typename Slot, typename Window> void fill(Slot &slot, Window &&window)
{
    if (!slot)
        slot = std::forward<Window>(window);
}

} // namespace

void completeWindows(ShellEnvironment &env)
{
    ShellWindows &w = env.windows;
    // Built once and captured by value below, so each copy outlives this function.
    const UpdateSettings update { update::setupUrl(env.webSiteHost), env.messages, env.exitProcess,
        env.files };
    const MessagesEnvironment messages { env.messages, env.openerPause, env.local.computerIdentity };

    fill(w.programUpdate, [update](QWidget *parent, int version, DataSnapConnection &bagc) {
        runProgramUpdate(parent, version, bagc, update);
    });
    // bind_front stores its own copy of `messages` in each slot and passes it ahead of the call's
    // arguments.
    fill(w.newAccountRequest, std::bind_front(openNewAccountRequest, messages));
    fill(w.passwordChangeRequest, std::bind_front(openPasswordChangeRequest, messages));
    fill(w.mail, std::bind_front(openMailWindow, messages));
    fill(w.startupNotices, [](TForm1 &mainWindow) -> std::unique_ptr<StartupNotices> {
        return std::make_unique<StartupLoaders>(mainWindow.noticeFrame());
    });
    // The boolean argument is ignored; the account number the user picks goes to
    // showAccountBalances, opened over `owner`.
    fill(w.customerSelection, [](ShellContext &shell, QWidget *parent, bool) {
        return runCustomerSelection(shell, parent,
            [&shell](QWidget *owner, qint32 carino) { showAccountBalances(shell, owner, carino); });
    });
}

std::array<ShellTab *, kMainTabCount> makeMainTabs(
    ShellContext &shell, const ShellEnvironment &env, QWidget *host)
{
    // The windows the catalogue grids and the basket open.
    CatalogueWindows catalogue;
    // Captures `shell` by reference: the shell must outlive every tab that can call this.
    catalogue.stockDetail = [&shell](QWidget *parent, RecordSet &set, detailprices::PriceSource source) {
        stockdetail::openForCatalogueRow(shell, parent, set, source);
    };
    catalogue.orderBalances = [&shell](QWidget *parent) { showOrderBalances(shell, parent); };
    catalogue.itemOrders
        = [&shell](QWidget *parent, int stokno) { showOrderMovements(shell, parent, stokno); };
    BasketWindows basket;
    basket.editBasketLine = [&shell](QWidget *parent, RecordSet &sepet) {
        stockdetail::openForBasketLine(shell, parent, sepet);
    };

    // The stock, new-stock and campaign tabs share the same catalogue windows; the basket tab gets
    // its own.
    auto *stock = new StockTab(shell, host);
    stock->setWindows(catalogue);
    auto *newStock = new NewStockTab(shell, host);
    newStock->setWindows(catalogue);
    auto *campaign = new CampaignTab(shell, host);
    campaign->setWindows(catalogue);
    auto *basketTab = new BasketTab(shell, host);
    basketTab->setWindows(basket);

    // Positions must follow the MainTab order. The list has 11 entries, and if kMainTabCount were
    // larger the remaining elements would be null. env.cardPayment is copied into its tab, which
    // then fills any empty hooks.
    return {
        stock,
        basketTab,
        new OrdersTab(shell, host),
        new StatementTab(shell, host),
        newStock,
        campaign,
        new AnnouncementsTab(shell, host),
        new BalancesTab(shell, host),
        new GenuinePricesTab(shell, host),
        new FilesTab(shell, env.files, host),
        new CardPaymentTab(shell, env.cardPayment, host),
    };
}

} // namespace morvex
