#pragma once

#include "core/data/RecordSet.h"
#include "core/records/TSiparisDipAyrinti.h"

#include "gui/common/ShellDialog.h"

namespace morvex {

class DataGrid;
class OrderSummaryPanel;

// "Sipariş Ayrıntısı": the lines of one order, its footer (delivery, cargo, messages) and the
// totals the client computes from the lines. Made per request, filled before it is shown.
class Tayrinti_siparis : public ShellDialog
{
    Q_OBJECT
public:
    struct Request
    {
        int idno = 0; // the order
    };

    Tayrinti_siparis(ShellContext &shell, const Request &request, QWidget *owner);
    ~Tayrinti_siparis() override;

    // Loads the lines and the footer over the main connection, then shows the totals from the
    // lines and the footer. False when a call failed (the message has been shown then).
    bool load();

    RecordSet &sepet() { return m_sepet; }
    TSiparisDipAyrinti &asagi() { return m_asagi; }
    DataGrid *grid() const { return m_grid; }
    OrderSummaryPanel *panel() const { return m_panel; }

private:
    Request m_request;
    RecordSet m_sepet;
    TSiparisDipAyrinti m_asagi;
    DataGrid *m_grid;
    OrderSummaryPanel *m_panel;
};

} // namespace morvex
