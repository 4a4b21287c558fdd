/*
 * Maps each account request to the dialog type that serves it and passes that dialog's Request
 * fields as a braced list to openShellDialog. For a statement row, the movement type decides
 * between the invoice window and the collection window.
 */
#include "gui/account/AccountWindows.h"

#include "core/account/Statement.h"
#include "gui/account/Tayrinti_fatura.h"
#include "gui/account/Tayrinti_siparis.h"
#include "gui/account/Tayrinti_tahsilat.h"
#include "gui/account/Tbakiyesiparisler.h"
#include "gui/account/Ttumsiparisler.h"
#include "gui/common/ShellDialog.h"

namespace morvex {

void showOrderDetail(ShellContext &shell, QWidget *owner, int idno)
{
    openShellDialog<Tayrinti_siparis>(shell, owner, { idno });
}

void showOrderMovements(ShellContext &shell, QWidget *owner, int stokno)
{
    openShellDialog<Ttumsiparisler>(shell, owner, { stokno });
}

void showOrderBalances(ShellContext &shell, QWidget *owner)
{
    openShellDialog<Tbakiyesiparisler>(shell, owner, { BalancesHost::Modal });
}

void showAccountBalances(ShellContext &shell, QWidget *owner, qint32 carino)
{
    // Tbakiyesiparisler::carino() prefers a positive request account over the session's, so this
    // window shows `carino` without changing the shell's session. A zero or negative value falls
    // back to the session account.
    openShellDialog<Tbakiyesiparisler>(shell, owner, { BalancesHost::Modal, carino, true });
}

void showStatementDocument(ShellContext &shell, QWidget *owner, QStringView turadi, int idno)
{
    // A movement type that names neither document maps to DocumentKind::None, and the row then
    // opens nothing.
    switch (documentKindOf(turadi)) {
    case DocumentKind::Invoice: openShellDialog<Tayrinti_fatura>(shell, owner, { idno }); return;
    case DocumentKind::Collection: openShellDialog<Tayrinti_tahsilat>(shell, owner, { idno }); return;
    case DocumentKind::None: return;
    }
}

} // namespace morvex
