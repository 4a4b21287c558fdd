#pragma once

#include <QString>

namespace morvex {

class ShellContext;

// Leads the dealer where an advertisement's or announcement's search target points:
// "#KAMPANYA#" to the campaign tab, "#YENİ#" to the new-stock tab (whole text, exactly), any
// other text to a stock search for it through the search button's action (with its checks). A
// blank target does nothing.
void navigateByTarget(ShellContext &shell, const QString &arama);

} // namespace morvex
