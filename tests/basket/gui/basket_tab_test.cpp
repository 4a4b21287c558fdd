#include "CatalogueTestSupport.h"

#include "core/basket/BasketTotals.h"
#include "core/data/NumberFormat.h"
#include "gui/basket/BasketTab.h"
#include "gui/basket/ChoiceGroup.h"
#include "gui/grid/DataGrid.h"
#include "gui/shell/BadgeTabWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace morvex::test {

namespace {

QString amount(double value)
{
    return NumberFormat::parse(floatDisplayPattern()).format(value);
}

} // namespace

class BasketTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.create(60));
        QVERIFY(m_server.start());
        m_dealer = m_server.session();
        QVERIFY(m_dealer);
    }

    void init()
    {
        m_ui = std::make_unique<MainWindowFixture>(m_server.port());
        m_ui->logIn(*m_dealer);
        m_ui->window->resize(1280, 900);
        m_ui->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ui->window.get()));
    }

    void cleanup() { m_ui.reset(); }

    // Showing the tab loads the basket, its badge and totals, the delivery types (the second
    // chosen) and the cargo kinds (none chosen); the shell hands the same basket to other screens.
    void showingTheTabLoadsTheBasket()
    {
        ShellContext &shell = *m_ui->window;
        QVERIFY(!shell.basketEverLoaded());
        m_ui->window->showTab(MainTab::Sepet);
        QVERIFY(m_ui->boxes.shown.isEmpty());
        QVERIFY(shell.basketEverLoaded());
        RecordSet &sepet = shell.basketLines();
        QCOMPARE(&sepet, &basket()->sepet());
        QCOMPARE(sepet.rowCount(), 4); // the demo dealer's basket: three lines selected, one not
        QCOMPARE(shell.tabBadge(MainTab::Sepet), 4);
        QCOMPARE(basket()->grid()->shownRowCount(), 4);

        const BasketTotals t = basketTotals(sepet);
        QVERIFY(t.genelToplam > 0);
        QCOMPARE(basket()->aratoplaml()->text(), amount(t.toplam));
        QCOMPARE(basket()->indiriml()->text(), amount(t.indirim));
        QCOMPARE(basket()->nettutarl()->text(), amount(t.araToplam));
        QCOMPARE(basket()->vergil()->text(), amount(t.vergi));
        QCOMPARE(basket()->geneltoplaml()->text(), amount(t.genelToplam));

        QVERIFY(basket()->teslimbox()->count() > 1);
        QCOMPARE(basket()->teslimbox()->selectedIndex(), 1);
        QVERIFY(basket()->boxkargo()->count() > 0);
        QVERIFY(!basket()->boxkargo()->hasSelection());

        QVERIFY(shell.reloadBasket());
        QCOMPARE(sepet.rowCount(), 4);
    }

    // A dead server: the opener's message, and the basket keeps what it held.
    void aFailedLoadKeepsTheBasket()
    {
        ShellContext &shell = *m_ui->window;
        QVERIFY(shell.reloadBasket());
        const QString total = basket()->geneltoplaml()->text();
        m_ui->pointAt(freePort());
        QVERIFY(!shell.reloadBasket());
        QCOMPARE(m_ui->boxes.texts(), QStringList { QString::fromUtf16(MessageTexts::connectionFailure) });
        QCOMPARE(shell.basketLines().rowCount(), 4);
        QCOMPARE(shell.tabBadge(MainTab::Sepet), 4);
        QCOMPARE(basket()->geneltoplaml()->text(), total);
    }

private:
    BasketTab *basket() const { return static_cast<BasketTab *>(m_ui->window->tab(MainTab::Sepet)); }

    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    std::unique_ptr<MainWindowFixture> m_ui;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::BasketTabTest)
#include "basket_tab_test.moc"
