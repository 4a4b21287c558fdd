/*
 * Shows one invoice: its lines in a grid with a line count and a quantity sum, and a bottom strip.
 * The strip holds the document header, taken from the first line, and the totals returned by the
 * server. load() fetches the lines with FaturaGetir for the session account, then the totals with
 * FaturaAltGetir, inside one grid refill. showTotals then formats both. The Excel button saves the
 * grid.
 */
#include "gui/account/Tayrinti_fatura.h"

#include "core/data/NumberFormat.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/ResultShapes.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/account/AccountColumns.h"
#include "gui/account/AccountPanels.h"
#include "gui/account/AccountTexts.h"
#include "gui/common/GridFill.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// The display text of `field` in the first row; empty when there is no row or no such field.
QString firstRowText(const RecordSet &set, QStringView field)
{
    const int column = set.fieldIndex(field);
    // Checks both the column and the row, so a missing field or an empty set gives an empty string
    // instead of reading row 0.
    return column >= 0 && !set.isEmpty() ? set.displayText(0, column) : QString();
}

} // namespace

Tayrinti_fatura::Tayrinti_fatura(ShellContext &shell, const Request &request, QWidget *owner)
    : ShellDialog(shell, owner)
    , m_request(request)
    , m_fatura(emptyResult(ResultShape::InvoiceLines))
    , m_alt(emptyResult(ResultShape::InvoiceTotals))
{
    setObjectName(u"Tayrinti_fatura"_s);
    setWindowTitle(accounttexts::invoiceCaption());
    m_grid = new DataGrid(accountgrid::invoiceLines(), GridOptions {}, this);
    m_grid->setObjectName(u"faturaGrid"_s);
    m_grid->setFooterSummaries(
        { { u"OEMNO"_s, SummaryKind::Count, {} }, { u"STOKHAR_MIKTAR"_s, SummaryKind::Sum, {} } });

    auto *bottom = new QWidget(this);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 4, 4, 4);
    m_header = new CaptionedValues(accounttexts::documentInfo(),
        { accounttexts::date(), accounttexts::documentKind(), accounttexts::representative(),
            accounttexts::documentNumber(), accounttexts::dueDays() },
        Qt::AlignLeft, bottom);
    m_header->setObjectName(u"evrakBilgileri"_s);
    m_header->setMinimumWidth(320);
    row->addWidget(m_header);
    row->addStretch();
    m_totals = new TotalsBox(QString(), bottom);
    m_totals->setMinimumWidth(260);
    row->addWidget(m_totals);
    const WindowButtons buttons = addWindowButtons(bottom, this);
    connect(buttons.excel, &QPushButton::clicked, this, [this] { saveAsExcel(m_grid); });
    bottom->setFixedHeight(170);

    stackGridOverPanels(this, m_grid, { bottom });
    fitToOwnerScreen(this, owner, 80, 150);
    m_grid->attach(&m_fatura);
}

Tayrinti_fatura::~Tayrinti_fatura() = default;

bool Tayrinti_fatura::load()
{
    const int carino = m_shell.session().CARINO();
    const int idno = m_request.idno;
    bool loaded = false;
    refillGrid(*m_grid, m_fatura, [&](RecordSet &fatura) {
        // The && runs the totals call only when the lines call succeeded. A failure in either
        // leaves `loaded` false, and load() returns before fitting columns or showing totals.
        loaded = runRemoteAction(m_shell,
                     [&](TServerMethods1Client &proxy) { fatura.fillFrom(proxy.FaturaGetir(carino, idno)); })
            && runRemoteAction(
                m_shell, [&](TServerMethods1Client &proxy) { m_alt.fillFrom(proxy.FaturaAltGetir(idno)); });
    });
    if (!loaded)
        return false;
    // Columns are fitted to the new content only after both calls succeeded.
    m_grid->fitColumnsToContent();
    showTotals();
    return true;
}

void Tayrinti_fatura::showTotals()
{
    // Parsed once from the float display pattern and shared by every invoice window.
    static const NumberFormat money = NumberFormat::parse(floatDisplayPattern());
    QStringList totals;
    // An empty totals row shows 0,00 in each.
    for (const QStringView field : { u"TOPLAM", u"TOPLAMINDIRIM", u"MATRAH", u"KDVTUTAR", u"KDVDAHIL" }) {
        const int column = m_alt.fieldIndex(field);
        // Each field is formatted on its own, so a missing column still shows a formatted zero.
        // For example, a totals set without KDVTUTAR shows zero there while the other four show
        // their first-row values.
        totals.append(money.format(column >= 0 && !m_alt.isEmpty() ? m_alt.real(0, column) : 0.0));
    }
    m_totals->setValues(totals);
    // The values follow the caption order given to m_header in the constructor: date, kind,
    // representative, number, due days.
    m_header->setValues({ firstRowText(m_fatura, u"STOKHAR_HAREKETTARIHI"),
        firstRowText(m_fatura, u"STOKHAR_HAREKETTIPI2"), firstRowText(m_fatura, u"SATICIADI"),
        firstRowText(m_fatura, u"EVRAKNO"), firstRowText(m_fatura, u"STOKHAR_VADE") });
}

} // namespace morvex
