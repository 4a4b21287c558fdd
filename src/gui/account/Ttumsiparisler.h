#pragma once

#include "core/data/RecordSet.h"

#include "gui/common/ShellDialog.h"

namespace morvex {

class DataGrid;

// "Sipariş Hareketleri": the order lines of every order of the account, for every stock item
// (stock number 0) or for one. It sits 50 pixels from the screen's top left corner, 100 and
// 150 pixels smaller than the screen.
class Ttumsiparisler : public ShellDialog
{
    Q_OBJECT
public:
    struct Request
    {
        int stokno = 0; // the stock item; 0: every item
    };

    Ttumsiparisler(ShellContext &shell, const Request &request, QWidget *owner);
    ~Ttumsiparisler() override;

    // Shows "Eldeki" and "Durum" as the customer type allows.
    void applyRole(const UserRole &role) override;
    // Loads the lines of the session's account. False when the call failed (the message has
    // been shown).
    bool load();

    const Request &request() const { return m_request; }
    RecordSet &bakiyesepet() { return m_bakiyesepet; }
    DataGrid *grid() const { return m_grid; }

private:
    Request m_request;
    RecordSet m_bakiyesepet;
    DataGrid *m_grid;
};

} // namespace morvex
