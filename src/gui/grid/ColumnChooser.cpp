/*
 * Shows a tool window that lists the grid's offered columns as check boxes and keeps both sides in
 * step. Checking a box calls the grid's setColumnShown, and the grid's columnsChanged signal
 * rebuilds the list. The m_refreshing flag breaks the loop between the two directions.
 */
#include "gui/grid/ColumnChooser.h"

#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTexts.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace morvex {

void setGridListLook(QListWidget *list, const QFont &gridFont)
{
    list->setFont(gridFont);
    list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 3px 2px; }"));
}

ColumnChooser::ColumnChooser(DataGrid *grid)
    : QDialog(grid, Qt::Tool)
    , m_grid(grid)
    , m_list(new QListWidget(this))
{
    setWindowTitle(gridtexts::columnChooserTitle());
    // The window deletes itself when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_list);
    setFont(grid->font());
    setGridListLook(m_list, grid->font());
    resize(240, 460);
    connect(m_list, &QListWidget::itemChanged, this, &ColumnChooser::itemChanged);
    // Any column change, including one made from this window, reaches refresh through
    // columnsChanged.
    connect(grid, &DataGrid::columnsChanged, this, &ColumnChooser::refresh);
    refresh();
}

void ColumnChooser::refresh()
{
    if (m_refreshing)
        return;
    // Building the list sets check states, which fires itemChanged. The flag keeps those changes
    // from being sent back to the grid.
    m_refreshing = true;
    m_list->clear();
    for (int column = 0; column < m_grid->gridColumnCount(); ++column) {
        if (!m_grid->isColumnOffered(column))
            continue;
        const GridColumn &spec = m_grid->gridColumn(column);
        // A column without header text is listed under its field name.
        auto *item
            = new QListWidgetItem(spec.headerText().isEmpty() ? spec.field : spec.headerText(), m_list);
        // The item keeps the column's logical index, because skipped columns make list rows differ
        // from column numbers.
        item->setData(Qt::UserRole, column);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(m_grid->isColumnShown(column) ? Qt::Checked : Qt::Unchecked);
    }
    m_refreshing = false;
}

void ColumnChooser::itemChanged(QListWidgetItem *item)
{
    if (m_refreshing)
        return;
    // setColumnShown emits columnsChanged, and the resulting refresh would clear the list while
    // this item is still in use. The flag makes that refresh return early, and the item's check
    // state already matches the grid.
    m_refreshing = true;
    m_grid->setColumnShown(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    m_refreshing = false;
}

} // namespace morvex
