/*
 * Shared base of the new-stock and campaign tabs: a grid over m_records, filled in the background
 * by the proxy call each subclass builds in fetch. After a good load, the tab badge shows the row
 * count. A row activation positions the set on the focused item and opens the stock detail window
 * with the tab's price source. Loading and opening the detail are both refused while a load runs.
 */
#include "gui/catalogue/ProductListTab.h"

#include "core/records/TSonucBilgisi.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/catalogue/CatalogueTexts.h"
#include "gui/catalogue/FocusedItem.h"
#include "gui/catalogue/ProductColumns.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/common/GridLoadView.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/RemoteCalls.h"
#include "gui/grid/DataGrid.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

ProductListTab::ProductListTab(ShellContext &shell, Setup setup, QWidget *parent)
    : ShellTab(shell, setup.id, parent)
    , m_caption(std::move(setup.caption))
    , m_busy(setup.busy)
    , m_source(setup.source)
    , m_columns(setup.columns)
{
    // Both lists size their columns by weight on wide screens, whatever sizing the subclass passed
    // in.
    setup.options.sizing = sizing::Rule::WeightsOnWideScreen;
    m_grid = new DataGrid(stockgrid::gridColumns(m_columns), setup.options, this);
    m_grid->setFooterSummaries({ { u"BARKOD"_s, SummaryKind::Count, {} } });
    m_grid->attach(&m_records);
    // Any activated row opens the detail for the focused row; the row number passed in is not
    // used.
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { openStockDetail(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_view = std::make_unique<GridLoadView>(m_grid, &m_records);
    m_load = std::make_unique<BackgroundLoad>(shell.messages());
    m_load->addView(m_view.get());
}

ProductListTab::~ProductListTab()
{
    // A running worker still fills m_records: wait for it before anything goes.
    m_load.reset();
}

void ProductListTab::applyRole(const UserRole &role)
{
    // m_columns and the grid share indexes, so entry i of the table is column i of the grid; a
    // rule that gives no answer leaves that column as it was.
    for (int column = 0; column < static_cast<int>(m_columns.size()); ++column) {
        if (const auto available
            = stockgrid::availableFor(m_columns[static_cast<std::size_t>(column)].rule, role))
            m_grid->setColumnAvailable(column, *available);
    }
}

bool ProductListTab::startLoad()
{
    if (m_load->isRunning())
        return false;
    m_load->setBusyIndicator(shell().busyIndicator(m_busy));
    // fetch runs here on the UI thread, so the session values it reads are taken before the call
    // starts.
    return startRemoteLoad(*m_load, shell(), fetch(m_records), [this](bool succeeded) {
        // A failed load leaves the badge as it was.
        if (succeeded)
            shell().setTabBadge(id(), m_records.rowCount());
        Q_EMIT loadFinished(succeeded);
    });
}

void ProductListTab::openStockDetail()
{
    // Nothing opens while a load may still be writing m_records, or when no focused row has its
    // item in the set.
    if (m_load->isRunning() || !positionOnFocusedItem(*m_grid, m_records))
        return;
    m_windows.stockDetail(shell().mainWindow(), m_records, m_source);
}

NewStockTab::NewStockTab(ShellContext &shell, QWidget *parent)
    : ProductListTab(shell,
        { MainTab::YeniStoklar, cataloguetexts::newStockTabCaption(), BusySlot::NewStock,
            detailprices::PriceSource::NewProducts, productgrids::newStockColumns(), GridOptions {} },
        parent)
{
    setObjectName(u"newStockTab"_s);
    grid()->setObjectName(u"yenilerGrid"_s);
}

ProxyCall NewStockTab::fetch(RecordSet &target) const
{
    const qint32 carino = shell().session().CARINO();
    return [&target, carino](TServerMethods1Client &proxy) {
        target.fillFrom(proxy.OrvexYenilerVer(carino));
        // The display pattern is applied right after each fill, within the same call.
        applyFloatDisplayPattern(target);
    };
}

namespace {

GridOptions campaignGridOptions()
{
    GridOptions options;
    // Only the campaign grid reverses the row tints and uses 8 point Arial; the new-stock grid
    // keeps the default options.
    options.reverseTints = true;
    QFont arial(u"Arial"_s);
    arial.setPointSize(8);
    options.font = arial;
    return options;
}

} // namespace

CampaignTab::CampaignTab(ShellContext &shell, QWidget *parent)
    : ProductListTab(shell,
        { MainTab::Kampanyali, cataloguetexts::campaignTabCaption(), BusySlot::CampaignStock,
            detailprices::PriceSource::CampaignGrid, productgrids::campaignColumns(), campaignGridOptions() },
        parent)
{
    setObjectName(u"campaignTab"_s);
    grid()->setObjectName(u"kampstokGrid"_s);
}

ProxyCall CampaignTab::fetch(RecordSet &target) const
{
    const qint32 cario = shell().session().CARINO();
    // The campaign call also sends the session's customer type next to the account number.
    const qint32 satici = shell().session().MusteriTipi();
    return [&target, cario, satici](TServerMethods1Client &proxy) {
        target.fillFrom(proxy.OrvexKampanyaliVer(cario, satici));
        applyFloatDisplayPattern(target);
    };
}

} // namespace morvex
