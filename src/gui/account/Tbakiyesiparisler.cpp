/*
 * The open balances window, used as a modal dialog or embedded in a tab. It loads the account's
 * open order lines with BakiyelerVer and shows totals computed from them. It also fetches the
 * order footer for whichever line gets focus. The context menu deletes a line's balance, changes
 * its quantity, or changes its price when the role allows. Each change sends the focused line's
 * identifiers with a session copy carrying this window's account, then reloads on success. The
 * quantity and price dialogs run through replaceable members that default to exec().
 */
#include "gui/account/Tbakiyesiparisler.h"

#include "core/account/OrderFooter.h"
#include "core/account/OrderTotals.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/ResultShapes.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/account/AccountColumns.h"
#include "gui/account/AccountPanels.h"
#include "gui/account/AccountTexts.h"
#include "gui/account/Tbakiyedegistir.h"
#include "gui/account/Tfiyatdegistir.h"
#include "gui/common/GridFill.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/common/StatusLegend.h"
#include "gui/grid/DataGrid.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

// The values of the focused balance line that the changes send.
struct Tbakiyesiparisler::Line
{
    // The focused grid row, reused to fill the quantity dialog from the same row.
    int row = -1;
    qint32 stokno = 0;
    qint32 sirano = 0;
    qint32 stokharNo = 0;
    QString barkod;
    double miktar = 0;
    double kalan = 0;
    double birimFiyat = 0;
    double indirim = 0;
};

Tbakiyesiparisler::Tbakiyesiparisler(ShellContext &shell, const Request &request, QWidget *owner)
    : ShellDialog(shell, owner)
    , m_request(request)
    , m_bakiyesepet(emptyResult(ResultShape::OrderLines))
{
    setObjectName(u"Tbakiyesiparisler"_s);
    setWindowTitle(accounttexts::balancesCaption());
    // The dialogs run through these members, so a different runner can replace exec() without
    // changing the menu handlers.
    runQuantityDialog = [](Tbakiyedegistir &dialog) { return dialog.exec() == QDialog::Accepted; };
    runPriceDialog = [](Tfiyatdegistir &dialog) { return dialog.exec() == QDialog::Accepted; };

    GridOptions options;
    options.sizing = sizing::Rule::WeightsOnWideScreen;
    m_grid = new DataGrid(accountgrid::orderLines(accountgrid::OrderLinesGrid::Balances), options, this);
    m_grid->setObjectName(u"bakiyesepetGrid"_s);
    m_grid->setFooterSummaries({ { u"VERILISTARIHI"_s, SummaryKind::Count, {} },
        { u"MIKTAR"_s, SummaryKind::Sum, {} }, { u"KALAN"_s, SummaryKind::Sum, {} } });
    // Every focus change fetches that line's footer from the server.
    connect(m_grid, &DataGrid::focusedRowChanged, this, &Tbakiyesiparisler::showFocusedFooter);

    m_menu = new QMenu(this);
    m_menu->setObjectName(u"bakiyeMenu"_s);
    m_menu->addAction(accounttexts::deleteBalance(), this, &Tbakiyesiparisler::deleteBalance);
    m_menu->addSeparator();
    m_menu->addAction(accounttexts::changeBalance(), this, &Tbakiyesiparisler::changeBalance);
    m_menu->addSeparator();
    m_changePrice = m_menu->addAction(accounttexts::changePrice(), this, &Tbakiyesiparisler::changePrice);
    // Hidden until applyRole allows price changes; changePrice() also checks this visibility.
    m_changePrice->setVisible(false);
    m_grid->setContextMenu(m_menu);

    m_panel = new OrderSummaryPanel(this, this);
    connect(m_panel->buttons().excel, &QPushButton::clicked, this, [this] { saveAsExcel(m_grid); });

    stackGridOverPanels(this, m_grid, { new StatusLegend(this), m_panel });

    if (request.host == BalancesHost::Embedded) {
        // A page of its tab: no frame of its own and nothing to close.
        setWindowFlags(Qt::Widget);
        m_panel->buttons().close->hide();
    } else {
        fitToOwnerScreen(this, owner, 100, 150);
        if (request.maximised)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    m_grid->attach(&m_bakiyesepet);
}

Tbakiyesiparisler::~Tbakiyesiparisler() = default;

int Tbakiyesiparisler::musteriTipi() const
{
    return m_shell.session().MusteriTipi();
}

qint32 Tbakiyesiparisler::carino() const
{
    // A positive request account takes precedence over the session's. For example, carino 1234
    // from the customer selection loads that account while the session keeps its own.
    return m_request.carino > 0 ? m_request.carino : m_shell.session().CARINO();
}

std::unique_ptr<TSonucBilgisi> Tbakiyesiparisler::sessionCopy() const
{
    std::unique_ptr<TSonucBilgisi> copy = m_shell.sessionCopy();
    // Only the copy gets this window's account, so the change calls target the shown account and
    // leave the shell's session alone.
    copy->setCARINO(carino());
    return copy;
}

void Tbakiyesiparisler::applyRole(const UserRole &role)
{
    // The view depends on the customer type and on the host. ALINANSIPARIS and VERILENSIPARIS
    // share one flag.
    const BalancesView view = balancesViewFor(role.customerType, m_request.host);
    m_grid->setColumnAvailable(m_grid->columnOf(u"ILKFIYAT"), view.ilkFiyat);
    m_grid->setColumnAvailable(m_grid->columnOf(u"ELDEKI"), view.eldeki);
    m_grid->setColumnAvailable(m_grid->columnOf(u"ALINANSIPARIS"), view.alinanVerilen);
    m_grid->setColumnAvailable(m_grid->columnOf(u"VERILENSIPARIS"), view.alinanVerilen);
    m_grid->setColumnAvailable(m_grid->columnOf(u"DURUM"), view.durum);
    m_changePrice->setVisible(view.fiyatDegistir);
}

bool Tbakiyesiparisler::load()
{
    const int account = carino();
    RecordSet lines;
    // Lines are fetched into a local set first, so a failed call leaves the grid's current
    // contents in place.
    if (!runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) { lines = proxy.BakiyelerVer(account); }))
        return false;
    // Attaching focuses the first line, which loads its footer.
    if (!refillGrid(*m_grid, m_bakiyesepet, std::move(lines)))
        return false;
    // Totals are computed from the lines just loaded, not returned by the server.
    m_panel->showTotals(orderTotalTexts(orderTotals(m_bakiyesepet)));
    showFooter();
    // Emitted only after a complete successful load.
    Q_EMIT reloaded();
    return true;
}

void Tbakiyesiparisler::showFocusedFooter(int row)
{
    // With no focused row, for example after an empty load, the previous footer stays.
    if (row < 0)
        return;
    // The footer is looked up by the line's IDNO, with 0 as the first argument, as in the order
    // detail window.
    const int idno = m_bakiyesepet.int32(row, m_bakiyesepet.fieldIndex(u"IDNO"));
    runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) {
        if (const std::unique_ptr<TSiparisDipAyrinti> footer = proxy.SiparisAytintisiDip(0, idno))
            m_asagi.Kopyala(*footer);
    });
    // The call's outcome is not checked; showFooter redraws whatever m_asagi now holds.
    showFooter();
}

void Tbakiyesiparisler::showFooter()
{
    // Every redraw passes the footer through withholdSellerNote for the session's customer type
    // before the panel sees it.
    withholdSellerNote(m_asagi, musteriTipi());
    m_panel->showFooter(m_asagi);
}

std::optional<Tbakiyesiparisler::Line> Tbakiyesiparisler::focusedLine() const
{
    const int row = m_grid->focusedRow();
    if (row < 0)
        return std::nullopt;
    const RecordSet &s = m_bakiyesepet;
    const auto real = [&](QStringView field) { return s.real(row, s.fieldIndex(field)); };
    const auto integer = [&](QStringView field) { return s.int32(row, s.fieldIndex(field)); };
    return Line { row, integer(u"STOK_STOKNO"), integer(u"SIRANO"), integer(u"STOKHAR_NO"),
        s.text(row, s.fieldIndex(u"BARKOD")), real(u"MIKTAR"), real(u"KALAN"), real(u"BIRIMFIYAT"),
        real(u"INDIRIMORANI1") };
}

void Tbakiyesiparisler::deleteBalance()
{
    const std::optional<Line> line = focusedLine();
    if (!line)
        return;
    // No is the default button, so Enter alone keeps the balance.
    if (m_shell.messages().show(accounttexts::askDeleteBalance(), MessageKind::Question,
            MessageButton::Yes | MessageButton::No, MessageButton::No)
        != ModalResult::Yes)
        return;
    if (runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) {
            // Sends the line's identifiers with its ordered and open quantities unchanged; only a
            // successful call reloads.
            proxy.BakiyeDuzenle(sessionCopy(), line->stokno, line->sirano, line->stokharNo, line->miktar,
                line->kalan, line->barkod);
        }))
        load();
}

void Tbakiyesiparisler::changeBalance()
{
    const std::optional<Line> line = focusedLine();
    if (!line)
        return;
    if (!askYesNo(m_shell.messages(), accounttexts::askChangeBalance()))
        return;
    // Parented to the main window when there is one, otherwise to this window.
    Tbakiyedegistir dialog(m_shell.mainWindow() ? m_shell.mainWindow() : this);
    // Whether the stock on hand is shown depends on the session's customer type.
    dialog.fill(m_bakiyesepet, line->row, showsStockOnHandInQuantityDialog(musteriTipi()));
    if (!runQuantityDialog(dialog))
        return;
    // The spin box's integer widens to double for the call.
    const double quantity = dialog.newQuantity();
    // The new quantity is both the ordered quantity and the open balance.
    if (!runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) {
            proxy.BakiyeDegistir(
                sessionCopy(), line->stokno, line->sirano, line->stokharNo, quantity, quantity, line->barkod);
        }))
        return;
    // The grid is reloaded first, so it already shows the changed line when the confirmation
    // appears.
    load();
    showInformation(m_shell.messages(), accounttexts::balanceChanged());
}

void Tbakiyesiparisler::changePrice()
{
    const std::optional<Line> line = focusedLine();
    // The visibility check keeps the price change out of reach for roles that hid the entry, even
    // if the slot is called directly.
    if (!line || !m_changePrice->isVisible())
        return;
    Tfiyatdegistir dialog(this);
    dialog.preset(line->birimFiyat, line->indirim);
    if (!runPriceDialog(dialog))
        return;
    const double price = dialog.price();
    const double discount = dialog.discount();
    // The line is identified by its order line; the quantity stays as ordered.
    if (!runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) {
            // Unlike the two balance calls, 0 is sent in the stock number's place, followed by the
            // new price and discount.
            proxy.BakiyeFiyatDegistir(sessionCopy(), 0, line->sirano, line->stokharNo, line->miktar,
                line->miktar, line->barkod, price, discount);
        }))
        return;
    // As with the quantity change, the grid reloads before the confirmation is shown.
    load();
    showInformation(m_shell.messages(), accounttexts::priceChanged());
}

} // namespace morvex
