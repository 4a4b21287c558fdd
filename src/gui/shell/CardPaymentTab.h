#pragma once

#include "gui/common/ShellTab.h"
#include "gui/shell/ShellEnvironment.h"

class QVBoxLayout;

namespace morvex {

// The embedded engine this client was built with: its major version, 0 without one.
int embeddedEngineVersion();

// Tab "Sanal Pos". Every show asks the server for the account's balance and opens the payment
// page with it: in the tab when the embedded engine is recent enough, else in an installed
// browser, else the user is told that no payment can be taken.
class CardPaymentTab : public ShellTab
{
    Q_OBJECT
public:
    CardPaymentTab(ShellContext &shell, CardPaymentSettings settings, QWidget *parent = nullptr);
    ~CardPaymentTab() override;

    QString caption() const override;
    void tabShown() override;

    // The embedded page's view; null until the page was first shown in the tab.
    QWidget *view() const { return m_view; }

private:
    // The balance text; empty when the server cannot be reached or the call fails.
    QString fetchBalance();
    void showEmbedded(const QString &address);

    CardPaymentSettings m_settings;
    QVBoxLayout *m_layout;
    QWidget *m_view = nullptr;
};

} // namespace morvex
