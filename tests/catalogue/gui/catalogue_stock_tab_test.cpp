/*
 * Exercises the stock list tab through a full main window against a reference server. It covers
 * searching and its refusals, letter mapping in the search box, clearing, behaviour while a search
 * runs, account changes, the context menu and the columns each account role sees. The server is
 * created once. init builds a new fixture logged in as the demo dealer for each test and cleanup
 * destroys it, so message boxes and listeners start empty every time. Column widths are checked
 * against their weights through verifyWeightWidths. QtTest runs the slots in declaration order,
 * which failedSearchEmptiesTheList relies on because it stops the server for good.
 */
#include "CatalogueTestSupport.h"

#include "core/data/NumberFormat.h"
#include "core/local/RetryingOpener.h"
#include "gui/catalogue/CatalogueTexts.h"
#include "gui/catalogue/StockColumns.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/grid/ColumnChooser.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/RecordSetModel.h"
#include "gui/shell/BadgeTabWidget.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace morvex::test {

namespace {

const QString kFinds = u"FIAT"_s; // matches part of the demo stock
// A search for this returns an empty set, as searchFindingNothingLeavesAnEmptyList checks.
const QString kFindsNothing = u"QQZZXXQQ"_s;

// Sums the weights of the currently visible columns only, so the total changes with the role that
// decides which columns show.
int sumOfVisibleWeights(const DataGrid *grid)
{
    int sum = 0;
    for (int column : grid->visibleColumns())
        sum += grid->gridColumn(column).weight;
    return sum;
}

// Every visible column is its weight times (grid width - scroll-bar height - 10) div the weights.
void verifyWeightWidths(const DataGrid *grid, int expectedWeightSum)
{
    QCOMPARE(sumOfVisibleWeights(grid), expectedWeightSum);
    const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // Worked example: a grid 1200 wide with a 17-pixel scroll bar gives (1200 − 17 − 10) / 27 = 43
    // by integer division. A column of weight 2 must then be 86 wide; the remainder stays unused.
    const int unit = (grid->width() - scrollBar - 10) / expectedWeightSum;
    // A zero unit would reduce every width check to comparing zeros, so the grid must be wide
    // enough for at least one pixel per weight.
    QVERIFY(unit > 0);
    for (int column : grid->visibleColumns())
        QCOMPARE(grid->columnWidth(column), grid->gridColumn(column).weight * unit);
}

// A snapshot of the visible widths in visible order, compared before and after a resize.
std::vector<int> visibleWidths(const DataGrid *grid)
{
    std::vector<int> widths;
    for (int column : grid->visibleColumns())
        widths.push_back(grid->columnWidth(column));
    return widths;
}

} // namespace

class StockTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.create(200));
        QVERIFY(m_server.start());
        // The dealer session is taken once and logged in by init for each test.
        m_dealer = m_server.sessionOf(DemoUser::Dealer);
        QVERIFY(m_dealer);
        QCOMPARE(m_dealer->MusteriTipi(), 0); // the demo dealer: no staff columns
    }

    void init()
    {
        m_ui = std::make_unique<MainWindowFixture>(m_server.port());
        m_ui->logIn(*m_dealer);
        m_ui->window->resize(1280, 800);
        m_ui->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ui->window.get()));
    }

    void cleanup() { m_ui.reset(); }

    void searchFillsTheList()
    {
        StockTab *tab = m_ui->stock();
        QVERIFY(m_ui->searchAndWait(kFinds));

        const RecordSet &stok = tab->stok();
        QVERIFY(stok.rowCount() > 0);
        QVERIFY(m_ui->boxes.shown.isEmpty());
        // The badge counts the rows found, and after a search the caption holds a line break
        // between its two words.
        QCOMPARE(m_ui->window->tabBadge(MainTab::StokListesi), stok.rowCount());
        QCOMPARE(m_ui->window->tabCaption(MainTab::StokListesi), u"Stok\r\nListesi"_s);

        DataGrid *grid = tab->grid();
        QVERIFY(grid->isAttached());
        QCOMPARE(grid->shownRowCount(), stok.rowCount());
        // Both footers show the number of rows.
        QCOMPARE(grid->footerText(grid->columnOf(u"FINISHKOD")), QString::number(stok.rowCount()));
        QCOMPARE(grid->footerText(grid->columnOf(u"BARKOD")), QString::number(stok.rowCount()));
        // 27 is the dealer's visible weight total, as in the dealer row of columnsFollowTheRole.
        verifyWeightWidths(grid, 27);

        // Amounts show through the float display pattern.
        const int netfiyat = stok.fieldIndex(u"NETFIYAT");
        QCOMPARE(stok.field(netfiyat).displayPattern, floatDisplayPattern());

        // The box is usable again, its text selected, the animation gone.
        QVERIFY(m_ui->araedit()->isEnabled());
        QCOMPARE(m_ui->araedit()->selectedText(), kFinds);
        QVERIFY(!m_ui->window->busyIndicator(BusySlot::StockSearch)->isVisible());
    }

    void searchFindingNothingLeavesAnEmptyList()
    {
        QVERIFY(m_ui->searchAndWait(kFinds));
        // A search that finds nothing, run after one that found rows, shows the list is emptied
        // rather than kept. No box is shown for an empty result.
        QVERIFY(m_ui->searchAndWait(kFindsNothing));
        DataGrid *grid = m_ui->stock()->grid();
        QCOMPARE(m_ui->stock()->stok().rowCount(), 0);
        QCOMPARE(grid->shownRowCount(), 0);
        QCOMPARE(grid->footerText(grid->columnOf(u"FINISHKOD")), u"0"_s);
        QCOMPARE(m_ui->window->tabBadge(MainTab::StokListesi), 0);
        QVERIFY(m_ui->boxes.shown.isEmpty());
        verifyWeightWidths(grid, 27);
    }

    // Every row is at most two characters once the blanks at its ends are trimmed, and each must
    // be refused.
    void tooShortTextIsNotSent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("two letters") << u"AB"_s;
        QTest::newRow("two letters between blanks") << u"  AB  "_s;
        QTest::newRow("controls around two letters") << u"\tA\u0001"_s;
    }

    void tooShortTextIsNotSent()
    {
        QFETCH(QString, text);
        // A first real search fills the list, so the test can check that a refused text leaves
        // those rows alone.
        QVERIFY(m_ui->searchAndWait(kFinds));
        const int rows = m_ui->stock()->stok().rowCount();

        CountingListener listener;
        // The client is pointed at a listener that only counts connections; any request sent would
        // show up there.
        m_ui->pointAt(listener.port());
        m_ui->araedit()->setText(text);
        QTest::keyClick(m_ui->araedit(), Qt::Key_Return);

        QCOMPARE(m_ui->boxes.texts(), QStringList { u"Lütfen en az 3 harf giriniz !"_s });
        QCOMPARE(m_ui->boxes.shown.front().kind, MessageKind::Warning);
        QCOMPARE(m_ui->boxes.shown.front().buttons, MessageButtons(MessageButton::Ok));
        QVERIFY(!m_ui->stock()->isSearching());
        QVERIFY(m_ui->araedit()->isEnabled());
        // A short wait gives a connection that was already started time to arrive before it is
        // counted.
        QTest::qWait(100);
        QCOMPARE(listener.connections(), 0);
        QCOMPARE(m_ui->stock()->stok().rowCount(), rows); // the list keeps its rows
    }

    void textIsSentAsTyped()
    {
        // Blank, letter, blank, letter, blank passes the check (three characters once trimmed)
        // and reaches the server, which is where the listener counts it.
        {
            CountingListener listener;
            m_ui->pointAt(listener.port());
            QVERIFY(m_ui->searchAndWait(u" A B "_s));
            QVERIFY(listener.connections() > 0);
        }
        // The server refuses search texts over 100 characters. 98 letters between two blanks
        // on either side are 98 once trimmed but 102 as typed: the refusal shows that the
        // blanks travelled.
        m_ui->boxes.shown.clear();
        // Back to the real server, whose length limit the two searches below test.
        m_ui->pointAt(m_server.port());
        QVERIFY(m_ui->searchAndWait(u"  "_s + QString(98, u'A') + u"  "_s));
        QCOMPARE(m_ui->boxes.texts(), QStringList { QString::fromUtf16(MessageTexts::connectionFailure) });
        m_ui->boxes.shown.clear();
        // Two blanks fewer: 98 + 2 = 100 characters as typed, which the server accepts, so no box
        // appears.
        QVERIFY(m_ui->searchAndWait(u" "_s + QString(98, u'A') + u" "_s));
        QVERIFY(m_ui->boxes.shown.isEmpty());
    }

    // Turkish letters map to plain Latin capitals and everything else is upper-cased, so dotless ı
    // and dotted i both become I.
    void typedLettersAreMappedAndUpperCased_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        QTest::newRow("ş ö ğ ü ç") << u"şöğüç"_s << u"SOGUC"_s;
        QTest::newRow("capitals") << u"ŞÖĞÜÇİ"_s << u"SOGUCI"_s;
        QTest::newRow("dotless and dotted i") << u"ıi"_s << u"II"_s;
        QTest::newRow("code") << u"orv-10a"_s << u"ORV-10A"_s;
    }

    void typedLettersAreMappedAndUpperCased()
    {
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QLineEdit *box = m_ui->araedit();
        box->clear();
        box->setFocus();
        // Each character goes in as a key event carrying its text, so the box's typing handling
        // sees it; setText would bypass that handling.
        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(box->text(), held);
    }

    void enterOnAnotherTabSwitchesToTheStockList()
    {
        // Also when the text is then refused as too short.
        m_ui->window->showTab(MainTab::OrjinalFiyatlar);
        m_ui->araedit()->setText(u"AB"_s);
        QTest::keyClick(m_ui->araedit(), Qt::Key_Return);
        QCOMPARE(m_ui->window->currentTab(), MainTab::StokListesi);
        // The one box is the too-short warning.
        QCOMPARE(m_ui->boxes.shown.size(), 1);

        m_ui->window->showTab(MainTab::OrjinalFiyatlar);
        QVERIFY(m_ui->searchAndWait(kFinds));
        QCOMPARE(m_ui->window->currentTab(), MainTab::StokListesi);
        QVERIFY(m_ui->stock()->stok().rowCount() > 0);
    }

    void searchButtonActsLikeEnter()
    {
        QSignalSpy finished(m_ui->stock(), &StockTab::searchFinished);
        m_ui->araedit()->setText(kFinds);
        // Clicking the search button must start the same search as Return does.
        m_ui->window->araButton()->click();
        QVERIFY(finished.wait(60000));
        QVERIFY(m_ui->stock()->stok().rowCount() > 0);
    }

    void whileSearchingClearResizeAndSearchDoNothing()
    {
        QVERIFY(m_ui->searchAndWait(kFinds));
        StockTab *tab = m_ui->stock();
        const int rows = tab->stok().rowCount();
        const std::vector<int> widthsBefore = visibleWidths(tab->grid());

        // Hold a search in the opener's first pause against a port where nothing listens.
        m_ui->pauses->hold();
        m_ui->pointAt(deadPort());
        QSignalSpy finished(tab, &StockTab::searchFinished);
        m_ui->araedit()->setText(u"FREN"_s);
        QTest::keyClick(m_ui->araedit(), Qt::Key_Return);
        QVERIFY(tab->isSearching());
        QVERIFY(!m_ui->araedit()->isEnabled());
        QVERIFY(m_ui->window->busyIndicator(BusySlot::StockSearch)->isVisible());
        // While the search runs, the grid is detached from its data.
        QVERIFY(!tab->grid()->isAttached());

        // Clearing by button or directly, setting a new text and starting a search all happen
        // while the first search runs. The checks that follow show that none of them took effect.
        m_ui->window->temizleButton()->click();
        tab->clearSearch();
        tab->searchFor(u"BALATA"_s);
        tab->startSearch();
        QCOMPARE(m_ui->araedit()->text(), u"FREN"_s);
        QCOMPARE(m_ui->window->tabBadge(MainTab::StokListesi), rows);
        QCOMPARE(m_ui->window->tabCaption(MainTab::StokListesi), u"Stok\r\nListesi"_s);

        const int gridWidth = tab->grid()->width();
        m_ui->window->resize(1600, 900);
        QTRY_VERIFY(tab->grid()->width() > gridWidth);
        // The grid grew but its visible columns kept their widths, so no re-weighting happened
        // during the search.
        QCOMPARE(visibleWidths(tab->grid()), widthsBefore);

        m_ui->pauses->release();
        QVERIFY(finished.wait(30000));
        // Exactly one finished signal arrives, so none of the calls made meanwhile started a
        // search of its own.
        QCOMPARE(finished.count(), 1);
        // The search failed (nothing listened) and the columns fit the final width.
        verifyWeightWidths(tab->grid(), 27);
    }

    void clearEmptiesTheList()
    {
        QVERIFY(m_ui->searchAndWait(kFinds));
        DataGrid *grid = m_ui->stock()->grid();
        const int marka = grid->columnOf(u"MARKA");
        const QStringList brands = grid->filterValues(marka);
        QVERIFY(!brands.isEmpty());
        // A filter on the first brand lets the test show that clearing also removes column
        // filters.
        grid->setColumnFilter(marka, { brands.front() });
        // Another tab is shown so the test can see clearing switch back to the stock list.
        m_ui->window->showTab(MainTab::OrjinalFiyatlar);

        m_ui->window->temizleButton()->click();
        QCOMPARE(m_ui->stock()->stok().rowCount(), 0);
        QCOMPARE(grid->shownRowCount(), 0);
        QVERIFY(grid->columnFilter(marka).isEmpty());
        QCOMPARE(m_ui->window->currentTab(), MainTab::StokListesi);
        // After a clear the caption has no line break, unlike after a search.
        QCOMPARE(m_ui->window->tabCaption(MainTab::StokListesi), u"Stok Listesi"_s);
        QCOMPARE(m_ui->window->tabBadge(MainTab::StokListesi), 0);
        QVERIFY(m_ui->araedit()->text().isEmpty());
        QVERIFY(m_ui->araedit()->hasFocus());
    }

    void clearBeforeAnySearchKeepsTheCaption()
    {
        m_ui->window->temizleButton()->click();
        // Before any search the caption keeps the two-line form it starts with, and the badge
        // stays 0.
        QCOMPARE(m_ui->window->tabCaption(MainTab::StokListesi), u"Stok\r\nListesi"_s);
        QCOMPARE(m_ui->window->tabBadge(MainTab::StokListesi), 0);
    }

    // Another screen's text is searched as given: the letter mapping and the upper case are for
    // what the user enters, and the user's later typing maps only the new letters.
    void otherScreensStartASearch()
    {
        QSignalSpy finished(m_ui->stock(), &StockTab::searchFinished);
        m_ui->window->showTab(MainTab::OrjinalFiyatlar);
        m_ui->window->searchStockFor(u"fiat şaft"_s);
        QVERIFY(finished.wait(60000));
        QCOMPARE(m_ui->araedit()->text(), u"fiat şaft"_s);
        QCOMPARE(m_ui->window->currentTab(), MainTab::StokListesi);

        QLineEdit *box = m_ui->araedit();
        QTest::keyClick(box, Qt::Key_End);
        // Only the newly typed ş is mapped, to S; the text set by the other screen stays as it
        // was.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, u"ş"_s, Qt::NoModifier);
        QCOMPARE(box->text(), u"fiat şaftS"_s);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, u"ö"_s, Qt::NoModifier);
        // Typed at the start, ö becomes O and the cursor sits after it, at position 1.
        QCOMPARE(box->text(), u"Ofiat şaftS"_s);
        QGuiApplication::clipboard()->setText(u"çiğ"_s);
        // Pasted text is mapped as well: çiğ arrives as CIG, inserted after the O.
        box->paste();
        QCOMPARE(box->text(), u"OCIGfiat şaftS"_s);

        finished.clear();
        // searchFor replaces the whole text, here with a lower-case fiat, which still finds rows.
        m_ui->stock()->searchFor(u"fiat"_s);
        QVERIFY(finished.wait(60000));
        QCOMPARE(box->text(), u"fiat"_s);
        QVERIFY(m_ui->stock()->stok().rowCount() > 0);
    }

    void anotherAccountEmptiesTheList()
    {
        StockTab *tab = m_ui->stock();
        QVERIFY(m_ui->searchAndWait(kFinds));
        // sessionChanged empties the set, the grid and the badge at once.
        tab->sessionChanged();
        QCOMPARE(tab->stok().rowCount(), 0);
        QCOMPARE(tab->grid()->shownRowCount(), 0);
        QCOMPARE(m_ui->window->tabBadge(MainTab::StokListesi), 0);

        // A search still running for the previous account brings no rows when it ends. It is
        // held in the opener's first pause while the server is away, which comes back then.
        m_server.stop();
        m_ui->pauses->hold();
        QSignalSpy finished(tab, &StockTab::searchFinished);
        m_ui->araedit()->setText(kFinds);
        QTest::keyClick(m_ui->araedit(), Qt::Key_Return);
        QVERIFY(tab->isSearching());
        // A count of 1 shows the search has reached the first pause, so it is still running when
        // the session changes.
        QTRY_COMPARE(m_ui->pauses->count.load(), 1);
        tab->sessionChanged();
        // The server is started before the release so the held search can finish. Its result is
        // checked only after the release, so a failed start cannot leave the search held.
        const bool back = m_server.start();
        m_ui->pauses->release();
        QVERIFY(back);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.front().front().toBool(), true);
        QVERIFY(m_ui->boxes.shown.isEmpty());
        // The search finished, but the rows it fetched for the previous account are not shown.
        QCOMPARE(tab->stok().rowCount(), 0);
        QCOMPARE(tab->grid()->shownRowCount(), 0);
        QCOMPARE(m_ui->window->tabBadge(MainTab::StokListesi), 0);
    }

    void contextMenuOpensTheFocusedItem()
    {
        QVERIFY(m_ui->searchAndWait(kFinds));
        StockTab *tab = m_ui->stock();
        const QList<QAction *> actions = tab->popstok()->actions();
        QCOMPARE(actions.size(), 5);
        QCOMPARE(actions[0]->text(), u"Sepete Ekle"_s);
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), u"Sipariş Bakiyeleriniz"_s);
        QVERIFY(actions[3]->isSeparator());
        QCOMPARE(actions[4]->text(), u"Siparişleri Göster"_s);

        QList<int> detailStokno;
        QList<int> orderStokno;
        int balances = 0;
        // Stubs replace the real windows and record a stock number or a count, so triggering an
        // action opens nothing.
        CatalogueWindows windows;
        windows.stockDetail = [&](QWidget *, RecordSet &stok, detailprices::PriceSource) {
            detailStokno.append(stok.int32(stok.currentRow(), stok.fieldIndex(u"STOK_STOKNO")));
        };
        windows.orderBalances = [&](QWidget *) { ++balances; };
        windows.itemOrders = [&](QWidget *, int stokno) { orderStokno.append(stokno); };
        tab->setWindows(windows);

        // Sorted the other way round, the focused row is not the set's row of the same number:
        // the set is positioned by key.
        RecordSet &stok = tab->stok();
        const int kodField = stok.fieldIndex(u"FINISHKOD");
        const int keyField = stok.fieldIndex(u"STOK_STOKNO");
        tab->grid()->view()->sortByColumn(tab->grid()->columnOf(u"FINISHKOD"), Qt::DescendingOrder);
        int last = 0;
        // Finds the set row with the largest FINISHKOD, the first one on ties; with the view
        // sorted descending, that row is the view's first.
        for (int row = 1; row < stok.rowCount(); ++row) {
            if (stok.text(row, kodField) > stok.text(last, kodField))
                last = row;
        }
        QVERIFY(last != 0);
        // The set's current row is 0 while the view's current index is view row 0, so the two
        // differ unless the tab maps by key.
        stok.setCurrentRow(0);
        const QModelIndex first = tab->grid()->view()->model()->index(0, tab->grid()->columnOf(u"FINISHKOD"));
        tab->grid()->view()->setCurrentIndex(first);
        // focusedRow translates the view's row back into the set's row.
        QCOMPARE(tab->grid()->focusedRow(), last);

        actions[0]->trigger();
        QCOMPARE(detailStokno, QList<int> { stok.int32(last, keyField) });
        // Opening the detail also moves the set's current row to the focused item.
        QCOMPARE(stok.currentRow(), last);
        actions[4]->trigger();
        QCOMPARE(orderStokno, QList<int> { stok.int32(last, keyField) });
        actions[2]->trigger();
        QCOMPARE(balances, 1);

        // A double-click on a row opens the detail as well.
        QTableView *view = tab->grid()->view();
        const QRect cell = view->visualRect(view->model()->index(1, tab->grid()->columnOf(u"FINISHKOD")));
        // View row 1 is double-clicked; focusedRow afterwards gives the set row it maps to.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(detailStokno.size(), 2);
        QCOMPARE(detailStokno.back(), stok.int32(tab->grid()->focusedRow(), keyField));
    }

    // Staff columns show for types 1 and 2, and for codes containing BDM in capitals, here with
    // types 5 and 3; lower-case bdm does not count. Type 4 also hides column K and drops to 26.
    // The staff columns add 4 to the dealer's 27, giving 31.
    void columnsFollowTheRole_data()
    {
        QTest::addColumn<int>("musteriTipi");
        QTest::addColumn<QString>("carikod");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<bool>("campaign");
        QTest::addColumn<int>("weights"); // of the visible columns
        QTest::newRow("dealer") << 0 << u"120.01.001"_s << false << true << 27;
        QTest::newRow("type 1") << 1 << u"120.01.001"_s << true << true << 31;
        QTest::newRow("type 2") << 2 << u"120.01.001"_s << true << true << 31;
        QTest::newRow("BDM in the code") << 5 << u"12BDM7"_s << true << true << 31;
        QTest::newRow("bdm in lower case") << 5 << u"12bdm7"_s << false << true << 27;
        QTest::newRow("type 3 with BDM") << 3 << u"BDM-3"_s << true << true << 31;
        QTest::newRow("type 4") << 4 << u"120.01.004"_s << false << false << 26;
    }

    void columnsFollowTheRole()
    {
        QFETCH(int, musteriTipi);
        QFETCH(QString, carikod);
        QFETCH(bool, staff);
        QFETCH(bool, campaign);
        QFETCH(int, weights);
        TSonucBilgisi session;
        // A copy of the dealer session with the role fields changed. Logging it in on the already
        // open window must re-apply the columns for that role.
        session.Kopyala(*m_dealer);
        session.setMusteriTipi(musteriTipi);
        session.setcarikod(carikod);
        m_ui->logIn(session);

        const DataGrid *grid = m_ui->stock()->grid();
        for (const QString &field : { u"KALAN"_s, u"MALIYET"_s, u"ALINANSIPARIS"_s, u"VERILENSIPARIS"_s }) {
            const int column = grid->columnOf(field);
            QCOMPARE(grid->isColumnShown(column), staff);
            // For each role-bound column, being shown and being offered in the column chooser go
            // together.
            QCOMPARE(grid->isColumnOffered(column), staff);
        }
        const int k = grid->columnOf(u"K");
        QCOMPARE(grid->isColumnShown(k), campaign);
        QCOMPARE(grid->isColumnOffered(k), campaign);
        QCOMPARE(sumOfVisibleWeights(grid), weights);
    }

    void headersFollowTheTable()
    {
        const RecordSetModel *model = m_ui->stock()->grid()->recordSetModel();
        const DataGrid *grid = m_ui->stock()->grid();
        const auto header = [&](const QString &field) {
            return model->headerData(grid->columnOf(field), Qt::Horizontal, Qt::DisplayRole).toString();
        };
        QCOMPARE(header(u"LISTEFIYATI"_s), u"Fiyatı"_s);
        QCOMPARE(header(u"FIYAT"_s), u"Liste Fiyatı"_s);
        QCOMPARE(header(u"KDV"_s), u"KDV"_s); // no caption: the field name
        QCOMPARE(header(u"PKOD"_s), QString());
        // 32 columns in all, shown or not.
        QCOMPARE(grid->gridColumnCount(), 32);

        // The column chooser lists the offered columns by their headers, Turkish letters and all.
        ColumnChooser *chooser = m_ui->stock()->grid()->showColumnChooser();
        QStringList listed;
        QStringList offered;
        for (int i = 0; i < chooser->list()->count(); ++i)
            listed << chooser->list()->item(i)->text();
        for (int column = 0; column < grid->gridColumnCount(); ++column) {
            if (grid->isColumnOffered(column))
                offered << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        // The chooser lists exactly the offered columns, in grid order.
        QCOMPARE(listed, offered);
        QVERIFY(listed.contains(u"Üretici Kod"_s) && listed.contains(u"Özel Kod"_s));
        chooser->close();
    }

    // Last: it stops the server.
    void failedSearchEmptiesTheList()
    {
        QVERIFY(m_ui->searchAndWait(kFinds));
        const int badge = m_ui->window->tabBadge(MainTab::StokListesi);
        QVERIFY(badge > 0);

        m_server.stop(); // for good: this is the last test
        QVERIFY(m_ui->searchAndWait(kFinds));

        // One pause per opener attempt: the search tried kOpenerAttempts times before giving up.
        QCOMPARE(m_ui->pauses->count.load(), kOpenerAttempts);
        QCOMPARE(m_ui->boxes.texts(), QStringList { QString::fromUtf16(MessageTexts::connectionFailure) });
        QCOMPARE(m_ui->boxes.shown.front().kind, MessageKind::Error);
        QCOMPARE(m_ui->boxes.shown.front().buttons, MessageButtons(MessageButton::Ok));
        QCOMPARE(m_ui->stock()->stok().rowCount(), 0);
        QCOMPARE(m_ui->stock()->grid()->shownRowCount(), 0);
        // The caption loses its line break, as after a clear.
        QCOMPARE(m_ui->window->tabCaption(MainTab::StokListesi), u"Stok Listesi"_s);
        // The badge keeps the previous count even though the rows are gone.
        QCOMPARE(m_ui->window->tabBadge(MainTab::StokListesi), badge);
        QVERIFY(m_ui->araedit()->isEnabled());
        verifyWeightWidths(m_ui->stock()->grid(), 27);
    }

private:
    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    std::unique_ptr<MainWindowFixture> m_ui;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::StockTabTest)
#include "catalogue_stock_tab_test.moc"
