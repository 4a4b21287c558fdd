/*
 * Runs the customer selection dialog. The search box and eight picture buttons refill the account
 * grid from server calls, and the focused row fills the side panel. Seç registers the row's
 * account with the session and accepts, while Vazgeç ends the whole process. The context menu asks
 * for dates and fetches a PDF report, which is saved into the documents folder and opened.
 * runCustomerSelection sets the order: apply the role, load the button counts, place the window,
 * then exec.
 */
#include "gui/staff/Tseccari.h"

#include "core/data/CellValues.h"
#include "core/records/TSonucBilgisi.h"
#include "core/records/TTusSonuclari.h"
#include "core/remote/RemoteClone.h"
#include "core/remote/StreamResult.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/common/GridFill.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/common/ShellIcons.h"
#include "gui/common/UpperCaseValidator.h"
#include "gui/grid/DataGrid.h"
#include "gui/staff/AccountListColumns.h"
#include "gui/staff/StaffTexts.h"
#include "gui/staff/Ttarihsec.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

struct ButtonLook
{
    QString hint;
    QIcon icon;
};

// Entry i goes to button i, so the order of this list decides which hint and icon each button
// gets.
std::array<ButtonLook, Tseccari::kButtonCount> buttonLooks()
{
    namespace t = stafftexts;
    return { { { t::allAccountsHint(), ShellIcons::customerIcon() },
        { t::basketHint(), ShellIcons::tabIcon(MainTab::Sepet) },
        { t::newOrdersHint(), ShellIcons::tabIcon(MainTab::SiparisDurumlari) },
        { t::approvedHint(), ShellIcons::stockStatusIcon(1) }, { t::seenHint(), ShellIcons::searchIcon() },
        { t::partlyPreparedHint(), ShellIcons::stockStatusIcon(5) },
        { t::preparedHint(), ShellIcons::stockStatusIcon(4) },
        { t::dispatchedHint(), ShellIcons::stockStatusIcon(3) } } };
}

} // namespace

Tseccari::Tseccari(ShellContext &shell, BalancesOpener openBalances, QWidget *parent)
    : ShellDialog(shell, parent)
    , m_openBalances(std::move(openBalances))
{
    setObjectName(u"seccari"_s);
    setWindowTitle(stafftexts::windowCaption());
    // runReport calls this member rather than exec directly, so the way the date dialog is run can
    // be replaced.
    runDateDialog = [](Ttarihsec &dialog) { return dialog.exec() == QDialog::Accepted; };

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildButtons());
    m_araedit = new QLineEdit(this);
    m_araedit->setObjectName(u"araedit"_s);
    m_araedit->setValidator(new UpperCaseValidator(UpperCaseValidator::Mode::UpperCaseOnly, m_araedit));
    QFont big = m_araedit->font();
    big.setPixelSize(20);
    m_araedit->setFont(big);
    layout->addWidget(m_araedit);
    // After a search the text is selected, so the next typing replaces it.
    connect(m_araedit, &QLineEdit::returnPressed, this, [this] {
        search();
        selectSearchText();
    });

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    GridOptions options;
    options.rowHeight = 26;
    options.headerHeight = 30;
    const std::vector<GridColumn> columns = accountListColumns();
    m_grid = new DataGrid(columns, options, splitter);
    m_grid->setObjectName(u"carilerGrid"_s);
    // The footer counts the rows through the CARIKOD column.
    m_grid->setFooterSummaries({ { u"CARIKOD"_s, SummaryKind::Count, {} } });
    m_grid->attach(&m_cariler);
    splitter->addWidget(m_grid);
    splitter->addWidget(m_panel = buildPanel());
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // The panel stays hidden until showPanel receives a row inside the model.
    m_panel->hide();
    layout->addWidget(splitter, 1);
    connect(m_grid, &DataGrid::focusedRowChanged, this, &Tseccari::showPanel);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { choose(); });

    m_menu = new QMenu(this);
    m_menu->addAction(
        stafftexts::accountSummaryItem(), this, [this] { runReport(StaffReport::AccountSummary); });
    m_menu->addAction(stafftexts::balancesItem(), this, &Tseccari::showBalances);
    m_menu->addAction(
        stafftexts::purchasesAndSalesItem(), this, [this] { runReport(StaffReport::PurchasesAndSales); });
    m_menu->addAction(
        stafftexts::allReceivablesItem(), this, [this] { runReport(StaffReport::AllReceivables); });
    m_grid->setContextMenu(m_menu);

    auto *bottom = new QHBoxLayout;
    m_sec = new QPushButton(stafftexts::chooseButton(), this);
    m_vazgec = new QPushButton(stafftexts::cancelButton(), this);
    m_sec->setMinimumWidth(120);
    m_vazgec->setMinimumWidth(120);
    // With neither button auto-default, Enter in the search box runs the search and does not press
    // Seç or Vazgeç.
    m_sec->setAutoDefault(false);
    m_vazgec->setAutoDefault(false);
    bottom->addWidget(m_sec);
    bottom->addStretch(1);
    bottom->addWidget(m_vazgec);
    layout->addLayout(bottom);
    connect(m_sec, &QPushButton::clicked, this, &Tseccari::choose);
    connect(m_vazgec, &QPushButton::clicked, this, &Tseccari::cancel);
}

Tseccari::~Tseccari()
{
    // The grid, a child, is destroyed after m_cariler; the dialog still hides it on the way out,
    // which asks the grid's model for rows.
    m_grid->detach();
}

QWidget *Tseccari::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto looks = buttonLooks();
    for (int i = 0; i < kButtonCount; ++i) {
        auto *b = new QToolButton(row);
        b->setIcon(looks[std::size_t(i)].icon);
        b->setIconSize(QSize(32, 32));
        b->setToolTip(looks[std::size_t(i)].hint);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(72, 64);
        b->setAutoRaise(false);
        m_buttons[std::size_t(i)] = b;
        layout->addWidget(b);
    }
    layout->addStretch(1);
    // The search box is emptied first, so this search is sent with an empty string.
    connect(button(AllAccounts), &QToolButton::clicked, this, [this] {
        m_araedit->clear();
        search();
        selectSearchText();
    });
    connect(button(Basket), &QToolButton::clicked, this, [this] {
        listState(orderState(Basket));
        selectSearchText();
    });
    // Unlike Basket, these six buttons leave the focus where it was.
    for (Button b : { NewOrders, Approved, Seen, PartlyPrepared, Prepared, Dispatched })
        connect(button(b), &QToolButton::clicked, this, [this, b] { listState(orderState(b)); });
    return row;
}

// The fifteen value labels are matched to showPanel's values by index, so the label order here
// must match the order of its values array.
QGroupBox *Tseccari::buildPanel()
{
    namespace t = stafftexts;
    auto *box = new QGroupBox(t::panelTitle(), this);
    box->setObjectName(u"cariBilgileri"_s);
    auto *form = new QGridLayout(box);
    int row = 0;
    for (const QString &label :
        { t::carikodLabel(), t::cariAdiLabel(), t::yetkiliLabel(), t::ozelKodLabel(), t::anaGrupLabel(),
            t::altGrupLabel(), t::adresLabel(), t::vergiLabel(), t::telefonLabel(), t::faxLabel(),
            t::gsmLabel(), t::emailLabel(), t::indirimLabel(), t::vadeLabel(), t::bakiyeLabel() }) {
        auto *value = new QLabel(box);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Labels stay level with the first line of a multi-line value.
        form->addWidget(new QLabel(label, box), row, 0, Qt::AlignRight | Qt::AlignTop);
        form->addWidget(value, row++, 1, Qt::AlignTop);
        m_panelValues.emplace_back(label, value);
    }
    form->setColumnStretch(1, 1);
    // A stretching empty row below the last one keeps the rows packed at the top.
    form->setRowStretch(row, 1);
    box->setMinimumWidth(320);
    return box;
}

// Linear lookup by label text. The first match wins, and an unknown label gives an empty string.
QString Tseccari::panelValue(const QString &label) const
{
    for (const auto &[name, value] : m_panelValues)
        if (name == label)
            return value->text();
    return {};
}

void Tseccari::placeOnScreen()
{
    QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // For example, an available area of 1920×1040 gives a 1820×940 window, whose top-left lands at
    // the centre minus (910, 470). With no screen, the window keeps its size and place.
    const QSize size(area.width() - 100, area.height() - 100);
    resize(size);
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void Tseccari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_araedit->setFocus();
}

bool Tseccari::load()
{
    // The && short-circuits: if the basket count fails, the state counts are not asked for, and
    // load reports failure.
    return SepetSayisiYaz() && TusSonuclari();
}

bool Tseccari::SepetSayisiYaz()
{
    qint32 count = 0;
    // On a failed call the Basket caption keeps its old text.
    if (!runRemoteAction(
            m_shell, [&](TServerMethods1Client &proxy) { count = proxy.SepetSayisi(m_shell.sessionCopy()); }))
        return false;
    button(Basket)->setText(counterCaption(count));
    return true;
}

bool Tseccari::TusSonuclari()
{
    TTusSonuclari counts;
    // The one call that takes a session record left at its defaults, not the user's.
    if (!runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) {
            const std::unique_ptr<TTusSonuclari> answer
                = proxy.TusSonuclariVer(std::make_unique<TSonucBilgisi>());
            // An empty answer throws inside the remote action rather than being read.
            if (!answer)
                throw std::runtime_error("TusSonuclariVer answered no object");
            // The counts are copied out before the answer's unique_ptr frees it.
            counts.Kopyala(*answer);
        }))
        return false;
    button(NewOrders)->setText(QString::number(counts.Alindi()));
    button(Approved)->setText(QString::number(counts.Onaylandi()));
    button(Seen)->setText(QString::number(counts.Goruldu()));
    button(PartlyPrepared)->setText(QString::number(counts.ParcaliHazirlandi()));
    button(Prepared)->setText(QString::number(counts.Hazirlandi()));
    button(Dispatched)->setText(QString::number(counts.SevkEdildi()));
    return true;
}

bool Tseccari::search()
{
    const QString aranan = m_araedit->text();
    // The text is sent as it stands; the validator has already kept it upper-case.
    return fill([&](TServerMethods1Client &proxy) { return proxy.CariAra(m_shell.sessionCopy(), aranan); });
}

bool Tseccari::listState(int n)
{
    return fill([&](TServerMethods1Client &proxy) { return proxy.CariSepetVer(m_shell.sessionCopy(), n); });
}

bool Tseccari::fill(const std::function<RecordSet(TServerMethods1Client &)> &call)
{
    RecordSet result;
    // If the call fails, the grid and model keep their old rows.
    if (!runRemoteAction(m_shell, [&](TServerMethods1Client &proxy) { result = call(proxy); }))
        return false;
    // A list of another shape leaves the one shown as it was.
    if (!refillGrid(*m_grid, m_cariler, std::move(result))) {
        showConnectionFailure(m_shell.messages());
        return false;
    }
    m_grid->fitColumnsToContent();
    // sourceRow maps the first displayed row to its model row, which may differ when the grid is
    // sorted. An empty list hides the panel instead.
    if (m_grid->shownRowCount() > 0)
        m_grid->focusRow(m_grid->sourceRow(0));
    else
        showPanel(-1);
    return true;
}

QString Tseccari::rowText(int row, QStringView field) const
{
    const int column = m_cariler.fieldIndex(field);
    // A field missing from the list gives an empty string, so every panel value falls back to
    // blank.
    return column < 0 ? QString() : m_cariler.text(row, column);
}

int Tseccari::rowCarino(int row) const
{
    const int column = m_cariler.fieldIndex(u"CARINO");
    // A missing CARINO column gives 0, which runReport treats as no account.
    return column < 0 ? 0 : m_cariler.int32(row, column);
}

void Tseccari::showPanel(int row)
{
    // A negative row, or one past the model's end, hides the panel rather than showing stale
    // values.
    if (row < 0 || row >= m_cariler.rowCount()) {
        m_panel->hide();
        return;
    }
    const auto f = [&](QStringView field) { return rowText(row, field); };
    // Several fields are joined into one value. For example, ADRES1 "A", ADRES2 "B", ILCE "X" and
    // IL "Y" show as "A\nB\nX/Y". The balance combines TLBAKIYE with DURUM through balanceText.
    const QString values[] = { f(u"CARIKOD"), f(u"CARIADI"), f(u"YETKILI"), f(u"OZELKOD"), f(u"ANAGRUP"),
        f(u"ALTGRUP"), f(u"ADRES1") + u'\n' + f(u"ADRES2") + u'\n' + f(u"ILCE") + u'/' + f(u"IL"),
        f(u"VERGIDAIRESI") + u'/' + f(u"VERGINO"), f(u"TEL1") + u'\n' + f(u"TEL2"),
        f(u"FAX1") + u'\n' + f(u"FAX2"), f(u"GSM"), f(u"EMAIL"), f(u"INDIRIM"), f(u"VADE"),
        balanceText(m_cariler.real(row, m_cariler.fieldIndex(u"TLBAKIYE")), f(u"DURUM")) };
    for (std::size_t i = 0; i < m_panelValues.size(); ++i)
        m_panelValues[i].second->setText(values[i]);
    m_panel->show();
}

void Tseccari::selectSearchText()
{
    m_araedit->selectAll();
    m_araedit->setFocus();
}

void Tseccari::choose()
{
    const int row = m_grid->focusedRow();
    // With no focused row nothing happens. If chooseAccount returns false, the dialog stays open.
    if (row < 0)
        return;
    if (chooseAccount(m_shell.session(), rowCarino(row), rowText(row, u"CARIKOD"), rowText(row, u"CARIADI")))
        accept();
}

void Tseccari::cancel()
{
    // Vazgeç ends the whole process with code 0 rather than just rejecting the dialog.
    m_shell.endProcess(0);
}

void Tseccari::runReport(StaffReport report)
{
    const int row = m_grid->focusedRow();
    // Reports that need an account require a focused row with CARINO above 0. The others go ahead
    // with carino 0 and an empty salesperson name when no row is focused.
    if (reportNeedsAccount(report) && (row < 0 || rowCarino(row) <= 0))
        return;
    Ttarihsec dialog(QDate::currentDate(), this);
    dialog.setTwoDates(reportAsksTwoDates(report));
    // A cancelled date dialog fetches nothing.
    if (!runDateDialog(dialog))
        return;
    fetchReport(
        reportRequest(report, row < 0 ? 0 : rowCarino(row), row < 0 ? QString() : rowText(row, u"SATICISI"),
            m_shell.session(), dialog.tarih1(), dialog.tarih2()));
}

void Tseccari::fetchReport(const ReportRequest &request)
{
    const QString path = reportFilePath(m_shell.documentsFolder(), request);
    // A file left from an earlier fetch goes first, so a failed fetch never shows an old report.
    QFile::remove(path);
    // The session's Sirano is sent as the report call's id.
    const int idno = m_shell.session().Sirano();
    std::optional<QByteArray> pdf;
    RemoteClone clone(m_shell.mainConnection(), m_shell.openerPause());
    try {
        // The report number is passed in both of the first two places.
        clone.run([&](TServerMethods1Client &proxy) {
            qint64 size = 0;
            const auto stream
                = proxy.RaporGetir(request.raporno, request.raporno, idno, request.carino, request.saticiadi,
                    detail::dayCountFromDate(request.tarih1), detail::dayCountFromDate(request.tarih2), size);
            pdf = readStreamResult(stream.get(), size);
        });
    } catch (...) {
        // A report that fails gives no file and no message.
        return;
    }
    // An empty stream result ends the fetch without writing a file.
    if (!pdf)
        return;
    // Written aside and moved into place whole: a failed write leaves no half file.
    QSaveFile file(path);
    // Any failure to open, write every byte, or commit returns without opening a document.
    if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size() || !file.commit())
        return;
    m_shell.openDocument(path);
}

void Tseccari::showBalances()
{
    const int row = m_grid->focusedRow();
    // With no focused row the balances window is not opened.
    if (row < 0)
        return;
    // The window works for the row's account; the session itself stays.
    m_openBalances(this, rowCarino(row));
}

bool runCustomerSelection(ShellContext &shell, QWidget *parent, Tseccari::BalancesOpener openBalances)
{
    Tseccari window(shell, std::move(openBalances), parent);
    window.applyRole(shell.role());
    // A failed load returns false before the window is ever shown.
    if (!window.load())
        return false;
    window.placeOnScreen();
    // Only choose() accepts, so true means an account was chosen and registered.
    return window.exec() == QDialog::Accepted;
}

} // namespace morvex
