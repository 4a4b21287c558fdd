#pragma once

#include "core/catalogue/StockCost.h"
#include "core/local/RetryingOpener.h"
#include "gui/common/MainTab.h"
#include "gui/common/UserRole.h"

#include <QString>

#include <memory>

class QLineEdit;
class QWidget;

namespace morvex {

class BusyIndicator;
class DataSnapConnection;
class ExportDialogs;
class MessageBoxes;
class RecordSet;
class TSonucBilgisi;

// The busy animations in the main window's toolbar, one per background load.
enum class BusySlot {
    StockSearch,
    NewStock,
    CampaignStock,
    Announcements,
    Statement,
    Orders,
    Files,
    GenuinePrices
};
inline constexpr int kBusySlotCount = 8;

// What the main window offers the tabs and the windows they open. Everything here belongs to
// the UI thread; a worker gets copies (a session copy, a connection clone) before it starts.
class ShellContext
{
public:
    virtual ~ShellContext() = default;

    virtual QWidget *mainWindow() = 0;
    virtual TSonucBilgisi &session() = 0;
    virtual DataSnapConnection &mainConnection() = 0;
    virtual MessageBoxes &messages() = 0;
    // The retrying opener's pause (empty: the real 500 ms sleep); tests make it instant.
    virtual PauseFunction openerPause() const = 0;
    virtual UserRole role() const = 0;
    // The dollar and euro rates, 1.0 until the start-up load reads them.
    virtual ExchangeRates exchangeRates() const = 0;
    // What "Excel Kaydet" asks the user (tests answer it without a real dialog).
    virtual ExportDialogs &exportDialogs() = 0;

    // A copy of the session record for one call, made on the UI thread; the proxy takes it over.
    std::unique_ptr<TSonucBilgisi> sessionCopy();

    virtual void setTabBadge(MainTab tab, int value) = 0;
    virtual int tabBadge(MainTab tab) const = 0;
    virtual void setTabCaption(MainTab tab, const QString &caption) = 0;
    virtual QString tabCaption(MainTab tab) const = 0;
    virtual void showTab(MainTab tab) = 0;
    virtual MainTab currentTab() const = 0;

    virtual BusyIndicator *busyIndicator(BusySlot slot) = 0;

    // The search bar: the box `araedit`, and the action of its "Ara" button.
    virtual QLineEdit *searchBox() = 0;
    virtual void runSearchAction() = 0;
    // Another screen's stock search (an announcement's or an advertisement's target): `text` goes
    // into the search box exactly as given and the search button's action runs. Nothing happens
    // while a stock search runs.
    virtual void searchStockFor(const QString &text) = 0;

    // The basket `sepet` as the basket tab last loaded it (its current row is the callers' to
    // position), whether it was ever loaded, and the basket load itself: synchronous, reporting
    // a connection that cannot be opened; false when nothing was loaded.
    virtual RecordSet &basketLines() = 0;
    virtual bool basketEverLoaded() const = 0;
    virtual bool reloadBasket() = 0;

    // The desktop's helpers, replaced in tests: ending the process at once, the user's documents
    // folder and opening a saved file with the program the desktop associates with it.
    virtual void endProcess(int exitCode) = 0;
    virtual QString documentsFolder() const = 0;
    virtual void openDocument(const QString &path) = 0;
};

} // namespace morvex
