#pragma once

#include "core/catalogue/DetailPrices.h"
#include "core/data/RecordSet.h"
#include "core/remote/RemoteClone.h"
#include "gui/catalogue/CatalogueWindows.h"
#include "gui/catalogue/StockColumns.h"
#include "gui/common/ShellContext.h"
#include "gui/common/ShellTab.h"

#include <memory>
#include <span>

namespace morvex {

class BackgroundLoad;
class DataGrid;
class GridLoadView;

// A list the distributor prepares on the server, with the account's own prices: the tabs
// "Yeni Stoklar" and "Kampanyalı". Each time the tab is shown its list loads in the background
// (a request while a load runs is ignored, so two loads never fill one set); the grid sizes its
// columns only on a resize while it is enabled, never after a load. A double-click opens the
// stock detail window for the row.
class ProductListTab : public ShellTab
{
    Q_OBJECT
public:
    ~ProductListTab() override;

    QString caption() const override { return m_caption; }
    void tabShown() override { startLoad(); }
    void applyRole(const UserRole &role) override;

    // False when the previous load still runs.
    bool startLoad();
    // Double-click: the stock detail window for the focused row.
    void openStockDetail();
    void setWindows(CatalogueWindows windows) { m_windows = std::move(windows); }

    RecordSet &records() { return m_records; }
    DataGrid *grid() const { return m_grid; }
    BackgroundLoad *load() const { return m_load.get(); }

Q_SIGNALS:
    // After a load's continuation has run.
    void loadFinished(bool succeeded);

protected:
    struct Setup
    {
        MainTab id;
        QString caption;
        BusySlot busy;
        detailprices::PriceSource source;
        std::span<const stockgrid::Column> columns;
        GridOptions options;
    };
    ProductListTab(ShellContext &shell, Setup setup, QWidget *parent);

    // The remote call that fills `target`, made on the UI thread from the session's values.
    virtual ProxyCall fetch(RecordSet &target) const = 0;

private:
    QString m_caption;
    BusySlot m_busy;
    detailprices::PriceSource m_source;
    std::span<const stockgrid::Column> m_columns;
    RecordSet m_records;
    DataGrid *m_grid = nullptr;
    CatalogueWindows m_windows;
    std::unique_ptr<GridLoadView> m_view;
    // Declared last: its destructor waits for a running worker, which fills m_records.
    std::unique_ptr<BackgroundLoad> m_load;
};

// "Yeni Stoklar": `YENILER` from OrvexYenilerVer.
class NewStockTab : public ProductListTab
{
    Q_OBJECT
public:
    explicit NewStockTab(ShellContext &shell, QWidget *parent = nullptr);

protected:
    ProxyCall fetch(RecordSet &target) const override;
};

// "Kampanyalı": `kampstok` from OrvexKampanyaliVer, in a smaller font with the row tints the
// other way round.
class CampaignTab : public ProductListTab
{
    Q_OBJECT
public:
    explicit CampaignTab(ShellContext &shell, QWidget *parent = nullptr);

protected:
    ProxyCall fetch(RecordSet &target) const override;
};

} // namespace morvex
