#pragma once

#include "core/data/RecordSet.h"
#include "core/records/TSiparisDipAyrinti.h"

#include <QDialog>

namespace morvex {

class DataGrid;
class ExportDialogs;
class OrderSummaryPanel;
class ShellContext;

// "Sipariş Ayrıntısı": the lines of one order, its footer (delivery, cargo, messages) and the
// totals the client computes from the lines. Made per request, filled before it is shown.
class Tayrinti_siparis : public QDialog
{
    Q_OBJECT
public:
    Tayrinti_siparis(ShellContext &shell, QWidget *owner);
    ~Tayrinti_siparis() override;

    // Loads the lines and the footer of order `idno` over the main connection. False when a
    // call failed (the connection-failure message has been shown then).
    bool load(int idno);
    // Totals from the lines, the footer into the panel, the window's size.
    void SepetHesapla();

    RecordSet &sepet() { return m_sepet; }
    TSiparisDipAyrinti &asagi() { return m_asagi; }
    DataGrid *grid() const { return m_grid; }
    OrderSummaryPanel *panel() const { return m_panel; }
    void setExportDialogs(ExportDialogs *dialogs) { m_exportDialogs = dialogs; }

private:
    ShellContext &m_shell;
    RecordSet m_sepet;
    TSiparisDipAyrinti m_asagi;
    DataGrid *m_grid;
    OrderSummaryPanel *m_panel;
    ExportDialogs *m_exportDialogs;
};

} // namespace morvex
