/*
 * Saves pictures of account tabs, detail windows and dialogs built on the demo data, rather than
 * checking values. Each slot logs in as a given user type through logIn, then loads a tab or
 * builds a window directly and writes its image into the folder chosen in initTestCase. Detail
 * windows and dialogs are shown through saveWindow, which can first resize them to their 1920 x
 * 1080 size, then shows, captures and hides them. cleanup drops the window fixture after each
 * slot.
 */
#include "AccountTestSupport.h"
#include "support/Screenshots.h"

#include "gui/account/BalancesTab.h"
#include "gui/account/OrdersTab.h"
#include "gui/account/StatementTab.h"
#include "gui/account/Tayrinti_fatura.h"
#include "gui/account/Tayrinti_siparis.h"
#include "gui/account/Tayrinti_tahsilat.h"
#include "gui/account/Tbakiyedegistir.h"
#include "gui/account/Tbakiyesiparisler.h"
#include "gui/account/Tfiyatdegistir.h"
#include "gui/account/Ttumsiparisler.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace morvex::test {

// Pictures of every account window with demo data, written to <build>/account-screens for a
// person to look at: the order-status and statement tabs, the order detail and movements, the
// invoice and collection, the balances embedded and modal, and the two change dialogs.
class AccountScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDemo(m_server, m_dealer));
        // An empty folder path means there is nowhere to write, and it stops the suite before any
        // picture is taken.
        m_folder = screensFolder(u"account"_s);
        QVERIFY(!m_folder.isEmpty());
    }

    void cleanup() { m_ui.reset(); }

    void ordersTab()
    {
        logIn(1);
        auto *tab = static_cast<OrdersTab *>(m_ui->window->tab(MainTab::SiparisDurumlari));
        QSignalSpy finished(tab, &OrdersTab::loadFinished);
        m_ui->window->showTab(MainTab::SiparisDurumlari);
        // Either the load already finished while the tab was being shown, or the test waits up to
        // 30 s for it.
        QVERIFY(!finished.isEmpty() || finished.wait(30000));
        save(m_ui->window.get(), u"siparis-durumlari-personel.png"_s);

        // Takes the fourth order of the staff view, so the demo must hold at least four.
        const int idno = tab->ONCEKILER().int32(3, field(tab->ONCEKILER(), u"IDNO"));
        Tayrinti_siparis detail(*m_ui->window, { idno }, m_ui->window.get());
        QVERIFY(detail.load());
        saveWindow(&detail, u"siparis-ayrintisi.png"_s, true);

        // Stock number 0 asks for every item's orders. The role is applied by hand because the
        // window is built directly, and it selects the columns staff type 1 sees.
        Ttumsiparisler movements(*m_ui->window, { 0 }, m_ui->window.get());
        movements.applyRole(userRoleFor(1, {}));
        QVERIFY(movements.load());
        saveWindow(&movements, u"siparis-hareketleri.png"_s, true);
    }

    void statementAndDocuments()
    {
        logIn(0);
        auto *tab = static_cast<StatementTab *>(m_ui->window->tab(MainTab::CariEkstre));
        QSignalSpy finished(tab, &StatementTab::loadFinished);
        m_ui->window->showTab(MainTab::CariEkstre);
        QVERIFY(!finished.isEmpty() || finished.wait(30000));
        save(m_ui->window.get(), u"cari-ekstre.png"_s);

        const RecordSet &rows = tab->EKSTRE();
        int invoice = 0, collection = 0;
        // Keeps the first row whose type name contains "Fatura" and the first "Tahsilat" row, as
        // the invoice and the collection to picture.
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QString type = rows.text(row, field(rows, u"TURADI"));
            const int idno = rows.int32(row, field(rows, u"IDNO"));
            if (!invoice && type.contains(u"Fatura"_s))
                invoice = idno;
            if (!collection && type == u"Tahsilat"_s)
                collection = idno;
        }
        Tayrinti_fatura fatura(*m_ui->window, { invoice }, m_ui->window.get());
        QVERIFY(fatura.load());
        saveWindow(&fatura, u"evrak-ayrintisi-fatura.png"_s, true);

        Tayrinti_tahsilat tahsilat(*m_ui->window, { collection }, m_ui->window.get());
        QVERIFY(tahsilat.load());
        // The collection window is saved at its own size, not screen-sized.
        saveWindow(&tahsilat, u"evrak-ayrinti-tahsilat.png"_s);
    }

    void balances()
    {
        logIn(2);
        m_ui->window->showTab(MainTab::Bakiyeler);
        auto *tab = static_cast<BalancesTab *>(m_ui->window->tab(MainTab::Bakiyeler));
        QVERIFY(tab->balancesWindow());
        // Focusing row 2 highlights a row in the picture of the embedded balances window.
        tab->balancesWindow()->grid()->focusRow(2);
        save(m_ui->window.get(), u"bakiyeler-personel2.png"_s);

        Tbakiyesiparisler modal(*m_ui->window, { BalancesHost::Modal }, m_ui->window.get());
        modal.applyRole(userRoleFor(2, {}));
        QVERIFY(modal.load());
        saveWindow(&modal, u"bakiye-siparisler-modal.png"_s, true);

        Tbakiyedegistir quantity(m_ui->window.get());
        // The quantity dialog is filled from the first balance row of the modal window above.
        quantity.fill(modal.bakiyesepet(), 0, true);
        saveWindow(&quantity, u"bakiye-degistir.png"_s);

        Tfiyatdegistir price(m_ui->window.get());
        // Fixed sample values give the price dialog something to display.
        price.preset(1234.5, 12.5);
        saveWindow(&price, u"fiyat-degistir.png"_s);
    }

private:
    void logIn(int type)
    {
        auto session = sessionOfType(m_server, type, m_dealer->CARINO());
        QVERIFY(session);
        m_ui = std::make_unique<MainWindowFixture>(m_server.port());
        m_ui->logIn(*session);
        m_ui->window->setSellerLabels();
        m_ui->window->resize(1366, 768);
        m_ui->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ui->window.get()));
    }

    // A modal window shown without its event loop. One sized from the screen takes the size it
    // has on a 1920 x 1080 screen (the offscreen screen is smaller).
    void saveWindow(QWidget *window, const QString &file, bool screenSized = false)
    {
        // Adds the difference between 1920 x 1080 and the actual screen to the window's size. For
        // example, on a 1024 x 768 screen a 924 x 618 window grows by 896 x 312, becoming 1820 x
        // 930.
        if (screenSized)
            window->resize(window->size() + QSize(1920, 1080) - window->screen()->geometry().size());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        save(window, file);
        // Hiding the window after the capture keeps it out of later pictures.
        window->hide();
    }

    void save(QWidget *window, const QString &file) { QVERIFY(saveScreenshot(window, m_folder, file)); }

    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    std::unique_ptr<MainWindowFixture> m_ui;
    // Set once in initTestCase; every picture is written here.
    QString m_folder;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::AccountScreens)
#include "account_screens_test.moc"
