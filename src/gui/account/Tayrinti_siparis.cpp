#include "gui/account/Tayrinti_siparis.h"

#include "core/account/OrderFooter.h"
#include "core/account/OrderTotals.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/ResultShapes.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/account/AccountColumns.h"
#include "gui/account/AccountPanels.h"
#include "gui/account/AccountTexts.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/ExportDialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

Tayrinti_siparis::Tayrinti_siparis(ShellContext &shell, QWidget *owner)
    : QDialog(owner)
    , m_shell(shell)
    , m_sepet(emptyResult(ResultShape::OrderLines))
    , m_exportDialogs(&defaultExportDialogs())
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
    connect(m_panel->buttons().excel, &QPushButton::clicked, this,
        [this] { m_grid->saveAsExcel(*m_exportDialogs); });

    stackGridOverPanels(this, m_grid, { m_panel });
}

Tayrinti_siparis::~Tayrinti_siparis() = default;

bool Tayrinti_siparis::load(int idno)
{
    const int carino = m_shell.session().CARINO();
    m_grid->detach();
    const bool lines = runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) {
        m_sepet.fillFrom(proxy.SiparisAyrintisi(carino, idno));
        applyFloatDisplayPattern(m_sepet);
    });
    m_grid->attach(&m_sepet);
    if (!lines)
        return false;
    return runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) {
        // The order alone identifies its footer.
        if (const std::unique_ptr<TSiparisDipAyrinti> footer = proxy.SiparisAytintisiDip(0, idno))
            m_asagi.Kopyala(*footer);
        withholdSellerNote(m_asagi, m_shell.session().MusteriTipi());
    });
}

void Tayrinti_siparis::SepetHesapla()
{
    m_panel->showTotals(orderTotalTexts(orderTotals(m_sepet)));
    m_panel->showFooter(m_asagi);
    fitToOwnerScreen(this, parentWidget(), 100, 150);
}

} // namespace morvex
