#pragma once

#include "core/account/AccountVisibility.h"
#include "core/data/RecordSet.h"
#include "core/records/TSiparisDipAyrinti.h"

#include "gui/common/ShellDialog.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace morvex {

class DataGrid;
class OrderSummaryPanel;
class TSonucBilgisi;
class Tbakiyedegistir;
class Tfiyatdegistir;

// "Bakiye Siparişler": the open balances of the account, with the order footer of the focused
// line and totals over every line. Shown embedded in the "Bakiyeler" tab or as a modal window;
// the line's balance can be cancelled, its quantity changed and (type 2 only) its price.
// Every change is one remote call followed by a full reload.
class Tbakiyesiparisler : public ShellDialog
{
    Q_OBJECT
public:
    struct Request
    {
        BalancesHost host
            = BalancesHost::Modal; // the modal window is 100 and 150 pixels smaller than the screen
        qint32 carino = 0; // another account than the session's (a staff user's choice); 0: the session's
        bool maximised = false;
    };

    Tbakiyesiparisler(ShellContext &shell, const Request &request, QWidget *owner);
    ~Tbakiyesiparisler() override;

    // Columns and menu items by customer type (the embedded and modal windows differ).
    void applyRole(const UserRole &role) override;
    // Loads the lines and shows the totals. False when the call failed; the grid then keeps
    // what it showed.
    bool load();

    // The context menu's actions on the focused line; nothing happens without one.
    void deleteBalance();
    void changeBalance();
    void changePrice();

    // How the two change dialogs are run: true when accepted. Tests fill and answer them.
    std::function<bool(Tbakiyedegistir &)> runQuantityDialog;
    std::function<bool(Tfiyatdegistir &)> runPriceDialog;

    RecordSet &bakiyesepet() { return m_bakiyesepet; }
    TSiparisDipAyrinti &asagi() { return m_asagi; }
    DataGrid *grid() const { return m_grid; }
    OrderSummaryPanel *panel() const { return m_panel; }
    QMenu *menu() const { return m_menu; }
    QAction *changePriceAction() const { return m_changePrice; }
    BalancesHost host() const { return m_request.host; }

Q_SIGNALS:
    void reloaded();

private:
    struct Line;
    std::optional<Line> focusedLine() const;
    void showFocusedFooter(int row);
    void showFooter();
    int musteriTipi() const;
    // The session record for a call, carrying the account the window shows.
    std::unique_ptr<TSonucBilgisi> sessionCopy() const;
    qint32 carino() const;

    Request m_request;
    RecordSet m_bakiyesepet;
    TSiparisDipAyrinti m_asagi;
    DataGrid *m_grid;
    OrderSummaryPanel *m_panel;
    QMenu *m_menu;
    QAction *m_changePrice;
};

} // namespace morvex
