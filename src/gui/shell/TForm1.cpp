/*
 * Builds and drives the program's main window. The constructor only completes the environment,
 * picks the theme from today's date and sets the font. build() creates the header, toolbar, tabs,
 * status legend, tickers and general menu on its first call, and every accessor calls it first, so
 * any order of use finds them. startUp() points the main connection at the portal and runs the
 * login modally; the window is built behind the login once the login signals onScreen. It then
 * applies the user's role, fills the seller labels and starts the start-up notices in a background
 * load. The window owns the session record and the connection and lends them to the tabs and
 * windows through ShellContext and LoginHost.
 */
#include "gui/shell/TForm1.h"

#include "gui/basket/BasketTab.h"
#include "gui/catalogue/StockTab.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/ShellIcons.h"
#include "gui/common/StatusLegend.h"
#include "gui/notices/StartupNotices.h"
#include "gui/notices/Ticker.h"
#include "gui/shell/BadgeTabWidget.h"
#include "gui/shell/CompositionRoot.h"
#include "gui/shell/MainWindowTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// Common look of the square toolbar buttons; the shared object name lets the style sheet address
// them all, and callers rename those that must be found individually.
QToolButton *toolbarButton(const QIcon &icon, const QString &hint, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(u"toolbarButton"_s);
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(hint);
    b->setFixedSize(32, 29);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

TForm1::TForm1(ShellEnvironment env, QWidget *parent)
    : QMainWindow(parent)
    , m_env(std::move(env))
{
    // Completed on this window's own copy, so messages, today and exitProcess are never empty when
    // used below.
    m_env.completeWithDefaults();
    setObjectName(u"Form1"_s);
    // The date comes from the environment, so a test can pin the theme.
    m_theme = themeForDate(m_env.today());
    // The style sheet costs little until there are widgets to polish with it.
    setStyleSheet(themeStyleSheet(m_theme));
    QFont base(u"Tahoma"_s);
    base.setPixelSize(13);
    base.setBold(true);
    setFont(base);

    m_startupLoad = new BackgroundLoad(*m_env.messages, this);
    m_startupLoad->setReportsFailure(false); // its loaders report for themselves

    _acilisadet = 0;
    // On this desktop the application title has no place of its own (Qt would append it to
    // every window's caption), so it is the title of plain message boxes only.
    MessageTexts::setApplicationTitle(MainWindowTexts::applicationTitle());
    setWindowTitle(MainWindowTexts::caption());
}

void TForm1::build()
{
    if (m_built)
        return;
    m_built = true; // before the parts, which may ask for the window while it is being built
    auto *body = new QWidget(this);
    body->setObjectName(u"mainWindowBody"_s);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildToolbar());
    m_tabs = new BadgeTabWidget(body);
    layout->addWidget(m_tabs, 1);
    // Only the tabs get a stretch factor, so they take all extra height; the header, toolbar and
    // ticker panel have fixed heights.
    layout->addWidget(new StatusLegend(body));
    layout->addWidget(buildTickerPanel());
    setCentralWidget(body);
    // Both need m_tabs and m_menuButton, which the lines above have just created.
    buildTabs();
    buildGeneralMenu();

    // Created once, and only when the environment provides the factory; notices already given
    // through setStartupNotices are kept.
    if (!m_notices && m_env.windows.startupNotices)
        m_notices = m_env.windows.startupNotices(*this);
}

TForm1 &TForm1::built() const
{
    // The const_cast lets the const accessors build on demand; after the first call build()
    // returns at once.
    auto &self = const_cast<TForm1 &>(*this);
    self.build();
    return self;
}

void TForm1::setVisible(bool visible)
{
    // Only showing builds; hiding a window that was never built leaves it unbuilt.
    if (visible)
        build();
    QMainWindow::setVisible(visible);
}

TForm1::~TForm1()
{
    // The start-up load's worker may use the notices; wait for it before they go.
    delete m_startupLoad;
    m_startupLoad = nullptr;
}

QWidget *TForm1::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(u"header"_s);
    header->setFixedHeight(72);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(10, 1, 6, 1);

    auto *labels = new QGridLayout;
    labels->setVerticalSpacing(2);
    const QString captions[] = { MainWindowTexts::userCaption(), MainWindowTexts::companyCaption(),
        MainWindowTexts::representativeCaption() };
    // Pointers to the three member slots let one loop create the pairs: grid row i holds caption i
    // in column 0 and its value label in column 1.
    QLabel **values[] = { &m_userValue, &m_companyValue, &m_representativeValue };
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(captions[i], header);
        caption->setObjectName(u"headerCaption"_s);
        *values[i] = new QLabel(header);
        (*values[i])->setObjectName(u"headerValue"_s);
        (*values[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        labels->addWidget(caption, i, 0);
        labels->addWidget(*values[i], i, 1);
    }
    // Column 1 takes the spare width, so long values get room while the captions keep their
    // natural width.
    labels->setColumnStretch(1, 1);
    row->addLayout(labels, 1);

    m_banner = new QLabel(header);
    m_banner->setObjectName(u"banner"_s);
    m_banner->setFixedSize(405, 70);
    m_banner->setScaledContents(true);
    m_banner->setPixmap(ShellIcons::defaultBanner());
    row->addWidget(m_banner);

    m_menuButton = new QToolButton(header);
    m_menuButton->setObjectName(u"menuButton"_s);
    m_menuButton->setIcon(ShellIcons::menuIcon());
    m_menuButton->setIconSize(QSize(28, 28));
    m_menuButton->setFixedSize(56, 56);
    m_menuButton->setToolTip(MainWindowTexts::generalMenuHint());
    // The button has no action of its own, so any click opens the general menu.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(m_menuButton);
    return header;
}

QWidget *TForm1::buildToolbar()
{
    auto *toolbar = new QFrame(this);
    toolbar->setObjectName(u"toolbar"_s);
    toolbar->setFixedHeight(35);
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);

    m_araedit = new QLineEdit(toolbar);
    m_araedit->setObjectName(u"araedit"_s);
    // The stock list gives the box its upper case and letter mapping.
    QFont big = m_araedit->font();
    big.setPixelSize(20);
    m_araedit->setFont(big);
    m_araedit->setFixedSize(320, 30);
    row->addWidget(m_araedit);
    // Enter in the box calls the stock tab's search directly.
    connect(m_araedit, &QLineEdit::returnPressed, this, [this] { stockTab()->startSearch(); });

    m_ara = toolbarButton(ShellIcons::searchIcon(), MainWindowTexts::searchHint(), toolbar);
    m_ara->setObjectName(u"ara"_s);
    connect(m_ara, &QToolButton::clicked, this, &TForm1::runSearchAction);
    row->addWidget(m_ara);
    m_temizle = toolbarButton(ShellIcons::clearIcon(), MainWindowTexts::clearHint(), toolbar);
    m_temizle->setObjectName(u"temizle"_s);
    connect(m_temizle, &QToolButton::clicked, this, &TForm1::clearSearch);
    row->addWidget(m_temizle);

    m_baskaCariSec = new QPushButton(ShellIcons::customerIcon(), MainWindowTexts::otherCustomer(), toolbar);
    m_baskaCariSec->setObjectName(u"toolbarButton"_s);
    m_baskaCariSec->setFixedHeight(29);
    // Stays hidden until adjustToRole shows it for staff users.
    m_baskaCariSec->hide();
    connect(m_baskaCariSec, &QPushButton::clicked, this, &TForm1::otherCustomer);
    row->addWidget(m_baskaCariSec);

    m_kurlar = new QLabel(MainWindowTexts::rates(), toolbar);
    m_kurlar->setObjectName(u"kurlar"_s);
    row->addWidget(m_kurlar);
    row->addStretch(1);
    // One indicator per BusySlot, in slot order; busyIndicator() indexes this array by the slot's
    // value.
    for (auto &busy : m_busy) {
        busy = new BusyIndicator(24, toolbar);
        row->addWidget(busy);
    }
    return toolbar;
}

QWidget *TForm1::buildTickerPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"tickerPanel"_s);
    panel->setFixedHeight(125);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 1, 0, 1);
    column->setSpacing(1);
    m_upperTicker = new Ticker(72, panel);
    m_upperTicker->setObjectName(u"upperTicker"_s);
    // The strip is scaled to 72 px, the upper ticker's own height. The lower ticker starts empty
    // and is handed to the notices through noticeFrame().
    m_upperTicker->addPixmap(ShellIcons::tickerStrip().scaledToHeight(72, Qt::SmoothTransformation));
    m_upperTicker->start();
    m_lowerTicker = new Ticker(51, panel);
    m_lowerTicker->setObjectName(u"lowerTicker"_s);
    column->addWidget(m_upperTicker);
    column->addWidget(m_lowerTicker);
    return panel;
}

void TForm1::buildTabs()
{
    // Page i must have id i: m_pages, the tab indices and MainTab are indexed alike, and tab(),
    // showTab(), currentTab() and tabChanged rely on that. The assert checks it in debug builds.
    const std::array<ShellTab *, kMainTabCount> pages = makeMainTabs(*this, m_env, m_tabs);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Q_ASSERT(static_cast<std::size_t>(pages[i]->id()) == i);
        m_pages[i] = pages[i];
        m_tabs->addTab(pages[i], pages[i]->caption(), ShellIcons::tabIcon(pages[i]->id()));
    }
    // Connected only after every page is added, so switches made while the widget is being filled
    // never reach tabChanged.
    connect(m_tabs, &BadgeTabWidget::currentChanged, this, &TForm1::tabChanged);
}

void TForm1::buildGeneralMenu()
{
    m_generalMenu = new QMenu(this);
    m_generalMenu->setObjectName(u"generalMenu"_s);
    m_generalMenu->addAction(
        MainWindowTexts::mail(), this, [this] { m_env.windows.mail(this, m_sbilgi, m_bagc); });
    m_generalMenu->addSeparator();
    m_generalMenu->addAction(MainWindowTexts::passwordRequest(), this,
        [this] { m_env.windows.passwordChangeRequest(this, m_sbilgi, m_bagc); });
    m_generalMenu->addSeparator();
    // The entry's text is the site's host name; after the site opens, the search box gets the
    // focus back with its text selected, ready for a new search.
    m_generalMenu->addAction(m_env.webSiteHost, this, [this] {
        m_env.openUrl(m_env.webSiteUrl);
        m_araedit->selectAll();
        m_araedit->setFocus();
    });
    m_generalMenu->addSeparator();
    // Quit goes through close(), so it asks the same question as the window's own close button.
    m_generalMenu->addAction(MainWindowTexts::quit(), this, &QWidget::close);
    m_menuButton->setMenu(m_generalMenu);
}

bool TForm1::startUp()
{
    // The login later sets the host name again from the same portalHost.
    m_bagc.setHostName(m_env.portalHost);
    m_bagc.setPort(m_env.portalPort);

    {
        // The login reads the session's local part itself, while it is on screen.
        Tgirisform login(m_bagc, m_sbilgi, *this, m_env);
        // onScreen is emitted from a queued call after the login's first paint, so the main
        // window's widgets are built while the login is already visible.
        connect(&login, &Tgirisform::onScreen, this, &TForm1::build);
        // Any result other than acceptance ends the process with code 0; returning false is only
        // reached if exitProcess returns.
        if (login.exec() != QDialog::Accepted) {
            m_env.exitProcess(0);
            return false;
        }
    }
    // An accepted login whose session has a blank Disip is treated like a cancelled one.
    if (m_sbilgi.Disip().trimmed().isEmpty()) {
        m_env.exitProcess(0);
        return false;
    }
    // The role comes first, so the pages and the staff button are set before the load and the
    // labels fill them.
    adjustToRole();
    startStartupLoad();
    // The stock tab is the active one and the search box has the focus once the window shows.
    showTab(MainTab::StokListesi);
    searchBox()->setFocus();
    return true;
}

UserRole TForm1::role() const
{
    // Derived from the session on every call, so a change of session (another customer chosen) is
    // reflected at once.
    return userRoleFor(m_sbilgi);
}

void TForm1::adjustToRole()
{
    build();
    const UserRole r = role();
    m_baskaCariSec->setVisible(r.staff);
    // The tab index is the MainTab value, as buildTabs guarantees.
    m_tabs->setTabVisible(static_cast<int>(MainTab::Kampanyali), !r.campaignHidden);
    for (ShellTab *page : m_pages)
        page->applyRole(r);
}

void TForm1::setSellerLabels()
{
    build();
    m_userValue->setText(m_sbilgi.ADI());
    m_companyValue->setText(m_sbilgi.CariAdi());
    m_representativeValue->setText(m_sbilgi.SaticiAdi() + MainWindowTexts::representativePhone()
        + m_sbilgi.SaticiTelefon() + MainWindowTexts::representativeMail() + m_sbilgi.SaticiMail());
}

void TForm1::setStartupNotices(std::unique_ptr<StartupNotices> notices)
{
    m_notices = std::move(notices);
}

void TForm1::startStartupLoad()
{
    build();
    // The labels come from the session the UI thread owns, so they are set here rather than
    // from the worker.
    setSellerLabels();
    StartupNotices *notices = m_notices.get();
    if (notices)
        notices->prepare();
    // prepare() runs here on the calling thread; runLoaders() runs in the load's work function and
    // afterStartupLoad() in its completion callback.
    m_startupLoad->start(
        [notices] {
            if (notices)
                notices->runLoaders();
            // Always reports success: the loaders report their own failures, and the load was told
            // in the constructor not to report any.
            return true;
        },
        [this](bool) {
            if (m_notices)
                m_notices->afterStartupLoad();
        });
}

StockTab *TForm1::stockTab() const
{
    // The static_cast relies on makeMainTabs putting a StockTab at StokListesi; the same holds for
    // the BasketTab at Sepet below.
    return static_cast<StockTab *>(tab(MainTab::StokListesi));
}

BasketTab *TForm1::basketTab() const
{
    return static_cast<BasketTab *>(tab(MainTab::Sepet));
}

RecordSet &TForm1::basketLines()
{
    return basketTab()->sepet();
}

bool TForm1::basketEverLoaded() const
{
    return basketTab()->everLoaded();
}

bool TForm1::reloadBasket()
{
    return basketTab()->reloadBasket();
}

void TForm1::setTabBadge(MainTab tab, int value)
{
    build();
    // No range check: tab must be a MainTab value below kMainTabCount.
    m_tabs->setBadge(static_cast<int>(tab), value);
}

int TForm1::tabBadge(MainTab tab) const
{
    return built().m_tabs->badge(static_cast<int>(tab));
}

void TForm1::setTabCaption(MainTab tab, const QString &caption)
{
    build();
    m_tabs->setTabText(static_cast<int>(tab), caption);
}

QString TForm1::tabCaption(MainTab tab) const
{
    return built().m_tabs->tabText(static_cast<int>(tab));
}

void TForm1::showTab(MainTab tab)
{
    build();
    m_tabs->setCurrentIndex(static_cast<int>(tab));
}

MainTab TForm1::currentTab() const
{
    // The index maps back to MainTab because the tabs were added in id order.
    return static_cast<MainTab>(built().m_tabs->currentIndex());
}

BusyIndicator *TForm1::busyIndicator(BusySlot slot)
{
    build();
    // Unchecked index: slot must be below kBusySlotCount.
    return m_busy[static_cast<std::size_t>(slot)];
}

void TForm1::tabChanged(int index, int previous)
{
    // previous is negative when no page was current before; otherwise, for example, switching from
    // tab 0 to tab 2 calls tabHidden() on page 0 and then tabShown() on page 2.
    if (previous >= 0)
        m_pages[static_cast<std::size_t>(previous)]->tabHidden();
    m_pages[static_cast<std::size_t>(index)]->tabShown();
}

void TForm1::runSearchAction()
{
    build();
    // A disabled search box means searching is off, so the button then does nothing; clearSearch
    // below follows the same rule.
    if (m_araedit->isEnabled())
        stockTab()->startSearch();
}

void TForm1::searchStockFor(const QString &text)
{
    // No explicit build(): stockTab() goes through tab(), which builds.
    stockTab()->searchFor(text);
}

NoticeFrame TForm1::noticeFrame()
{
    build();
    // Hands the notices this window, the lower ticker, the banner, the rates label, the counter
    // _acilisadet and the exchange rates.
    return { *this, m_lowerTicker, m_banner, m_kurlar, _acilisadet, m_rates };
}

void TForm1::clearSearch()
{
    build();
    if (m_araedit->isEnabled())
        stockTab()->clearSearch();
}

void TForm1::otherCustomer()
{
    // afterLogin false makes the choice optional; the result is not used.
    m_env.windows.customerSelection(*this, this, false);
    // Whether or not an account was chosen: new labels, basket reloaded, stock list emptied.
    setSellerLabels();
    // Each page reacts to the new session itself.
    for (ShellTab *page : m_pages)
        page->sessionChanged();
    showTab(MainTab::StokListesi);
    m_araedit->selectAll();
    m_araedit->setFocus();
}

// The window slots are never empty here: the composition root fills what a test left empty.
bool TForm1::openProgramUpdate(QWidget *parent, int version)
{
    // Always reports that the window was opened.
    m_env.windows.programUpdate(parent, version, m_bagc);
    return true;
}

bool TForm1::openNewAccountRequest(QWidget *parent)
{
    m_env.windows.newAccountRequest(parent, m_sbilgi, m_bagc);
    return true;
}

std::optional<bool> TForm1::selectCustomerAfterLogin(QWidget *parent)
{
    // The bool becomes an engaged optional, so the login only sees true (go on) or false (end the
    // program).
    return m_env.windows.customerSelection(*this, parent, true);
}

bool TForm1::confirmClose()
{
    // A "no" answer keeps the window open and returns false.
    if (!askYesNo(*m_env.messages, MainWindowTexts::closeQuestion()))
        return false;
    // At once: running loads are not waited for and nothing is saved.
    m_env.exitProcess(0);
    // Only reached if exitProcess returns.
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Ignoring the event leaves the window open.
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

} // namespace morvex
