/*
 * Fills the main window's notice line, banner, exchange-rate label and tab badges during start-up,
 * then offers the opening advertisements. prepare runs on the UI thread; it makes one connection
 * clone per loader and takes a session copy. runLoaders runs on the worker and calls the four
 * loaders in order, each running one remote call through run and queuing its result to the main
 * window with onUiThread. afterStartupLoad, back on the UI thread, reads acilisadet, which the
 * count loader's queued change has set.
 */
#include "gui/notices/StartupLoaders.h"

#include "core/notices/NoticeRules.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/StreamResult.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/notices/Navigation.h"
#include "gui/notices/NoticePictures.h"
#include "gui/notices/Tacilisreklam.h"
#include "gui/notices/Ticker.h"

#include <QLabel>
#include <QMetaObject>
#include <QWidget>

namespace morvex {

StartupLoaders::StartupLoaders(NoticeFrame frame)
    : m_frame(frame)
{
}

StartupLoaders::~StartupLoaders() = default;

void StartupLoaders::prepare()
{
    ShellContext &shell = m_frame.shell;
    for (auto &clone : m_clones)
        clone = std::make_unique<RemoteClone>(shell.mainConnection(), shell.openerPause());
    m_bilgi = shell.sessionCopy();
    m_context = shell.mainWindow();
    m_report = reportOnUiThread(m_context, shell.messages());
}

void StartupLoaders::runLoaders()
{
    loadNoticeLine();
    loadBanner();
    loadCountAndRates();
    loadBadges();
}

bool StartupLoaders::run(Loader loader, const ProxyCall &call)
{
    // The clone is moved out and destroyed when run returns, so each clone serves a single call;
    // running the same loader again finds the slot empty and returns false.
    const std::unique_ptr<RemoteClone> clone = std::move(m_clones[loader]);
    if (!clone)
        return false;
    try {
        return clone->run(call, m_report);
    } catch (...) {
        return false;
    }
}

void StartupLoaders::onUiThread(std::function<void()> change)
{
    // Queued behind the loaders' earlier changes and before the start-up load's continuation.
    QMetaObject::invokeMethod(m_context, std::move(change), Qt::QueuedConnection);
}

void StartupLoaders::loadNoticeLine()
{
    QString text;
    if (!run(NoticeLine, [&text](TServerMethods1Client &proxy) { text = proxy.KayanYaziGetir(); }))
        return;
    Ticker *ticker = m_frame.lowerTicker;
    onUiThread([ticker, text] {
        // Stopping and clearing before adding means a blank text leaves the ticker running empty
        // rather than showing the old line.
        ticker->stop();
        ticker->clear();
        if (!text.trimmed().isEmpty())
            ticker->addText(text);
        ticker->start();
    });
}

void StartupLoaders::loadBanner()
{
    std::optional<QByteArray> gif;
    // The result of run is not needed here: gif stays empty unless the stream was read.
    run(Banner, [&gif](TServerMethods1Client &proxy) {
        qint64 size = 0;
        const std::shared_ptr<WireStream> stream = proxy.BannerResimVer(size);
        gif = readStreamResult(stream.get(), size);
    });
    // An empty stream counts as no banner, and the label keeps what it showed.
    if (!gif || gif->isEmpty())
        return;
    QLabel *banner = m_frame.banner;
    // A picture that is not a GIF leaves the stored one, without a message.
    onUiThread([banner, bytes = *gif] { showAnimatedGif(banner, bytes); });
}

void StartupLoaders::loadCountAndRates()
{
    std::optional<qint32> adet;
    bool ratesRead = false;
    double usd = 1.0;
    double eur = 1.0;
    // Returns only when run failed before the count was read; a count that was read still reaches
    // the window even when the rate call then failed.
    if (!run(CountAndRates,
            [&](TServerMethods1Client &proxy) {
                adet = proxy.AcilisReklamAdet();
                proxy.KurlariAl(usd, eur);
                ratesRead = true;
            })
        && !adet)
        return;
    // The copy of the frame still refers to the window's own variables, so the queued change
    // writes the real acilisadet and rates.
    NoticeFrame frame = m_frame;
    onUiThread([frame, adet, ratesRead, usd, eur] {
        // A failed rate call leaves no advertisement window and the label as it was.
        frame.acilisadet = ratesRead ? *adet : 0;
        // The badge shows the count even when the rates failed.
        frame.shell.setTabBadge(MainTab::Duyurular, *adet);
        if (!ratesRead)
            return;
        frame.rates = { usd, eur };
        frame.kurlar->setText(notices::ratesLabel(usd, eur, QLocale()));
    });
}

void StartupLoaders::loadBadges()
{
    std::optional<notices::TabCounters> counters;
    run(Badges, [this, &counters](TServerMethods1Client &proxy) {
        // The session copy is moved into the call, so the badges can be fetched only once per
        // prepare.
        counters = notices::countersFrom(proxy.BalonGetir(std::move(m_bilgi)));
    });
    if (!counters)
        return;
    ShellContext *shell = &m_frame.shell;
    onUiThread([shell, c = *counters] {
        shell->setTabBadge(MainTab::Sepet, c.sepet);
        shell->setTabBadge(MainTab::YeniStoklar, c.yeniStoklar);
        shell->setTabBadge(MainTab::Kampanyali, c.kampanyali);
        shell->setTabBadge(MainTab::Bakiyeler, c.bakiyeler);
    });
}

void StartupLoaders::afterStartupLoad()
{
    if (m_frame.acilisadet <= 0)
        return;
    ShellContext &shell = m_frame.shell;
    QString arama;
    bool accepted = false;
    {
        Tacilisreklam window(shell, shell.mainWindow());
        accepted = window.exec() == QDialog::Accepted;
        arama = window.arama();
    }
    // Without a window manager nothing gives the main window its activation back.
    shell.mainWindow()->activateWindow();
    // The window is accepted only by a picture click on a page that has a target, so arama is not
    // blank here.
    if (accepted)
        navigateByTarget(shell, arama);
}

} // namespace morvex
