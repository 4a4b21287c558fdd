#pragma once

#include "core/data/RecordSet.h"

#include <QDialog>

namespace morvex {

class DataGrid;
class ExportDialogs;
class ShellContext;

// "Evrak Ayrıntı": one payment or collection document.
class Tayrinti_tahsilat : public QDialog
{
    Q_OBJECT
public:
    Tayrinti_tahsilat(ShellContext &shell, QWidget *owner);
    ~Tayrinti_tahsilat() override;

    // False when the call failed (the message has been shown).
    bool load(int idno);
    void EnIyile();

    RecordSet &TAH() { return m_tah; }
    DataGrid *grid() const { return m_grid; }
    void setExportDialogs(ExportDialogs *dialogs) { m_exportDialogs = dialogs; }

private:
    ShellContext &m_shell;
    RecordSet m_tah;
    DataGrid *m_grid;
    ExportDialogs *m_exportDialogs;
};

} // namespace morvex
