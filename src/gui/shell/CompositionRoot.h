#pragma once

#include "gui/common/MainTab.h"

#include <array>

class QWidget;

namespace morvex {

class ShellContext;
class ShellTab;
struct ShellEnvironment;

// The composition root: the one place that puts the program's real windows together. A new
// window or tab is one line here; the windows that open it reach it through a slot.

// Fills every empty window slot of `env` with the program's window (tests fill some first).
void completeWindows(ShellEnvironment &env);

// The main window's tabs in tab order, each wired to the windows it opens.
std::array<ShellTab *, kMainTabCount> makeMainTabs(
    ShellContext &shell, const ShellEnvironment &env, QWidget *host);

} // namespace morvex
