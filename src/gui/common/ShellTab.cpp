/*
 * Stores the shell and tab id for the accessors; subclasses supply the behaviour.
 */
#include "gui/common/ShellTab.h"

namespace morvex {

ShellTab::ShellTab(ShellContext &shell, MainTab id, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_id(id)
{
}

} // namespace morvex
