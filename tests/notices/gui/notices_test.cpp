// The start-up notices in the main window against the reference server: the four loaders, the
// opening advertisements, navigation by target and the announcements tab; its advertisements
// are replaced in the server's database where a case needs others.
#include "NoticesTestSupport.h"
#include "support/TamperingServer.h"

#include "core/data/RecordSet.h"
#include "core/notices/NoticeRules.h"
#include "core/records/TAcilisEkranlar.h"
#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/catalogue/ProductListTab.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/notices/AnnouncementsTab.h"
#include "gui/notices/Navigation.h"
#include "gui/notices/Tacilisreklam.h"
#include "gui/notices/Ticker.h"

#include <QHeaderView>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// The text each loader's message box shows when the server cannot be reached; the dead-server case
// expects it four times.
const QString kConnectionFailure = u"Ba\u011flant\u0131 Kurulam\u0131yor L\u00fctfen Tekrar Deneyin ...!"_s;

// Runs the main window's start-up load and waits until its continuation (with the opening
// advertisements, if any) has run.
bool runStartupLoad(MainWindowFixture &fx)
{
    // The spy exists before the load starts, so a finished signal sent early is still counted.
    QSignalSpy finished(fx.window->startupLoad(), &BackgroundLoad::finished);
    fx.window->startStartupLoad();
    return finished.wait(60000);
}

bool waitForPage(QSignalSpy &loaded, int count)
{
    // Succeeds at once when the spy has already counted enough pages; otherwise it waits for one
    // more signal only, so a caller needing two further pages must call it twice.
    return loaded.count() >= count || (loaded.wait(30000) && loaded.count() >= count);
}

// The main window of the demo dealer with the opening advertisements opened over it (not
// modally) and their first page loaded.
struct OpenAdvertisements
{
    // Members are built in declaration order: the fixture, then the log-in, then the dialog that
    // refers to the fixture's window, then the spy on that dialog; reordering the fields would use
    // the window before it exists.
    explicit OpenAdvertisements(const ReferenceServer &server)
        : fx(server.port())
        , loggedIn(fx.logInAs(server, DemoUser::Dealer))
        , ad(*fx.window, fx.window.get())
        , loaded(&ad, &Tacilisreklam::pageLoaded)
    {
        fx.window->resize(1200, 800);
        fx.window->show();
        // Showing the dialog starts its first page load, which the spy, already connected,
        // records.
        ad.show();
    }
    // A failed log-in returns false without waiting the 30 seconds for a page.
    bool firstPageShown() { return loggedIn && waitForPage(loaded, 1); }

    MainWindowFixture fx;
    bool loggedIn;
    Tacilisreklam ad;
    QSignalSpy loaded;
};

} // namespace

// Needed so MainTab can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(MainTab)

class NoticesTest : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;

    // Replaces the reference server's advertisement rows; a case that needs particular
    // advertisements must call this before its window loads them.
    bool advertise(const QList<TestAdvertisement> &ads)
    {
        return setAdvertisements(m_server.databasePath(), ads);
    }

    // The server's own answers, read over a connection of the test.
    template <class Read> void fromServer(Read read)
    {
        const std::unique_ptr<DataSnapConnection> connection = m_server.connection();
        connection->open();
        TServerMethods1Client proxy(*connection);
        read(proxy);
        connection->close();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The Turkish default locale gives the decimal comma the rates texts are compared with.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(m_server.create());
        QVERIFY(m_server.start());
    }

    // The notice line, the banner, the count with the rates and the tab badges, then the opening
    // advertisements on their first page. The basket's badge is there before its tab is shown.
    void loadersFillTheFrame()
    {
        QVERIFY(advertise(
            { { u"K\u0131\u015f Kampanyas\u0131"_s, u"#KAMPANYA#"_s, advertisementPicture(u"KI\u015e"_s) },
                { u"Bosch"_s, u"BOSCH"_s, advertisementPicture(u"BOSCH"_s) } }));
        MainWindowFixture fx(m_server.port());
        QVERIFY(fx.logInAs(m_server, DemoUser::Dealer));
        fx.window->show();
        QString firstPage;
        // The watcher records the page label and title joined by a bar, then closes the dialog so
        // the start-up load can finish.
        AdvertisementWatcher ads([&firstPage](Tacilisreklam &ad) {
            firstPage = ad.sayfa()->text() + u'|' + ad.baslik()->text();
            ad.kapat()->click();
        });
        QVERIFY(runStartupLoad(fx));
        QCOMPARE(ads.shown, 1);
        QCOMPARE(firstPage, u"1 / 2|K\u0131\u015f Kampanyas\u0131"_s);

        QString ticker;
        RecordSet counters;
        // The balloon counters need the dealer's session, copied from the window into the request.
        fromServer([&](TServerMethods1Client &proxy) {
            ticker = proxy.KayanYaziGetir();
            auto bilgi = std::make_unique<TSonucBilgisi>();
            bilgi->Kopyala(fx.window->session());
            counters = proxy.BalonGetir(std::move(bilgi));
        });
        TForm1 &w = *fx.window;
        QVERIFY(ticker.contains(u"<b>"_s));
        QCOMPARE(w.lowerTicker()->itemCount(), 1);
        QCOMPARE(w.lowerTicker()->text(0), ticker);
        QVERIFY(w.lowerTicker()->isRunning());

        QVERIFY(w.banner()->movie());
        QVERIFY(w.banner()->movie()->frameCount() > 1);
        QCOMPARE(w.banner()->movie()->state(), QMovie::Running);

        // Rates are kept as numbers as well as text; the badge of announcements equals the
        // advertisement count of 2.
        QCOMPARE(w.kurlar()->text(), u"           Kurlar: $: 34,8512          \u20ac: 37,9246   "_s);
        QCOMPARE(w.exchangeRates().usd, 34.8512);
        QCOMPARE(w.exchangeRates().eur, 37.9246);
        QCOMPARE(w._acilisadet, 2);
        QCOMPARE(w.tabBadge(MainTab::Duyurular), 2);

        QCOMPARE(counters.rowCount(), 1);
        QVERIFY(counters.int32(0, 0) > 0);
        // The basket's badge comes from the counters even though the basket tab has never been
        // loaded.
        QVERIFY(!w.basketEverLoaded());
        QCOMPARE(w.tabBadge(MainTab::Sepet), counters.int32(0, 0));
        QCOMPARE(w.tabBadge(MainTab::YeniStoklar), counters.int32(0, 1));
        QCOMPARE(w.tabBadge(MainTab::Kampanyali), counters.int32(0, 2));
        // The balance badge is the BAKIYE value rounded half to even, as countersFrom does.
        QCOMPARE(w.tabBadge(MainTab::Bakiyeler), notices::roundHalfEven(counters.real(0, 4)));
        QVERIFY(fx.boxes.shown.isEmpty());
    }

    void zeroAdvertisementsShowNoWindow()
    {
        // With no advertisements the dialog never opens, yet the other loaders still fill the
        // rates.
        QVERIFY(advertise({}));
        MainWindowFixture fx(m_server.port());
        QVERIFY(fx.logInAs(m_server, DemoUser::Dealer));
        AdvertisementWatcher ads;
        QVERIFY(runStartupLoad(fx));
        QCOMPARE(ads.shown, 0);
        QCOMPARE(fx.window->_acilisadet, 0);
        QCOMPARE(fx.window->tabBadge(MainTab::Duyurular), 0);
        QVERIFY(fx.window->kurlar()->text().contains(u"34,8512"_s));
        QVERIFY(fx.boxes.shown.isEmpty());
    }

    // One advertisement: 1 / 1, and neither the arrows nor the buttons load anything. The arrows
    // are the window's even when a control has the focus; any other key closes it.
    void oneAdvertisementGoesNowhere()
    {
        QVERIFY(advertise({ { u"Tek Reklam"_s, u"BOSCH"_s, advertisementPicture(u"TEK"_s) } }));
        OpenAdvertisements open(m_server);
        QVERIFY(open.firstPageShown());
        Tacilisreklam &ad = open.ad;
        QSignalSpy &loaded = open.loaded;
        MainWindowFixture &fx = open.fx;
        // The dialog has a fixed size and sits centred on the main window within 4 pixels by
        // Manhattan distance.
        QCOMPARE(ad.size(), QSize(606, 480));
        QVERIFY2((ad.geometry().center() - fx.window->geometry().center()).manhattanLength() < 4,
            qPrintable(u"%1,%2 against %3,%4"_s.arg(ad.geometry().center().x())
                           .arg(ad.geometry().center().y())
                           .arg(fx.window->geometry().center().x())
                           .arg(fx.window->geometry().center().y())));
        QCOMPARE(ad.sayfa()->text(), u"1 / 1"_s);
        QCOMPARE(ad.baslik()->text(), u"Tek Reklam"_s);
        QVERIFY(!ad.resim()->pixmap().isNull());

        QTest::keyClick(&ad, Qt::Key_Right);
        QVERIFY(!ad.isLoading());
        // Sent to the close button, which has the focus, yet still handled as the window's arrow.
        QTest::keyClick(ad.kapat(), Qt::Key_Left);
        QVERIFY(!ad.isLoading());
        ad.sonraki()->click();
        ad.onceki()->click();
        QVERIFY(!ad.isLoading());
        QCOMPARE(ad.sayfa()->text(), u"1 / 1"_s);
        QCOMPARE(ad.sirasi(), 1);
        QVERIFY(ad.isVisible());

        // The slider would take the up arrow for itself; the window closes first.
        QTest::keyClick(ad.zoom(), Qt::Key_Up);
        // Any key other than the arrows closes the dialog as Rejected, and no second page was
        // loaded.
        QVERIFY(!ad.isVisible());
        QCOMPARE(ad.result(), int(QDialog::Rejected));
        QCOMPARE(loaded.count(), 1);
    }

    // Pages load one at a time: while a page loads the buttons are off, the busy animation
    // turns and a further arrow does nothing.
    void pagesLoadOneAtATime()
    {
        QVERIFY(advertise({ { u"Birinci"_s, u"A"_s, advertisementPicture(u"1"_s) },
            { u"\u0130kinci"_s, u"B"_s, advertisementPicture(u"2"_s) },
            { u"\u00dc\u00e7\u00fcnc\u00fc"_s, u"C"_s, advertisementPicture(u"3"_s) } }));
        OpenAdvertisements open(m_server);
        QVERIFY(open.firstPageShown());
        Tacilisreklam &ad = open.ad;
        QSignalSpy &loaded = open.loaded;
        QCOMPARE(ad.sayfa()->text(), u"1 / 3"_s);

        // The right arrow on page 1 of 3 starts a load that disables both buttons and shows the
        // busy animation.
        QTest::keyClick(&ad, Qt::Key_Right);
        QVERIFY(ad.isLoading());
        QVERIFY(!ad.onceki()->isEnabled());
        QVERIFY(!ad.sonraki()->isEnabled());
        QVERIFY(ad.busy()->isVisible());
        // This second arrow lands while page 2 loads; the result being 2 / 3, not 3 / 3, shows it
        // was ignored.
        QTest::keyClick(&ad, Qt::Key_Right);
        QVERIFY(waitForPage(loaded, 2));
        QCOMPARE(ad.sayfa()->text(), u"2 / 3"_s);
        QCOMPARE(ad.baslik()->text(), u"\u0130kinci"_s);
        QCOMPARE(ad.arama(), u"B"_s);
        QVERIFY(ad.onceki()->isEnabled());
        QVERIFY(!ad.busy()->isVisible());

        ad.sonraki()->click();
        QVERIFY(waitForPage(loaded, 3));
        QCOMPARE(ad.sayfa()->text(), u"3 / 3"_s);
        // On the last page the right arrow loads nothing, while the left arrow goes back to page
        // 2.
        QTest::keyClick(&ad, Qt::Key_Right);
        QVERIFY(!ad.isLoading());
        QTest::keyClick(&ad, Qt::Key_Left);
        QVERIFY(waitForPage(loaded, 4));
        QCOMPARE(ad.sayfa()->text(), u"2 / 3"_s);
        QVERIFY(open.fx.boxes.shown.isEmpty());
    }

    void pictureClick_data()
    {
        QTest::addColumn<QString>("arama");
        QTest::addColumn<int>("result");
        // Any target that classifies as something closes with Accepted; blank or empty text closes
        // with Rejected.
        QTest::newRow("stock word") << u"BOSCH"_s << int(QDialog::Accepted);
        QTest::newRow("tab target") << u"#KAMPANYA#"_s << int(QDialog::Accepted);
        QTest::newRow("blanks") << u"   "_s << int(QDialog::Rejected);
        QTest::newRow("empty") << QString() << int(QDialog::Rejected);
    }

    // A click on the picture closes with OK only when the page has a target.
    void pictureClick()
    {
        QFETCH(QString, arama);
        QFETCH(int, result);
        QVERIFY(advertise({ { u"Reklam"_s, arama, advertisementPicture(u"REKLAM"_s) } }));
        OpenAdvertisements open(m_server);
        QVERIFY(open.firstPageShown());
        Tacilisreklam &ad = open.ad;
        QTest::mouseClick(ad.resim(), Qt::LeftButton);
        QVERIFY(!ad.isVisible());
        QCOMPARE(ad.result(), result);
        // The dialog keeps the target text as stored, whatever the result.
        QCOMPARE(ad.arama(), arama);
    }

    void navigationByTarget_data()
    {
        QTest::addColumn<QString>("arama");
        QTest::addColumn<MainTab>("tab");
        QTest::addColumn<QString>("searched");
        // Tab targets leave the search box empty; anything else is written there unchanged and
        // searched; a blank target leaves the window on the tab it was showing.
        QTest::newRow("campaign") << u"#KAMPANYA#"_s << MainTab::Kampanyali << QString();
        QTest::newRow("new stock") << u"#YEN\u0130#"_s << MainTab::YeniStoklar << QString();
        QTest::newRow("lower case is a search") << u"#yeni#"_s << MainTab::StokListesi << u"#yeni#"_s;
        QTest::newRow("dotless I is a search") << u"#YENI#"_s << MainTab::StokListesi << u"#YENI#"_s;
        // Not typed, so the text stays as the distributor wrote it.
        QTest::newRow("turkish letters") << u"F\u0130LTRE"_s << MainTab::StokListesi << u"F\u0130LTRE"_s;
        QTest::newRow("blank") << u"   "_s << MainTab::OrjinalFiyatlar << QString();
    }

    void navigationByTarget()
    {
        QFETCH(QString, arama);
        QFETCH(MainTab, tab);
        QFETCH(QString, searched);
        MainWindowFixture fx(m_server.port());
        QVERIFY(fx.logInAs(m_server, DemoUser::Dealer));
        // A known starting tab, so a blank target can be seen to change nothing.
        fx.window->showTab(MainTab::OrjinalFiyatlar);
        QSignalSpy searches(fx.stock(), &StockTab::searchFinished);
        auto *campaign = static_cast<ProductListTab *>(fx.window->tab(MainTab::Kampanyali));
        auto *newStock = static_cast<ProductListTab *>(fx.window->tab(MainTab::YeniStoklar));
        navigateByTarget(*fx.window, arama);
        QCOMPARE(fx.window->currentTab(), tab);
        QCOMPARE(fx.araedit()->text(), searched);
        // A search may already have finished by now; otherwise wait for it, and for no search when
        // nothing was typed.
        if (!searched.isEmpty())
            QVERIFY(searches.count() == 1 || searches.wait(30000));
        else
            QCOMPARE(searches.count(), 0);
        // Let a tab's own load end before the window goes.
        QTRY_VERIFY(!campaign->load()->isRunning() && !newStock->load()->isRunning());
        QVERIFY(fx.boxes.shown.isEmpty());
    }

    // The whole way: an advertisement whose target is "#yeni#" in lower case, clicked, becomes
    // a stock search.
    void clickedAdvertisementLeadsToItsSearch()
    {
        QVERIFY(advertise({ { u"Yeni"_s, u"#yeni#"_s, advertisementPicture(u"YEN\u0130"_s) } }));
        MainWindowFixture fx(m_server.port());
        QVERIFY(fx.logInAs(m_server, DemoUser::Dealer));
        // The announcements tab is shown first, so the move to the stock list comes only from the
        // click.
        fx.window->showTab(MainTab::Duyurular);
        AdvertisementWatcher ads([](Tacilisreklam &ad) { QTest::mouseClick(ad.resim(), Qt::LeftButton); });
        QSignalSpy searches(fx.stock(), &StockTab::searchFinished);
        QVERIFY(runStartupLoad(fx));
        QCOMPARE(ads.shown, 1);
        QCOMPARE(fx.window->currentTab(), MainTab::StokListesi);
        QCOMPARE(fx.araedit()->text(), u"#yeni#"_s);
        QVERIFY(searches.count() == 1 || searches.wait(30000));
    }

    // Rows 405 pixels high in server order, the row without a picture included; a double-click
    // leads where the row points; a load that fails keeps the rows.
    void announcementsTab()
    {
        MainWindowFixture fx(m_server.port());
        QVERIFY(fx.logInAs(m_server, DemoUser::Dealer));
        fx.window->resize(1200, 900);
        fx.window->show();
        auto *tab = static_cast<AnnouncementsTab *>(fx.window->tab(MainTab::Duyurular));
        QSignalSpy loaded(tab, &AnnouncementsTab::loadFinished);
        fx.window->showTab(MainTab::Duyurular);
        // Showing the tab has already started a load, so a second start is refused.
        QVERIFY(!tab->startLoad()); // one load at a time
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.at(0).at(0).toBool(), true);

        std::vector<std::pair<QString, QString>> expected; // title, target
        std::vector<bool> withPicture;
        // Expected titles, targets and whether a picture exists come from the server's own list,
        // in its order.
        fromServer([&](TServerMethods1Client &proxy) {
            const auto screens = proxy.AcilisEkranlarVer();
            for (int i = 0; i < screens->Count(); ++i) {
                expected.emplace_back(screens->Items(i).Baslik(), screens->Items(i).Arama());
                withPicture.push_back(!screens->Items(i).Resim().isEmpty());
            }
        });
        QTableWidget *grid = tab->grid();
        QCOMPARE(grid->rowCount(), int(expected.size()));
        QVERIFY(grid->horizontalHeader()->isHidden());
        // Only the picture column shows; title and target sit in hidden columns that the
        // double-click reads.
        QCOMPARE(grid->columnWidth(AnnouncementsTab::Picture), 605);
        QVERIFY(grid->isColumnHidden(AnnouncementsTab::Title));
        QVERIFY(grid->isColumnHidden(AnnouncementsTab::Target));
        int withoutPicture = -1;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QCOMPARE(grid->rowHeight(row), 405);
            QCOMPARE(grid->item(row, AnnouncementsTab::Title)->text(), expected[std::size_t(row)].first);
            QCOMPARE(grid->item(row, AnnouncementsTab::Target)->text(), expected[std::size_t(row)].second);
            const bool hasPicture
                = !grid->item(row, AnnouncementsTab::Picture)->data(Qt::DecorationRole).isNull();
            QCOMPARE(hasPicture, bool(withPicture[std::size_t(row)]));
            if (!hasPicture)
                withoutPicture = row;
        }
        // The reference data must hold at least one row without a picture for the rest of the
        // case.
        QVERIFY(withoutPicture >= 0);
        // The badge is the advertisement count (no start-up load here), not the rows.
        QCOMPARE(fx.window->tabBadge(MainTab::Duyurular), 0);

        const QModelIndex cell = grid->model()->index(withoutPicture, AnnouncementsTab::Picture);
        grid->scrollTo(cell);
        QSignalSpy searches(fx.stock(), &StockTab::searchFinished);
        // The single click first selects the cell, then the double-click navigates by that row's
        // target.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QCOMPARE(fx.window->currentTab(), MainTab::StokListesi);
        QCOMPARE(fx.araedit()->text(), expected[std::size_t(withoutPicture)].second);
        QVERIFY(searches.count() == 1 || searches.wait(30000));

        // Shown again with the server gone: the message, and the rows stay.
        fx.pointAt(deadPort());
        fx.window->showTab(MainTab::Duyurular);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.at(1).at(0).toBool(), false);
        QCOMPARE(grid->rowCount(), int(expected.size()));
        QVERIFY(grid->isEnabled());
        // Exactly one message is shown; the earlier rows and the enabled grid are kept.
        QCOMPARE(fx.boxes.texts(), QStringList { kConnectionFailure });
    }

    // A picture text that is not hexadecimal fails the load with a message that names the
    // announcement; the rows stay as they were and the window goes on.
    void brokenPictureFailsTheLoad()
    {
        // A server that rewrites answers: in the result of AcilisEkranlarVer it puts ZZ before the
        // first FResim text, which no hexadecimal decoding accepts.
        TamperingServer hostile(
            m_server.databasePath(), [](const MethodSignature &method, std::vector<WireValue> &values) {
                if (!method.name.endsWith(u".AcilisEkranlarVer"_s))
                    return;
                QByteArray json = values.back().toJson();
                const QByteArray field = "\"FResim\":\"";
                const qsizetype at = json.indexOf(field);
                if (at >= 0)
                    values.back() = WireValue::json(json.insert(at + field.size(), "ZZ"));
            });
        MainWindowFixture fx(m_server.port());
        QVERIFY(fx.logInAs(m_server, DemoUser::Dealer));
        auto *tab = static_cast<AnnouncementsTab *>(fx.window->tab(MainTab::Duyurular));
        QSignalSpy loaded(tab, &AnnouncementsTab::loadFinished);
        fx.window->showTab(MainTab::Duyurular);
        QVERIFY(loaded.wait(30000));
        const int rows = tab->grid()->rowCount();
        QVERIFY(rows > 0);
        // The first row's title is kept to check that the error message names it.
        const QString first = tab->grid()->item(0, AnnouncementsTab::Title)->text();

        // Switching to the basket and back makes the announcements tab load again, now from the
        // rewriting server.
        fx.pointAt(hostile.port().toUShort());
        fx.window->showTab(MainTab::Sepet);
        fx.window->showTab(MainTab::Duyurular);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.at(1).at(0).toBool(), false);
        QCOMPARE(tab->grid()->rowCount(), rows);
        QVERIFY(tab->grid()->isEnabled());
        // One error message naming the announcement with the rejected picture; rows and grid stay
        // as they were.
        QCOMPARE(fx.boxes.texts(),
            QStringList {
                u"Duyurular y\u00fcklenemedi: \"%1\" ba\u015fl\u0131kl\u0131 duyurunun resmi bozuk.\r\n"
                "L\u00fctfen daha sonra tekrar deneyiniz."_s.arg(first) });
        QCOMPARE(fx.boxes.shown[0].kind, MessageKind::Error);
    }

    // With the server unreachable each loader reports once, in turn, and every element keeps
    // its design state.
    void deadServerReportsOncePerLoader()
    {
        MainWindowFixture fx(deadPort());
        // The session comes from the server directly, so the window logs in without calling the
        // dead port.
        const std::unique_ptr<TSonucBilgisi> dealer = m_server.sessionOf(DemoUser::Dealer);
        QVERIFY(dealer);
        fx.logIn(*dealer);
        AdvertisementWatcher ads;
        QVERIFY(runStartupLoad(fx));
        // Four identical messages, one per start-up loader, each of kind Error.
        QCOMPARE(fx.boxes.texts(), QStringList(4, kConnectionFailure));
        for (const auto &box : fx.boxes.shown)
            QCOMPARE(box.kind, MessageKind::Error);
        TForm1 &w = *fx.window;
        // Every element keeps its design state: the plain Kurlar label, rates of 1, no ticker
        // items, a still picture instead of an animation, zero badges and no advertisement window.
        QCOMPARE(w.kurlar()->text(), u"Kurlar"_s);
        QCOMPARE(w.lowerTicker()->itemCount(), 0);
        QVERIFY(!w.lowerTicker()->isRunning());
        QVERIFY(!w.banner()->movie());
        QVERIFY(!w.banner()->pixmap().isNull());
        QCOMPARE(w._acilisadet, 0);
        QCOMPARE(w.exchangeRates().usd, 1.0);
        QCOMPARE(w.exchangeRates().eur, 1.0);
        for (MainTab tab : { MainTab::Sepet, MainTab::YeniStoklar, MainTab::Kampanyali, MainTab::Duyurular,
                 MainTab::Bakiyeler })
            QCOMPARE(w.tabBadge(tab), 0);
        QCOMPARE(ads.shown, 0);
    }
};

QTEST_MAIN(NoticesTest)
#include "notices_test.moc"
