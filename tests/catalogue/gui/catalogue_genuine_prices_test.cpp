/*
 * Drives the genuine-prices tab of the real main window against a reference server, through a
 * window fixture rebuilt for each test. search() types into orvexedit, presses Return and waits
 * for searchFinished only when a search actually started. A success is expected to fill orvexListe
 * and the grid. A refused call or a dead port is expected to show one connection-failure error and
 * keep the old rows. The fixture's pauses count the opener's retries and can hold a search
 * part-way through. KeySpy checks that the Return which starts a search stops at the box and never
 * reaches the tab.
 */
#include "CatalogueTestSupport.h"

#include "core/local/RetryingOpener.h"
#include "gui/common/BusyIndicator.h"
#include "gui/grid/DataGrid.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace morvex::test {

namespace {

// Counts the key presses that reach a widget.
class KeySpy : public QObject
{
public:
    int returns = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returns false so the key still reaches its target; the spy only counts.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            ++returns;
        return false;
    }
};

} // namespace

class GenuinePricesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.create(200));
        QVERIFY(m_server.start());
        // One dealer session serves every test, and init logs each new window in with it.
        m_dealer = m_server.sessionOf(DemoUser::Dealer);
        QVERIFY(m_dealer);
    }

    void init()
    {
        // A new window for each test, so a port pointed elsewhere or a held pause in one test does
        // not carry into the next.
        m_ui = std::make_unique<MainWindowFixture>(m_server.port());
        m_ui->logIn(*m_dealer);
        m_ui->window->resize(1280, 800);
        m_ui->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ui->window.get()));
        m_ui->window->showTab(MainTab::OrjinalFiyatlar);
    }

    void cleanup() { m_ui.reset(); }

    // Types into orvexedit and presses Enter; waits for the search when one starts.
    bool search(const QString &text)
    {
        QLineEdit *box = m_ui->genuine()->orvexedit();
        box->setText(text);
        // The spy is created before the key press so that a search finishing at once is not
        // missed.
        QSignalSpy finished(m_ui->genuine(), &GenuinePricesTab::searchFinished);
        QTest::keyClick(box, Qt::Key_Return);
        // If nothing is searching after the key press, because the text was blank or the search
        // already ended, it returns without waiting.
        return !m_ui->genuine()->isSearching() || finished.wait(60000);
    }

    void singleLetterSearches()
    {
        GenuinePricesTab *tab = m_ui->genuine();
        QVERIFY(search(u"F"_s));
        const RecordSet &liste = tab->orvexListe();
        QVERIFY(liste.rowCount() > 0);
        QCOMPARE(liste.currentRow(), 0);
        QVERIFY(m_ui->boxes.shown.isEmpty());

        DataGrid *grid = tab->grid();
        QVERIFY(grid->isAttached());
        QVERIFY(grid->isEnabled());
        QCOMPARE(grid->shownRowCount(), liste.rowCount());
        QCOMPARE(grid->footerText(grid->columnOf(u"KOD")), QString::number(liste.rowCount()));
        const std::vector<int> widths { 275, 429, 156, 172 };
        for (int column = 0; column < 4; ++column)
            QCOMPARE(grid->columnWidth(column), widths[std::size_t(column)]);

        QVERIFY(tab->orvexedit()->isEnabled());
        QVERIFY(tab->orvexedit()->hasFocus());
        // After the search the box keeps focus with its text selected.
        QCOMPARE(tab->orvexedit()->selectedText(), u"F"_s);
        QVERIFY(!m_ui->window->busyIndicator(BusySlot::GenuinePrices)->isVisible());
    }

    void blankTextDoesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << u"   "_s;
    }

    void blankTextDoesNothing()
    {
        QFETCH(QString, text);
        CountingListener listener;
        // With the tab pointed at the listener, any connection attempt would be counted; the 100
        // ms wait gives such an attempt time to arrive.
        m_ui->pointAt(listener.port());
        QVERIFY(search(text));
        QVERIFY(!m_ui->genuine()->isSearching());
        QVERIFY(m_ui->genuine()->orvexedit()->isEnabled());
        QVERIFY(m_ui->boxes.shown.isEmpty());
        QTest::qWait(100);
        QCOMPARE(listener.connections(), 0);
    }

    void enterGoesNoFurther()
    {
        KeySpy spy;
        // The filter sits on the tab, an ancestor of the box, so a Return that the box passed on
        // would reach it.
        m_ui->genuine()->installEventFilter(&spy);
        QVERIFY(search(u"   "_s));
        QVERIFY(search(u"F"_s));
        QCOMPARE(spy.returns, 0);
    }

    void boxHoldsUpperCaseWithoutLetterMapping()
    {
        QLineEdit *box = m_ui->genuine()->orvexedit();
        box->clear();
        box->setFocus();
        for (QChar c : u"şiç1"_s)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(box->text(), u"ŞIÇ1"_s);
    }

    void failingCallShowsTheConnectionFailure()
    {
        QVERIFY(search(u"F"_s));
        const int rows = m_ui->genuine()->orvexListe().rowCount();
        QVERIFY(rows > 0);

        // The server refuses a search text over 100 characters after the connection opened.
        QVERIFY(search(QString(101, u'F')));
        // Exactly one error box with the connection-failure text, even though the connection
        // opened and only the call was refused.
        QCOMPARE(m_ui->boxes.texts(), QStringList { QString::fromUtf16(MessageTexts::connectionFailure) });
        QCOMPARE(m_ui->boxes.shown.front().kind, MessageKind::Error);
        // No pause, because the connection opened and the opener never retried.
        QCOMPARE(m_ui->pauses->count.load(), 0);
        QCOMPARE(m_ui->genuine()->orvexListe().rowCount(), rows);
        QCOMPARE(m_ui->genuine()->grid()->shownRowCount(), rows);
        QVERIFY(m_ui->genuine()->grid()->isEnabled());
        QVERIFY(m_ui->genuine()->orvexedit()->isEnabled());
    }

    void unreachableServerKeepsTheList()
    {
        QVERIFY(search(u"F"_s));
        const int rows = m_ui->genuine()->orvexListe().rowCount();
        m_ui->pointAt(deadPort());
        QVERIFY(search(u"FREN"_s));
        // The dead port uses up all kOpenerAttempts tries, yet the list and the grid keep the rows
        // from the earlier search.
        QCOMPARE(m_ui->pauses->count.load(), kOpenerAttempts);
        QCOMPARE(m_ui->boxes.texts(), QStringList { QString::fromUtf16(MessageTexts::connectionFailure) });
        QCOMPARE(m_ui->genuine()->orvexListe().rowCount(), rows);
        QCOMPARE(m_ui->genuine()->grid()->shownRowCount(), rows);
    }

    void clearEmptiesListAndBox()
    {
        GenuinePricesTab *tab = m_ui->genuine();
        QVERIFY(search(u"F"_s));
        QVERIFY(tab->orvexListe().rowCount() > 0);

        // Not while a search runs.
        m_ui->pauses->hold();
        m_ui->pointAt(deadPort());
        QSignalSpy finished(tab, &GenuinePricesTab::searchFinished);
        tab->orvexedit()->setText(u"FREN"_s);
        QTest::keyClick(tab->orvexedit(), Qt::Key_Return);
        QVERIFY(tab->isSearching());
        QVERIFY(!tab->orvexedit()->isEnabled());
        QVERIFY(!tab->grid()->isEnabled());
        tab->clearButton()->click();
        // Both the button and clearSearch are tried during the search, and the unchanged box text
        // shows that neither took effect.
        tab->clearSearch();
        QCOMPARE(tab->orvexedit()->text(), u"FREN"_s);
        m_ui->pauses->release();
        QVERIFY(finished.wait(30000));
        // The held search fails once released, and the rows from before survive.
        QVERIFY(tab->orvexListe().rowCount() > 0);

        // Once idle, the clear button empties the list, the grid, the KOD footer and the box, and
        // gives focus back to the box.
        tab->clearButton()->click();
        QCOMPARE(tab->orvexListe().rowCount(), 0);
        QCOMPARE(tab->grid()->shownRowCount(), 0);
        QCOMPARE(tab->grid()->footerText(tab->grid()->columnOf(u"KOD")), u"0"_s);
        QVERIFY(tab->orvexedit()->text().isEmpty());
        QVERIFY(tab->orvexedit()->hasFocus());
    }

    void runsBesideAStockSearch()
    {
        // The two searches share neither record set nor connection.
        QSignalSpy stockDone(m_ui->stock(), &StockTab::searchFinished);
        QSignalSpy genuineDone(m_ui->genuine(), &GenuinePricesTab::searchFinished);
        // The stock search starts from araedit first; the tab then switches and the genuine search
        // starts while the stock search may still be running.
        m_ui->araedit()->setText(u"FIAT"_s);
        QTest::keyClick(m_ui->araedit(), Qt::Key_Return);
        m_ui->window->showTab(MainTab::OrjinalFiyatlar);
        m_ui->genuine()->orvexedit()->setText(u"F"_s);
        QTest::keyClick(m_ui->genuine()->orvexedit(), Qt::Key_Return);
        // A count of one means that search had already finished before the wait began.
        QVERIFY(stockDone.count() == 1 || stockDone.wait(60000));
        QVERIFY(genuineDone.count() == 1 || genuineDone.wait(60000));
        QVERIFY(m_ui->boxes.shown.isEmpty());
        QVERIFY(m_ui->stock()->stok().rowCount() > 0);
        QVERIFY(m_ui->genuine()->orvexListe().rowCount() > 0);
    }

private:
    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    std::unique_ptr<MainWindowFixture> m_ui;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::GenuinePricesTest)
#include "catalogue_genuine_prices_test.moc"
