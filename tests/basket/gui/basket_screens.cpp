// The basket tab with lines and the order confirmation, rendered to PNG files in the build folder.
#include "BasketTestSupport.h"

#include "core/basket/OrderRules.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>

namespace morvex::test {

class BasketScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the Turkish locale for numbers and text in the captures. One server is created and
    // started for the whole run, and both screens log in to it.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // An empty folder name means there is no place to write the pictures, so the run stops
        // here.
        m_folder = screensFolder(u"basket"_s);
        QVERIFY(!m_folder.isEmpty());
        QVERIFY(m_server.create(60));
        QVERIFY(m_server.start());
    }

    void basketWithLines()
    {
        MainWindowFixture ui(m_server.port());
        const auto session = m_server.session();
        QVERIFY(session);
        ui.logIn(*session);
        ui.window->setSellerLabels();
        auto *basket = static_cast<BasketTab *>(ui.window->tab(MainTab::Sepet));
        basket->grid()->setScreenWidth(1366); // as on the dealer's screen, not the offscreen one
        ui.window->resize(1366, 768);
        ui.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui.window.get()));
        ui.window->showTab(MainTab::Sepet);
        QCOMPARE(basket->sepet().rowCount(), 4);
        // Chooses the first cargo kind and the first real company (entry 0 is blank), so the
        // picture shows a filled-in order.
        clickChoice(basket->boxkargo(), 0);
        basket->kargocombo()->setCurrentIndex(1);
        basket->aciklamagir()->setPlainText(u"Öğleden önce teslim edilirse sevinirim."_s);
        // Focuses a row so the picture also shows a current line.
        basket->grid()->focusRow(1);
        // No message box may have been shown, so the capture holds only the tab.
        QVERIFY(ui.boxes.shown.isEmpty());
        save(ui.window.get(), u"sepet.png"_s);
    }

    void confirmation()
    {
        // A shown owner window gives the confirmation window a parent to appear over.
        QWidget owner;
        owner.resize(800, 600);
        owner.show();
        TONAYSIP window(&owner);
        OrderSummary s;
        s.user = u"BAYI0"_s;
        s.account = u"YILDIZ OTO YEDEK PARÇA LTD. ŞTİ."_s;
        s.deliveryType = u"Kargo ile Gönderim"_s;
        s.cargoKind = u"Anlaşmalı Kargo"_s;
        s.grandTotal = u"12.345,67"_s;
        s.cargoCompany = u"Yurtiçi Kargo"_s;
        // The message contains CR LF, so the summary area shows it over two lines.
        s.message = u"Öğleden önce teslim edilirse sevinirim.\r\nİkinci satır"_s;
        window.setSummary(orderSummaryText(s));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        save(&window, u"siparis-onay.png"_s);
    }

private:
    // A failed capture fails the test that called save.
    void save(QWidget *widget, const QString &file) { QVERIFY(saveScreenshot(widget, m_folder, file)); }

    ReferenceServer m_server;
    QString m_folder;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::BasketScreens)
#include "basket_screens.moc"
