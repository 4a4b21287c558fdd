#pragma once

#include "core/catalogue/StockCost.h"
#include "core/local/RetryingOpener.h"
#include "core/remote/RemoteClone.h"
#include "gui/notices/StartupNotices.h"

#include <QtGlobal>

#include <array>
#include <memory>

class QLabel;
class QObject;

namespace morvex {

class ShellContext;
class TSonucBilgisi;
class Ticker;

// The main window's parts the start-up notices fill; all belong to the UI thread.
struct NoticeFrame
{
    ShellContext &shell;
    Ticker *lowerTicker;
    QLabel *banner;
    QLabel *kurlar;
    qint32 &acilisadet; // `_acilisadet`
    ExchangeRates &rates; // the dollar and euro rates
};

// The four start-up loaders, one after another on the start-up load's worker, each on its own
// clone opened in reporting mode (a dead server shows the connection-failure message once per
// loader, in turn): the notice line, the banner, the advertisement count with the exchange
// rates, the tab badges. What they load reaches the window on the UI thread. A call that
// raises once its clone is open costs only its own loader: the element keeps its state and the
// loaders after it still run. Afterwards the opening advertisements are shown when the server
// reported any.
class StartupLoaders : public StartupNotices
{
public:
    explicit StartupLoaders(NoticeFrame frame);
    ~StartupLoaders() override;

    void prepare() override;
    void runLoaders() override;
    void afterStartupLoad() override;

private:
    enum Loader { NoticeLine, Banner, CountAndRates, Badges, kLoaderCount };
    // Runs `call` on the loader's clone; false when the clone could not be opened (the opener
    // has reported) or the call raised.
    bool run(Loader loader, const ProxyCall &call);
    // Queues `change` to the UI thread.
    void onUiThread(std::function<void()> change);

    void loadNoticeLine();
    void loadBanner();
    void loadCountAndRates();
    void loadBadges();

    NoticeFrame m_frame;
    std::array<std::unique_ptr<RemoteClone>, kLoaderCount> m_clones;
    std::unique_ptr<TSonucBilgisi> m_bilgi; // BalonGetir's session copy
    QObject *m_context = nullptr; // the main window: UI changes are queued to its thread
    FailureReporter m_report;
};

} // namespace morvex
