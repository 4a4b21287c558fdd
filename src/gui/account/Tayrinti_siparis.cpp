/*
 * Shows one order. Its lines come from SiparisAyrintisi for the session account and appear in a
 * grid with a count and two sums. An OrderSummaryPanel below carries totals computed on the client
 * from those lines, plus the order footer from SiparisAytintisiDip. load() runs the two calls in
 * that order, stops at the first failure, and fills the panel only when both succeeded.
 */
#include "gui/account/Tayrinti_siparis.h"

#include "core/account/OrderFooter.h"
#include "core/account/OrderTotals.h"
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

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

Tayrinti_siparis::Tayrinti_siparis(ShellContext &shell, const Request &request, QWidget *owner)
    : ShellDialog(shell, owner)
    , m_request(request)
    , m_sepet(emptyResult(ResultShape::OrderLines))
{
    setObjectName(u"Tayrinti_siparis"_s);
    setWindowTitle(accounttexts::orderDetailCaption());
    GridOptions options;
    options.sizing = sizing::Rule::WeightsTruncated;
    m_grid = new DataGrid(accountgrid::orderLines(accountgrid::OrderLinesGrid::Detail), options, this);
    m_grid->setObjectName(u"sepetGrid"_s);
    m_grid->setFooterSummaries({ { u"VERILISTARIHI"_s, SummaryKind::Count, {} },
        { u"MIKTAR"_s, SummaryKind::Sum, {} }, { u"KALAN"_s, SummaryKind::Sum, {} } });
    m_panel = new OrderSummaryPanel(this, this);
    connect(m_panel->buttons().excel, &QPushButton::clicked, this, [this] { saveAsExcel(m_grid); });

    stackGridOverPanels(this, m_grid, { m_panel });
    fitToOwnerScreen(this, owner, 100, 150);
    m_grid->attach(&m_sepet);
}

Tayrinti_siparis::~Tayrinti_siparis() = default;

bool Tayrinti_siparis::load()
{
    const int carino = m_shell.session().CARINO();
    const int idno = m_request.idno;
    bool lines = false;
    refillGrid(*m_grid, m_sepet, [&](RecordSet &sepet) {
        // Only the lines call runs inside the refill; the footer is fetched after the grid holds
        // the new lines.
        lines = runRemoteAction(m_shell,
            [&](TServerMethods1Client &proxy) { sepet.fillFrom(proxy.SiparisAyrintisi(carino, idno)); });
    });
    if (!lines)
        return false;
    if (!runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) {
            // The order alone identifies its footer.
            if (const std::unique_ptr<TSiparisDipAyrinti> footer = proxy.SiparisAytintisiDip(0, idno))
                m_asagi.Kopyala(*footer);
            // withholdSellerNote runs after the copy, whether or not a footer came back, using the
            // session's customer type, before the panel shows the footer.
            withholdSellerNote(m_asagi, m_shell.session().MusteriTipi());
        }))
        return false;
    // Totals are derived from the lines now in m_sepet, not from the server.
    m_panel->showTotals(orderTotalTexts(orderTotals(m_sepet)));
    m_panel->showFooter(m_asagi);
    return true;
}

} // namespace morvex
