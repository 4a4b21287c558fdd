/*
 * The basket tab: a grid over the session account's basket lines held in m_sepet, with a context
 * menu to change a line, delete one or delete every line. A bottom panel holds the delivery type,
 * cargo kind, cargo company, a message and the totals. Showing the tab reloads the basket and the
 * choice lists, and choosing a cargo kind loads that kind's companies into m_kargo and the combo,
 * whose choice shows the company's note. Sending checks the choices, shows a summary to confirm,
 * saves the order and reloads. Every server call goes through runRemoteAction, and a successful
 * reload also sets the tab's badge, the totals and the current line.
 */
#include "gui/basket/BasketTab.h"

#include "core/basket/BasketTotals.h"
#include "core/basket/OrderRules.h"
#include "core/data/NumberFormat.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/basket/BasketColumns.h"
#include "gui/basket/BasketTexts.h"
#include "gui/basket/ChoiceGroup.h"
#include "gui/basket/TONAYSIP.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/grid/DataGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// "Yes" and "No" with "No" focused; true only for "Yes".
bool askYesNoDefaultNo(MessageBoxes &boxes, const QString &text)
{
    // No is the default button, so pressing Enter declines.
    return boxes.show(text, MessageKind::Question, MessageButton::Yes | MessageButton::No, MessageButton::No)
        == ModalResult::Yes;
}

QString amountText(double value)
{
    // Parsed once, on the first call, and reused for every later amount.
    static const NumberFormat pattern = NumberFormat::parse(floatDisplayPattern());
    return pattern.format(value);
}

QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    return label;
}

} // namespace

BasketTab::BasketTab(ShellContext &shell, QWidget *parent)
    : ShellTab(shell, MainTab::Sepet, parent)
{
    setObjectName(u"basketTab"_s);
    GridOptions options;
    options.focusRectangle = false;
    options.sizing = sizing::Rule::WeightsOnWideScreen;
    m_grid = new DataGrid(basketgrid::columns(), options, this);
    m_grid->setObjectName(u"sepetGrid"_s);
    // The footer shows a count of lines by order date and the sums of quantity and net amount.
    m_grid->setFooterSummaries({ { u"VERILISTARIHI"_s, SummaryKind::Count, {} },
        { u"MIKTAR"_s, SummaryKind::Sum, {} }, { u"NETTUTAR"_s, SummaryKind::Sum, {} } });
    m_grid->attach(&m_sepet);
    // Activating a row opens the same change window as the menu's first item.
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { changeLine(); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(u"PopupMenu1"_s);
    m_popup->addAction(baskettexts::changeLine(), this, &BasketTab::changeLine);
    m_popup->addSeparator();
    m_popup->addAction(baskettexts::deleteLine(), this, &BasketTab::deleteLine);
    m_popup->addSeparator();
    m_popup->addAction(baskettexts::deleteAll(), this, &BasketTab::deleteAll);
    m_grid->setContextMenu(m_popup);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildChoices());

    // Fills the labels from a default BasketTotals so they are not blank before the first load.
    showTotals({});
}

BasketTab::~BasketTab() = default;

QWidget *BasketTab::buildChoices()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"basketPanel"_s);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 4);

    m_teslimbox = new ChoiceGroup(baskettexts::deliveryGroup(), panel);
    m_teslimbox->setObjectName(u"teslimbox"_s);
    m_boxkargo = new ChoiceGroup(baskettexts::cargoKindGroup(), panel);
    m_boxkargo->setObjectName(u"boxkargo"_s);
    // Choosing another cargo kind reloads the company list for that kind.
    connect(m_boxkargo, &ChoiceGroup::chosen, this, &BasketTab::loadCargoCompanies);
    row->addWidget(m_teslimbox);
    row->addWidget(m_boxkargo);

    auto *cargo = new QGroupBox(baskettexts::cargoGroup(), panel);
    cargo->setObjectName(u"kargoGroup"_s);
    auto *cargoColumn = new QVBoxLayout(cargo);
    m_kargocombo = new QComboBox(cargo);
    m_kargocombo->setObjectName(u"kargocombo"_s);
    m_kargocombo->setMinimumWidth(220);
    // Shows the chosen company's note; loadCargoCompanies blocks this signal while it refills the
    // combo.
    connect(m_kargocombo, &QComboBox::currentIndexChanged, this, [this] { showCompanyNote(); });
    m_uyarikargo = new QLabel(cargo);
    m_uyarikargo->setObjectName(u"uyarikargo"_s);
    m_uyarikargo->setWordWrap(true);
    m_uyarikargo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_uyarikargo->setStyleSheet(u"color: #b3261e;"_s);
    cargoColumn->addWidget(m_kargocombo);
    cargoColumn->addWidget(m_uyarikargo, 1);
    row->addWidget(cargo, 1);

    auto *message = new QGroupBox(baskettexts::messageGroup(), panel);
    message->setObjectName(u"mesajGroup"_s);
    auto *messageColumn = new QVBoxLayout(message);
    m_aciklamagir = new QPlainTextEdit(message);
    m_aciklamagir->setObjectName(u"aciklamagir"_s);
    messageColumn->addWidget(m_aciklamagir);
    row->addWidget(message, 2);

    row->addWidget(buildTotals());
    panel->setFixedHeight(170);
    return panel;
}

QWidget *BasketTab::buildTotals()
{
    auto *box = new QWidget(this);
    box->setObjectName(u"totals"_s);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 6, 6, 0);
    grid->setVerticalSpacing(6);
    m_aratoplaml = valueLabel(u"aratoplaml"_s, box);
    m_indiriml = valueLabel(u"indiriml"_s, box);
    m_nettutarl = valueLabel(u"nettutarl"_s, box);
    m_vergil = valueLabel(u"vergil"_s, box);
    m_geneltoplaml = valueLabel(u"geneltoplaml"_s, box);
    const std::pair<QString, QLabel *> lines[] = { { baskettexts::totalCaption(), m_aratoplaml },
        { baskettexts::discountCaption(), m_indiriml }, { baskettexts::netCaption(), m_nettutarl },
        { baskettexts::vatCaption(), m_vergil }, { baskettexts::grandTotalCaption(), m_geneltoplaml } };
    int r = 0;
    for (const auto &[caption, value] : lines) {
        auto *label = new QLabel(caption, box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only the grand total row is bold, caption and value alike.
        if (value == m_geneltoplaml) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            value->setFont(bold);
        }
        grid->addWidget(label, r, 0);
        grid->addWidget(value, r, 1);
        ++r;
    }

    m_gonder = new QPushButton(baskettexts::send(), box);
    m_gonder->setObjectName(u"gonder"_s);
    connect(m_gonder, &QPushButton::clicked, this, &BasketTab::sendOrder);
    m_excelKaydet = new QPushButton(baskettexts::saveExcel(), box);
    m_excelKaydet->setObjectName(u"excelKaydet"_s);
    connect(m_excelKaydet, &QPushButton::clicked, this, &BasketTab::saveExcel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_excelKaydet);
    buttons->addWidget(m_gonder);
    // Here r is 5, so the buttons take the row under the five totals, across both columns.
    grid->addLayout(buttons, r, 0, 1, 2);
    return box;
}

QString BasketTab::caption() const
{
    return baskettexts::tabCaption();
}

void BasketTab::tabShown()
{
    // Reloads the basket first, then the delivery and cargo lists, each in its own remote call; a
    // failed basket reload does not stop the lists from loading.
    reloadBasket();
    loadChoices();
}

void BasketTab::applyRole(const UserRole &role)
{
    // A column the role does not address keeps the availability it had.
    for (int column = 0; column < m_grid->gridColumnCount(); ++column) {
        if (const auto available = basketgrid::availableFor(m_grid->gridColumn(column), role))
            m_grid->setColumnAvailable(column, *available);
    }
}

void BasketTab::sessionChanged()
{
    // Only the basket follows the new session; the choice lists keep what they hold.
    reloadBasket();
}

bool BasketTab::reloadBasket()
{
    const qint32 carino = shell().session().CARINO();
    const bool loaded = runRemoteAction(shell(), [this, carino](TServerMethods1Client &proxy) {
        RecordSet result = proxy.SepetVer(carino);
        // One reset: the grid lets go of the set while it is refilled, and takes it back however
        // the fill ends (a result of another shape leaves the set as it was).
        m_grid->detach();
        const auto reattach = qScopeGuard([this] { m_grid->attach(&m_sepet); });
        m_sepet.fillFrom(std::move(result));
        applyFloatDisplayPattern(m_sepet);
        // Set only once a fill has run; until then deleteAll does nothing and the send check finds
        // no selected line.
        m_everLoaded = true;
    });
    // On a failed call the badge, the totals and the current line keep their previous state.
    if (!loaded)
        return false;
    // The badge shows the number of lines.
    shell().setTabBadge(MainTab::Sepet, m_sepet.rowCount());
    showTotals(basketTotals(m_sepet));
    // The totals walk ends on the last line.
    m_sepet.setCurrentRow(m_sepet.rowCount() - 1);
    return true;
}

void BasketTab::showTotals(const BasketTotals &t)
{
    m_aratoplaml->setText(amountText(t.toplam));
    m_indiriml->setText(amountText(t.indirim));
    m_nettutarl->setText(amountText(t.araToplam));
    m_vergil->setText(amountText(t.vergi));
    m_geneltoplaml->setText(amountText(t.genelToplam));
}

void BasketTab::loadChoices()
{
    runRemoteAction(shell(), [this](TServerMethods1Client &proxy) {
        m_teslimbox->fillFrom(proxy.TeslimVer());
        // The second entry, or the only one.
        m_teslimbox->select(m_teslimbox->count() > 1 ? 1 : 0);
        m_boxkargo->fillFrom(proxy.KargoVer());
    });
}

void BasketTab::loadCargoCompanies()
{
    // The old note is cleared first, so it is not left behind when no kind is chosen or the call
    // fails.
    m_uyarikargo->clear();
    if (!m_boxkargo->hasSelection())
        return;
    const qint32 kind = m_boxkargo->selectedId();
    const bool loaded = runRemoteAction(shell(), [this, kind](TServerMethods1Client &proxy) {
        m_kargo.fillFrom(proxy.KargolarVer(kind));
        applyFloatDisplayPattern(m_kargo);
    });
    if (!loaded)
        return;
    // Blocked so that clearing and refilling the combo does not run showCompanyNote on every
    // change against a half-built list.
    const QSignalBlocker quiet(m_kargocombo);
    m_kargocombo->clear();
    // A blank first item: the company in row r of m_kargo sits at combo index r + 1, so row 0 is
    // at index 1.
    m_kargocombo->addItem(u" "_s);
    const int adi = m_kargo.fieldIndex(u"ADI");
    // Without an ADI field, only the blank item is added.
    for (int row = 0; adi >= 0 && row < m_kargo.rowCount(); ++row)
        m_kargocombo->addItem(m_kargo.text(row, adi));
    // Leaves no item current, not even the blank, until the user picks one.
    m_kargocombo->setCurrentIndex(-1);
}

void BasketTab::showCompanyNote()
{
    QString note;
    try {
        // locate moves m_kargo's current row onto the match, which the next line reads; text that
        // matches no company name leaves the note empty.
        if (m_kargo.locate(u"ADI", m_kargocombo->currentText()))
            note = m_kargo.displayText(m_kargo.currentRow(), m_kargo.fieldIndex(u"UYARI"));
    } catch (const std::exception &) {
        note.clear(); // a company list without the note's field shows none
    }
    m_uyarikargo->setText(note);
}

bool BasketTab::positionOnFocusedLine()
{
    // Invalid when no line has focus, which makes the menu actions do nothing.
    const QVariant key = m_grid->focusedValue(u"SIRANO");
    if (!key.isValid())
        return false;
    // On success, m_sepet's current row is that line, which the callers then read.
    return m_sepet.locate(u"SIRANO", key);
}

void BasketTab::changeLine()
{
    if (!positionOnFocusedLine())
        return;
    m_windows.editBasketLine(shell().mainWindow(), m_sepet);
}

void BasketTab::deleteLine()
{
    if (!positionOnFocusedLine())
        return;
    const int row = m_sepet.currentRow();
    // The key and the deletion note, built from the barcode and stock name, are read before
    // asking.
    const qint32 sirano = m_sepet.int32(row, m_sepet.fieldIndex(u"SIRANO"));
    const QString note = deletedLineNote(m_sepet.displayText(row, m_sepet.fieldIndex(u"BARKOD")),
        m_sepet.displayText(row, m_sepet.fieldIndex(u"STOKADI")));
    if (!askYesNoDefaultNo(shell().messages(), baskettexts::deleteLineQuestion()))
        return;
    auto bilgi = shell().sessionCopy();
    if (!runRemoteAction(shell(),
            [&](TServerMethods1Client &proxy) { proxy.SepetSatirSil(std::move(bilgi), sirano, note); }))
        return;
    // Reloaded before the message, so the grid is already current when the message appears.
    reloadBasket();
    showInformation(shell().messages(), baskettexts::lineDeleted());
}

void BasketTab::deleteAll()
{
    // Nothing happens, not even the question, before the first load or on an empty basket.
    if (!m_everLoaded || m_sepet.isEmpty())
        return;
    if (!askYesNoDefaultNo(shell().messages(), baskettexts::deleteAllQuestion()))
        return;
    auto bilgi = shell().sessionCopy();
    if (!runRemoteAction(
            shell(), [&](TServerMethods1Client &proxy) { proxy.SepetHepsiniSil(std::move(bilgi)); }))
        return;
    // Unlike deleteLine, the message comes before the reload.
    showInformation(shell().messages(), baskettexts::basketDeleted());
    reloadBasket();
}

void BasketTab::saveExcel()
{
    m_grid->saveAsExcel(shell().exportDialogs());
}

void BasketTab::sendOrder()
{
    OrderChoices choices;
    // No line can count as selected before the first load.
    choices.anyLineSelected = m_everLoaded && hasSelectedLine(m_sepet);
    choices.deliveryTypeChosen = m_teslimbox->hasSelection();
    choices.cargoKindChosen = m_boxkargo->hasSelection();
    // The combo's index is passed as is; because of the blank first item, neither index 0 nor -1
    // is a company.
    choices.cargoCompanyPosition = m_kargocombo->currentIndex();
    const OrderCheck check = checkOrder(choices);
    // Each failed check shows its own warning and returns; only a missing company also moves focus
    // to the combo.
    switch (check) {
    case OrderCheck::Complete: break;
    case OrderCheck::NothingToSend: showWarning(shell().messages(), baskettexts::nothingToSend()); return;
    case OrderCheck::NoDeliveryType:
        showWarning(shell().messages(), baskettexts::chooseDeliveryType());
        return;
    case OrderCheck::NoCargoKind: showWarning(shell().messages(), baskettexts::chooseCargoKind()); return;
    case OrderCheck::NoCargoCompany:
        showWarning(shell().messages(), baskettexts::chooseCargoCompany());
        m_kargocombo->setFocus();
        return;
    }

    // The company's id from the list its name came from; a name no longer there is no choice.
    if (!m_kargo.locate(u"ADI", m_kargocombo->currentText())) {
        showWarning(shell().messages(), baskettexts::chooseCargoCompany());
        m_kargocombo->setFocus();
        return;
    }
    // The company id is the SIRANO of the row that locate found.
    const qint32 kargoFirma = m_kargo.int32(m_kargo.currentRow(), m_kargo.fieldIndex(u"SIRANO"));
    const qint32 teslim = m_teslimbox->selectedId();
    const qint32 kargoTuru = m_boxkargo->selectedId();

    OrderSummary summary;
    summary.user = shell().session().ADI();
    summary.account = shell().session().CariAdi();
    summary.deliveryType = m_teslimbox->selectedText();
    summary.cargoKind = m_boxkargo->selectedText();
    // The grand total is taken as the label shows it, already formatted.
    summary.grandTotal = m_geneltoplaml->text();
    summary.cargoCompany = m_kargocombo->currentText();
    summary.message = messageText();
    const QString text = orderSummaryText(summary);
    {
        // Scoped so the confirmation window is gone before the order is sent.
        TONAYSIP window(shell().mainWindow());
        window.setSummary(text);
        if (window.exec() != QDialog::Accepted)
            return;
    }

    // False both when the call failed and when the server did not save.
    if (!sendToServer(teslim, kargoTuru, kargoFirma)) {
        showError(shell().messages(), baskettexts::orderFailed());
        return;
    }
    showInformation(shell().messages(), baskettexts::orderSent());
    reloadBasket();
    // The message is cleared only after a successful send; on failure it stays for another try.
    m_aciklamagir->clear();
}

QString BasketTab::messageText() const
{
    // Line breaks as CR LF, as the summary shows them and the server stores them.
    return m_aciklamagir->toPlainText().replace(u'\n', u"\r\n"_s);
}

bool BasketTab::sendToServer(int teslim, int kargoTuru, int kargoFirma)
{
    // The session copy is moved into the call, while the account number and Sirano come from the
    // live session.
    auto bilgi = shell().sessionCopy();
    const TSonucBilgisi &session = shell().session();
    bool saved = false;
    const QString aciklama = messageText();
    const bool called = runRemoteAction(shell(), [&](TServerMethods1Client &proxy) {
        saved = proxy.SiparisKaydet(
            std::move(bilgi), session.CARINO(), teslim, kargoTuru, aciklama, session.Sirano(), kargoFirma);
    });
    // A call that succeeds while the server returns false, so saved is false, still gives false.
    return called && saved;
}

} // namespace morvex
