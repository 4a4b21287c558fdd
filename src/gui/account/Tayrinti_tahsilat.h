#pragma once

#include "core/data/RecordSet.h"

#include "gui/common/ShellDialog.h"

namespace morvex {

class DataGrid;

// "Evrak Ayrıntı": one payment or collection document.
class Tayrinti_tahsilat : public ShellDialog
{
    Q_OBJECT
public:
    struct Request
    {
        int idno = 0; // the document
    };

    Tayrinti_tahsilat(ShellContext &shell, const Request &request, QWidget *owner);
    ~Tayrinti_tahsilat() override;

    // False when the call failed (the message has been shown).
    bool load();

    RecordSet &TAH() { return m_tah; }
    DataGrid *grid() const { return m_grid; }

private:
    Request m_request;
    RecordSet m_tah;
    DataGrid *m_grid;
};

} // namespace morvex
