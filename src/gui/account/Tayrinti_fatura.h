#pragma once

#include "core/data/RecordSet.h"

#include <QDialog>

namespace morvex {

class CaptionedValues;
class DataGrid;
class ExportDialogs;
class ShellContext;
class TotalsBox;

// "Evrak Ayrıntısı": the lines of one invoice with its header and the totals the server keeps.
class Tayrinti_fatura : public QDialog
{
    Q_OBJECT
public:
    Tayrinti_fatura(ShellContext &shell, QWidget *owner);
    ~Tayrinti_fatura() override;

    // Loads the lines, then the totals. False when a call failed (the message has been shown).
    bool load(int idno);
    // Column widths to their content, the header and totals, the window's size.
    void EnIyile();

    RecordSet &fatura() { return m_fatura; }
    RecordSet &alt() { return m_alt; }
    DataGrid *grid() const { return m_grid; }
    CaptionedValues *header() const { return m_header; }
    TotalsBox *totals() const { return m_totals; }
    void setExportDialogs(ExportDialogs *dialogs) { m_exportDialogs = dialogs; }

private:
    ShellContext &m_shell;
    RecordSet m_fatura;
    RecordSet m_alt;
    DataGrid *m_grid;
    CaptionedValues *m_header;
    TotalsBox *m_totals;
    ExportDialogs *m_exportDialogs;
};

} // namespace morvex
