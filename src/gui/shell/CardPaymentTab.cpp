/*
 * Opens the card-payment page each time the tab is shown. It fetches the account balance over a
 * clone of the main connection and builds the page address from it. paymentpage::route then picks
 * the embedded view, an installed browser or a refusal. The constructor gives defaults to the
 * settings' three hooks (engine version, browser lookup, browser start) when they are left empty.
 */
#include "gui/shell/CardPaymentTab.h"

#include "core/local/BrowserHelpers.h"
#include "core/messages/PaymentPage.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/ShellContext.h"
#include "gui/shell/EmbeddedEngine.h"
#include "gui/shell/MainWindowTexts.h"

#include <QProcess>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

int embeddedEngineVersion()
{
    return embeddedengine::version();
}

CardPaymentTab::CardPaymentTab(ShellContext &shell, CardPaymentSettings settings, QWidget *parent)
    : ShellTab(shell, MainTab::SanalPos, parent)
    , m_settings(std::move(settings))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Each hook gets a default only when empty, so a hook the caller supplies is kept.
    if (!m_settings.engineVersion)
        m_settings.engineVersion = embeddedEngineVersion;
    if (!m_settings.findBrowser)
        m_settings.findBrowser = [] { return findInstalledBrowser(); };
    if (!m_settings.startBrowser)
        m_settings.startBrowser = [](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        };
}

CardPaymentTab::~CardPaymentTab() = default;

QString CardPaymentTab::caption() const
{
    return MainWindowTexts::cardPaymentTab();
}

QString CardPaymentTab::fetchBalance()
{
    const qint32 carino = shell().session().CARINO();
    QString balance;
    try {
        RemoteClone(shell().mainConnection(), shell().openerPause()).run([&](TServerMethods1Client &proxy) {
            balance = proxy.CariDurumVer(carino);
        });
    } catch (const std::exception &) {
        balance.clear();
    }
    return balance;
}

void CardPaymentTab::tabShown()
{
    const QString balance = fetchBalance();
    if (balance.isEmpty()) {
        showError(shell().messages(), MainWindowTexts::paymentConnectionError());
        // Moves the user to the stock list rather than leaving an empty page.
        shell().showTab(MainTab::StokListesi);
        return;
    }
    const QString address = paymentpage::address(
        m_settings.pageAddress, shell().session().CARINO(), shell().session().CariAdi(), balance);
    const QString browser = m_settings.findBrowser();
    switch (paymentpage::route(m_settings.engineVersion(), browser)) {
    case paymentpage::Route::Embedded: showEmbedded(address); return;
    case paymentpage::Route::InstalledBrowser:
        // The browser path is trimmed, and the address is URL-encoded before it becomes an
        // argument.
        m_settings.startBrowser(browser.trimmed(), maximisedBrowserArguments(browser, urlEncode(address)));
        return;
    case paymentpage::Route::Refused:
        showWarning(shell().messages(), MainWindowTexts::paymentNotSecure());
        return;
    }
}

void CardPaymentTab::showEmbedded(const QString &address)
{
    // The view is made once and reused on later shows. If the engine gives none, m_view stays
    // null, nothing is shown, and the next show asks again.
    if (!m_view) {
        m_view = embeddedengine::createView(this);
        if (!m_view)
            return;
        m_view->setObjectName(u"paymentPage"_s);
        m_layout->addWidget(m_view);
    }
    // In StrictMode an address that is not a valid URL as written gives an invalid QUrl instead of
    // a repaired one.
    embeddedengine::load(m_view, QUrl(address, QUrl::StrictMode));
}

} // namespace morvex
