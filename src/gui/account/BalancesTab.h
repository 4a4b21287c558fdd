#pragma once

#include "gui/common/ShellTab.h"

#include <QPointer>

namespace morvex {

class Tbakiyesiparisler;

// Tab "Bakiyeler": the open balances window embedded in the tab. A new window is made and
// loaded each time the tab is shown, and destroyed when the tab is left.
class BalancesTab : public ShellTab
{
    Q_OBJECT
public:
    explicit BalancesTab(ShellContext &shell, QWidget *parent = nullptr);
    ~BalancesTab() override;

    QString caption() const override;
    void tabShown() override;
    void tabHidden() override;
    void sessionChanged() override;

    // The embedded window while the tab is shown, otherwise null.
    Tbakiyesiparisler *balancesWindow() const;

private:
    QPointer<Tbakiyesiparisler> m_window;
};

} // namespace morvex
