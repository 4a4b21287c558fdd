#pragma once

#include "gui/account/AccountListTab.h"

namespace morvex {

// Tab "Cari Ekstre": the account statement with a running balance and its side on every row,
// the overall balance in the footer; a row opens the invoice or collection behind it.
class StatementTab : public AccountListTab
{
    Q_OBJECT
public:
    explicit StatementTab(ShellContext &shell, QWidget *parent = nullptr);

    QString caption() const override;

    // "Hareket İncele" and double-click: the focused row's document. Nothing without one.
    void inspectMovement();

    RecordSet &EKSTRE() { return m_rows; }
};

} // namespace morvex
