/*
 * Runs Qt Test checks on the order-status tab of the main window against a demo reference server,
 * comparing what the tab and its windows show with the server's own answers. initTestCase starts
 * the demo once and keeps the dealer's order list in m_orders. Each test then builds a new
 * logged-in window through showOrders, which waits for the tab's first loadFinished, and cleanup
 * destroys that window afterwards. Data-driven tests repeat their checks for each user type given
 * in the _data rows. Dialogs opened while a ModalCatcher lives are reported to it by class name,
 * and m_ui->boxes records message boxes so a test can require none, or a given text.
 */
#include "AccountTestSupport.h"

#include "core/account/OrderTotals.h"
#include "core/data/NumberFormat.h"
#include "gui/account/AccountPanels.h"
#include "gui/account/AccountWindows.h"
#include "gui/account/OrdersTab.h"
#include "gui/account/Tayrinti_siparis.h"
#include "gui/account/Ttumsiparisler.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace morvex::test {

class OrdersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests. m_orders later gives the expected row count after a failed
    // reload and the source of an order with a seller's note.
    void initTestCase()
    {
        QVERIFY(startDemo(m_server, m_dealer));
        m_orders = fetch(
            m_server, [&](TServerMethods1Client &p) { return p.OncekiSiparisler2(m_dealer->CARINO()); });
        QVERIFY(m_orders.rowCount() >= 3);
    }

    // Dropping the fixture after every test means the next showOrders always starts from a new
    // login and a new window.
    void cleanup() { m_ui.reset(); }

    void listShowsTheAccountsOrders_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("dealer") << 0;
        QTest::newRow("staff 1") << 1;
        QTest::newRow("staff 2") << 2;
        QTest::newRow("type 3") << 3;
    }
    // The tab is loaded for the dealer's account, but the expected list is fetched for whatever
    // account the logged-in session reports. This keeps the comparison right for every user type.
    void listShowsTheAccountsOrders()
    {
        QFETCH(int, type);
        OrdersTab *tab = showOrders(type, m_dealer->CARINO());
        QVERIFY(tab);
        const int carino = m_ui->window->session().CARINO();
        const RecordSet orders
            = fetch(m_server, [&](TServerMethods1Client &p) { return p.OncekiSiparisler2(carino); });
        QVERIFY(orders.rowCount() > 0);
        QCOMPARE(tab->ONCEKILER().rowCount(), orders.rowCount());
        // The grid filters nothing: it shows exactly as many rows as the record set holds.
        QCOMPARE(tab->grid()->shownRowCount(), orders.rowCount());
        const RecordSet &set = tab->ONCEKILER();
        QCOMPARE(set.field(field(set, u"NETTUTAR")).displayPattern, floatDisplayPattern());
        DataGrid *grid = tab->grid();
        QCOMPARE(grid->columnWidth(grid->columnOf(u"VERENINNOTU")), 200);
        QCOMPARE(grid->columnWidth(grid->columnOf(u"ALANNOTU")), 200);
        const int seller = grid->columnOf(u"SATICINOTU");
        // The seller's note column is shown, and offered, only to staff types 1 and 2. For types 0
        // and 3 it is neither, so its width is checked only when it is shown.
        const bool staff = type == 1 || type == 2;
        QCOMPARE(grid->isColumnShown(seller), staff);
        QCOMPARE(grid->isColumnOffered(seller), staff);
        if (staff)
            QCOMPARE(grid->columnWidth(seller), 200);
        // A successful load must not raise any message box.
        QVERIFY(m_ui->boxes.shown.isEmpty());
    }

    void aFailedLoadSaysSoAndKeepsTheList()
    {
        OrdersTab *tab = showOrders(0, m_dealer->CARINO());
        QVERIFY(tab);
        // Pointing the window at this listener's port makes the reload below fail with the
        // connection-failure message.
        CountingListener dead;
        m_ui->pointAt(dead.port());
        QSignalSpy finished(tab, &OrdersTab::loadFinished);
        QVERIFY(tab->load());
        QVERIFY(finished.wait(30000));
        // The first argument of loadFinished is false when the load failed.
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(
            m_ui->boxes.texts(), QStringList { QStringView(MessageTexts::connectionFailure).toString() });
        // The rows from the earlier successful load stay in place rather than being cleared, and
        // the grid is usable again afterwards.
        QCOMPARE(tab->ONCEKILER().rowCount(), m_orders.rowCount());
        QVERIFY(tab->grid()->isEnabled());
    }

    void detailShowsLinesTotalsAndFooter_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("dealer") << 0;
        QTest::newRow("staff 1") << 1;
        QTest::newRow("staff 2") << 2;
    }
    void detailShowsLinesTotalsAndFooter()
    {
        QFETCH(int, type);
        // An order whose seller's note is set.
        int idno = 0;
        // Stops at the first order whose seller's note is not blank. If no order has one, idno
        // stays 0 and the check below fails.
        for (int row = 0; row < m_orders.rowCount() && !idno; ++row) {
            if (!m_orders.text(row, field(m_orders, u"SATICINOTU")).trimmed().isEmpty())
                idno = m_orders.int32(row, field(m_orders, u"IDNO"));
        }
        QVERIFY(idno);
        QVERIFY(showOrders(type, m_dealer->CARINO()));
        const RecordSet lines = fetch(
            m_server, [&](TServerMethods1Client &p) { return p.SiparisAyrintisi(m_dealer->CARINO(), idno); });
        QVERIFY(lines.rowCount() > 0);

        // The detail window is built directly and loaded synchronously with load(), rather than
        // opened modally from the tab.
        Tayrinti_siparis window(*m_ui->window, { idno }, m_ui->window.get());
        QVERIFY(window.load());
        QCOMPARE(window.sepet().rowCount(), lines.rowCount());
        // The expected texts come from the same core helpers applied to the server's lines. The
        // five total boxes must therefore match text for text, in this order: total, discount,
        // subtotal, tax and grand total.
        const OrderTotalTexts expected = orderTotalTexts(orderTotals(lines));
        TotalsBox *totals = window.panel()->totals();
        QCOMPARE(totals->value(0), expected.toplam);
        QCOMPARE(totals->value(1), expected.indirimToplam);
        QCOMPARE(totals->value(2), expected.araToplam);
        QCOMPARE(totals->value(3), expected.vergi);
        QCOMPARE(totals->value(4), expected.genelToplam);
        QVERIFY(!window.panel()->orderInfo()->value(0).isEmpty()); // "Sipariş Durumu:"
        const QString memo = window.panel()->receiverNote()->toPlainText();
        const bool staff = type == 1 || type == 2;
        // Staff see the seller's note appended to the receiver's memo after a dashed separator
        // line. A dealer gets neither that text nor a seller's note in the lower panel.
        QCOMPARE(memo.contains(u"----------------------\nSatıcı Notu:\n"_s), staff);
        QCOMPARE(window.asagi().SaticiNotu().isEmpty(), !staff);
        const QSize screen = m_ui->window->screen()->geometry().size();
        // The window size is derived from the screen; a 1920 x 1080 screen, for example, gives
        // 1820 x 930.
        QCOMPARE(window.size(), QSize(screen.width() - 100, screen.height() - 150));
        // The footer: row count and the sums of "Miktar" and "Kalan Bakiye".
        QCOMPARE(window.grid()->footerText(window.grid()->columnOf(u"VERILISTARIHI")),
            QString::number(lines.rowCount()));
    }

    void menuAndDoubleClickOpenTheFocusedOrder()
    {
        OrdersTab *tab = showOrders(0, m_dealer->CARINO());
        QVERIFY(tab);
        // Row 1 is the second order. initTestCase required at least three orders, so this row
        // exists.
        tab->grid()->focusRow(1);
        {
            int rows = -1;
            // The callback runs for each dialog caught. Reading the row count there shows the
            // window really loaded the order's lines before it closed.
            ModalCatcher catcher([&](QDialog *d) {
                if (auto *w = qobject_cast<Tayrinti_siparis *>(d))
                    rows = w->sepet().rowCount();
            });
            actionOf(tab->menu(), u"Siparişi İncele"_s)->trigger();
            QCOMPARE(catcher.names(), QStringList { u"Tayrinti_siparis"_s });
            QVERIFY(rows > 0);
        }
        {
            ModalCatcher catcher;
            // Activating the row, as a double-click does, must open the same single detail window
            // as the menu action.
            Q_EMIT tab->grid()->rowActivated(1);
            QCOMPARE(catcher.names(), QStringList { u"Tayrinti_siparis"_s });
        }
    }

    void withoutAFocusedOrderNothingOpens()
    {
        // A staff user working on its own account, which has no orders.
        OrdersTab *tab = showOrders(1, 0);
        QVERIFY(tab);
        QCOMPARE(tab->ONCEKILER().rowCount(), 0);
        ModalCatcher catcher;
        // Both the menu action and a direct inspectOrder call are tried. With no focused row,
        // neither may open a dialog or show a message.
        actionOf(tab->menu(), u"Siparişi İncele"_s)->trigger();
        tab->inspectOrder();
        // The short wait lets any queued work run before the catcher is checked.
        QTest::qWait(50);
        QVERIFY(catcher.names().isEmpty());
        QVERIFY(m_ui->boxes.shown.isEmpty());
    }

    void allOrdersAndOneItemsOrders_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("dealer") << 0;
        QTest::newRow("staff 1") << 1;
        QTest::newRow("type 3") << 3;
    }
    void allOrdersAndOneItemsOrders()
    {
        QFETCH(int, type);
        OrdersTab *tab = showOrders(type, m_dealer->CARINO());
        QVERIFY(tab);
        const int carino = m_ui->window->session().CARINO();
        // Passing stock number 0 asks for every item's orders. The window opened from the menu
        // must show exactly this many rows.
        const RecordSet all
            = fetch(m_server, [&](TServerMethods1Client &p) { return p.TumSiparislerVer(carino, 0); });
        QVERIFY(all.rowCount() > 0);

        int shown = -1;
        bool eldeki = false, durum = false, durumOffered = false;
        QPoint position;
        // The callback copies the dialog's state into locals while the dialog exists, so it can be
        // compared after the trigger returns.
        ModalCatcher catcher([&](QDialog *d) {
            auto *w = qobject_cast<Ttumsiparisler *>(d);
            QVERIFY(w);
            shown = w->bakiyesepet().rowCount();
            eldeki = w->grid()->isColumnShown(w->grid()->columnOf(u"ELDEKI"));
            durum = w->grid()->isColumnShown(w->grid()->columnOf(u"DURUM"));
            durumOffered = w->grid()->isColumnOffered(w->grid()->columnOf(u"DURUM"));
            position = w->pos();
        });
        actionOf(tab->menu(), u"Tüm Siparişler"_s)->trigger();
        QCOMPARE(catcher.names(), QStringList { u"Ttumsiparisler"_s });
        QCOMPARE(shown, all.rowCount());
        // ELDEKI is shown only to staff types 1 and 2. DURUM is shown and offered to every type
        // except 3.
        QCOMPARE(eldeki, type == 1 || type == 2);
        QCOMPARE(durum, type != 3);
        QCOMPARE(durumOffered, type != 3);
        QCOMPARE(position, QPoint(50, 50));

        // One stock item: only its lines.
        const int stokno = all.int32(0, field(all, u"STOK_STOKNO"));
        Ttumsiparisler item(*m_ui->window, { stokno }, m_ui->window.get());
        QVERIFY(item.load());
        QVERIFY(item.bakiyesepet().rowCount() > 0);
        QVERIFY(item.bakiyesepet().rowCount() <= all.rowCount());
        for (int row = 0; row < item.bakiyesepet().rowCount(); ++row)
            QCOMPARE(item.bakiyesepet().int32(row, field(item.bakiyesepet(), u"STOK_STOKNO")), stokno);
    }

    void stockListOpensTheItemsOrdersAndTheBalances()
    {
        QVERIFY(showOrders(0, m_dealer->CARINO()));
        // Searching the stock tab gives a focused item whose number the orders window must
        // receive. The two menu actions must open their windows in the order they were triggered.
        QVERIFY(m_ui->searchAndWait(u"FREN"_s));
        StockTab *stock = m_ui->stock();
        QVERIFY(stock->stok().rowCount() > 0);
        QVERIFY(stock->grid()->focusRow(0));
        const int stokno = stock->grid()->focusedValue(u"STOK_STOKNO").toInt();
        int asked = -1;
        ModalCatcher catcher([&](QDialog *d) {
            if (auto *w = qobject_cast<Ttumsiparisler *>(d))
                asked = w->request().stokno;
        });
        actionOf(stock->popstok(), u"Siparişleri Göster"_s)->trigger();
        actionOf(stock->popstok(), u"Sipariş Bakiyeleriniz"_s)->trigger();
        QCOMPARE(catcher.names(), QStringList({ u"Ttumsiparisler"_s, u"Tbakiyesiparisler"_s }));
        QCOMPARE(asked, stokno);
        QVERIFY(m_ui->boxes.shown.isEmpty());
    }

private:
    // The main window logged in as a user of `type` working for `carino` (0: the user's own),
    // with the order-status tab shown and loaded.
    OrdersTab *showOrders(int type, int carino)
    {
        // Yields null when no session of that type exists, so callers fail at QVERIFY(tab).
        auto session = sessionOfType(m_server, type, carino ? carino : 0);
        if (!session)
            return nullptr;
        // An account number of 0 replaces the session with the identity's own session, so the user
        // works for itself.
        if (carino == 0)
            session = m_server.session(identityOfType(type));
        // A new fixture replaces any earlier one, so one test's window never carries over into the
        // next.
        m_ui = std::make_unique<MainWindowFixture>(m_server.port());
        m_ui->logIn(*session);
        m_ui->window->resize(1280, 800);
        m_ui->window->show();
        if (!QTest::qWaitForWindowExposed(m_ui->window.get()))
            return nullptr;
        // The spy is connected before showTab, since showing the tab starts its load. If the load
        // already finished during showTab, the spy is not empty and no wait is needed; otherwise
        // it waits up to 30 s.
        auto *tab = static_cast<OrdersTab *>(m_ui->window->tab(MainTab::SiparisDurumlari));
        QSignalSpy finished(tab, &OrdersTab::loadFinished);
        m_ui->window->showTab(MainTab::SiparisDurumlari);
        if (finished.isEmpty() && !finished.wait(30000))
            return nullptr;
        return tab;
    }

    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    RecordSet m_orders;
    // Rebuilt by every showOrders call and released in cleanup.
    std::unique_ptr<MainWindowFixture> m_ui;
};

} // namespace morvex::test

// The generated main runs the private slots in declaration order, feeding each data-driven test
// from its _data slot.
QTEST_MAIN(morvex::test::OrdersTest)
#include "account_orders_test.moc"
