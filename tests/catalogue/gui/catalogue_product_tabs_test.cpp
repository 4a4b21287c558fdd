/*
 * Drives the new-products and campaign tabs of the main window against the reference server.
 * showAs logs a session in and shows the window. showAndWait shows a tab, waits for loadFinished
 * and compares its first argument with the expected outcome. The tests cover a new load on each
 * show, which columns each role sees, the campaign grid's own captions, kinds, font and tints, and
 * a failed load keeping both the rows and the badge. They also check that loads never overlap and
 * that sizing follows the screen width: columns are sized by weight at 1153 and fitted to their
 * content at 1152.
 */
#include "CatalogueTestSupport.h"

#include "core/data/NumberFormat.h"
#include "gui/catalogue/ProductListTab.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/RecordSetModel.h"

#include <QPalette>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace morvex::test {

namespace {

std::vector<int> visibleWidths(const DataGrid *grid)
{
    // Widths of the visible columns only, in visibleColumns order, so that a grid can be compared
    // before and after a resize.
    std::vector<int> widths;
    for (int column : grid->visibleColumns())
        widths.push_back(grid->columnWidth(column));
    return widths;
}

// On a wide screen every visible column is its weight times (grid width - 30) div the weights.
void verifyWeightWidths(const DataGrid *grid)
{
    // For example, weights summing to 20 on a grid 1290 pixels wide give a unit of (1290 - 30) /
    // 20 = 63, so a column of weight 3 is 189; the integer division drops any remainder.
    int sum = 0;
    for (int column : grid->visibleColumns())
        sum += grid->gridColumn(column).weight;
    // A zero sum would make the division below divide by zero.
    QVERIFY(sum > 0);
    const int unit = (grid->width() - 30) / sum;
    for (int column : grid->visibleColumns())
        QCOMPARE(grid->columnWidth(column), grid->gridColumn(column).weight * unit);
}

QStringList visibleFields(const DataGrid *grid)
{
    QStringList fields;
    for (int column : grid->visibleColumns())
        fields.append(grid->gridColumn(column).field);
    return fields;
}

} // namespace

// The tabs "Yeni Stoklar" and "Kampanyalı" in the real main window against the reference server.
class ProductTabsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.create());
        QVERIFY(m_server.start());
        m_dealer = m_server.session();
        QVERIFY(m_dealer);
    }

    // init does not log in; each test calls showAs with the session it needs.
    void init() { m_ui = std::make_unique<MainWindowFixture>(m_server.port()); }

    void cleanup() { m_ui.reset(); }

    void showingATabLoadsItsList_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("busy");
        QTest::newRow("new products") << int(MainTab::YeniStoklar) << int(BusySlot::NewStock);
        QTest::newRow("campaign") << int(MainTab::Kampanyali) << int(BusySlot::CampaignStock);
    }

    void showingATabLoadsItsList()
    {
        QFETCH(int, tab);
        QFETCH(int, busy);
        showAs(*m_dealer);
        ProductListTab *list = product(MainTab(tab));
        QVERIFY(showAndWait(MainTab(tab)));

        const RecordSet &set = list->records();
        QVERIFY(set.rowCount() > 0);
        QVERIFY(m_ui->boxes.shown.isEmpty());
        // The tab's badge is expected to show the row count.
        QCOMPARE(m_ui->window->tabBadge(MainTab(tab)), set.rowCount());
        DataGrid *grid = list->grid();
        QVERIFY(grid->isAttached());
        QVERIFY(grid->isEnabled());
        QCOMPARE(grid->shownRowCount(), set.rowCount());
        // The BARKOD column's footer shows the row count as text.
        QCOMPARE(grid->footerText(grid->columnOf(u"BARKOD")), QString::number(set.rowCount()));
        QCOMPARE(set.field(set.fieldIndex(u"NETFIYAT")).displayPattern, floatDisplayPattern());
        QVERIFY(!m_ui->window->busyIndicator(BusySlot(busy))->isVisible());

        // Shown again: loaded again, the rows replaced rather than added.
        m_ui->window->showTab(MainTab::StokListesi);
        QVERIFY(showAndWait(MainTab(tab)));
        // After the reload the badge matches the new count.
        QCOMPARE(list->records().rowCount(), m_ui->window->tabBadge(MainTab(tab)));
        QCOMPARE(grid->shownRowCount(), set.rowCount());
    }

    void columnsFollowTheRole_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("staff");
        QTest::newRow("dealer") << identityOf(DemoUser::Dealer) << false;
        QTest::newRow("staff, type 1") << u"DEMO-PERSONEL1"_s << true;
        QTest::newRow("staff by BDM, type 3") << u"DEMO-BOLGE"_s << true;
    }

    void columnsFollowTheRole()
    {
        QFETCH(QString, identity);
        QFETCH(bool, staff);
        const auto session = m_server.session(identity);
        QVERIFY(session);
        showAs(*session);
        // Staff identities see the stock and order columns on both tabs and the dealer does not;
        // MALIYET is hidden for every role tested.
        for (MainTab tab : { MainTab::YeniStoklar, MainTab::Kampanyali }) {
            const QStringList shown = visibleFields(product(tab)->grid());
            for (const QString &field : { u"KALAN"_s, u"ALINANSIPARIS"_s, u"VERILENSIPARIS"_s })
                QCOMPARE(shown.contains(field), staff);
            QVERIFY(!shown.contains(u"MALIYET"_s)); // to no one
        }
        // With the role-dependent fields removed, what remains must be this exact list in this
        // order.
        QStringList newStock = visibleFields(product(MainTab::YeniStoklar)->grid());
        newStock.removeAll(u"KALAN"_s);
        newStock.removeAll(u"ALINANSIPARIS"_s);
        newStock.removeAll(u"VERILENSIPARIS"_s);
        QCOMPARE(newStock,
            (QStringList { u"BARKOD"_s, u"FINISHKOD"_s, u"ADI"_s, u"BIRIM"_s, u"MARKA"_s, u"MODEL"_s,
                u"ANAGRUP"_s, u"OZELKOD"_s, u"LISTEFIYATI"_s, u"FIYAT"_s, u"INDIRIM"_s, u"NETFIYAT"_s,
                u"KDVDAHIL"_s }));
    }

    void campaignGridLooksItsOwnWay()
    {
        showAs(*m_dealer);
        DataGrid *campaign = product(MainTab::Kampanyali)->grid();
        DataGrid *fresh = product(MainTab::YeniStoklar)->grid();
        // The same FINISHKOD field carries a different caption in each grid.
        QCOMPARE(campaign->gridColumn(campaign->columnOf(u"FINISHKOD")).caption, u"Stok Kod"_s);
        QCOMPARE(fresh->gridColumn(fresh->columnOf(u"FINISHKOD")).caption, u"Kod"_s);
        QCOMPARE(campaign->gridColumn(campaign->columnOf(u"K")).kind, ColumnKind::Campaign);
        QCOMPARE(campaign->gridColumn(campaign->columnOf(u"DURUM")).kind, ColumnKind::StockStatus);
        QCOMPARE(campaign->view()->font().family(), u"Arial"_s);
        QCOMPARE(campaign->view()->font().pointSize(), 8);

        // Even rows take the second tint there, the first in the new-products grid.
        const QPalette tints = campaign->view()->palette();
        const QPalette plain = fresh->view()->palette();
        QCOMPARE(plain.color(QPalette::Base), QColor(224, 232, 241));
        QCOMPARE(plain.color(QPalette::AlternateBase), QColor(237, 245, 255));
        // The campaign grid's two tints are the new-products grid's two tints swapped.
        QCOMPARE(tints.color(QPalette::Base), plain.color(QPalette::AlternateBase));
        QCOMPARE(tints.color(QPalette::AlternateBase), plain.color(QPalette::Base));
    }

    void aFailedLoadKeepsTheRowsAndTheBadge()
    {
        showAs(*m_dealer);
        ProductListTab *list = product(MainTab::YeniStoklar);
        QVERIFY(showAndWait(MainTab::YeniStoklar));
        const int rows = list->records().rowCount();
        m_ui->window->showTab(MainTab::StokListesi);

        // The server is stopped only after a successful first load, so there are rows that the
        // failed load must keep.
        m_server.stop();
        QVERIFY(showAndWait(MainTab::YeniStoklar, false));
        // Restarted before any check, so that a failing QCOMPARE, which returns from the test,
        // still leaves the server running for later tests; the result is checked last.
        const bool back = m_server.start();
        QCOMPARE(m_ui->boxes.texts(), QStringList { QString::fromUtf16(MessageTexts::connectionFailure) });
        QCOMPARE(m_ui->boxes.shown.front().kind, MessageKind::Error);
        QCOMPARE(m_ui->pauses->count.load(), 11); // eleven attempts, a pause after each
        QCOMPARE(list->records().rowCount(), rows);
        QCOMPARE(list->grid()->shownRowCount(), rows);
        QVERIFY(list->grid()->isEnabled());
        QCOMPARE(m_ui->window->tabBadge(MainTab::YeniStoklar), rows);
        QVERIFY(!m_ui->window->busyIndicator(BusySlot::NewStock)->isVisible());
        QVERIFY(back);
    }

    void loadsDoNotOverlapAndResizeWaitsForTheLoad()
    {
        showAs(*m_dealer);
        ProductListTab *list = product(MainTab::Kampanyali);
        QVERIFY(showAndWait(MainTab::Kampanyali));
        DataGrid *grid = list->grid();
        // A 1366-pixel screen counts as wide, so the columns are sized by weight.
        grid->setScreenWidth(1366);
        m_ui->window->resize(1300, 800);
        // The resize reaches the grid through events, so QTRY polls until the grid has widened.
        QTRY_VERIFY(grid->width() > 1000);
        verifyWeightWidths(grid);
        const std::vector<int> before = visibleWidths(grid);

        // A load held in the opener's first pause against a port where nothing listens.
        m_ui->pauses->hold();
        m_ui->pointAt(deadPort());
        QSignalSpy finished(list, &ProductListTab::loadFinished);
        m_ui->window->showTab(MainTab::StokListesi);
        m_ui->window->showTab(MainTab::Kampanyali);
        QVERIFY(list->load()->isRunning());
        QVERIFY(!grid->isEnabled());
        QVERIFY(m_ui->window->busyIndicator(BusySlot::CampaignStock)->isVisible());
        // The load is now waiting in its first pause.
        QTRY_COMPARE(m_ui->pauses->count.load(), 1);
        // Shown again meanwhile: no second load into the same set.
        m_ui->window->showTab(MainTab::StokListesi);
        m_ui->window->showTab(MainTab::Kampanyali);
        // startLoad refuses to start while the held load is still running.
        QVERIFY(!list->startLoad());

        const int width = grid->width();
        m_ui->window->resize(1600, 900);
        QTRY_VERIFY(grid->width() > width);
        // The widths are unchanged, so a resize during a load leaves the columns as they were.
        QCOMPARE(visibleWidths(grid), before);

        m_ui->pauses->release();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_ui->boxes.shown.size(), 1); // one failure, one message
        // The load sizes nothing; the next resize does.
        QCOMPARE(visibleWidths(grid), before);
        m_ui->window->resize(1500, 900);
        // The first resize after the load sizes the columns by weight again.
        QTRY_VERIFY(visibleWidths(grid) != before);
        verifyWeightWidths(grid);
    }

    void narrowScreensFitColumnsToContent()
    {
        showAs(*m_dealer);
        ProductListTab *list = product(MainTab::YeniStoklar);
        QVERIFY(showAndWait(MainTab::YeniStoklar));
        DataGrid *grid = list->grid();
        // At 1152 the screen counts as narrow, so the columns fit their content; at 1153 they
        // return to their weights, where ADI is three times BIRIM.
        grid->setScreenWidth(1152);
        grid->sizeColumns();
        const int adi = grid->columnOf(u"ADI");
        const int birim = grid->columnOf(u"BIRIM");
        // By weight ADI would be three times BIRIM; fitted, it follows the longer descriptions.
        QVERIFY(grid->columnWidth(adi) != 3 * grid->columnWidth(birim));
        grid->setScreenWidth(1153);
        grid->sizeColumns();
        QCOMPARE(grid->columnWidth(adi), 3 * grid->columnWidth(birim));
    }

private:
    void showAs(const TSonucBilgisi &session)
    {
        m_ui->logIn(session);
        m_ui->window->resize(1280, 800);
        m_ui->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ui->window.get()));
    }

    ProductListTab *product(MainTab tab) const
    {
        // The cast relies on both the new-products and the campaign tabs being ProductListTab
        // objects.
        return static_cast<ProductListTab *>(m_ui->window->tab(tab));
    }

    // Shows the tab and waits for its load's continuation; its outcome must be `succeeds`.
    bool showAndWait(MainTab tab, bool succeeds = true)
    {
        QSignalSpy finished(product(tab), &ProductListTab::loadFinished);
        m_ui->window->showTab(tab);
        if (!finished.wait(60000))
            return false;
        // The first front() is the first emission and its front() is that emission's first
        // argument, the load's outcome.
        return finished.front().front().toBool() == succeeds;
    }

    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    std::unique_ptr<MainWindowFixture> m_ui;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::ProductTabsTest)
#include "catalogue_product_tabs_test.moc"
