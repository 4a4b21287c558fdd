/*
 * Shows one collection or payment document in a stretched grid with an Excel button. load()
 * refills the grid from the Tahsilat call, which takes the document number alone and not the
 * session account. It reports whether that call succeeded.
 */
#include "gui/account/Tayrinti_tahsilat.h"

#include "core/remote/ResultShapes.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/account/AccountColumns.h"
#include "gui/account/AccountPanels.h"
#include "gui/account/AccountTexts.h"
#include "gui/common/GridFill.h"
#include "gui/common/RemoteCalls.h"
#include "gui/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

Tayrinti_tahsilat::Tayrinti_tahsilat(ShellContext &shell, const Request &request, QWidget *owner)
    : ShellDialog(shell, owner)
    , m_request(request)
    , m_tah(emptyResult(ResultShape::Collection))
{
    setObjectName(u"Tayrinti_tahsilat"_s);
    setWindowTitle(accounttexts::collectionCaption());
    GridOptions options;
    options.sizing = sizing::Rule::Stretch;
    m_grid = new DataGrid(accountgrid::collection(), options, this);
    m_grid->setObjectName(u"tahGrid"_s);

    stackGridOverPanels(this, m_grid, { buttonPanel(this, [this] { saveAsExcel(m_grid); }) });
    // A fixed starting size, unlike the other detail windows, which size themselves to the owner's
    // screen.
    resize(900, 360);
    m_grid->attach(&m_tah);
}

Tayrinti_tahsilat::~Tayrinti_tahsilat() = default;

bool Tayrinti_tahsilat::load()
{
    const int idno = m_request.idno;
    bool loaded = false;
    refillGrid(*m_grid, m_tah, [&](RecordSet &tah) {
        loaded = runRemoteAction(
            m_shell, [&](TServerMethods1Client &proxy) { tah.fillFrom(proxy.Tahsilat(idno)); });
    });
    // True only when the Tahsilat call inside the refill succeeded.
    return loaded;
}

} // namespace morvex
