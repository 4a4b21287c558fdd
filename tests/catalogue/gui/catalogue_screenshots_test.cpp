/*
 * Produces screenshots of the catalogue screens for a person to look at, and asserts only enough
 * to know the data loaded. A reference server is started once in initTestCase and serves every
 * slot. Each slot builds its own MainWindowFixture, logs in through showAs, loads data by a search
 * or by opening a tab, and saves the window into the folder chosen at start. The data slots pair a
 * login identity or a tab with the file name to write. The stock detail picture is grabbed inside
 * the ModalAnswer callback, because that window is modal and is cancelled before openStockDetail
 * returns.
 */
#include "CatalogueTestSupport.h"
#include "ModalAnswer.h"
#include "support/Screenshots.h"

#include "gui/catalogue/ProductListTab.h"
#include "gui/catalogue/Tstokayarinti.h"
#include "gui/grid/DataGrid.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace morvex::test {

// Pictures of the stock list with demo rows as a dealer and as staff see it, of the genuine-part
// price tab, the new and campaign products and the stock detail window, written to
// <build>/catalogue-screens for a person to look at.
class CatalogueScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.create(200));
        QVERIFY(m_server.start());
        // Amounts as a dealer's Turkish system shows them.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // screensFolder must yield a path. A failure in initTestCase skips every slot, so no slot
        // tries to write a picture into an empty folder name.
        m_folder = screensFolder(u"catalogue"_s);
        QVERIFY(!m_folder.isEmpty());
    }

    void stockList_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("file");
        QTest::newRow("dealer") << identityOf(DemoUser::Dealer) << u"stok-listesi-bayi.png"_s;
        // The staff row names its identity directly, while the dealer's comes from identityOf.
        // Either must be registered on the reference server, or showAs fails at the session
        // lookup.
        QTest::newRow("staff") << u"DEMO-PERSONEL1"_s << u"stok-listesi-personel.png"_s;
    }

    void stockList()
    {
        QFETCH(QString, identity);
        QFETCH(QString, file);
        MainWindowFixture ui(m_server.port());
        showAs(ui, identity);
        QVERIFY(ui.searchAndWait(u"FREN"_s));
        QVERIFY(ui.stock()->stok().rowCount() > 0);
        // Focusing the third row puts a highlighted row into the picture.
        ui.stock()->grid()->focusRow(2);
        save(ui, file);
    }

    void genuinePrices()
    {
        MainWindowFixture ui(m_server.port());
        showAs(ui, identityOf(DemoUser::Dealer));
        ui.window->showTab(MainTab::OrjinalFiyatlar);
        ui.genuine()->orvexedit()->setText(u"FREN"_s);
        // The spy exists before Return is pressed, so a searchFinished emitted during the key
        // handling is still counted. The wait allows up to 60 s.
        QSignalSpy finished(ui.genuine(), &GenuinePricesTab::searchFinished);
        QTest::keyClick(ui.genuine()->orvexedit(), Qt::Key_Return);
        QVERIFY(finished.wait(60000));
        QVERIFY(ui.genuine()->orvexListe().rowCount() > 0);
        save(ui, u"orjinal-fiyatlar.png"_s);
    }

    void productTabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("file");
        QTest::newRow("new products") << int(MainTab::YeniStoklar) << u"yeni-stoklar.png"_s;
        QTest::newRow("campaign") << int(MainTab::Kampanyali) << u"kampanyali.png"_s;
    }

    void productTabs()
    {
        QFETCH(int, tab);
        QFETCH(QString, file);
        MainWindowFixture ui(m_server.port());
        showAs(ui, identityOf(DemoUser::Dealer));
        // The cast takes both data-row tabs to be ProductListTab instances.
        auto *list = static_cast<ProductListTab *>(ui.window->tab(MainTab(tab)));
        // Spying before showTab catches a load that starts when the tab is first shown.
        QSignalSpy loaded(list, &ProductListTab::loadFinished);
        ui.window->showTab(MainTab(tab));
        QVERIFY(loaded.wait(60000));
        QVERIFY(list->records().rowCount() > 0);
        // Columns are sized on a resize, as the window does when the dealer maximises it, by
        // weight on a screen as wide as the window.
        list->grid()->setScreenWidth(1366);
        // 767 is one pixel short of the 768 that showAs set, so the size really changes. The
        // window then gets the resize that sizes the columns at 1366.
        ui.window->resize(1366, 767);
        list->grid()->focusRow(1);
        save(ui, file);
    }

    void stockDetail_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("file");
        QTest::newRow("dealer") << identityOf(DemoUser::Dealer) << u"sepete-ekle-bayi.png"_s;
        QTest::newRow("staff BDM") << u"DEMO-BOLGE"_s << u"sepete-ekle-bdm.png"_s;
    }

    void stockDetail()
    {
        QFETCH(QString, identity);
        QFETCH(QString, file);
        MainWindowFixture ui(m_server.port());
        ui.window->setExchangeRates({ 34.25, 37.10 });
        showAs(ui, identity);
        QVERIFY(ui.searchAndWait(u"FREN"_s));
        QImage image;
        ModalAnswer<Tstokayarinti> answer;
        // Runs while the modal window is open. The quantity is set to 4, and qWait(100) lets
        // queued events run so the grab shows the fields after the change. Cancelling then closes
        // the window.
        answer([&](Tstokayarinti &w) {
            w.adet()->setValue(4);
            QTest::qWait(100);
            image = w.grab().toImage();
            w.cancelButton()->click();
        });
        // The callback is registered before openStockDetail, because that call returns only once
        // the modal window has closed.
        ui.stock()->grid()->focusRow(1);
        ui.stock()->openStockDetail();
        // The picture is written from the grabbed image rather than through save, since the detail
        // window is already closed here.
        QVERIFY(writeScreenshot(image, m_folder, file));
    }

private:
    // The main window at 1366 × 768 as the account registered to `identity` sees it.
    void showAs(MainWindowFixture &ui, const QString &identity)
    {
        // Looks up the session registered for the identity on the reference server; an unknown
        // identity fails here.
        const auto session = m_server.session(identity);
        QVERIFY(session);
        ui.logIn(*session);
        ui.window->setSellerLabels();
        ui.window->resize(1366, 768);
        ui.window->show();
        // Waiting for exposure means the window is on screen before anything is searched or
        // grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(ui.window.get()));
    }

    void save(MainWindowFixture &ui, const QString &file)
    {
        QVERIFY(saveScreenshot(ui.window.get(), m_folder, file));
    }

    ReferenceServer m_server;
    // Set once in initTestCase and shared by every slot.
    QString m_folder;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::CatalogueScreenshots)
#include "catalogue_screenshots_test.moc"
