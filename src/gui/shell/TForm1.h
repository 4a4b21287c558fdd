#pragma once

#include "core/records/TSonucBilgisi.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/common/ShellContext.h"
#include "gui/notices/StartupLoaders.h"
#include "gui/shell/ShellEnvironment.h"
#include "gui/shell/Tgirisform.h"
#include "gui/shell/Theme.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace morvex {

class BackgroundLoad;
class BadgeTabWidget;
class BasketTab;
class ShellTab;
class StartupNotices;
class StockTab;
class Ticker;

// The main window. Owns the session record `sbilgi` and the main connection `bagc`; its
// start-up runs the login, adapts the window to the user's role and starts the start-up load.
// It only wires the tabs; each tab fills itself.
//
// Its widgets (header, toolbar, tabs, tickers, menu) are built on first use, not by the
// constructor: the start-up builds them behind the login window once that is on screen, so the
// login paints first. Every accessor below builds them when they are not there yet.
class TForm1 : public QMainWindow, public ShellContext, public LoginHost
{
    Q_OBJECT
public:
    explicit TForm1(ShellEnvironment env, QWidget *parent = nullptr);
    ~TForm1() override;

    // Builds the widgets and creates the start-up notices; does nothing the second time.
    void build();
    bool isBuilt() const { return m_built; }

    // The start-up: the connection's address, the login (modal; the window is built behind it
    // once it has been painted) and the role adjustment, then the start-up load. Returns
    // false when the process is to end (it has then been asked to end).
    bool startUp();
    // Shows or hides what the session's role decides: staff columns and "Başka Cari Seç",
    // the basket's status column (type 3), the "Kampanyalı" tab and column (type 4).
    void adjustToRole();
    // "Kullanıcı", "Firma" and "Temsilci" from the session.
    void setSellerLabels();
    // The start-up load: seller labels, then the start-up notices on a worker.
    void startStartupLoad();
    void setStartupNotices(std::unique_ptr<StartupNotices> notices);

    Theme theme() const { return m_theme; }
    const ShellEnvironment &environment() const { return m_env; }
    BadgeTabWidget *tabs() const { return built().m_tabs; }
    ShellTab *tab(MainTab id) const { return built().m_pages[static_cast<std::size_t>(id)]; }
    StockTab *stockTab() const;
    BasketTab *basketTab() const;
    QPushButton *baskaCariSec() const { return built().m_baskaCariSec; }
    QToolButton *araButton() const { return built().m_ara; }
    QToolButton *temizleButton() const { return built().m_temizle; }
    QToolButton *menuButton() const { return built().m_menuButton; }
    QMenu *generalMenu() const { return built().m_generalMenu; }
    QLabel *kurlar() const { return built().m_kurlar; }
    QLabel *banner() const { return built().m_banner; }
    QLabel *userValue() const { return built().m_userValue; }
    QLabel *companyValue() const { return built().m_companyValue; }
    QLabel *representativeValue() const { return built().m_representativeValue; }
    Ticker *upperTicker() const { return built().m_upperTicker; }
    Ticker *lowerTicker() const { return built().m_lowerTicker; }
    BackgroundLoad *startupLoad() const { return m_startupLoad; }
    // The parts the start-up notices fill.
    NoticeFrame noticeFrame();

    // State the start-up notices keep here.
    qint32 _acilisadet = 0;
    void setExchangeRates(ExchangeRates rates) { m_rates = rates; }

    // ShellContext
    QWidget *mainWindow() override { return &built(); }
    TSonucBilgisi &session() override { return m_sbilgi; }
    DataSnapConnection &mainConnection() override { return m_bagc; }
    MessageBoxes &messages() override { return *m_env.messages; }
    PauseFunction openerPause() const override { return m_env.openerPause; }
    UserRole role() const override;
    ExchangeRates exchangeRates() const override { return m_rates; }
    ExportDialogs &exportDialogs() override { return *m_env.exportDialogs; }
    void setTabBadge(MainTab tab, int value) override;
    int tabBadge(MainTab tab) const override;
    void setTabCaption(MainTab tab, const QString &caption) override;
    QString tabCaption(MainTab tab) const override;
    void showTab(MainTab tab) override;
    MainTab currentTab() const override;
    BusyIndicator *busyIndicator(BusySlot slot) override;
    QLineEdit *searchBox() override { return built().m_araedit; }
    void runSearchAction() override;
    void searchStockFor(const QString &text) override;
    RecordSet &basketLines() override;
    bool basketEverLoaded() const override;
    bool reloadBasket() override;
    void endProcess(int exitCode) override { m_env.exitProcess(exitCode); }
    QString documentsFolder() const override { return m_env.files.documentsFolder(); }
    void openDocument(const QString &path) override { m_env.files.openDocument(path); }

    // LoginHost
    bool openProgramUpdate(QWidget *parent, int version) override;
    bool openNewAccountRequest(QWidget *parent) override;
    std::optional<bool> selectCustomerAfterLogin(QWidget *parent) override;

    // The close question; true when the user chose to end the program (which has then been
    // asked to end).
    bool confirmClose();

    // Showing the window builds it first.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // This window with its widgets built (building them is not a change anyone can observe).
    TForm1 &built() const;
    QWidget *buildHeader();
    QWidget *buildToolbar();
    QWidget *buildTickerPanel();
    void buildTabs();
    void buildGeneralMenu();
    void tabChanged(int index, int previous);
    void otherCustomer();
    void clearSearch();

    ShellEnvironment m_env;
    Theme m_theme = Theme::Standard;
    TSonucBilgisi m_sbilgi;
    DataSnapConnection m_bagc;
    ExchangeRates m_rates;
    bool m_built = false;

    QLabel *m_userValue = nullptr;
    QLabel *m_companyValue = nullptr;
    QLabel *m_representativeValue = nullptr;
    QLabel *m_banner = nullptr;
    QToolButton *m_menuButton = nullptr;
    QMenu *m_generalMenu = nullptr;
    QLineEdit *m_araedit = nullptr;
    QToolButton *m_ara = nullptr;
    QToolButton *m_temizle = nullptr;
    QPushButton *m_baskaCariSec = nullptr;
    QLabel *m_kurlar = nullptr;
    std::array<BusyIndicator *, kBusySlotCount> m_busy {};
    BadgeTabWidget *m_tabs = nullptr;
    std::array<ShellTab *, kMainTabCount> m_pages {};
    Ticker *m_upperTicker = nullptr;
    Ticker *m_lowerTicker = nullptr;
    BackgroundLoad *m_startupLoad = nullptr;
    std::unique_ptr<StartupNotices> m_notices;
};

} // namespace morvex
