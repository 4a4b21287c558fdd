// Sending the order: the four checks, the confirmation window, SiparisKaydet and what follows.
#include "BasketTestSupport.h"

#include "core/basket/OrderRules.h"
#include "core/data/NumberFormat.h"
#include "gui/basket/BasketTexts.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace morvex::test {

class BasketOrderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Every test sends or changes the basket: each gets a fresh demo database.
        m_server = std::make_unique<ReferenceServer>();
        QVERIFY(m_server->create(60));
        QVERIFY(m_server->start());
        m_dealer = m_server->session();
        QVERIFY(m_dealer);
        m_ui = std::make_unique<MainWindowFixture>(m_server->port());
        m_ui->logIn(*m_dealer);
        m_ui->window->resize(1280, 900);
        m_ui->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ui->window.get()));
        m_ui->window->showTab(MainTab::Sepet);
        QCOMPARE(basket()->sepet().rowCount(), 4);
    }

    void cleanup()
    {
        m_ui.reset();
        m_server.reset();
    }

    // Each missing choice gives its own warning, in the order of the checks; nothing is sent and
    // no confirmation is shown.
    void theChecksRunInOrder()
    {
        ServerView server(*m_server);
        const int carino = m_dealer->CARINO();
        const int ordersBefore = server.orders(carino).rowCount();
        ConfirmationAnswer none(false);

        // No line selected: the first message although nothing else is chosen either.
        const RecordSet lines = server.basket(carino);
        for (int row = 0; row < lines.rowCount(); ++row)
            server.select(lines.int32(row, lines.fieldIndex(u"SIRANO")), 0);
        QVERIFY(basket()->reloadBasket());
        basket()->teslimbox()->select(-1);
        sendAndExpectWarning(baskettexts::nothingToSend());

        server.select(lines.int32(0, lines.fieldIndex(u"SIRANO")), 1);
        QVERIFY(basket()->reloadBasket());
        sendAndExpectWarning(baskettexts::chooseDeliveryType());

        basket()->teslimbox()->select(0);
        sendAndExpectWarning(baskettexts::chooseCargoKind());

        // A kind chosen: the company list starts with no choice, then the blank entry.
        clickChoice(basket()->boxkargo(), 0);
        QCOMPARE(basket()->kargocombo()->currentIndex(), -1);
        m_ui->window->activateWindow();
        sendAndExpectWarning(baskettexts::chooseCargoCompany());
        QTRY_VERIFY(basket()->kargocombo()->hasFocus());
        basket()->kargocombo()->setCurrentIndex(0);
        QCOMPARE(basket()->kargocombo()->currentText(), u" "_s);
        sendAndExpectWarning(baskettexts::chooseCargoCompany());

        // Showing the tab again rebuilds the kinds with none chosen; the company stays shown.
        basket()->kargocombo()->setCurrentIndex(1);
        m_ui->window->showTab(MainTab::StokListesi);
        m_ui->window->showTab(MainTab::Sepet);
        QVERIFY(!basket()->boxkargo()->hasSelection());
        QCOMPARE(basket()->kargocombo()->currentIndex(), 1);
        sendAndExpectWarning(baskettexts::chooseCargoKind());

        QCOMPARE(none.shown, 0);
        QCOMPARE(server.orders(carino).rowCount(), ordersBefore);
    }

    // A complete order: the summary, "Evet", the order on the server, the selected lines gone,
    // the memo emptied; the choices stay as they were.
    void aCompleteOrderIsSent()
    {
        ServerView server(*m_server);
        const int carino = m_dealer->CARINO();
        const int ordersBefore = server.orders(carino).rowCount();
        chooseEverything();
        const QString total = basket()->geneltoplaml()->text();

        ConfirmationAnswer evet(true);
        sendAndCollect();
        QCOMPARE(evet.shown, 1);
        OrderSummary expected;
        expected.user = m_dealer->ADI();
        expected.account = m_dealer->CariAdi();
        expected.deliveryType = basket()->teslimbox()->text(1);
        expected.cargoKind = basket()->boxkargo()->text(0);
        expected.grandTotal = total;
        expected.cargoCompany = basket()->kargocombo()->itemText(1);
        expected.message = u"Acele lütfen\r\nİkinci satır"_s;
        QCOMPARE(evet.summary, orderSummaryText(expected));
        QVERIFY(evet.shownText.contains(u"\nAçıklama : Acele lütfen\nİkinci satır"_s));

        QCOMPARE(m_ui->boxes.texts(), QStringList { baskettexts::orderSent() });
        QCOMPARE(m_ui->boxes.shown.front().kind, MessageKind::Information);
        const RecordSet orders = server.orders(carino);
        QCOMPARE(orders.rowCount(), ordersBefore + 1);
        // The newest order comes first, with the choices and the message as sent.
        const auto newest = [&](QStringView field) { return orders.text(0, orders.fieldIndex(field)); };
        QCOMPARE(newest(u"TESLIM"), expected.deliveryType);
        QCOMPARE(newest(u"KARGO"), expected.cargoKind);
        QCOMPARE(newest(u"KARGOADI"), expected.cargoCompany);
        QCOMPARE(newest(u"VERENINNOTU"), expected.message);

        // Only the line that was not selected is left, here and on the server.
        QCOMPARE(basket()->sepet().rowCount(), 1);
        QCOMPARE(server.basket(carino).rowCount(), 1);
        QCOMPARE(m_ui->window->tabBadge(MainTab::Sepet), 1);
        QCOMPARE(basket()->geneltoplaml()->text(), NumberFormat::parse(floatDisplayPattern()).format(0));
        QVERIFY(basket()->aciklamagir()->toPlainText().isEmpty());
        QCOMPARE(basket()->teslimbox()->selectedIndex(), 1);
        QCOMPARE(basket()->boxkargo()->selectedIndex(), 0);
        QCOMPARE(basket()->kargocombo()->currentIndex(), 1);
    }

    // "Hayır" sends nothing and changes nothing.
    void noChangesNothing()
    {
        ServerView server(*m_server);
        const int carino = m_dealer->CARINO();
        const int ordersBefore = server.orders(carino).rowCount();
        chooseEverything();

        ConfirmationAnswer hayir(false);
        QVERIFY(sendAndCollect().isEmpty());
        QCOMPARE(hayir.shown, 1);
        QCOMPARE(server.orders(carino).rowCount(), ordersBefore);
        QCOMPARE(basket()->sepet().rowCount(), 4);
        QCOMPARE(server.basket(carino).rowCount(), 4);
        QCOMPARE(basket()->aciklamagir()->toPlainText(), u"Acele lütfen\nİkinci satır"_s);
        QCOMPARE(basket()->kargocombo()->currentIndex(), 1);
    }

    // The server is gone when "Evet" is pressed: the opener's message, then the failure; the
    // basket and the memo stay for another try.
    void aFailedSendKeepsEverything()
    {
        chooseEverything();
        m_server->stop();

        ConfirmationAnswer evet(true);
        const QList<ScriptedMessageBoxes::Shown> shown = sendAndCollect();
        QCOMPARE(evet.shown, 1);
        QCOMPARE(m_ui->boxes.texts(),
            QStringList({ QString::fromUtf16(MessageTexts::connectionFailure), baskettexts::orderFailed() }));
        QCOMPARE(shown.back().kind, MessageKind::Error);
        QCOMPARE(basket()->sepet().rowCount(), 4);
        QCOMPARE(m_ui->window->tabBadge(MainTab::Sepet), 4);
        QCOMPARE(basket()->aciklamagir()->toPlainText(), u"Acele lütfen\nİkinci satır"_s);
    }

private:
    BasketTab *basket() const { return static_cast<BasketTab *>(m_ui->window->tab(MainTab::Sepet)); }

    void chooseEverything()
    {
        QCOMPARE(basket()->teslimbox()->selectedIndex(), 1);
        clickChoice(basket()->boxkargo(), 0);
        QVERIFY(basket()->kargocombo()->count() > 1);
        basket()->kargocombo()->setCurrentIndex(1);
        basket()->aciklamagir()->setPlainText(u"Acele lütfen\nİkinci satır"_s);
    }

    // Presses "Gönder" and returns the message boxes it showed.
    QList<ScriptedMessageBoxes::Shown> sendAndCollect()
    {
        m_ui->boxes.shown.clear();
        QTest::mouseClick(basket()->gonder(), Qt::LeftButton);
        return m_ui->boxes.shown;
    }

    void sendAndExpectWarning(const QString &text)
    {
        sendAndCollect();
        QCOMPARE(m_ui->boxes.texts(), QStringList { text });
        QCOMPARE(m_ui->boxes.shown.front().kind, MessageKind::Warning);
        QCOMPARE(m_ui->boxes.shown.front().buttons, MessageButtons(MessageButton::Ok));
    }

    std::unique_ptr<ReferenceServer> m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    std::unique_ptr<MainWindowFixture> m_ui;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::BasketOrderTest)
#include "basket_order_test.moc"
