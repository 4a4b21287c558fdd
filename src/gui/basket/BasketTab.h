#pragma once

#include "core/data/RecordSet.h"
#include "gui/common/ShellTab.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace morvex {

class ChoiceGroup;
class DataGrid;
struct BasketTotals;

// The windows of other screens that the basket opens. An empty slot means the window is not
// part of this build yet; the basket then says so in an error box and goes no further.
struct BasketWindows
{
    // The stock detail window for the current line of `sepet`, on which the caller has
    // positioned the set. It sends the change and reloads the basket itself.
    std::function<void(QWidget *parent, RecordSet &sepet)> editBasketLine;
};

// Tab "Sepet": the account's basket as the server keeps it, the choices an order needs (delivery
// type, cargo kind and company, message), the totals over the selected lines, and sending.
//
// Everything runs on the UI thread and blocks the window while a call runs. The basket is the
// one other screens reload after they change it (stock detail, customer selection).
class BasketTab : public ShellTab
{
    Q_OBJECT
public:
    explicit BasketTab(ShellContext &shell, QWidget *parent = nullptr);
    ~BasketTab() override;

    QString caption() const override;
    void tabShown() override;
    void applyRole(const UserRole &role) override;
    void sessionChanged() override;

    // The basket load: `sepet` refilled from SepetVer over a connection clone opened in
    // reporting mode, the badge set to the number of lines, the totals shown. False when the
    // connection could not be opened (the dealer has seen why; `sepet` and the totals keep
    // what they held) or the call failed (its error has been shown).
    bool reloadBasket();
    RecordSet &sepet() { return m_sepet; }
    // True once a load has filled `sepet` (an empty basket included).
    bool everLoaded() const { return m_everLoaded; }

    // The delivery types (second entry chosen) and cargo kinds (none chosen), from the server.
    void loadChoices();
    // A click on a cargo kind: its companies into `kargo` and the drop-down, the note emptied.
    void loadCargoCompanies();

    // Context menu and double-click; each does nothing without a focused row.
    void changeLine();
    void deleteLine();
    void deleteAll();
    void saveExcel();
    // "Gönder": the checks, the confirmation, SiparisKaydet and the reload.
    void sendOrder();

    void setWindows(BasketWindows windows) { m_windows = std::move(windows); }

    DataGrid *grid() const { return m_grid; }
    QMenu *popupMenu() const { return m_popup; }
    RecordSet &kargo() { return m_kargo; }
    ChoiceGroup *teslimbox() const { return m_teslimbox; }
    ChoiceGroup *boxkargo() const { return m_boxkargo; }
    QComboBox *kargocombo() const { return m_kargocombo; }
    QLabel *uyarikargo() const { return m_uyarikargo; }
    QPlainTextEdit *aciklamagir() const { return m_aciklamagir; }
    QLabel *aratoplaml() const { return m_aratoplaml; }
    QLabel *indiriml() const { return m_indiriml; }
    QLabel *nettutarl() const { return m_nettutarl; }
    QLabel *vergil() const { return m_vergil; }
    QLabel *geneltoplaml() const { return m_geneltoplaml; }
    QPushButton *gonder() const { return m_gonder; }
    QPushButton *excelKaydet() const { return m_excelKaydet; }

private:
    QWidget *buildChoices();
    QWidget *buildTotals();
    void showTotals(const BasketTotals &totals);
    void showCompanyNote();
    bool positionOnFocusedLine();
    QString messageText() const;
    bool sendToServer(int teslim, int kargoTuru, int kargoFirma);

    RecordSet m_sepet;
    RecordSet m_kargo;
    bool m_everLoaded = false;
    BasketWindows m_windows;

    DataGrid *m_grid = nullptr;
    QMenu *m_popup = nullptr;
    ChoiceGroup *m_teslimbox = nullptr;
    ChoiceGroup *m_boxkargo = nullptr;
    QComboBox *m_kargocombo = nullptr;
    QLabel *m_uyarikargo = nullptr;
    QPlainTextEdit *m_aciklamagir = nullptr;
    QLabel *m_aratoplaml = nullptr;
    QLabel *m_indiriml = nullptr;
    QLabel *m_nettutarl = nullptr;
    QLabel *m_vergil = nullptr;
    QLabel *m_geneltoplaml = nullptr;
    QPushButton *m_gonder = nullptr;
    QPushButton *m_excelKaydet = nullptr;
};

} // namespace morvex
