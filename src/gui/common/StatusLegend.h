#pragma once

#include <QFrame>

namespace morvex {

// The strip that explains the stock-status icons (under the main window's tabs and under the
// balances grid).
class StatusLegend : public QFrame
{
    Q_OBJECT
public:
    explicit StatusLegend(QWidget *parent = nullptr);
};

} // namespace morvex
