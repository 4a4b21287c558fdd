/*
 * Holds the shell for subclasses; saveAsExcel routes a grid's Excel export through the shell's
 * export dialogs.
 */
#include "gui/common/ShellDialog.h"

#include "gui/common/ShellContext.h"
#include "gui/grid/DataGrid.h"

namespace morvex {

ShellDialog::ShellDialog(ShellContext &shell, QWidget *owner, Qt::WindowFlags flags)
    : QDialog(owner, flags)
    , m_shell(shell)
{
}

void ShellDialog::saveAsExcel(DataGrid *grid)
{
    grid->saveAsExcel(m_shell.exportDialogs());
}

} // namespace morvex
