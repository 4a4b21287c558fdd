#pragma once

#include "core/data/RecordSet.h"
#include "gui/common/ShellTab.h"

#include <memory>

class QMenu;

namespace morvex {

class BackgroundLoad;
class DataGrid;
class GridLoadView;

// Tab "Sipariş Durumları": the account's orders, loaded in the background each time it is
// shown; the detail, all order lines and the open balances open from its context menu.
class OrdersTab : public ShellTab
{
    Q_OBJECT
public:
    explicit OrdersTab(ShellContext &shell, QWidget *parent = nullptr);
    ~OrdersTab() override;

    QString caption() const override;
    void tabShown() override;
    void sessionChanged() override;

    // Starts the background load; false while one still runs.
    bool load();
    // "Siparişi İncele" and double-click: the focused order's detail. Nothing without one.
    void inspectOrder();
    // "Sipariş Bakiyeleriniz".
    void openOrderBalances();
    // "Tüm Siparişler": the order lines of every stock item.
    void openAllOrders();

    RecordSet &ONCEKILER() { return m_oncekiler; }
    DataGrid *grid() const { return m_grid; }
    QMenu *menu() const { return m_menu; }
    BackgroundLoad *backgroundLoad() const { return m_load.get(); }

Q_SIGNALS:
    void loadFinished(bool succeeded);

private:
    void finishLoad(bool succeeded);

    RecordSet m_oncekiler;
    DataGrid *m_grid;
    QMenu *m_menu;
    std::unique_ptr<GridLoadView> m_view;
    // Declared last: its destructor waits for a running worker, which fills m_oncekiler.
    std::unique_ptr<BackgroundLoad> m_load;
};

} // namespace morvex
