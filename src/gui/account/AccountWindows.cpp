#include "gui/account/AccountWindows.h"

#include "core/account/Statement.h"
#include "core/records/TSonucBilgisi.h"
#include "gui/account/Tayrinti_fatura.h"
#include "gui/account/Tayrinti_siparis.h"
#include "gui/account/Tayrinti_tahsilat.h"
#include "gui/account/Tbakiyesiparisler.h"
#include "gui/account/Ttumsiparisler.h"
#include "gui/common/ShellContext.h"

namespace morvex {

void showOrderDetail(ShellContext &shell, QWidget *owner, int idno)
{
    Tayrinti_siparis window(shell, owner);
    if (!window.load(idno))
        return;
    window.SepetHesapla();
    window.exec();
}

void showOrderMovements(ShellContext &shell, QWidget *owner, int stokno)
{
    Ttumsiparisler window(shell, owner);
    window.bilgi = &shell.session();
    window.stokno = stokno;
    window.applyCustomerType(shell.session().MusteriTipi());
    if (!window.Getir())
        return;
    window.Goster();
    window.exec();
}

namespace {

void runBalances(ShellContext &shell, QWidget *owner, const TSonucBilgisi &session, bool maximised)
{
    Tbakiyesiparisler window(shell, BalancesHost::Modal, owner);
    window.bilgi = &session;
    window.applyCustomerType(session.MusteriTipi());
    if (!window.BakiyeAlalim())
        return;
    window.Goster();
    if (maximised)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}

} // namespace

void showOrderBalances(ShellContext &shell, QWidget *owner)
{
    runBalances(shell, owner, shell.session(), false);
}

void showAccountBalances(ShellContext &shell, QWidget *owner, const TSonucBilgisi &session)
{
    runBalances(shell, owner, session, true);
}

void showStatementDocument(ShellContext &shell, QWidget *owner, QStringView turadi, int idno)
{
    switch (documentKindOf(turadi)) {
    case DocumentKind::Invoice: {
        Tayrinti_fatura window(shell, owner);
        if (!window.load(idno))
            return;
        window.EnIyile();
        window.exec();
        return;
    }
    case DocumentKind::Collection: {
        Tayrinti_tahsilat window(shell, owner);
        if (!window.load(idno))
            return;
        window.EnIyile();
        window.exec();
        return;
    }
    case DocumentKind::None: return;
    }
}

} // namespace morvex
