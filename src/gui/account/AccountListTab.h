#pragma once

#include "core/data/RecordSet.h"
#include "core/remote/ResultShapes.h"
#include "gui/common/ShellContext.h"
#include "gui/common/ShellTab.h"
#include "gui/grid/GridColumn.h"

#include <memory>
#include <vector>

class QMenu;

namespace morvex {

class BackgroundLoad;
class DataGrid;
class GridLoadView;
class TServerMethods1Client;

// A tab over one list of the session's account (the orders, the statement): the grid with its
// context menu, loaded in the background each time the tab is shown. When the session turns to
// another account the list is emptied, and loaded again at once if the tab is the current one.
class AccountListTab : public ShellTab
{
    Q_OBJECT
public:
    ~AccountListTab() override;

    void tabShown() override;
    void sessionChanged() override;

    // Starts the background load; false while one still runs.
    bool load();

    DataGrid *grid() const { return m_grid; }
    QMenu *menu() const { return m_menu; }
    BackgroundLoad *backgroundLoad() const { return m_load.get(); }

Q_SIGNALS:
    void loadFinished(bool succeeded);

protected:
    // Runs on the load's worker: the rows of account `carino`, ready to be shown.
    using Fetch = RecordSet (*)(TServerMethods1Client &proxy, int carino);

    struct List
    {
        MainTab id;
        BusySlot busy;
        ResultShape shape;
        Fetch fetch;
        std::vector<GridColumn> columns;
        GridOptions options;
        const char *gridName;
        const char *menuName;
    };
    AccountListTab(ShellContext &shell, List list, QWidget *parent);

    // On the UI thread after every load, before loadFinished.
    virtual void loaded(bool) { }

    RecordSet m_rows;

private:
    BusySlot m_busy;
    Fetch m_fetch;
    DataGrid *m_grid;
    QMenu *m_menu;
    std::unique_ptr<GridLoadView> m_view;
    // Declared last: its destructor waits for a running worker, which fills m_rows.
    std::unique_ptr<BackgroundLoad> m_load;
};

} // namespace morvex
