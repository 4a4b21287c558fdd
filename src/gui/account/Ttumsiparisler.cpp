#include "gui/account/Ttumsiparisler.h"

#include "core/account/AccountVisibility.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/ResultShapes.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/account/AccountColumns.h"
#include "gui/account/AccountPanels.h"
#include "gui/account/AccountTexts.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

Ttumsiparisler::Ttumsiparisler(ShellContext &shell, QWidget *owner)
    : QDialog(owner)
    , m_shell(shell)
    , m_bakiyesepet(emptyResult(ResultShape::OrderLines))
    , m_exportDialogs(&defaultExportDialogs())
{
    setObjectName(u"Ttumsiparisler"_s);
    setWindowTitle(accounttexts::orderMovementsCaption());
    GridOptions options;
    options.sizing = sizing::Rule::Stretch;
    m_grid = new DataGrid(accountgrid::orderLines(accountgrid::OrderLinesGrid::Movements), options, this);
    m_grid->setObjectName(u"bakiyesepetGrid"_s);
    m_grid->setFooterSummaries({ { u"VERILISTARIHI"_s, SummaryKind::Count, {} },
        { u"MIKTAR"_s, SummaryKind::Sum, {} }, { u"KALAN"_s, SummaryKind::Sum, {} } });

    stackGridOverPanels(
        this, m_grid, { buttonPanel(this, [this] { m_grid->saveAsExcel(*m_exportDialogs); }) });
}

Ttumsiparisler::~Ttumsiparisler() = default;

void Ttumsiparisler::applyCustomerType(int musteriTipi)
{
    const OrderMovementsView view = orderMovementsViewFor(musteriTipi);
    m_grid->setColumnAvailable(m_grid->columnOf(u"ELDEKI"), view.eldeki);
    m_grid->setColumnAvailable(m_grid->columnOf(u"DURUM"), view.durum);
}

bool Ttumsiparisler::Getir()
{
    const int carino = bilgi ? bilgi->CARINO() : m_shell.session().CARINO();
    m_grid->detach();
    const bool loaded = runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) {
        m_bakiyesepet.fillFrom(proxy.TumSiparislerVer(carino, stokno));
        applyFloatDisplayPattern(m_bakiyesepet);
    });
    m_grid->attach(&m_bakiyesepet);
    // Stretching scales the present widths: start from the content's, not from equal ones.
    m_grid->fitColumnsToContent();
    m_grid->sizeColumns();
    return loaded;
}

void Ttumsiparisler::Goster()
{
    fitToOwnerScreen(this, parentWidget(), 100, 150);
    move(50, 50);
}

} // namespace morvex
