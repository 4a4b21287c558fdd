#pragma once

#include "gui/common/ShellContext.h"
#include "gui/common/UserRole.h"

#include <QDialog>

namespace morvex {

class DataGrid;

// The shape of every window a screen opens. It is made with the shell and what it was opened
// for (a request struct of its own, or nothing), is told the user's role through applyRole
// (as the tabs are), fetches what it shows with one load() before it is shown, and takes the
// session copies for its calls and the export dialogs from the shell.
class ShellDialog : public QDialog
{
    Q_OBJECT
public:
    ShellDialog(ShellContext &shell, QWidget *owner, Qt::WindowFlags flags = {});

    ShellContext &shell() const { return m_shell; }
    // Shows or withdraws what the role decides (columns, menu items); the opener calls it.
    virtual void applyRole(const UserRole &) { }

protected:
    // "Excel Kaydet" for `grid`, asking through the shell's export dialogs.
    void saveAsExcel(DataGrid *grid);

    ShellContext &m_shell;
};

// Opens `Window` for `request` the one way: made, told the user's role, loaded, and shown
// modally when the load succeeded (a failed load has told the user why).
template <class Window>
void openShellDialog(ShellContext &shell, QWidget *owner, const typename Window::Request &request)
{
    Window window(shell, request, owner);
    window.applyRole(shell.role());
    if (window.load())
        window.exec();
}

} // namespace morvex
