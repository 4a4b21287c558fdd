// The basket tab: loading, totals, choices, the cargo note, changing and deleting lines, the
// columns by role, their sizing and the spreadsheet.
#include "BasketTestSupport.h"
#include "support/WorkbookReadBack.h"

#include "core/basket/BasketTotals.h"
#include "core/data/NumberFormat.h"
#include "gui/basket/BasketTexts.h"
#include "gui/grid/DataGrid.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

namespace morvex::test {

namespace {

// Formats a value with the display pattern of the tab's total labels, so label texts can be
// compared as plain strings.
QString amount(double value)
{
    return NumberFormat::parse(floatDisplayPattern()).format(value);
}

// The message shown when the server cannot be reached, compared with the scripted boxes that were
// collected.
const QString kConnectionFailure = QString::fromUtf16(MessageTexts::connectionFailure);

} // namespace

// Drives the basket tab of a logged-in main window against a demo server. It checks what the tab
// shows, which message boxes it raises, and the server's own copy of the basket.
class BasketTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The Sepet tab is not shown here, because showingTheTabLoadsTheBasket expects the basket not
    // to be loaded yet.
    void init()
    {
        // Several tests change the basket: each gets a fresh demo database.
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
    }

    void cleanup()
    {
        // The window is released before the server, the reverse of the order in which init created
        // them.
        m_ui.reset();
        m_server.reset();
    }

    // Showing the tab loads the basket, its badge and totals, the delivery types (the second
    // chosen) and the cargo kinds (none chosen); the shell hands the same basket to other screens.
    void showingTheTabLoadsTheBasket()
    {
        ShellContext &shell = *m_ui->window;
        // Before the tab is first shown, the shell has never loaded the basket.
        QVERIFY(!shell.basketEverLoaded());
        m_ui->window->showTab(MainTab::Sepet);
        QVERIFY(m_ui->boxes.shown.isEmpty());
        QVERIFY(shell.basketEverLoaded());
        RecordSet &sepet = shell.basketLines();
        // The shell hands out the very record set the tab shows, not a copy.
        QCOMPARE(&sepet, &basket()->sepet());
        QCOMPARE(sepet.rowCount(), 4); // the demo dealer's basket: three lines selected, one not
        QCOMPARE(shell.tabBadge(MainTab::Sepet), 4);
        QCOMPARE(basket()->grid()->shownRowCount(), 4);

        // The labels are compared with totals worked out from the loaded lines, so the test
        // follows whatever the demo data holds.
        const BasketTotals t = basketTotals(sepet);
        QVERIFY(t.genelToplam > 0);
        QCOMPARE(basket()->aratoplaml()->text(), amount(t.toplam));
        QCOMPARE(basket()->indiriml()->text(), amount(t.indirim));
        QCOMPARE(basket()->nettutarl()->text(), amount(t.araToplam));
        QCOMPARE(basket()->vergil()->text(), amount(t.vergi));
        QCOMPARE(basket()->geneltoplaml()->text(), amount(t.genelToplam));
        // The footer counts and sums every line, selected or not.
        DataGrid *grid = basket()->grid();
        double miktar = 0;
        for (int row = 0; row < sepet.rowCount(); ++row)
            miktar += sepet.real(row, sepet.fieldIndex(u"MIKTAR"));
        // The date column's footer counts the lines, and the quantity column's footer sums MIKTAR
        // over all of them.
        QCOMPARE(grid->footerText(grid->columnOf(u"VERILISTARIHI")), u"4"_s);
        QCOMPARE(grid->footerText(grid->columnOf(u"MIKTAR")), amount(miktar));

        QCOMPARE(basket()->teslimbox()->count(), 3); // the demo data: with three types the second is chosen
        QCOMPARE(basket()->teslimbox()->selectedIndex(), 1);
        QVERIFY(basket()->boxkargo()->count() > 1);
        QVERIFY(!basket()->boxkargo()->hasSelection());

        // Reloading through the shell gives the same four lines again.
        QVERIFY(shell.reloadBasket());
        QCOMPARE(sepet.rowCount(), 4);
    }

    // A dead server: the opener's message, and the basket keeps what it held.
    void aFailedLoadKeepsTheBasket()
    {
        ShellContext &shell = *m_ui->window;
        // Loads once first, so there is something for the failed reload to keep.
        QVERIFY(shell.reloadBasket());
        const QString total = basket()->geneltoplaml()->text();
        // Points the window at a port with no server behind it, so the next reload fails.
        m_ui->pointAt(deadPort());
        QVERIFY(!shell.reloadBasket());
        QCOMPARE(m_ui->boxes.texts(), QStringList { kConnectionFailure });
        QCOMPARE(shell.basketLines().rowCount(), 4);
        QCOMPARE(shell.tabBadge(MainTab::Sepet), 4);
        QCOMPARE(basket()->geneltoplaml()->text(), total);
    }

    // A company's note shows under the drop-down; a company without one, the blank entry and
    // another kind empty it.
    void theCargoNoteFollowsTheCompany()
    {
        m_ui->window->showTab(MainTab::Sepet);
        clickChoice(basket()->boxkargo(), 0);
        QComboBox *combo = basket()->kargocombo();
        // Entry 0 of the company list is blank and the real companies follow it, so row r of kargo
        // is entry r + 1. No company is chosen until the dealer picks one.
        QCOMPARE(combo->itemText(0), u" "_s);
        QCOMPARE(combo->currentIndex(), -1);
        const RecordSet &kargo = basket()->kargo();
        QCOMPARE(combo->count(), kargo.rowCount() + 1);
        int withNote = -1, withoutNote = -1;
        // Records one company with a note and one without; if several match, the last one wins.
        for (int row = 0; row < kargo.rowCount(); ++row) {
            (kargo.text(row, kargo.fieldIndex(u"UYARI")).isEmpty() ? withoutNote : withNote) = row;
        }
        QVERIFY(withNote >= 0 && withoutNote >= 0);

        combo->setCurrentIndex(withNote + 1);
        QCOMPARE(basket()->uyarikargo()->text(), kargo.text(withNote, kargo.fieldIndex(u"UYARI")));
        combo->setCurrentIndex(withoutNote + 1);
        QVERIFY(basket()->uyarikargo()->text().isEmpty());
        combo->setCurrentIndex(withNote + 1);
        // Choosing the blank entry empties the note even right after a company that had one.
        combo->setCurrentIndex(0);
        QVERIFY(basket()->uyarikargo()->text().isEmpty());

        combo->setCurrentIndex(withNote + 1);
        // Choosing another kind empties the note and clears the company choice back to -1.
        clickChoice(basket()->boxkargo(), 1);
        QVERIFY(basket()->uyarikargo()->text().isEmpty());
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(m_ui->boxes.shown.isEmpty());
    }

    // "Satır Sil": No (the default) keeps the line; Yes deletes it, selected or not, and the
    // basket is reloaded before "Satır silindi !".
    void deletingOneLine()
    {
        m_ui->window->showTab(MainTab::Sepet);
        RecordSet &sepet = basket()->sepet();
        const int sec = sepet.fieldIndex(u"SEC");
        int unselected = -1;
        // Looks for a line whose SEC is not 1, so deleting it must leave the totals, which count
        // only selected lines, as they were.
        for (int row = 0; row < sepet.rowCount(); ++row) {
            if (sepet.int32(row, sec) != 1)
                unselected = row;
        }
        QVERIFY(unselected >= 0);
        const int sirano = sepet.int32(unselected, sepet.fieldIndex(u"SIRANO"));
        QVERIFY(basket()->grid()->focusRow(unselected));

        basket()->deleteLine(); // answered with the default button
        QCOMPARE(m_ui->boxes.texts(), QStringList { baskettexts::deleteLineQuestion() });
        const ScriptedMessageBoxes::Shown question = m_ui->boxes.shown.front();
        QCOMPARE(question.kind, MessageKind::Question);
        // The question offers Yes and No with No as the default, so an unscripted answer keeps the
        // line.
        QCOMPARE(question.buttons, MessageButton::Yes | MessageButton::No);
        QCOMPARE(question.defaultButton, MessageButton::No);
        QCOMPARE(sepet.rowCount(), 4);

        m_ui->boxes.shown.clear();
        // Scripts Yes as the answer to the next question.
        m_ui->boxes.answers = { ModalResult::Yes };
        const QString total = basket()->geneltoplaml()->text();
        basket()->deleteLine();
        QCOMPARE(m_ui->boxes.texts(),
            QStringList({ baskettexts::deleteLineQuestion(), baskettexts::lineDeleted() }));
        QCOMPARE(m_ui->boxes.shown.back().kind, MessageKind::Information);
        QCOMPARE(sepet.rowCount(), 3);
        // The line is gone from the local set, from the server's basket and from the tab badge,
        // all three now counting 3.
        QVERIFY(!sepet.locate(u"SIRANO", sirano));
        QCOMPARE(ServerView(*m_server).basket(m_dealer->CARINO()).rowCount(), 3);
        QCOMPARE(m_ui->window->tabBadge(MainTab::Sepet), 3);
        QCOMPARE(basket()->geneltoplaml()->text(), total); // it was not selected

        // Without a focused row nothing is asked.
        m_ui->boxes.shown.clear();
        // Clearing the view's current index leaves no focused row.
        basket()->grid()->view()->setCurrentIndex({});
        basket()->deleteLine();
        QVERIFY(m_ui->boxes.shown.isEmpty());
    }

    // "Hepsini Sil": only Yes empties the basket; an empty basket asks nothing.
    void deletingEveryLine()
    {
        m_ui->window->showTab(MainTab::Sepet);
        // Neither No nor Cancel deletes anything: all four lines stay and No is still the default.
        for (const int answer : { ModalResult::No, ModalResult::Cancel }) {
            m_ui->boxes.shown.clear();
            m_ui->boxes.answers = { answer };
            basket()->deleteAll();
            QCOMPARE(m_ui->boxes.texts(), QStringList { baskettexts::deleteAllQuestion() });
            QCOMPARE(m_ui->boxes.shown.front().defaultButton, MessageButton::No);
            QCOMPARE(basket()->sepet().rowCount(), 4);
        }

        m_ui->boxes.shown.clear();
        m_ui->boxes.answers = { ModalResult::Yes };
        basket()->deleteAll();
        QCOMPARE(m_ui->boxes.texts(),
            QStringList({ baskettexts::deleteAllQuestion(), baskettexts::basketDeleted() }));
        QCOMPARE(basket()->sepet().rowCount(), 0);
        QCOMPARE(ServerView(*m_server).basket(m_dealer->CARINO()).rowCount(), 0);
        QCOMPARE(m_ui->window->tabBadge(MainTab::Sepet), 0);
        // After the basket is emptied, the grand total label shows zero in the display format.
        QCOMPARE(basket()->geneltoplaml()->text(), amount(0));

        m_ui->boxes.shown.clear();
        // With no lines left, deleteAll asks nothing at all.
        basket()->deleteAll();
        QVERIFY(m_ui->boxes.shown.isEmpty());
    }

    // "Satır Değiştir" and a double-click open the stock detail window on the focused line.
    void changingALine()
    {
        m_ui->window->showTab(MainTab::Sepet);
        // Focuses source row 2. The set's current row is moved to 0 afterwards, yet the menu
        // action still opens row 2, so the action goes by the grid's focus and not by the set's
        // current row.
        QVERIFY(basket()->grid()->focusRow(2));
        RecordSet &sepet = basket()->sepet();
        const int siranoField = sepet.fieldIndex(u"SIRANO");
        QList<int> opened;
        // Replaces the stock detail window with a callback that records the SIRANO of the current
        // line each time it is opened, and checks that it is handed the tab's own basket.
        basket()->setWindows({ [&](QWidget *, RecordSet &lines) {
            QCOMPARE(&lines, &sepet);
            opened.append(lines.int32(lines.currentRow(), siranoField));
        } });
        sepet.setCurrentRow(0);
        QList<QAction *> actions = basket()->popupMenu()->actions();
        QCOMPARE(actions.size(), 5);
        QCOMPARE(actions[0]->text(), baskettexts::changeLine());
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), baskettexts::deleteLine());
        QVERIFY(actions[3]->isSeparator());
        QCOMPARE(actions[4]->text(), baskettexts::deleteAll());
        actions[0]->trigger();

        QTableView *view = basket()->grid()->view();
        const int shownRow = 1;
        const QRect cell
            = view->visualRect(view->model()->index(shownRow, basket()->grid()->columnOf(u"STOKADI")));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        // Shown row 1 is mapped back to its record-set row, which need not be row 1, before its
        // SIRANO is expected.
        const int doubleClicked = basket()->grid()->sourceRow(shownRow);
        QCOMPARE(
            opened, QList<int>({ sepet.int32(2, siranoField), sepet.int32(doubleClicked, siranoField) }));
    }

    // The fourteen columns shown at start; "Kalan" for staff users; no "Durum" for type 3.
    void columnsFollowTheRole()
    {
        DataGrid *grid = basket()->grid();
        QStringList shown;
        // The weights of the shown columns must add up to 18, the divisor used when columns are
        // sized by the screen.
        int weights = 0;
        for (int column : grid->visibleColumns()) {
            shown << grid->gridColumn(column).field;
            weights += grid->gridColumn(column).weight;
        }
        QCOMPARE(shown,
            QStringList({ u"VERILISTARIHI"_s, u"BARKOD"_s, u"FINISHKOD"_s, u"STOKADI"_s, u"MIKTAR"_s,
                u"BIRIMFIYAT"_s, u"TUTAR"_s, u"INDIRIMORANI1"_s, u"NETBIRIMFIYAT"_s, u"KDV"_s,
                u"VERGITUTARI"_s, u"NETTUTAR"_s, u"VEREN"_s, u"DURUM"_s }));
        QCOMPARE(weights, 18);
        const int kalan = grid->columnOf(u"KALAN"), durum = grid->columnOf(u"DURUM");
        // For the demo dealer KALAN is neither shown nor offered in the column chooser, SEC is not
        // offered, and SIPARISNO is offered though not shown.
        QVERIFY(!grid->isColumnShown(kalan) && !grid->isColumnOffered(kalan));
        QVERIFY(!grid->isColumnOffered(grid->columnOf(u"SEC")));
        QVERIFY(grid->isColumnOffered(grid->columnOf(u"SIPARISNO")));

        // Logging in as staff in the same window shows and offers KALAN, and DURUM stays shown.
        const auto staff = m_server->session(u"DEMO-PERSONEL1"_s);
        QVERIFY(staff);
        m_ui->logIn(*staff);
        QVERIFY(grid->isColumnShown(kalan) && grid->isColumnOffered(kalan));
        QVERIFY(grid->isColumnShown(durum));

        // Logging in as DEMO-BAYI3 hides DURUM and takes it out of the chooser, and KALAN is
        // hidden again.
        const auto type3 = m_server->session(u"DEMO-BAYI3"_s);
        QVERIFY(type3);
        m_ui->logIn(*type3);
        QVERIFY(!grid->isColumnShown(durum) && !grid->isColumnOffered(durum));
        QVERIFY(!grid->isColumnShown(kalan));
    }

    // On a screen 1153 pixels wide each column gets its weight times (width - 30) div 18; on one
    // 1152 wide the columns fit their contents.
    void columnsAreSizedByTheScreen()
    {
        m_ui->window->showTab(MainTab::Sepet);
        DataGrid *grid = basket()->grid();
        grid->setScreenWidth(1153);
        grid->sizeColumns();
        // 30 pixels are taken off the grid width before dividing by the 18 weight units. For
        // example, a grid 1200 wide gives (1200 - 30) / 18 = 65, so a column of weight 3 gets 195
        // pixels.
        const int unit = (grid->width() - 30) / 18;
        QVERIFY(unit > 0);
        for (int column : grid->visibleColumns())
            QCOMPARE(grid->columnWidth(column), grid->gridColumn(column).weight * unit);

        // One pixel narrower, the grid fits its columns to their contents. This is checked by
        // fitting again and comparing the widths.
        grid->setScreenWidth(1152);
        grid->sizeColumns();
        std::vector<int> sized;
        for (int column : grid->visibleColumns())
            sized.push_back(grid->columnWidth(column));
        grid->fitColumnsToContent();
        std::vector<int> fitted;
        for (int column : grid->visibleColumns())
            fitted.push_back(grid->columnWidth(column));
        QCOMPARE(sized, fitted);
        // Content fitting must give STOKADI a width other than three weight units.
        QVERIFY(grid->columnWidth(grid->columnOf(u"STOKADI")) != 3 * unit);
    }

    // "Excel Kaydet": LibreOffice reads back the grid's visible columns and its rows.
    void theSpreadsheetHoldsTheGrid()
    {
        m_ui->window->showTab(MainTab::Sepet);
        QTemporaryDir folder;
        ScriptedDialogs &dialogs = m_ui->env.dialogs;
        // The scripted save dialog answers a name without an extension, and the file is expected
        // with .xlsx added to it.
        dialogs.answer = folder.filePath(u"sepet"_s);
        QTest::mouseClick(basket()->excelKaydet(), Qt::LeftButton);
        QVERIFY(dialogs.errors.isEmpty());
        const QString path = folder.filePath(u"sepet.xlsx"_s);
        QVERIFY(QFile::exists(path));

        // Holds the rows as LibreOffice reads them: the header row first, then one row for each
        // shown grid row.
        const QList<QList<Cell>> rows = readBack(path);
        DataGrid *grid = basket()->grid();
        const std::vector<int> columns = grid->visibleColumns();
        QCOMPARE(rows.size(), 1 + grid->shownRowCount());
        QStringList header;
        for (const Cell &cell : rows[0])
            header << cell.text;
        QStringList captions;
        for (int column : columns)
            captions << grid->gridColumn(column).headerText();
        QCOMPARE(header, captions);
        const RecordSet &sepet = basket()->sepet();
        const int barkod = grid->columnOf(u"BARKOD"), stokadi = grid->columnOf(u"STOKADI");
        // Gives a grid column's position among the visible columns, which is its cell index in a
        // spreadsheet row.
        const auto at = [&](int column) {
            return int(std::find(columns.begin(), columns.end(), column) - columns.begin());
        };
        for (int shownRow = 0; shownRow < grid->shownRowCount(); ++shownRow) {
            // Spreadsheet rows follow the grid's shown order, so each one is compared with the
            // record behind its shown row.
            const int row = grid->sourceRow(shownRow);
            QCOMPARE(rows[shownRow + 1].size(), qsizetype(columns.size()));
            QCOMPARE(rows[shownRow + 1][at(barkod)].text, sepet.text(row, sepet.fieldIndex(u"BARKOD")));
            QCOMPARE(rows[shownRow + 1][at(stokadi)].text, sepet.text(row, sepet.fieldIndex(u"STOKADI")));
        }
    }

private:
    // Fetches the Sepet tab from the window on every call and casts it to BasketTab.
    BasketTab *basket() const { return static_cast<BasketTab *>(m_ui->window->tab(MainTab::Sepet)); }

    // Created in init and released in cleanup, so every test starts from a fresh demo database and
    // window.
    std::unique_ptr<ReferenceServer> m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    std::unique_ptr<MainWindowFixture> m_ui;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::BasketTabTest)
#include "basket_tab_test.moc"
