#include "gui/account/Tayrinti_tahsilat.h"

#include "core/remote/ResultShapes.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/account/AccountColumns.h"
#include "gui/account/AccountPanels.h"
#include "gui/account/AccountTexts.h"
#include "gui/common/RemoteCalls.h"
#include "gui/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

Tayrinti_tahsilat::Tayrinti_tahsilat(ShellContext &shell, QWidget *owner)
    : QDialog(owner)
    , m_shell(shell)
    , m_tah(emptyResult(ResultShape::Collection))
    , m_exportDialogs(&defaultExportDialogs())
{
    setObjectName(u"Tayrinti_tahsilat"_s);
    setWindowTitle(accounttexts::collectionCaption());
    GridOptions options;
    options.sizing = sizing::Rule::Stretch;
    m_grid = new DataGrid(accountgrid::collection(), options, this);
    m_grid->setObjectName(u"tahGrid"_s);

    stackGridOverPanels(
        this, m_grid, { buttonPanel(this, [this] { m_grid->saveAsExcel(*m_exportDialogs); }) });
    resize(900, 360);
}

Tayrinti_tahsilat::~Tayrinti_tahsilat() = default;

bool Tayrinti_tahsilat::load(int idno)
{
    m_grid->detach();
    const bool loaded = runRemoteAction(
        m_shell, [&](TServerMethods1Client &proxy) { m_tah.fillFrom(proxy.Tahsilat(idno)); });
    m_grid->attach(&m_tah);
    return loaded;
}

void Tayrinti_tahsilat::EnIyile()
{
    m_grid->detach();
    applyFloatDisplayPattern(m_tah);
    m_grid->attach(&m_tah);
}

} // namespace morvex
