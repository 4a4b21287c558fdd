#pragma once

#include "core/data/RecordSet.h"

#include <QDialog>

namespace morvex {

class DataGrid;
class ExportDialogs;
class ShellContext;
class TSonucBilgisi;
struct WindowButtons;

// "Sipariş Hareketleri": the order lines of every order of the account, for every stock item
// (stock number 0) or for one.
class Ttumsiparisler : public QDialog
{
    Q_OBJECT
public:
    Ttumsiparisler(ShellContext &shell, QWidget *owner);
    ~Ttumsiparisler() override;

    // Set by the opener before Getir.
    const TSonucBilgisi *bilgi = nullptr;
    int stokno = 0;

    // Shows "Eldeki" and "Durum" as the customer type allows.
    void applyCustomerType(int musteriTipi);
    // Loads the lines. False when the call failed (the message has been shown).
    bool Getir();
    // 50 pixels from the screen's top left corner, 100 and 150 pixels smaller than the screen.
    void Goster();

    RecordSet &bakiyesepet() { return m_bakiyesepet; }
    DataGrid *grid() const { return m_grid; }
    void setExportDialogs(ExportDialogs *dialogs) { m_exportDialogs = dialogs; }

private:
    ShellContext &m_shell;
    RecordSet m_bakiyesepet;
    DataGrid *m_grid;
    ExportDialogs *m_exportDialogs;
};

} // namespace morvex
