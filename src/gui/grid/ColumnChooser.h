#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;

namespace morvex {

class DataGrid;

// A list the grid opens in a window of its own (the chooser, a filter drop-down): in the grid's
// font, with rows high enough that the marks above capitals (Ü, Ö, İ) stand clear of the row
// above. A window does not take its parent's font by itself.
void setGridListLook(QListWidget *list, const QFont &gridFont);

// The grid's column chooser: one check box per offered column (checked while shown). Columns
// the program does not offer never appear here and stay as the program set them.
class ColumnChooser : public QDialog
{
    Q_OBJECT

public:
    explicit ColumnChooser(DataGrid *grid);

    QListWidget *list() const { return m_list; }
    void refresh();

private:
    void itemChanged(QListWidgetItem *item);

    DataGrid *m_grid;
    QListWidget *m_list;
    bool m_refreshing = false;
};

} // namespace morvex
