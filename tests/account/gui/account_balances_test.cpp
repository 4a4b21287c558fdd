/*
 * Drives the order balances window against a reference server on the demo database, logging in as
 * each customer type. Each check compares what the window shows or does with a fresh BakiyelerVer
 * fetched as staff over its own connection, so changes are verified as stored. The window appears
 * embedded in the Bakiyeler tab and as a modal dialog from the order list menu. Its menu deletes a
 * balance, changes a quantity through Tbakiyedegistir, and changes price and discount through
 * Tfiyatdegistir. Message box answers and dialog runs are scripted through the fixture and the
 * window's hooks.
 */
#include "AccountTestSupport.h"

#include "core/account/AccountVisibility.h"
#include "core/account/OrderTotals.h"
#include "gui/account/AccountPanels.h"
#include "gui/account/BalancesTab.h"
#include "gui/account/OrdersTab.h"
#include "gui/account/Tbakiyedegistir.h"
#include "gui/account/Tbakiyesiparisler.h"
#include "gui/account/Tfiyatdegistir.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace morvex::test {

namespace {

// The stored open balance of one order line, read afresh from the server; nullopt when the
// line no longer has one.
struct StoredLine
{
    // stored() fills these from MIKTAR, KALAN, BIRIMFIYAT and INDIRIMORANI1 of the row with the
    // matching STOKHAR_NO.
    double miktar = 0, kalan = 0, birimFiyat = 0, indirim = 0;
};

} // namespace

class BalancesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDemo(m_server, m_dealer));
        // The server started here stays up for every test, and later tests delete and change the
        // demo dealer's lines, so enough of them must exist at the start.
        QVERIFY(balances().rowCount() >= 4);
    }

    // Destroying the fixture after each test means every test logs in on a new main window.
    void cleanup() { m_ui.reset(); }

    void embeddedWindowLivesWhileItsTabIsShown_data()
    {
        QTest::addColumn<int>("type");
        for (int type : { 0, 1, 2, 3 })
            QTest::addRow("type %d", type) << type;
    }
    void embeddedWindowLivesWhileItsTabIsShown()
    {
        QFETCH(int, type);
        Tbakiyesiparisler *window = showBalancesTab(type);
        QVERIFY(window);
        // When embedded, the window is a child of the Bakiyeler tab rather than a top-level
        // window, and its close button is hidden.
        QCOMPARE(window->parentWidget(), m_ui->window->tab(MainTab::Bakiyeler));
        QVERIFY(!window->isWindow());
        QVERIFY(!window->panel()->buttons().close->isVisible());
        const RecordSet stored = fetch(m_server,
            [&](TServerMethods1Client &p) { return p.BakiyelerVer(m_ui->window->session().CARINO()); });
        QCOMPARE(window->bakiyesepet().rowCount(), stored.rowCount());
        // For the dealer, the first and fifth totals labels must match the totals computed from
        // the stored lines.
        if (type == 0) {
            const OrderTotalTexts totals = orderTotalTexts(orderTotals(stored));
            QCOMPARE(window->panel()->totals()->value(0), totals.toplam);
            QCOMPARE(window->panel()->totals()->value(4), totals.genelToplam);
        }
        verifyView(window, balancesViewFor(type, BalancesHost::Embedded));

        // Leaving the tab destroys the embedded window, which the QPointer then reports as null.
        // Returning to the tab builds a new window.
        QPointer<Tbakiyesiparisler> guard(window);
        m_ui->window->showTab(MainTab::SiparisDurumlari);
        QVERIFY(guard.isNull());
        m_ui->window->showTab(MainTab::Bakiyeler);
        QVERIFY(balancesTab()->balancesWindow());
    }

    void modalWindowFromTheOrderList_data()
    {
        QTest::addColumn<int>("type");
        for (int type : { 1, 2, 3 })
            QTest::addRow("type %d", type) << type;
    }
    void modalWindowFromTheOrderList()
    {
        QFETCH(int, type);
        logIn(type);
        auto *orders = static_cast<OrdersTab *>(m_ui->window->tab(MainTab::SiparisDurumlari));
        bool checked = false;
        // ModalCatcher polls every 10 ms for a new modal window, runs this check on it, then
        // rejects it. A failing QVERIFY only returns from the lambda, so checked confirms that the
        // whole check ran.
        ModalCatcher catcher([&](QDialog *d) {
            auto *window = qobject_cast<Tbakiyesiparisler *>(d);
            QVERIFY(window);
            QVERIFY(window->isWindow());
            QVERIFY(window->panel()->buttons().close->isVisible());
            QVERIFY(window->bakiyesepet().rowCount() > 0);
            verifyView(window, balancesViewFor(type, BalancesHost::Modal));
            checked = true;
        });
        // trigger() shows the window modally and returns only once it is closed, so the catcher's
        // timer fires inside that call.
        actionOf(orders->menu(), u"Sipariş Bakiyeleriniz"_s)->trigger();
        QCOMPARE(catcher.names(), QStringList { u"Tbakiyesiparisler"_s });
        QVERIFY(checked);
    }

    void focusedLineShowsItsOrdersFooter()
    {
        Tbakiyesiparisler *window = showBalancesTab(0);
        QVERIFY(window);
        const RecordSet &set = window->bakiyesepet();
        int other = -1;
        // Finds a line whose order IDNO differs from row 0's, so focusing it must switch the
        // footer to another order.
        for (int row = 1; row < set.rowCount() && other < 0; ++row) {
            if (set.int32(row, field(set, u"IDNO")) != set.int32(0, field(set, u"IDNO")))
                other = row;
        }
        QVERIFY(other > 0);
        QVERIFY(window->grid()->focusRow(other));
        const int idno = set.int32(other, field(set, u"IDNO"));
        // The expected footer is read as staff over a separately opened connection rather than
        // through the window's session.
        DataSnapConnection connection;
        connection.setHostName(u"127.0.0.1"_s);
        connection.setPort(m_server.portText());
        connection.setCredentials(userName(DemoUser::Staff1), kDemoPassword);
        connection.open();
        std::unique_ptr<TSiparisDipAyrinti> footer
            = TServerMethods1Client(connection).SiparisAytintisiDip(0, idno);
        QVERIFY(footer);
        QCOMPARE(window->asagi().BizimMesaj(), footer->BizimMesaj());
        QCOMPARE(window->panel()->orderInfo()->value(0), footer->Durumu());
        QVERIFY(window->asagi().SaticiNotu().isEmpty()); // a dealer never gets the seller's note
    }

    void deleteAsksFirstAndCancelsTheStoredBalance()
    {
        Tbakiyesiparisler *window = showBalancesTab(0);
        QVERIFY(window);
        // STOKHAR_NO identifies the focused line on the server, so stored() can find it again
        // after the window reloads.
        const int stokharNo = focusedValue(window, u"STOKHAR_NO");
        const int before = window->bakiyesepet().rowCount();

        // boxes.answers scripts the message box replies in order. Answering No must leave the
        // stored line in place.
        m_ui->boxes.answers = { ModalResult::No };
        actionOf(window->menu(), u"Bakiyeyi Sil"_s)->trigger();
        QCOMPARE(m_ui->boxes.shown.size(), 1);
        QCOMPARE(m_ui->boxes.shown[0].text, u"Sipariş Bakiyesini Silmek İstiyor musunuz ?"_s);
        QCOMPARE(m_ui->boxes.shown[0].defaultButton, MessageButton::No);
        QVERIFY(stored(stokharNo));

        m_ui->boxes.answers = { ModalResult::Yes };
        actionOf(window->menu(), u"Bakiyeyi Sil"_s)->trigger();
        QVERIFY(!stored(stokharNo));
        QCOMPARE(window->bakiyesepet().rowCount(), before - 1);
        QCOMPARE(m_ui->boxes.shown.size(), 2); // no message after the change
    }

    void quantityChangeStoresTheNewBalance()
    {
        Tbakiyesiparisler *window = showBalancesTab(0);
        QVERIFY(window);
        const int stokharNo = focusedValue(window, u"STOKHAR_NO");
        const std::optional<StoredLine> old = stored(stokharNo);
        QVERIFY(old);

        int dialogs = 0;
        // This hook stands in for running the dialog. Returning true accepts the 7 set on the spin
        // box.
        window->runQuantityDialog = [&](Tbakiyedegistir &dialog) {
            ++dialogs;
            QSpinBox *spin = dialog.spin();
            // The field starts at 1 within 1..1000; a dealer does not see the stock on hand.
            [&] {
                QCOMPARE(spin->value(), 1);
                QCOMPARE(spin->minimum(), 1);
                QCOMPARE(spin->maximum(), 1000);
                QVERIFY(!dialog.value(u"Elimizde:"_s)->isVisibleTo(&dialog));
                QCOMPARE(dialog.value(u"Eski bakiye:"_s)->text(), QLocale().toString(old->kalan));
            }();
            spin->setValue(7);
            return true;
        };
        // Answering No to the confirmation must stop before the dialog is built. The second
        // trigger has no No queued, so the change goes ahead.
        m_ui->boxes.answers = { ModalResult::No };
        actionOf(window->menu(), u"Bakiye Değiştir"_s)->trigger();
        QCOMPARE(dialogs, 0);

        actionOf(window->menu(), u"Bakiye Değiştir"_s)->trigger();
        QCOMPARE(dialogs, 1);
        const std::optional<StoredLine> now = stored(stokharNo);
        QVERIFY(now);
        QCOMPARE(now->kalan, 7.0);
        // The expected messages are the refused confirmation, the accepted confirmation, and the
        // information box that follows the change.
        QCOMPARE(m_ui->boxes.texts(),
            QStringList({ u"Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"_s,
                u"Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"_s, u"Bakiye Değiştirildi !"_s }));
        QCOMPARE(m_ui->boxes.shown.last().kind, MessageKind::Information);
        // Reloaded: the grid shows what the server stored.
        const RecordSet &set = window->bakiyesepet();
        bool found = false;
        for (int row = 0; row < set.rowCount(); ++row) {
            if (set.int32(row, field(set, u"STOKHAR_NO")) == stokharNo) {
                QCOMPARE(set.real(row, field(set, u"KALAN")), 7.0);
                found = true;
            }
        }
        QVERIFY(found);
    }

    void enterInTheQuantityFieldAccepts()
    {
        // Pressing Return in the spin box accepts the dialog, and newQuantity reads the spin box's
        // value.
        Tbakiyedegistir dialog(nullptr);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.spin()->setValue(12);
        QTest::keyClick(dialog.spin(), Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.newQuantity(), 12);
    }

    void priceChangeStoresPriceAndDiscount()
    {
        // Type 2 is the only customer type whose balances view shows the price change action.
        Tbakiyesiparisler *window = showBalancesTab(2);
        QVERIFY(window);
        QVERIFY(window->changePriceAction()->isVisible());
        const int stokharNo = focusedValue(window, u"STOKHAR_NO");
        const std::optional<StoredLine> old = stored(stokharNo);
        QVERIFY(old);

        QStringList previews;
        window->runPriceDialog = [&](Tfiyatdegistir &dialog) {
            [&] {
                QCOMPARE(dialog.price(), old->birimFiyat);
                QCOMPARE(dialog.discount(), old->indirim);
                QVERIFY(dialog.priceField()->text().endsWith(u" TL"_s));
            }();
            // Typing 200 and 10 previews 180,00 net and 212,40 with VAT. An unreadable discount
            // previews the undiscounted 200,00, and the discount is set back to 10 before
            // accepting.
            type(dialog.priceField(), u"200"_s);
            type(dialog.discountField(), u"10"_s);
            previews << dialog.netPrice()->text() << dialog.vatInclusivePrice()->text();
            type(dialog.discountField(), u"abc"_s); // unreadable counts as 0
            previews << dialog.netPrice()->text();
            type(dialog.discountField(), u"10"_s);
            return true;
        };
        actionOf(window->menu(), u"Fiyat Değiştir"_s)->trigger();
        QCOMPARE(previews, QStringList({ u"180,00"_s, u"212,40"_s, u"200,00"_s }));
        const std::optional<StoredLine> now = stored(stokharNo);
        QVERIFY(now);
        QCOMPARE(now->birimFiyat, 200.0);
        QCOMPARE(now->indirim, 10.0);
        // A price change alters only price and discount, so quantity and remaining balance stay as
        // stored.
        QCOMPARE(now->miktar, old->miktar);
        QCOMPARE(now->kalan, old->kalan);
        QCOMPARE(m_ui->boxes.texts(), QStringList { u"Fiyat Değiştirildi !"_s });
    }

    void withoutAFocusedLineNothingHappens()
    {
        // A staff user on its own account, which has no open balances.
        auto session = m_server.session(identityOfType(2));
        m_ui = std::make_unique<MainWindowFixture>(m_server.port());
        m_ui->logIn(*session);
        m_ui->window->show();
        m_ui->window->showTab(MainTab::Bakiyeler);
        Tbakiyesiparisler *window = balancesTab()->balancesWindow();
        QVERIFY(window);
        QCOMPARE(window->bakiyesepet().rowCount(), 0);
        int dialogs = 0;
        // Each hook counts its call and returns false, so any dialog run would show in dialogs.
        window->runQuantityDialog = [&](Tbakiyedegistir &) { return ++dialogs, false; };
        window->runPriceDialog = [&](Tfiyatdegistir &) { return ++dialogs, false; };
        for (const QString &item : { u"Bakiyeyi Sil"_s, u"Bakiye Değiştir"_s, u"Fiyat Değiştir"_s })
            actionOf(window->menu(), item)->trigger();
        // With no lines there is no focused line, so each action ends before any dialog or message
        // box appears.
        QCOMPARE(dialogs, 0);
        QVERIFY(m_ui->boxes.shown.isEmpty());
    }

private:
    RecordSet balances() const
    {
        // Reads the demo dealer's balances as staff, independently of the window under test.
        return fetch(m_server, [&](TServerMethods1Client &p) { return p.BakiyelerVer(m_dealer->CARINO()); });
    }

    // Looks up one line by STOKHAR_NO in a fresh fetch. A line that has been deleted yields
    // nullopt.
    std::optional<StoredLine> stored(int stokharNo) const
    {
        const RecordSet set = balances();
        for (int row = 0; row < set.rowCount(); ++row) {
            if (set.int32(row, field(set, u"STOKHAR_NO")) == stokharNo)
                return StoredLine { set.real(row, field(set, u"MIKTAR")), set.real(row, field(set, u"KALAN")),
                    set.real(row, field(set, u"BIRIMFIYAT")), set.real(row, field(set, u"INDIRIMORANI1")) };
        }
        return std::nullopt;
    }

    void logIn(int type)
    {
        // Staff types get the dealer's CARINO set on their session, so every type works on the
        // same account's balances.
        auto session = sessionOfType(m_server, type, m_dealer->CARINO());
        m_ui = std::make_unique<MainWindowFixture>(m_server.port());
        m_ui->logIn(*session);
        m_ui->window->resize(1280, 800);
        m_ui->window->show();
        // Waits until the window is exposed, since the later isVisible checks depend on the window
        // being shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_ui->window.get()));
    }

    BalancesTab *balancesTab() const
    {
        return static_cast<BalancesTab *>(m_ui->window->tab(MainTab::Bakiyeler));
    }

    // Logs in, opens the Bakiyeler tab, and returns the embedded window, which is null if the tab
    // built none.
    Tbakiyesiparisler *showBalancesTab(int type)
    {
        logIn(type);
        m_ui->window->showTab(MainTab::Bakiyeler);
        return balancesTab()->balancesWindow();
    }

    static int focusedValue(Tbakiyesiparisler *window, QStringView name)
    {
        return window->grid()->focusedValue(name).toInt();
    }

    // A column counts as visible only when it is both shown and offered. ALINANSIPARIS and
    // VERILENSIPARIS are checked against one shared flag.
    static void verifyView(Tbakiyesiparisler *window, const BalancesView &view)
    {
        DataGrid *grid = window->grid();
        const auto shownAndOffered = [grid](QStringView field) {
            const int column = grid->columnOf(field);
            return grid->isColumnShown(column) && grid->isColumnOffered(column);
        };
        QCOMPARE(shownAndOffered(u"ILKFIYAT"), view.ilkFiyat);
        QCOMPARE(shownAndOffered(u"ELDEKI"), view.eldeki);
        QCOMPARE(shownAndOffered(u"ALINANSIPARIS"), view.alinanVerilen);
        QCOMPARE(shownAndOffered(u"VERILENSIPARIS"), view.alinanVerilen);
        QCOMPARE(shownAndOffered(u"DURUM"), view.durum);
        QCOMPARE(window->changePriceAction()->isVisible(), view.fiyatDegistir);
    }

    // Replaces a price field's text as a user would: select all, then type.
    static void type(PriceField *field, const QString &text)
    {
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }

    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    std::unique_ptr<MainWindowFixture> m_ui;
};

} // namespace morvex::test

// QTEST_MAIN creates the QApplication the widgets need and runs the test slots of BalancesTest.
QTEST_MAIN(morvex::test::BalancesTest)
#include "account_balances_test.moc"
