/*
 * Builds the order movements window and fills it. A stretch-sized grid, with a count and two sums
 * in its footer, is bound to m_bakiyesepet and stacked over a panel whose button saves the grid to
 * Excel. load asks the server for the session account's lines for the requested stock number,
 * refills the set through refillGrid and resizes the columns. applyRole shows or hides two columns
 * by customer type.
 */
#include "gui/account/Ttumsiparisler.h"

#include "core/account/AccountVisibility.h"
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
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

Ttumsiparisler::Ttumsiparisler(ShellContext &shell, const Request &request, QWidget *owner)
    : ShellDialog(shell, owner)
    , m_request(request)
    , m_bakiyesepet(emptyResult(ResultShape::OrderLines))
{
    setObjectName(u"Ttumsiparisler"_s);
    setWindowTitle(accounttexts::orderMovementsCaption());
    GridOptions options;
    options.sizing = sizing::Rule::Stretch;
    m_grid = new DataGrid(accountgrid::orderLines(accountgrid::OrderLinesGrid::Movements), options, this);
    m_grid->setObjectName(u"bakiyesepetGrid"_s);
    m_grid->setFooterSummaries({ { u"VERILISTARIHI"_s, SummaryKind::Count, {} },
        { u"MIKTAR"_s, SummaryKind::Sum, {} }, { u"KALAN"_s, SummaryKind::Sum, {} } });

    stackGridOverPanels(this, m_grid, { buttonPanel(this, [this] { saveAsExcel(m_grid); }) });
    fitToOwnerScreen(this, owner, 100, 150);
    // Placed after the sizing, so the size comes from the owner's screen and the position is
    // fixed.
    move(50, 50);
    m_grid->attach(&m_bakiyesepet);
}

Ttumsiparisler::~Ttumsiparisler() = default;

void Ttumsiparisler::applyRole(const UserRole &role)
{
    const OrderMovementsView view = orderMovementsViewFor(role.customerType);
    m_grid->setColumnAvailable(m_grid->columnOf(u"ELDEKI"), view.eldeki);
    m_grid->setColumnAvailable(m_grid->columnOf(u"DURUM"), view.durum);
}

bool Ttumsiparisler::load()
{
    const int carino = m_shell.session().CARINO();
    const int stokno = m_request.stokno;
    bool loaded = false;
    // loaded stays false when the remote call fails inside the refill.
    refillGrid(*m_grid, m_bakiyesepet, [&](RecordSet &lines) {
        loaded = runRemoteAction(m_shell,
            [&](TServerMethods1Client &proxy) { lines.fillFrom(proxy.TumSiparislerVer(carino, stokno)); });
    });
    // Stretching scales the present widths: start from the content's, not from equal ones.
    m_grid->fitColumnsToContent();
    m_grid->sizeColumns();
    return loaded;
}

} // namespace morvex
