#pragma once

#include "core/data/RecordSet.h"
#include "gui/common/ShellTab.h"

#include <memory>

class QMenu;

namespace morvex {

class BackgroundLoad;
class DataGrid;
class GridLoadView;

// Tab "Cari Ekstre": the account statement with a running balance and its side on every row,
// the overall balance in the footer; a row opens the invoice or collection behind it.
class StatementTab : public ShellTab
{
    Q_OBJECT
public:
    explicit StatementTab(ShellContext &shell, QWidget *parent = nullptr);
    ~StatementTab() override;

    QString caption() const override;
    void tabShown() override;
    void sessionChanged() override;

    // Starts the background load; false while one still runs.
    bool load();
    // "Hareket İncele" and double-click: the focused row's document. Nothing without one.
    void inspectMovement();

    RecordSet &EKSTRE() { return m_ekstre; }
    DataGrid *grid() const { return m_grid; }
    QMenu *menu() const { return m_menu; }
    BackgroundLoad *backgroundLoad() const { return m_load.get(); }

Q_SIGNALS:
    void loadFinished(bool succeeded);

private:
    RecordSet m_ekstre;
    DataGrid *m_grid;
    QMenu *m_menu;
    std::unique_ptr<GridLoadView> m_view;
    // Declared last: its destructor waits for a running worker, which fills m_ekstre.
    std::unique_ptr<BackgroundLoad> m_load;
};

} // namespace morvex
