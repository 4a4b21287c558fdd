#pragma once

#include "core/data/RecordSet.h"
#include "core/staff/CustomerSelection.h"
#include "gui/common/ShellDialog.h"

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace morvex {

class DataGrid;
class TServerMethods1Client;
class Ttarihsec;

// "Cari Seçimi": staff users find a customer account, see its contact data and balance, list the
// accounts with something in an order state, fetch reports, open the account's balances, and
// choose the account the session then works on. Everything runs on the UI thread over the shell's
// main connection; the choice writes into the shell's session record.
class Tseccari : public ShellDialog
{
    Q_OBJECT
public:
    // Opens the balances window of account `carino` over this one (the account area's window,
    // wired by the composition root).
    using BalancesOpener = std::function<void(QWidget *owner, qint32 carino)>;

    // The picture buttons, left to right; a state button's number is what CariSepetVer takes.
    enum Button { AllAccounts, Basket, NewOrders, Approved, Seen, PartlyPrepared, Prepared, Dispatched };
    static constexpr int kButtonCount = 8;
    static int orderState(Button button) { return int(button); } // Basket 1 ... Dispatched 7

    Tseccari(ShellContext &shell, BalancesOpener openBalances, QWidget *parent = nullptr);
    ~Tseccari() override;

    // The counters on the buttons, before the window is shown. False when a call failed (the
    // message has been shown; the window is then not shown).
    bool load();

    // The list: the search field's text (empty lists all), or the accounts in order state n.
    bool search();
    bool listState(int n);

    // "Seç" and double-click: writes the focused row's account into the session and accepts;
    // nothing happens without a row or for a CARINO not above 0.
    void choose();
    // "Vazgeç": the program ends at once.
    void cancel();
    // The context menu.
    void runReport(StaffReport report);
    void showBalances();

    // The date dialog, run modally; true when confirmed with "Seç". Tests answer it.
    std::function<bool(Ttarihsec &)> runDateDialog;

    RecordSet &cariler() { return m_cariler; }
    QLineEdit *araedit() const { return m_araedit; }
    QToolButton *button(Button b) const { return m_buttons[std::size_t(b)]; }
    DataGrid *grid() const { return m_grid; }
    QGroupBox *panel() const { return m_panel; }
    QString panelValue(const QString &label) const; // the value next to a panel label
    QMenu *menu() const { return m_menu; }
    QPushButton *sec() const { return m_sec; }
    QPushButton *vazgec() const { return m_vazgec; }

    // The screen's work area less 100 pixels each way, centred.
    void placeOnScreen();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool SepetSayisiYaz();
    bool TusSonuclari();
    QWidget *buildButtons();
    QGroupBox *buildPanel();
    bool fill(const std::function<RecordSet(TServerMethods1Client &)> &call);
    void showPanel(int row);
    void selectSearchText();
    QString rowText(int row, QStringView field) const;
    int rowCarino(int row) const;
    void fetchReport(const ReportRequest &request);

    BalancesOpener m_openBalances;
    RecordSet m_cariler;
    QLineEdit *m_araedit;
    std::array<QToolButton *, kButtonCount> m_buttons {};
    DataGrid *m_grid;
    QGroupBox *m_panel;
    std::vector<std::pair<QString, QLabel *>> m_panelValues;
    QMenu *m_menu;
    QPushButton *m_sec;
    QPushButton *m_vazgec;
};

// Builds the window over the shell, loads its counters and shows it modally; true when an
// account was chosen. A failed counter load shows nothing and answers false.
bool runCustomerSelection(ShellContext &shell, QWidget *parent, Tseccari::BalancesOpener openBalances);

} // namespace morvex
