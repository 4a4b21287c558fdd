/*
 * Checks the stock detail window, opened from the stock and campaign grids, against a reference
 * server. It covers what the window shows to dealer, staff and BDM accounts, what confirming or
 * cancelling sends, and whether the client's basket follows. Each test builds a fresh
 * MainWindowFixture through showAs. Because the window is modal, the code that acts inside it is
 * registered beforehand on the shared ModalAnswer; it records what it sees into a Seen value,
 * which the test asserts on after openStockDetail returns. The server's basket is read
 * independently through serverBasket and can be changed behind the client with addOnServer.
 * cleanup stops the answer and drops the window, so no test inherits either.
 */
#include "CatalogueTestSupport.h"
#include "ModalAnswer.h"

#include "core/catalogue/StockCost.h"
#include "core/data/NumberFormat.h"
#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/basket/BasketTab.h"
#include "gui/catalogue/CatalogueTexts.h"
#include "gui/catalogue/ProductListTab.h"
#include "gui/catalogue/Tstokayarinti.h"
#include "gui/common/AmountEdit.h"
#include "gui/grid/DataGrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <functional>

using namespace Qt::StringLiterals;

namespace morvex::test {

namespace {

namespace texts = cataloguetexts::detail;

// What a detail window showed, read while it was open.
struct Seen
{
    // Stays false when no window opened, which is how a test checks that the window never
    // appeared.
    bool opened = false;
    QString barkod;
    // The quantity spinner's value; for an item already in the basket this is the line's quantity.
    int adet = 0;
    bool picture = false;
    // Taken from the unit price field alone: true when that field is not read-only.
    bool pricesEditable = false;
    // The text of the discount-rate label.
    QString caption;
    double birimfiyat = 0, indoran = 0, indtutar = 0, kdvdahiltutar = 0, geneltutar = 0;
};

// The braces fill Seen in its declaration order, so a field added to Seen needs its value at the
// same position here. opened is true because read only runs inside an open window.
Seen read(const Tstokayarinti &w)
{
    return { true, w.barkod()->text(), w.adet()->value(), w.hasPicture(), !w.birimfiyat()->isReadOnly(),
        w.indirimoran()->text(), w.birimfiyat()->value(), w.indoran()->value(), w.indtutar()->value(),
        w.kdvdahiltutar()->value(), w.geneltutar()->value() };
}

// Ctrl+A selects the field's content first, so the typed text replaces it instead of being
// appended.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

// The stock detail window from the catalogue grids and for basket lines, against the reference
// server: what it opens with, what confirming sends and what the basket then holds.
class StockDetailTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.create());
        QVERIFY(m_server.start());
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // The default session is the dealer used by most tests; the staff and BDM tests open their
        // own.
        m_dealer = m_server.session();
        QVERIFY(m_dealer);
    }

    void cleanup()
    {
        // Stopping the shared answer keeps a callback left unused by a failing test from answering
        // a window in the next test. Resetting m_ui closes that test's window.
        answer.stop();
        m_ui.reset();
    }

    void addingAnItemAndAddingItAgain()
    {
        showAs(*m_dealer);
        QVERIFY(m_ui->searchAndWait(u"FIAT"_s));
        // A row not yet in the dealer's server basket makes the first confirm add a new line
        // instead of changing one.
        const int row = rowNotInBasket(m_ui->stock()->stok(), m_dealer->CARINO());
        QVERIFY(row >= 0);
        const RecordSet &stok = m_ui->stock()->stok();
        const int stokno = stok.int32(row, stok.fieldIndex(u"STOK_STOKNO"));
        const double kdvdahil = stok.real(row, stok.fieldIndex(u"KDVDAHIL"));
        const int linesBefore = serverBasket(m_dealer->CARINO()).rowCount();
        // The basket has not been loaded yet; the first open has to load it before deciding
        // whether the item is already a line.
        QVERIFY(!m_ui->window->basketEverLoaded());

        // A new item: the basket is loaded first, the window opens for the stock row.
        Seen seen;
        answer([&](Tstokayarinti &w) {
            w.adet()->setValue(3);
            seen = read(w);
            w.confirmButton()->click();
        });
        m_ui->stock()->grid()->focusRow(row);
        m_ui->stock()->openStockDetail();
        QVERIFY(seen.opened);
        // No message box came up on the way.
        QVERIFY(m_ui->boxes.shown.isEmpty());
        QCOMPARE(seen.barkod, stok.displayText(row, stok.fieldIndex(u"BARKOD")));
        QVERIFY(seen.picture);
        QVERIFY(!seen.pricesEditable);
        // For a new item the caption carries the row's INDIRIM text. Once the item is a basket
        // line, the caption shows discountPlain instead, as checked below.
        QCOMPARE(seen.caption, texts::discountRate(stok.displayText(row, stok.fieldIndex(u"INDIRIM"))));
        QCOMPARE(seen.kdvdahiltutar, round2(kdvdahil));

        RecordSet basket = serverBasket(m_dealer->CARINO());
        QCOMPARE(basket.rowCount(), linesBefore + 1);
        QVERIFY(basket.locate(u"STOKNO", stokno));
        // The server line holds the quantity 3 set in the window.
        QCOMPARE(basket.real(basket.currentRow(), basket.fieldIndex(u"MIKTAR")), 3.0);
        // The client's basket was reloaded: the new line and the badge.
        QVERIFY(m_ui->window->basketEverLoaded());
        QCOMPARE(m_ui->window->basketLines().rowCount(), linesBefore + 1);
        // The badge on the basket tab equals the new line count.
        QCOMPARE(m_ui->window->tabBadge(MainTab::Sepet), linesBefore + 1);

        // The same item again opens its basket line, and confirming changes that line.
        answer([&](Tstokayarinti &w) {
            seen = read(w);
            w.adet()->setValue(5);
            w.confirmButton()->click();
        });
        m_ui->stock()->grid()->focusRow(row);
        m_ui->stock()->openStockDetail();
        // The window opened with the line's quantity 3, which shows the basket line was opened
        // rather than the stock row.
        QCOMPARE(seen.adet, 3);
        QCOMPARE(seen.caption, texts::discountPlain());
        // The total agrees with the quantity and the VAT-inclusive price shown beside it.
        QCOMPARE(seen.geneltutar, round2(3 * seen.kdvdahiltutar));
        basket = serverBasket(m_dealer->CARINO());
        // Still one line more than before: the second confirm changed the existing line, to 5 on
        // both server and client.
        QCOMPARE(basket.rowCount(), linesBefore + 1);
        QVERIFY(basket.locate(u"STOKNO", stokno));
        QCOMPARE(basket.real(basket.currentRow(), basket.fieldIndex(u"MIKTAR")), 5.0);
        RecordSet &client = m_ui->window->basketLines();
        QVERIFY(client.locate(u"STOKNO", stokno));
        QCOMPARE(client.real(client.currentRow(), client.fieldIndex(u"MIKTAR")), 5.0);
    }

    void cancellingSendsNothing()
    {
        showAs(*m_dealer);
        QVERIFY(m_ui->searchAndWait(u"FREN"_s));
        const int row = rowNotInBasket(m_ui->stock()->stok(), m_dealer->CARINO());
        QVERIFY(row >= 0);
        // The client's basket is loaded now, so the count taken below is its state before the
        // server is changed behind it.
        QVERIFY(m_ui->window->reloadBasket());
        const int lines = m_ui->window->basketLines().rowCount();
        // A line added behind the client's back shows whether the client reloads its basket.
        addOnServer(
            *m_dealer, m_ui->stock()->stok(), rowNotInBasket(m_ui->stock()->stok(), m_dealer->CARINO()));
        const int serverLines = serverBasket(m_dealer->CARINO()).rowCount();

        // Both ways of leaving the window, the Cancel button and Escape, are tried on the same
        // row, each after setting the quantity to 7.
        for (const bool byEscape : { false, true }) {
            bool opened = false;
            answer([&](Tstokayarinti &w) {
                opened = true;
                w.adet()->setValue(7);
                if (byEscape)
                    QTest::keyClick(&w, Qt::Key_Escape);
                else
                    w.cancelButton()->click();
            });
            m_ui->stock()->grid()->focusRow(row);
            m_ui->stock()->openStockDetail();
            QVERIFY(opened);
        }
        // The server holds only the line added behind the client's back, so neither cancel sent
        // anything.
        QCOMPARE(serverBasket(m_dealer->CARINO()).rowCount(), serverLines);
        // The client still has the count from before addOnServer, so cancelling did not reload its
        // basket either.
        QCOMPARE(m_ui->window->basketLines().rowCount(), lines);
        QVERIFY(m_ui->boxes.shown.isEmpty());
    }

    void staffMayChangeThePrices()
    {
        const auto staff = m_server.session(u"DEMO-PERSONEL1"_s);
        QVERIFY(staff);
        showAs(*staff);
        QVERIFY(m_ui->searchAndWait(u"FIAT"_s));
        const int row = rowNotInBasket(m_ui->stock()->stok(), staff->CARINO());
        QVERIFY(row >= 0);
        const RecordSet &stok = m_ui->stock()->stok();
        const int stokno = stok.int32(row, stok.fieldIndex(u"STOK_STOKNO"));
        const double kdv = stok.real(row, stok.fieldIndex(u"KDV"));

        Seen seen;
        answer([&](Tstokayarinti &w) {
            typeInto(w.birimfiyat(), u"100"_s);
            QTest::keyClick(w.birimfiyat(), Qt::Key_Return); // on to the discount rate
            // The comma is the decimal separator of the Turkish default locale set in
            // initTestCase, so this reads as 12.5.
            QTest::keyClicks(w.indoran(), u"12,5"_s);
            w.adet()->setValue(3);
            seen = read(w);
            w.confirmButton()->click();
        });
        m_ui->stock()->grid()->focusRow(row);
        m_ui->stock()->openStockDetail();
        QVERIFY(seen.pricesEditable);
        QCOMPARE(seen.birimfiyat, 100.0);
        QCOMPARE(seen.indoran, 12.5);
        // Worked through: 100 less 12.5 % is 87.5. With KDV 20 the VAT-inclusive price is 105.00,
        // and three pieces come to 315.00.
        QCOMPARE(seen.indtutar, 87.5);
        QCOMPARE(seen.kdvdahiltutar, round2(87.5 * (1 + kdv / 100)));
        QCOMPARE(seen.geneltutar, round2(3 * seen.kdvdahiltutar));

        RecordSet basket = serverBasket(staff->CARINO());
        QVERIFY(basket.locate(u"STOKNO", stokno));
        // The staff prices reached the server line, not only the window.
        QCOMPARE(basket.real(basket.currentRow(), basket.fieldIndex(u"BIRIMFIYAT")), 100.0);
        QCOMPARE(basket.real(basket.currentRow(), basket.fieldIndex(u"INDIRIMORANI1")), 12.5);
    }

    void dealersChangeOnlyTheQuantity()
    {
        showAs(*m_dealer);
        QVERIFY(m_ui->searchAndWait(u"FREN"_s));
        const int row = rowNotInBasket(m_ui->stock()->stok(), m_dealer->CARINO());
        QVERIFY(row >= 0);
        Seen before, after;
        answer([&](Tstokayarinti &w) {
            before = read(w);
            // Each price field gets 999 typed over it. For a dealer the fields are read-only, so
            // the values read afterwards must equal those read before.
            for (AmountEdit *field :
                { w.birimfiyat(), w.indoran(), w.indtutar(), w.kdvdahiltutar(), w.geneltutar() })
                typeInto(field, u"999"_s);
            after = read(w);
            w.cancelButton()->click();
        });
        m_ui->stock()->grid()->focusRow(row);
        m_ui->stock()->openStockDetail();
        QVERIFY(!before.pricesEditable);
        QCOMPARE(after.birimfiyat, before.birimfiyat);
        QCOMPARE(after.indoran, before.indoran);
        QCOMPARE(after.kdvdahiltutar, before.kdvdahiltutar);
    }

    void campaignRowAlreadyInTheBasketOpensItsLine()
    {
        showAs(*m_dealer);
        auto *campaign = static_cast<ProductListTab *>(m_ui->window->tab(MainTab::Kampanyali));
        QSignalSpy loaded(campaign, &ProductListTab::loadFinished);
        m_ui->window->showTab(MainTab::Kampanyali);
        QVERIFY(loaded.wait(60000));
        const int row = rowNotInBasket(campaign->records(), m_dealer->CARINO());
        QVERIFY(row >= 0);
        const RecordSet &kampstok = campaign->records();
        const int stokno = kampstok.int32(row, kampstok.fieldIndex(u"STOK_STOKNO"));
        // The item goes into the basket with quantity 4 on the server alone, before the row is
        // opened in the client.
        addOnServer(*m_dealer, kampstok, row, 4);
        const int lines = serverBasket(m_dealer->CARINO()).rowCount();

        Seen seen;
        answer([&](Tstokayarinti &w) {
            seen = read(w);
            w.adet()->setValue(6);
            w.confirmButton()->click();
        });
        campaign->grid()->focusRow(row);
        // Here the window is opened by a double-click at the centre of the focused cell, instead
        // of through openStockDetail.
        QTest::mouseDClick(campaign->grid()->view()->viewport(), Qt::LeftButton, {},
            campaign->grid()->view()->visualRect(campaign->grid()->view()->currentIndex()).center());
        QVERIFY(seen.opened);
        QCOMPARE(seen.adet, 4); // the basket line's quantity: the line is opened, not the row
        RecordSet basket = serverBasket(m_dealer->CARINO());
        // The line count is unchanged and the line now holds 6, so confirming updated the existing
        // line.
        QCOMPARE(basket.rowCount(), lines);
        QVERIFY(basket.locate(u"STOKNO", stokno));
        QCOMPARE(basket.real(basket.currentRow(), basket.fieldIndex(u"MIKTAR")), 6.0);
    }

    void bdmAccountsSeeTheCostPrice()
    {
        const auto bdm = m_server.session(u"DEMO-BOLGE"_s);
        QVERIFY(bdm);
        showAs(*bdm);
        // The same pair of rates, 30 and 35, is given to the window and to costOfMaliyet, so the
        // expected cost and the shown one are converted alike.
        m_ui->window->setExchangeRates({ 30, 35 });
        QVERIFY(m_ui->searchAndWait(u"FIAT"_s));
        RecordSet &stok = m_ui->stock()->stok();
        const int maliyet = stok.fieldIndex(u"MALIYET");
        int row = -1;
        // Takes the first row whose MALIYET text contains a dollar sign and whose item is not in
        // the BDM account's basket; the loop stops at the first match.
        for (int r = 0; r < stok.rowCount() && row < 0; ++r) {
            if (stok.text(r, maliyet).contains(u'$') && !inBasket(bdm->CARINO(), stok, r))
                row = r;
        }
        QVERIFY(row >= 0);
        const std::optional<double> cost = costOfMaliyet(stok.text(row, maliyet), { 30, 35 });
        QVERIFY(cost);
        const double kdv = stok.real(row, stok.fieldIndex(u"KDV"));

        Seen seen;
        answer([&](Tstokayarinti &w) {
            seen = read(w);
            w.cancelButton()->click();
        });
        m_ui->stock()->grid()->focusRow(row);
        m_ui->stock()->openStockDetail();
        // With a zero discount the discounted price equals the cost. The VAT-inclusive price is
        // the cost times 1 + KDV/100, rounded to two places.
        QCOMPARE(seen.birimfiyat, *cost);
        QCOMPARE(seen.indoran, 0.0);
        QCOMPARE(seen.indtutar, *cost);
        QCOMPARE(seen.kdvdahiltutar, round2(*cost * (1 + kdv / 100)));
        QCOMPARE(seen.caption, u"İndirim:  % 0"_s);
        QVERIFY(!seen.pricesEditable); // type 3: the cost price, but no editing

        // A cost that is no number stops before any window opens.
        stok.setText(row, maliyet, u"on iki $"_s);
        // seen is reset so that opened reads false unless a window really opens.
        seen = {};
        answer([&](Tstokayarinti &w) {
            seen = read(w);
            w.cancelButton()->click();
        });
        m_ui->stock()->grid()->focusRow(row);
        m_ui->stock()->openStockDetail();
        QVERIFY(!seen.opened);
        // Exactly one error box appears, and it names the cost text that could not be read.
        QCOMPARE(m_ui->boxes.texts(), QStringList { texts::unreadableCost(u"on iki $"_s) });
        QCOMPARE(m_ui->boxes.shown.front().kind, MessageKind::Error);
    }

private:
    void showAs(const TSonucBilgisi &session)
    {
        m_ui = std::make_unique<MainWindowFixture>(m_server.port());
        m_ui->logIn(session);
        m_ui->window->resize(1280, 800);
        m_ui->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ui->window.get()));
    }

    // Read over the server connection of DemoUser::Staff1, apart from the fixture's client, so it
    // shows what the server holds.
    RecordSet serverBasket(qint32 carino) const
    {
        RecordSet basket;
        callWithProxy(*m_server.connection(DemoUser::Staff1),
            [&](TServerMethods1Client &proxy) { basket = proxy.SepetVer(carino); });
        return basket;
    }

    bool inBasket(qint32 carino, const RecordSet &set, int row) const
    {
        // Each call fetches the whole basket from the server, so rowNotInBasket makes one round
        // trip per row it tries.
        RecordSet basket = serverBasket(carino);
        return basket.locate(u"STOKNO", set.int32(row, set.fieldIndex(u"STOK_STOKNO")));
    }

    // Returns the first row of set whose item is not in the account's server basket, or -1 when
    // every row's item is.
    int rowNotInBasket(const RecordSet &set, qint32 carino) const
    {
        for (int row = 0; row < set.rowCount(); ++row) {
            if (!inBasket(carino, set, row))
                return row;
        }
        return -1;
    }

    // Adds the row's item to the account's basket straight on the server.
    void addOnServer(const TSonucBilgisi &session, const RecordSet &set, int row, double miktar = 1)
    {
        // A connection of its own to the reference server on the local host, separate from the
        // window under test.
        DataSnapConnection connection;
        connection.setHostName(u"127.0.0.1"_s);
        connection.setPort(m_server.portText());
        connection.open();
        {
            TServerMethods1Client proxy(connection);
            // SepetEkle takes the session by unique_ptr, so a copy made with Kopyala is handed
            // over and the caller's session stays usable.
            auto copy = std::make_unique<TSonucBilgisi>();
            copy->Kopyala(session);
            const auto field = [&](QStringView name) { return set.fieldIndex(name); };
            // The call must return 1. The stock number, barcode, name and KDV are read from the
            // given row.
            QCOMPARE(proxy.SepetEkle(std::move(copy), session.CARINO(), set.int32(row, field(u"STOK_STOKNO")),
                         set.text(row, field(u"BARKOD")), set.text(row, field(u"ADI")), miktar,
                         set.real(row, field(u"KDV")), 0, 0, session.Sirano(), 0),
                1);
        }
        // The proxy's scope has closed by here, so it is destroyed before its connection closes.
        connection.close();
    }

    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    // Replaced by each showAs and reset in cleanup.
    std::unique_ptr<MainWindowFixture> m_ui;
    // One answer object for the whole case; each test registers its callback on it before opening
    // a window.
    ModalAnswer<Tstokayarinti> answer;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::StockDetailTest)
#include "catalogue_stock_detail_test.moc"
