/*
 * Tests the main shell window, TForm1: its layout, badges and tab switching, its theme by date,
 * what each role can see, the close question, the menu entries, the search buttons, and start-up
 * against a ReferenceServer started once in initTestCase. Each test builds its own
 * TestEnvironment, whose make() yields the window's environment. Message boxes answer from a
 * queued list in t.boxes, and exits are recorded in t.exits instead of ending the process. Dialogs
 * opened inside startUp() run modally and block the test, so the helpers below queue single-shot
 * timers that poll activeModalWidget() until the expected dialog is up and then drive it.
 */
#include "ShellTestSupport.h"

#include "core/records/TSonucBilgisi.h"
#include "gui/catalogue/StockTab.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/common/StatusLegend.h"
#include "gui/grid/DataGrid.h"
#include "gui/notices/StartupNotices.h"
#include "gui/notices/Ticker.h"
#include "gui/shell/BadgeTabWidget.h"
#include "gui/shell/TForm1.h"
#include "gui/staff/Tseccari.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// Turns a MainTab into a tab position; layout() checks that each tab's id() equals its position,
// which this cast relies on.
int index(MainTab tab)
{
    return static_cast<int>(tab);
}

// Start-up notices whose loaders wait until released, to keep the start-up load running.
struct BlockingNotices : StartupNotices
{
    // Not owned: the test's semaphore must still exist when runLoaders() returns.
    QSemaphore *release;
    explicit BlockingNotices(QSemaphore *r)
        : release(r)
    {
    }
    // Blocks until the test calls release(), so startupLoad()->isRunning() stays true for as long
    // as the test needs it.
    void runLoaders() override { release->acquire(); }
    // Left empty, so the end of the load does nothing further in the window.
    void afterStartupLoad() override { }
};

// Answers the login window once it is open: types the credentials and presses "Giriş".
void answerLogin(QObject *context, const QString &adi, const QString &sifre, bool cancel = false)
{
    // Retries every 50 ms by calling itself until the login is the active modal widget; the timer
    // belongs to `context`, and the lambda copies the strings, so it still has them after
    // answerLogin returns.
    QTimer::singleShot(50, context, [=] {
        auto *login = qobject_cast<Tgirisform *>(QApplication::activeModalWidget());
        if (!login) {
            answerLogin(context, adi, sifre, cancel);
            return;
        }
        // With `cancel`, the login is closed without credentials, which loginClosedEndsTheProcess
        // expects to end start-up with exit code 0.
        if (cancel) {
            login->close();
            return;
        }
        login->adi()->setText(adi);
        login->sifre()->setText(sifre);
        login->giris()->click();
    });
}

// Chooses the account `carikod` in the customer selection once it is open.
void chooseInSelection(const QString &carikod)
{
    // The same polling as answerLogin, but bound to qApp rather than a test object.
    QTimer::singleShot(50, qApp, [carikod] {
        auto *selection = qobject_cast<Tseccari *>(QApplication::activeModalWidget());
        if (!selection) {
            chooseInSelection(carikod);
            return;
        }
        // Fills the search field and runs search() directly instead of waiting on typing, then
        // presses sec(); staffChooseTheirAccountAtLogin expects this to make the account the
        // session's.
        selection->araedit()->setText(carikod);
        selection->search();
        selection->sec()->click();
    });
}

// Presses "Vazgeç" in the customer selection once it is open; the recorded exit does not end the
// test, so the window is then closed.
void cancelSelection()
{
    // Unlike the other helpers it looks at once and defers by 50 ms only when no selection is open
    // yet.
    auto *selection = qobject_cast<Tseccari *>(QApplication::activeModalWidget());
    if (!selection) {
        QTimer::singleShot(50, qApp, [] { cancelSelection(); });
        return;
    }
    selection->vazgec()->click();
    selection->reject();
}

// Notes whether the main window had been built when a login window was first painted.
class FirstLoginPaint : public QObject
{
public:
    // The filter is application-wide, so it sees paint events of every widget; Qt removes it when
    // this object is destroyed.
    explicit FirstLoginPaint(const TForm1 &window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    // Empty until the first paint inside a login window, then fixed by the guard in eventFilter.
    std::optional<bool> builtAtPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Tests the painted widget's top-level window, so a paint of any child of the login
        // counts; only the first one is recorded.
        if (!builtAtPaint && event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<Tgirisform *>(static_cast<QWidget *>(watched)->window()))
            builtAtPaint = m_window.isBuilt();
        // Never consumes the event, so painting goes on as usual.
        return false;
    }

private:
    // Held by reference: the window must outlive this filter.
    const TForm1 &m_window;
};

} // namespace

// One ReferenceServer serves every test in the class; tests that start up pick a user through the
// identities bound to it.
class MainWindowTest : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;

private Q_SLOTS:
    // Fails early when the server program is missing, and binds the three identities before
    // start(), so later tests can log in as those users.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(ReferenceServer::program()), "morvex-server is built with the tests");
        QVERIFY(m_server.create());
        QVERIFY(m_server.bind(u"KIMLIK-BOLGE"_s, u"BOLGE"_s));
        QVERIFY(m_server.bind(u"KIMLIK-PERSONEL1"_s, u"PERSONEL1"_s));
        QVERIFY(m_server.bind(u"KIMLIK-PERSONEL2"_s, u"PERSONEL2"_s));
        QVERIFY(m_server.start());
    }

    void layout()
    {
        TestEnvironment t;
        TForm1 w(t.make());
        // The application title differs from the window title only by one more space before the
        // parenthesis; both are compared exactly.
        QCOMPARE(w.windowTitle(), u"ORVEX Otomotiv Online Sipari\u015f Program\u0131 (Zerdal)"_s);
        QCOMPARE(MessageTexts::applicationTitle(),
            u"ORVEX Otomotiv Online Sipari\u015f Program\u0131  (Zerdal)"_s);
        QCOMPARE(w.font().pixelSize(), 13);
        QVERIFY(w.font().bold());

        const QStringList captions { u"Stok\r\nListesi"_s, u"Sepet"_s, u"Sipari\u015f\r\nDurumlar\u0131"_s,
            u"Cari Ekstre"_s, u"Yeni\r\nStoklar"_s, u"Kampanyal\u0131"_s, u"Duyurular"_s, u"Bakiyeler"_s,
            u"Orjinal\r\nFiyatlar"_s, u"Dosyalar"_s, u"Sanal Pos"_s };
        QCOMPARE(w.tabs()->count(), 11);
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(w.tabs()->tabText(i), captions[i]);
            QCOMPARE(w.tabs()->button(i)->size(), QSize(110, 55));
            QVERIFY(!w.tabs()->button(i)->icon().isNull());
            // Checks that each MainTab value equals its tab position, which index() depends on.
            QCOMPARE(static_cast<int>(w.tab(static_cast<MainTab>(i))->id()), i);
        }
        QCOMPARE(w.tabs()->button(0)->text(), u"Stok\nListesi"_s);
        QCOMPARE(w.currentTab(), MainTab::StokListesi);

        QCOMPARE(w.banner()->size(), QSize(405, 70));
        QVERIFY(!w.baskaCariSec()->isVisibleTo(&w));
        QCOMPARE(w.baskaCariSec()->text(), u"Ba\u015fka Cari Se\u00e7"_s);
        QCOMPARE(w.araButton()->toolTip(), u"Ara"_s);
        QCOMPARE(w.temizleButton()->toolTip(), u"Temizle"_s);
        QCOMPARE(w.kurlar()->text(), u"Kurlar"_s);
        QCOMPARE(w.searchBox()->font().pixelSize(), 20);
        // Every busy indicator is hidden before any load starts.
        for (int slot = 0; slot < kBusySlotCount; ++slot)
            QVERIFY(!w.busyIndicator(static_cast<BusySlot>(slot))->isVisibleTo(&w));
        QCOMPARE(w.upperTicker()->height(), 72);
        QCOMPARE(w.lowerTicker()->height(), 51);

        // The legend, in its order.
        auto *legend = w.findChild<StatusLegend *>();
        QVERIFY(legend);
        QStringList legendTexts;
        // Labels without text are skipped, so only captions are compared, in the order
        // findChildren returns them.
        for (QLabel *label : legend->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                legendTexts.append(label->text());
        QCOMPARE(legendTexts,
            (QStringList { u"Durum A\u00e7\u0131klamas\u0131:    "_s, u" Stok mevcut  "_s,
                u" Telefon A\u00e7\u0131n\u0131z  "_s, u" Yolda  "_s, u" Tedarik S\u00fcrecinde "_s,
                u" \u00d6zel Sipari\u015f  "_s, u" Yok  "_s }));

        // The general menu, with separators between the entries.
        QStringList entries;
        // Separators are written as "-" so that their positions are part of the comparison.
        for (QAction *a : w.generalMenu()->actions())
            entries.append(a->isSeparator() ? u"-"_s : a->text());
        QCOMPARE(entries,
            (QStringList { u"Mail G\u00f6nder"_s, u"-"_s,
                u"\u015eifre De\u011fi\u015ftirme \u0130ste\u011fi"_s, u"-"_s, u"www.orvex.com.tr"_s, u"-"_s,
                u"\u00c7\u0131k\u0131\u015f"_s }));
        // The menu button opens this same menu object.
        QCOMPARE(w.menuButton()->menu(), w.generalMenu());
    }

    void badgesAndTabSwitching()
    {
        TestEnvironment t;
        TForm1 w(t.make());
        // The badge count is kept by the window and also shown on the tab's button.
        w.setTabBadge(MainTab::Sepet, 7);
        QCOMPARE(w.tabBadge(MainTab::Sepet), 7);
        QCOMPARE(w.tabs()->button(index(MainTab::Sepet))->badge(), 7);
        w.showTab(MainTab::Duyurular);
        QCOMPARE(w.currentTab(), MainTab::Duyurular);
        QTest::mouseClick(w.tabs()->button(index(MainTab::Dosyalar)), Qt::LeftButton);
        QCOMPARE(w.currentTab(), MainTab::Dosyalar);
        w.setTabCaption(MainTab::StokListesi, u"Stok Listesi"_s);
        QCOMPARE(w.tabCaption(MainTab::StokListesi), u"Stok Listesi"_s);
    }

    // Each edge of the winter period has one row just inside and one just outside it, so a theme
    // that starts or ends a day early or late fails.
    void themeByDate_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("winter");
        QTest::newRow("25 December") << QDate(2026, 12, 25) << false;
        QTest::newRow("26 December") << QDate(2026, 12, 26) << true;
        QTest::newRow("31 December") << QDate(2026, 12, 31) << true;
        QTest::newRow("1 January") << QDate(2027, 1, 1) << true;
        QTest::newRow("5 January") << QDate(2027, 1, 5) << true;
        QTest::newRow("6 January") << QDate(2027, 1, 6) << false;
        QTest::newRow("26 June") << QDate(2027, 6, 26) << false;
    }
    void themeByDate()
    {
        QFETCH(QDate, day);
        QFETCH(bool, winter);
        TestEnvironment t;
        // The day passed to make() is the date the theme is chosen from.
        TForm1 w(t.make(u"127.0.0.1"_s, u"9"_s, day));
        QCOMPARE(w.theme(), winter ? Theme::Winter : Theme::Standard);
        QCOMPARE(themeName(w.theme()), winter ? u"Winter2011 (internal)"_s : u"Office2010 Blue (internal)"_s);
        QCOMPARE(w.styleSheet(), themeStyleSheet(w.theme()));
        // Ensures the stylesheet comparison above can tell the two themes apart.
        QVERIFY(themeStyleSheet(Theme::Winter) != themeStyleSheet(Theme::Standard));
    }

    // Each rule on its own: staff (types 1, 2 or "BDM" in the code), type 3, type 4.
    void roleAdjustment_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<bool>("basketStatusHidden");
        QTest::addColumn<bool>("campaignHidden");
        QTest::newRow("dealer") << 0 << u"120.001"_s << false << false << false;
        QTest::newRow("type 1") << 1 << u"100.001"_s << true << false << false;
        QTest::newRow("type 2 without BDM") << 2 << u"100.002"_s << true << false << false;
        // These two rows show that "BDM" is matched anywhere in the code and with its case:
        // "12BDM34" makes staff, "12bdm34" does not.
        QTest::newRow("type 5, BDM in the middle") << 5 << u"12BDM34"_s << true << false << false;
        QTest::newRow("type 5, bdm in lower case") << 5 << u"12bdm34"_s << false << false << false;
        QTest::newRow("type 3 with BDM") << 3 << u"120.BDM.001"_s << true << true << false;
        QTest::newRow("type 3 dealer") << 3 << u"120.004"_s << false << true << false;
        QTest::newRow("type 4") << 4 << u"120.005"_s << false << false << true;
        QTest::newRow("type 4 with BDM") << 4 << u"BDM"_s << true << false << true;
    }
    void roleAdjustment()
    {
        QFETCH(int, type);
        QFETCH(QString, code);
        QFETCH(bool, staff);
        QFETCH(bool, basketStatusHidden);
        QFETCH(bool, campaignHidden);
        TestEnvironment t;
        TForm1 w(t.make());
        // The window is shown and the campaign tab made current first, so hiding that tab must
        // move the selection away from it.
        w.show();
        w.showTab(MainTab::Kampanyali);
        w.session().setMusteriTipi(type);
        w.session().setcarikod(code);
        // Reads the type and code from the session, so it must follow the two setters.
        w.adjustToRole();

        // The whole role, type included, is compared in one go.
        const UserRole expected { staff, basketStatusHidden, campaignHidden, type };
        QCOMPARE(w.role(), expected);
        QCOMPARE(w.baskaCariSec()->isVisible(), staff);
        QCOMPARE(w.tabs()->isTabVisible(index(MainTab::Kampanyali)), !campaignHidden);
        QCOMPARE(w.tabs()->button(index(MainTab::Kampanyali))->isVisible(), !campaignHidden);
        if (campaignHidden) {
            QVERIFY(w.currentTab() != MainTab::Kampanyali);
            // A hidden campaign tab also refuses showTab().
            w.showTab(MainTab::Kampanyali);
            QVERIFY(w.currentTab() != MainTab::Kampanyali);
        }
        // The stock list's staff columns.
        DataGrid *grid = w.stockTab()->grid();
        // KALAN and MALIYET follow the staff flag; K follows the campaign flag.
        QCOMPARE(grid->isColumnShown(grid->columnOf(u"KALAN")), staff);
        QCOMPARE(grid->isColumnShown(grid->columnOf(u"MALIYET")), staff);
        QCOMPARE(grid->isColumnShown(grid->columnOf(u"K")), !campaignHidden);
    }

    // "Hayır" leaves everything usable; "Evet" ends the process at once, also while a load runs.
    void closeQuestion()
    {
        TestEnvironment t;
        QSemaphore release;
        ShellEnvironment env = t.make();
        // Replaces the window's start-up notices with blocking ones, so the close question is
        // tested while a load is running.
        env.windows.startupNotices
            = [&release](TForm1 &) { return std::make_unique<BlockingNotices>(&release); };
        TForm1 w(env);
        w.show();
        w.startStartupLoad();
        QVERIFY(w.startupLoad()->isRunning());

        // Each box shown takes the next queued answer.
        t.boxes.answers = { ModalResult::No };
        // A refused question makes close() return false, keeps the window visible and records no
        // exit.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(t.exits.codes.isEmpty());
        QCOMPARE(t.boxes.shown.size(), 1);
        QCOMPARE(t.boxes.shown[0].text, u"Programdan \u00c7\u0131kmak \u0130stiyor musunuz ?"_s);
        QCOMPARE(t.boxes.shown[0].kind, MessageKind::Question);
        QCOMPARE(t.boxes.shown[0].buttons, MessageButton::Yes | MessageButton::No);
        QCOMPARE(t.boxes.shown[0].defaultButton, MessageButton::Yes);
        // The window still responds after a refusal.
        QTest::mouseClick(w.tabs()->button(index(MainTab::Sepet)), Qt::LeftButton);
        QCOMPARE(w.currentTab(), MainTab::Sepet);

        // Escape or the box's close button: not yes, so the same as "Hayır".
        t.boxes.answers = { ModalResult::Cancel };
        QVERIFY(!w.close());
        QVERIFY(t.exits.codes.isEmpty());

        t.boxes.answers = { ModalResult::Yes };
        QVERIFY(w.startupLoad()->isRunning());
        // Confirming records exit code 0 at once while the load is still blocked.
        QVERIFY(w.confirmClose());
        QCOMPARE(t.exits.codes, QList<int> { 0 });
        QVERIFY(w.startupLoad()->isRunning()); // nothing was waited for
        // Lets the blocked loader return before the semaphore on this stack frame goes away.
        release.release();
    }

    void quitEntryAsksTheQuestion()
    {
        TestEnvironment t;
        TForm1 w(t.make());
        w.show();
        t.boxes.answers = { ModalResult::No };
        // The last action is the quit entry, as layout() shows.
        w.generalMenu()->actions().last()->trigger();
        QCOMPARE(t.boxes.texts(), QStringList { u"Programdan \u00c7\u0131kmak \u0130stiyor musunuz ?"_s });
        QVERIFY(w.isVisible());
    }

    void webSiteEntryOpensTheSiteAndFocusesTheSearchBox()
    {
        TestEnvironment t;
        ShellEnvironment env = t.make();
        QList<QUrl> opened;
        // URLs are recorded instead of opened; webSiteHost becomes the menu entry's text.
        env.openUrl = [&](const QUrl &url) { opened.append(url); };
        env.webSiteHost = u"www.ornek.com.tr"_s;
        env.webSiteUrl = QUrl(u"http://www.ornek.com.tr/"_s);
        TForm1 w(env);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.searchBox()->setText(u"FILTRE"_s);
        // The site entry sits at position 4, after two entries and two separators.
        QAction *site = w.generalMenu()->actions().at(4);
        QCOMPARE(site->text(), u"www.ornek.com.tr"_s);
        site->trigger();
        QCOMPARE(opened, QList<QUrl> { QUrl(u"http://www.ornek.com.tr/"_s) });
        // After the site opens, focus goes back to the search box with its whole text selected.
        QCOMPARE(QApplication::focusWidget(), w.searchBox());
        QCOMPARE(w.searchBox()->selectedText(), u"FILTRE"_s);
    }

    // "Ara" and "Temizle" act only while the search box is enabled (no search running).
    void searchButtonsOnlyWhileTheBoxIsEnabled()
    {
        TestEnvironment t;
        TForm1 w(t.make());
        w.show();
        w.searchBox()->setText(u"AB"_s); // too short: the stock search warns
        w.searchBox()->setEnabled(false);
        // With the box disabled, neither click has an effect: no warning is shown, and the text is
        // not cleared.
        QTest::mouseClick(w.araButton(), Qt::LeftButton);
        QTest::mouseClick(w.temizleButton(), Qt::LeftButton);
        QVERIFY(t.boxes.shown.isEmpty());
        QCOMPARE(w.searchBox()->text(), u"AB"_s);
        w.searchBox()->setEnabled(true);
        QTest::mouseClick(w.araButton(), Qt::LeftButton);
        // Once the box is enabled, "Ara" runs the search on "AB" and shows exactly one warning.
        QCOMPARE(t.boxes.shown.size(), 1);
    }

    // The start-up against the reference server: login, role, seller labels.
    void startUpAsDealer()
    {
        TestEnvironment t;
        t.identity = identityOf(DemoUser::Dealer);
        TForm1 w(t.make(u"127.0.0.1"_s, m_server.portText()));
        AdvertisementWatcher ads;
        QSignalSpy startupLoadEnded(w.startupLoad(), &BackgroundLoad::finished);
        // Queued before startUp() because startUp() blocks in the login's modal loop.
        answerLogin(this, u"BAYI0"_s, u"1234"_s);
        QVERIFY(w.startUp());
        QVERIFY(t.exits.codes.isEmpty());
        QCOMPARE(w.session().ADI(), u"BAYI0"_s);
        QCOMPARE(w.mainConnection().hostName(), u"127.0.0.1"_s);
        QCOMPARE(w.mainConnection().port(), m_server.portText());
        QCOMPARE(w.userValue()->text(), u"BAYI0"_s);
        QCOMPARE(w.companyValue()->text(), w.session().CariAdi());
        QVERIFY(!w.session().CariAdi().isEmpty());
        // The representative label joins the seller's name, phone and mail with fixed separators.
        QCOMPARE(w.representativeValue()->text(),
            w.session().SaticiAdi() + u" Telefonu: "_s + w.session().SaticiTelefon() + u" email: "_s
                + w.session().SaticiMail());
        QVERIFY(!w.baskaCariSec()->isVisibleTo(&w));
        w.show();
        // The demo server has opening advertisements: they come first and are closed.
        QVERIFY(startupLoadEnded.count() == 1 || startupLoadEnded.wait(30000));
        QCOMPARE(ads.shown, 1);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.currentTab(), MainTab::StokListesi);
        // After start-up the stock list is current and the search box has focus.
        QCOMPARE(QApplication::focusWidget(), w.searchBox());
        QVERIFY(t.boxes.shown.isEmpty());
    }

    void startUpAsStaffWithCustomerChoice()
    {
        TestEnvironment t;
        t.identity = u"KIMLIK-PERSONEL1"_s;
        ShellEnvironment env = t.make(u"127.0.0.1"_s, m_server.portText());
        int selections = 0;
        // Replaces the selection window: at login (afterLogin true) it sets CARINO 512 and a name;
        // from the button it sets only another name.
        env.windows.customerSelection = [&](ShellContext &shell, QWidget *, bool afterLogin) {
            TSonucBilgisi &session = shell.session();
            ++selections;
            if (afterLogin) {
                session.setCARINO(512);
                session.setCariAdi(u"SE\u00c7\u0130LEN CAR\u0130"_s);
            } else {
                session.setCariAdi(u"BA\u015eKA CAR\u0130"_s);
            }
            return true;
        };
        TForm1 w(env);
        AdvertisementWatcher ads;
        answerLogin(this, u"PERSONEL1"_s, u"1234"_s);
        QVERIFY(w.startUp());
        // Start-up opens the selection exactly once for staff.
        QCOMPARE(selections, 1);
        QCOMPARE(w.session().CARINO(), 512);
        QCOMPARE(w.companyValue()->text(), u"SE\u00c7\u0130LEN CAR\u0130"_s);
        QVERIFY(w.baskaCariSec()->isVisibleTo(&w));

        // "Başka Cari Seç": the labels follow the session and the stock tab comes to the front.
        w.show();
        w.showTab(MainTab::Sepet);
        w.setTabBadge(MainTab::StokListesi, 5);
        // The button runs the selection again with afterLogin false; the company label takes the
        // new name, the stock tab comes forward and its badge is reset to 0.
        QTest::mouseClick(w.baskaCariSec(), Qt::LeftButton);
        QCOMPARE(selections, 2);
        QCOMPARE(w.companyValue()->text(), u"BA\u015eKA CAR\u0130"_s);
        QCOMPARE(w.currentTab(), MainTab::StokListesi);
        QCOMPARE(w.tabBadge(MainTab::StokListesi), 0);
    }

    // Staff of type 1 and 2 get past the login through the real customer selection: the chosen
    // account is the session's when the main window starts.
    void staffChooseTheirAccountAtLogin()
    {
        // Each user gets a fresh environment and window per iteration.
        for (const QString &user : { u"PERSONEL1"_s, u"PERSONEL2"_s }) {
            TestEnvironment t;
            t.identity = u"KIMLIK-"_s + user;
            TForm1 w(t.make(u"127.0.0.1"_s, m_server.portText()));
            AdvertisementWatcher ads;
            answerLogin(this, user, u"1234"_s);
            // Both timers are queued before startUp(); the selection helper keeps polling until
            // the selection opens after the login is answered.
            chooseInSelection(u"120.01.0002"_s);
            QVERIFY(w.startUp());
            QVERIFY(t.exits.codes.isEmpty());
            QCOMPARE(w.session().ADI(), user);
            QCOMPARE(w.session().carikod(), u"120.01.0002"_s);
            QCOMPARE(w.session().CariAdi(), u"KARADENİZ OTOMOTİV"_s);
            QCOMPARE(w.companyValue()->text(), w.session().CariAdi());
            QVERIFY(w.baskaCariSec()->isVisibleTo(&w));
            // The start-up load is waited out before the window goes out of scope at the end of
            // the iteration.
            QTRY_VERIFY(!w.startupLoad()->isRunning());
        }
    }

    // "Vazgeç" in the selection after login ends the process.
    void staffCancellingAtLoginEnds()
    {
        TestEnvironment t;
        t.identity = u"KIMLIK-PERSONEL2"_s;
        TForm1 w(t.make(u"127.0.0.1"_s, m_server.portText()));
        answerLogin(this, u"PERSONEL2"_s, u"1234"_s);
        QTimer::singleShot(50, this, [this] { cancelSelection(); });
        // Its result is not checked; the outcome is judged by the recorded exit code.
        w.startUp();
        QVERIFY(!t.exits.codes.isEmpty());
        QCOMPARE(t.exits.codes.first(), 0);
    }

    // The login paints first; the main window is built behind it while it is open.
    void builtBehindTheLogin()
    {
        TestEnvironment t;
        TForm1 w(t.make(u"127.0.0.1"_s, m_server.portText()));
        // Construction does not build the window; startUp() does.
        QVERIFY(!w.isBuilt());
        FirstLoginPaint paint(w);
        bool builtWhileLoginOpen = false;
        // Every 10 ms: the login is closed only once the window is built, so startUp() returns
        // false and builtWhileLoginOpen shows the window was built while the login was open.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *login = qobject_cast<Tgirisform *>(QApplication::activeModalWidget());
            if (login && w.isBuilt()) {
                builtWhileLoginOpen = true;
                login->close();
            }
        });
        poll.start(10);
        QVERIFY(!w.startUp());
        // False at the first login paint: the login is painted before the main window is built.
        QCOMPARE(paint.builtAtPaint, std::optional<bool>(false));
        QVERIFY(builtWhileLoginOpen);
    }

    void loginClosedEndsTheProcess()
    {
        TestEnvironment t;
        TForm1 w(t.make(u"127.0.0.1"_s, m_server.portText()));
        // The empty credentials are never typed, because `cancel` closes the login.
        answerLogin(this, {}, {}, true);
        QVERIFY(!w.startUp());
        QCOMPARE(t.exits.codes, QList<int> { 0 });
    }
};

// QTEST_MAIN creates the application and runs the private slots; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MainWindowTest)
#include "shell_main_window_test.moc"
