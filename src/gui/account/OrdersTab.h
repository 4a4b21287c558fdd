#pragma once

#include "gui/account/AccountListTab.h"

namespace morvex {

// Tab "Sipariş Durumları": the account's orders, loaded in the background each time it is
// shown; the detail, all order lines and the open balances open from its context menu.
class OrdersTab : public AccountListTab
{
    Q_OBJECT
public:
    explicit OrdersTab(ShellContext &shell, QWidget *parent = nullptr);

    QString caption() const override;

    // "Siparişi İncele" and double-click: the focused order's detail. Nothing without one.
    void inspectOrder();
    // "Sipariş Bakiyeleriniz".
    void openOrderBalances();
    // "Tüm Siparişler": the order lines of every stock item.
    void openAllOrders();

    RecordSet &ONCEKILER() { return m_rows; }

protected:
    void loaded(bool succeeded) override;
};

} // namespace morvex
