/*
 * Builds the widgets the account windows share: captioned value groups, the totals box, the Kapat
 * and Excel Kaydet column, the order summary panel, and helpers for layout and sizing.
 * CaptionedValues keeps one value label per caption, indexed by row, and setValues fills them in
 * caption order; TotalsBox and the summary's info box are built on it. addWindowButtons appends
 * its column to whatever box layout the panel already has, so callers create that layout and its
 * other contents first.
 */
#include "gui/account/AccountPanels.h"

#include "core/account/OrderFooter.h"
#include "core/account/OrderTotals.h"
#include "core/records/TSiparisDipAyrinti.h"
#include "gui/account/AccountTexts.h"

#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

CaptionedValues::CaptionedValues(
    const QString &title, const QStringList &captions, Qt::Alignment valueAlignment, QWidget *parent)
    : QGroupBox(title, parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    // Each caption goes in column 0 and its value label in column 1. Column 1 takes all spare
    // width, and m_values[row] matches captions[row].
    for (int row = 0; row < captions.size(); ++row) {
        grid->addWidget(new QLabel(captions[row], this), row, 0);
        auto *value = new QLabel(this);
        value->setAlignment(valueAlignment | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(90);
        grid->addWidget(value, row, 1);
        m_values.append(value);
    }
    grid->setColumnStretch(1, 1);
}

void CaptionedValues::setValues(const QStringList &values)
{
    // Walks the labels, not the values. With three labels and values {a, b}, row 2 is emptied;
    // values beyond the label count are ignored.
    for (int row = 0; row < m_values.size(); ++row)
        m_values[row]->setText(row < values.size() ? values[row] : QString());
}

QString CaptionedValues::value(int row) const
{
    // at() asserts in debug builds that the row is below the caption count.
    return m_values.at(row)->text();
}

TotalsBox::TotalsBox(const QString &title, QWidget *parent)
    : CaptionedValues(title,
        { accounttexts::total(), accounttexts::discountTotal(), accounttexts::subtotal(), accounttexts::vat(),
            accounttexts::grandTotal() },
        Qt::AlignRight, parent)
{
    setObjectName(u"totals"_s);
    // Row 4 is the last of the five captions, the grand total, whose value is bolded.
    QFont bold = valueLabel(4)->font();
    bold.setBold(true);
    valueLabel(4)->setFont(bold);
}

void TotalsBox::showTotals(const OrderTotalTexts &texts)
{
    // Must follow the caption order given in the constructor.
    setValues({ texts.toplam, texts.indirimToplam, texts.araToplam, texts.vergi, texts.genelToplam });
}

WindowButtons addWindowButtons(QWidget *panel, QDialog *window)
{
    auto *column = new QVBoxLayout;
    WindowButtons b;
    b.close = new QPushButton(accounttexts::close(), panel);
    b.close->setObjectName(u"kapat"_s);
    b.excel = new QPushButton(accounttexts::saveExcel(), panel);
    b.excel->setObjectName(u"excelKaydet"_s);
    for (QPushButton *button : { b.close, b.excel }) {
        // autoDefault is off so that Enter in the dialog presses neither button.
        button->setAutoDefault(false);
        button->setMinimumSize(120, 32);
        column->addWidget(button);
    }
    column->addStretch();
    QObject::connect(b.close, &QPushButton::clicked, window, &QDialog::reject);
    // Without a box layout on the panel, the column is left unattached, though the buttons still
    // belong to the panel.
    if (auto *row = qobject_cast<QBoxLayout *>(panel->layout()))
        row->addLayout(column);
    return b;
}

QWidget *buttonPanel(QDialog *window, const std::function<void()> &saveExcel)
{
    auto *panel = new QWidget(window);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    // The stretch before the buttons pushes them to the right end.
    row->addStretch();
    const WindowButtons buttons = addWindowButtons(panel, window);
    // With the window as context object, the connection ends when the window is destroyed.
    QObject::connect(buttons.excel, &QPushButton::clicked, window, saveExcel);
    return panel;
}

void stackGridOverPanels(QDialog *window, QWidget *grid, std::initializer_list<QWidget *> panels)
{
    // Installs the layout on the window, which must not have one yet. The grid's stretch of 1
    // gives it all spare height, while each panel keeps its own.
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid, 1);
    for (QWidget *panel : panels)
        layout->addWidget(panel);
}

OrderSummaryPanel::OrderSummaryPanel(QDialog *window, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"orderSummary"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);

    m_info = new CaptionedValues(accounttexts::orderInfo(),
        { accounttexts::orderState(), accounttexts::deliveryKind(), accounttexts::cargoKind(),
            accounttexts::cargo(), accounttexts::giver() },
        Qt::AlignLeft, this);
    m_info->setObjectName(u"orderInfo"_s);
    m_info->setMinimumWidth(280);
    row->addWidget(m_info);

    // Returns both the layout and the edit: the layout is placed in this row and the edit is kept
    // in a member.
    const auto memo = [this](const QString &caption, const QString &name) {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(caption, this));
        auto *edit = new QPlainTextEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        box->addWidget(edit);
        return std::pair { box, edit };
    };
    auto [yours, yoursEdit] = memo(accounttexts::yourMessage(), u"sizinMesaj"_s);
    auto [receiver, receiverEdit] = memo(accounttexts::receiverNote(), u"bizimMesaj"_s);
    m_yourMessage = yoursEdit;
    m_receiverNote = receiverEdit;
    row->addLayout(yours, 1);
    row->addLayout(receiver, 1);

    m_totals = new TotalsBox(accounttexts::amountGroup(), this);
    m_totals->setMinimumWidth(250);
    row->addWidget(m_totals);
    // Added last, so the buttons sit right of the totals; the row layout made at the start is what
    // addWindowButtons appends to.
    m_buttons = addWindowButtons(this, window);
    setFixedHeight(170);
}

void OrderSummaryPanel::showFooter(const TSiparisDipAyrinti &footer)
{
    m_info->setValues(
        { footer.Durumu(), footer.TeslimCinsi(), footer.KargoCinsi(), footer.Kargo(), footer.Veren() });
    m_yourMessage->setPlainText(footer.SizinMesaj());
    // The receiver memo is built from both BizimMesaj and SaticiNotu through receiverNoteMemo.
    m_receiverNote->setPlainText(receiverNoteMemo(footer.BizimMesaj(), footer.SaticiNotu()));
}

void fitToOwnerScreen(QDialog *window, QWidget *owner, int widthLess, int heightLess)
{
    // Falls back to the primary screen when there is no owner, and to 1280 by 1024 when there is
    // no screen. Uses the full geometry, not the available area; for example, a 1920 by 1080
    // screen with margins of 100 and 80 gives 1820 by 1000.
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1280, 1024);
    window->resize(size.width() - widthLess, size.height() - heightLess);
}

} // namespace morvex
