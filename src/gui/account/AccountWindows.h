#pragma once

#include <QStringView>
#include <QtGlobal>

class QWidget;

namespace morvex {

class ShellContext;

// The account's modal windows, each made for one request, filled before it is shown and
// destroyed when it closes. When a load fails the connection-failure message has been shown
// and the window does not open.

// "Sipariş Ayrıntısı" for order `idno`.
void showOrderDetail(ShellContext &shell, QWidget *owner, int idno);
// "Sipariş Hareketleri" for one stock item, or every item when `stokno` is 0.
void showOrderMovements(ShellContext &shell, QWidget *owner, int stokno);
// "Bakiye Siparişler" as a modal window.
void showOrderBalances(ShellContext &shell, QWidget *owner);
// The same, maximised, for account `carino` (the customer selection's "Bakiyelerini Göster");
// the shell's session stays as it is.
void showAccountBalances(ShellContext &shell, QWidget *owner, qint32 carino);
// The document behind a statement row: the invoice or the collection window, or nothing when
// the movement type names neither.
void showStatementDocument(ShellContext &shell, QWidget *owner, QStringView turadi, int idno);

} // namespace morvex
