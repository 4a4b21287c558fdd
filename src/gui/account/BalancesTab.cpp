/*
 * Hosts the embedded balances window as the tab's page. A fresh window is built on every show, and
 * again on a session change while the tab is shown; it is deleted when the tab is hidden. m_window
 * is a QPointer, so it reads null once the window is gone.
 */
#include "gui/account/BalancesTab.h"

#include "gui/account/AccountTexts.h"
#include "gui/account/Tbakiyesiparisler.h"
#include "gui/common/ShellContext.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

BalancesTab::BalancesTab(ShellContext &shell, QWidget *parent)
    : ShellTab(shell, MainTab::Bakiyeler, parent)
{
    setObjectName(u"balancesTab"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

BalancesTab::~BalancesTab() = default;

QString BalancesTab::caption() const
{
    return accounttexts::balancesTabCaption();
}

Tbakiyesiparisler *BalancesTab::balancesWindow() const
{
    return m_window;
}

void BalancesTab::tabShown()
{
    // Deleting a null QPointer does nothing. A window left from an earlier show is replaced, not
    // stacked in the layout, and the role is applied before load so hidden columns never flash.
    delete m_window;
    m_window = new Tbakiyesiparisler(shell(), { BalancesHost::Embedded }, this);
    m_window->applyRole(shell().role());
    layout()->addWidget(m_window);
    m_window->load();
    m_window->show();
}

void BalancesTab::tabHidden()
{
    // The QPointer clears itself on destruction, which balancesWindow() and sessionChanged() rely
    // on to see null.
    delete m_window;
}

void BalancesTab::sessionChanged()
{
    // A rebuild happens only while the tab is shown, so the new window reads the new session's
    // account and role.
    if (m_window)
        tabShown();
}

} // namespace morvex
