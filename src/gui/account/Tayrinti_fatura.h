#pragma once

#include "core/data/RecordSet.h"

#include "gui/common/ShellDialog.h"

namespace morvex {

class CaptionedValues;
class DataGrid;
class TotalsBox;

// "Evrak Ayrıntısı": the lines of one invoice with its header and the totals the server keeps.
class Tayrinti_fatura : public ShellDialog
{
    Q_OBJECT
public:
    struct Request
    {
        int idno = 0; // the invoice
    };

    Tayrinti_fatura(ShellContext &shell, const Request &request, QWidget *owner);
    ~Tayrinti_fatura() override;

    // Loads the lines, then the totals, and shows them with the header (columns fitted to their
    // content). False when a call failed (the message has been shown).
    bool load();

    RecordSet &fatura() { return m_fatura; }
    RecordSet &alt() { return m_alt; }
    DataGrid *grid() const { return m_grid; }
    CaptionedValues *header() const { return m_header; }
    TotalsBox *totals() const { return m_totals; }

private:
    void showTotals();

    Request m_request;
    RecordSet m_fatura;
    RecordSet m_alt;
    DataGrid *m_grid;
    CaptionedValues *m_header;
    TotalsBox *m_totals;
};

} // namespace morvex
