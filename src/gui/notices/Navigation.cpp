/*
 * Sends the shell to a tab or to a stock search, depending on the kind notices::classifyTarget
 * gives the target text.
 */
#include "gui/notices/Navigation.h"

#include "core/notices/NoticeRules.h"
#include "gui/common/ShellContext.h"

namespace morvex {

void navigateByTarget(ShellContext &shell, const QString &arama)
{
    switch (notices::classifyTarget(arama)) {
    case notices::TargetKind::None: return;
    case notices::TargetKind::CampaignTab: shell.showTab(MainTab::Kampanyali); return;
    case notices::TargetKind::NewStockTab: shell.showTab(MainTab::YeniStoklar); return;
    // Only a stock search passes the target text on; the tab kinds ignore it.
    case notices::TargetKind::StockSearch: shell.searchStockFor(arama); return;
    }
}

} // namespace morvex
