/*
 * Searches genuine-part prices by the upper-cased text typed in orvexedit and shows the result in
 * a grid over m_liste. Enter in the edit starts a search through BackgroundLoad, whose view
 * detaches the grid while the worker fills m_liste and attaches it again afterwards. The edit
 * stays disabled until finishSearch enables it again and emits searchFinished. Search and clear
 * are both ignored while a load runs or the edit is disabled, and clearing empties the list only
 * after some search has once succeeded.
 */
#include "gui/catalogue/GenuinePricesTab.h"

#include "core/catalogue/CatalogueSearch.h"
#include "core/catalogue/SearchText.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/catalogue/CatalogueTexts.h"
#include "gui/catalogue/GenuinePartColumns.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/common/ShellIcons.h"
#include "gui/common/UpperCaseValidator.h"
#include "gui/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

GenuinePricesTab::GenuinePricesTab(ShellContext &shell, QWidget *parent)
    : ShellTab(shell, MainTab::OrjinalFiyatlar, parent)
{
    setObjectName(u"genuinePricesTab"_s);
    m_orvexedit = new QLineEdit(this);
    m_orvexedit->setObjectName(u"orvexedit"_s);
    m_orvexedit->setValidator(new UpperCaseValidator(UpperCaseValidator::Mode::UpperCaseOnly, m_orvexedit));
    QFont big = m_orvexedit->font();
    big.setPixelSize(20);
    m_orvexedit->setFont(big);
    m_orvexedit->setFixedSize(320, 30);
    // The tab filters the edit's own key presses so that Enter can start a search.
    m_orvexedit->installEventFilter(this);

    m_clear = new QToolButton(this);
    m_clear->setObjectName(u"orvexTemizle"_s);
    m_clear->setIcon(ShellIcons::clearIcon());
    m_clear->setIconSize(QSize(20, 20));
    m_clear->setFixedSize(32, 29);
    m_clear->setToolTip(cataloguetexts::clearHint());
    m_clear->setCursor(Qt::PointingHandCursor);
    connect(m_clear, &QToolButton::clicked, this, &GenuinePricesTab::clearSearch);

    GridOptions options; // fixed starting widths; the weight rule does not apply here
    const std::vector<GridColumn> columns = genuinePartColumns();
    m_grid = new DataGrid(columns, options, this);
    m_grid->setObjectName(u"orvexGrid"_s);
    // The footer shows a count of the rows, taken over the KOD column.
    m_grid->setFooterSummaries({ { u"KOD"_s, SummaryKind::Count, {} } });
    m_grid->attach(&m_liste);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(4);
    bar->addWidget(m_orvexedit);
    bar->addWidget(m_clear);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    DataGrid *grid = m_grid;
    const RecordSet *liste = &m_liste;
    m_view = std::make_unique<WidgetLoadView>(
        m_grid, [grid] { grid->detach(); }, [grid, liste] { grid->attach(liste); });
    m_load = std::make_unique<BackgroundLoad>(shell.messages());
    m_load->addView(m_view.get());
}

GenuinePricesTab::~GenuinePricesTab()
{
    // The load is destroyed first, explicitly, before the other members it works with, m_liste and
    // m_view.
    m_load.reset();
}

QString GenuinePricesTab::caption() const
{
    return cataloguetexts::genuineTabCaption();
}

bool GenuinePricesTab::isSearching() const
{
    return m_load->isRunning();
}

void GenuinePricesTab::tabShown()
{
    m_orvexedit->selectAll();
    m_orvexedit->setFocus();
}

bool GenuinePricesTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_orvexedit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            startSearch();
            return true; // the Enter key goes no further
        }
    }
    return ShellTab::eventFilter(watched, event);
}

void GenuinePricesTab::startSearch()
{
    // A disabled edit means a search is under way, so a second Enter does nothing.
    if (isSearching() || !m_orvexedit->isEnabled())
        return;
    const QString text = m_orvexedit->text();
    // Text that acceptsGenuinePartSearch rejects starts nothing, and no message is shown here.
    if (!searchtext::acceptsGenuinePartSearch(text))
        return;

    m_load->setBusyIndicator(shell().busyIndicator(BusySlot::GenuinePrices));
    // The edit stays disabled until finishSearch, whatever the outcome.
    m_orvexedit->setEnabled(false);
    // A call that fails after the connection opened ends like one that could not open: with the
    // connection-failure message, the list keeping what it held. The text is sent untrimmed.
    RecordSet *liste = &m_liste;
    startRemoteLoad(
        *m_load, shell(),
        [liste, text](TServerMethods1Client &proxy) { fetchGenuinePrices(proxy, text, *liste); },
        [this](bool succeeded) { finishSearch(succeeded); });
}

void GenuinePricesTab::finishSearch(bool succeeded)
{
    // m_listeOpen records that m_liste has been filled at least once; a later failed search leaves
    // it true.
    m_listeOpen = m_listeOpen || succeeded;
    m_orvexedit->setEnabled(true);
    m_orvexedit->setFocus();
    m_orvexedit->selectAll();
    Q_EMIT searchFinished(succeeded);
}

void GenuinePricesTab::clearSearch()
{
    if (isSearching() || !m_orvexedit->isEnabled())
        return;
    if (m_listeOpen) {
        // Before any successful search m_liste has never been filled, so there is nothing to
        // empty; the grid is attached again so it shows the now empty set.
        m_liste.clearRows();
        m_grid->attach(&m_liste);
    }
    m_orvexedit->clear();
    m_orvexedit->selectAll();
    m_orvexedit->setFocus();
}

} // namespace morvex
