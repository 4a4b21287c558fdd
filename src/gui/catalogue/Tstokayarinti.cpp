/*
 * Builds the modal stock detail dialog: item texts, a picture, a quantity spin box and five amount
 * fields, with the derived amounts recalculated by detailprices as the user types. A caller fills
 * it with setItem, setPicture, setKdvoran, setStaffEditing and setAmounts, runs exec, and after
 * acceptance reads quantity(), birimfiyatValue() and indoranValue(). Enter in the quantity box
 * accepts the dialog. Enter in the unit price and discount rate fields only moves the focus
 * between those two.
 */
#include "gui/catalogue/Tstokayarinti.h"

#include "gui/catalogue/CatalogueTexts.h"
#include "gui/common/AmountEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace morvex {

namespace texts = cataloguetexts::detail;
using namespace detailprices;

namespace {

// The picture label has this fixed size, and setPicture never scales an image beyond it.
constexpr QSize kPictureSize(360, 270);

QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(u"detailCaption"_s);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *textLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

AmountEdit *amountEdit(const QString &name, QWidget *parent)
{
    auto *edit = new AmountEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(150);
    return edit;
}

// Accepts both the main Return key and the keypad Enter key; every other event type is rejected.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

Tstokayarinti::Tstokayarinti(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"stokayarinti"_s);
    setWindowTitle(texts::windowCaption());
    setModal(true);
    setMinimumWidth(460);

    // Column 0 holds the right-aligned captions; giving column 1 the stretch lets the values and
    // edits take any extra width.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Each call fills the current row and then advances `row`, so the five texts land on rows 0 to
    // 4 in call order.
    const auto addTextRow = [&](const QString &caption, QLabel *&value, const QString &name) {
        value = textLabel(name, this);
        grid->addWidget(captionLabel(caption, this), row, 0);
        grid->addWidget(value, row++, 1);
    };
    addTextRow(texts::barkod(), m_barkod, u"barkod"_s);
    addTextRow(texts::adi(), m_adi, u"adi"_s);
    addTextRow(texts::finishkod(), m_finishkod, u"finishkod"_s);
    addTextRow(texts::marka(), m_marka, u"marka"_s);
    addTextRow(texts::model(), m_model, u"model"_s);

    m_picture = new QLabel(this);
    m_picture->setObjectName(u"resim"_s);
    m_picture->setFixedSize(kPictureSize);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    // The picture spans both columns and sits centred under the texts.
    grid->addWidget(m_picture, row++, 0, 1, 2, Qt::AlignHCenter);

    m_adet = new QSpinBox(this);
    m_adet->setObjectName(u"adet"_s);
    // The box starts at kMinimumQuantity, which is also its lowest value; setQuantity can later
    // set another value within the range.
    m_adet->setRange(kMinimumQuantity, kMaximumQuantity);
    m_adet->setValue(kMinimumQuantity);
    m_adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_adet->setMinimumWidth(150);
    // Typed keys go to the spin box's inner line edit, so that edit needs the filter too, or Enter
    // would not reach eventFilter.
    m_adet->installEventFilter(this);
    if (auto *edit = m_adet->findChild<QLineEdit *>())
        edit->installEventFilter(this);
    grid->addWidget(captionLabel(texts::adet(), this), row, 0);
    grid->addWidget(m_adet, row++, 1, Qt::AlignLeft);

    m_birimfiyat = amountEdit(u"birimfiyat"_s, this);
    grid->addWidget(captionLabel(texts::birimfiyat(), this), row, 0);
    grid->addWidget(m_birimfiyat, row++, 1, Qt::AlignLeft);

    m_indirimoran = captionLabel(texts::discountPlain(), this);
    m_indirimoran->setObjectName(u"indirimoran"_s);
    m_indoran = amountEdit(u"indoran"_s, this);
    m_indoran->setMinimumWidth(70);
    m_indoran->setMaximumWidth(80);
    m_indtutar = amountEdit(u"indtutar"_s, this);
    auto *discountRow = new QHBoxLayout;
    discountRow->setSpacing(6);
    discountRow->addWidget(m_indoran);
    discountRow->addWidget(m_indtutar);
    discountRow->addStretch(1);
    grid->addWidget(m_indirimoran, row, 0);
    grid->addLayout(discountRow, row++, 1);

    m_kdvdahiltutar = amountEdit(u"kdvdahiltutar"_s, this);
    grid->addWidget(captionLabel(texts::kdvdahiltutar(), this), row, 0);
    grid->addWidget(m_kdvdahiltutar, row++, 1, Qt::AlignLeft);
    m_geneltutar = amountEdit(u"geneltutar"_s, this);
    grid->addWidget(captionLabel(texts::geneltutar(), this), row, 0);
    grid->addWidget(m_geneltutar, row++, 1, Qt::AlignLeft);

    m_confirm = new QPushButton(texts::confirm(), this);
    m_confirm->setObjectName(u"siparisEkle"_s);
    m_cancel = new QPushButton(texts::cancel(), this);
    m_cancel->setObjectName(u"vazgec"_s);
    for (QPushButton *button : { m_confirm, m_cancel }) {
        // Enter belongs to the fields (confirm in `adet`, move between the prices elsewhere).
        button->setAutoDefault(false);
        button->setMinimumSize(130, 34);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, row++, 0, 1, 2);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // On a quantity change, showOpeningTotal sets geneltutar, and recompute then sets indtutar,
    // kdvdahiltutar and geneltutar from the current price fields.
    connect(m_adet, &QSpinBox::valueChanged, this, [this] {
        showOpeningTotal();
        recompute();
    });
    // Every key release in any of the five amount fields recomputes, the derived fields included.
    for (AmountEdit *amount : { m_birimfiyat, m_indoran, m_indtutar, m_kdvdahiltutar, m_geneltutar })
        connect(amount, &AmountEdit::keyReleased, this, &Tstokayarinti::recompute);
    connect(m_birimfiyat, &QLineEdit::returnPressed, this, [this] {
        m_indoran->setFocus();
        m_indoran->selectAll();
    });
    connect(m_indoran, &QLineEdit::returnPressed, this, [this] {
        m_birimfiyat->selectAll();
        m_birimfiyat->setFocus();
    });
    // Prices start read-only; the caller decides through setStaffEditing whether the two price
    // edits become editable.
    setStaffEditing(false);
}

void Tstokayarinti::setItem(const QString &barkod, const QString &adi, const QString &finishkod,
    const QString &marka, const QString &model)
{
    m_barkod->setText(barkod);
    m_adi->setText(adi);
    m_finishkod->setText(finishkod);
    m_marka->setText(marka);
    m_model->setText(model);
}

void Tstokayarinti::setPicture(const QPixmap &picture)
{
    // Keeps the unscaled image, so hasPicture reports what was given rather than what the label
    // shows.
    m_pixmap = picture;
    if (picture.isNull())
        m_picture->clear();
    else
        m_picture->setPixmap(picture.scaled(m_picture->contentsRect().size().boundedTo(kPictureSize),
            Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool Tstokayarinti::hasPicture() const
{
    return !m_pixmap.isNull();
}

void Tstokayarinti::setStaffEditing(bool editable)
{
    m_birimfiyat->setEditable(editable);
    m_indoran->setEditable(editable);
}

// Leaves geneltutar alone; kdvlifiyat is stored for showOpeningTotal, which fills that field when
// the dialog is shown.
void Tstokayarinti::setAmounts(const Amounts &amounts, const QString &caption)
{
    m_birimfiyat->setValue(amounts.birimfiyat);
    m_indoran->setValue(amounts.indoran);
    m_indtutar->setValue(amounts.indtutar);
    m_kdvdahiltutar->setValue(amounts.kdvdahiltutar);
    m_kdvlifiyat = amounts.kdvlifiyat;
    m_indirimoran->setText(caption);
}

void Tstokayarinti::setQuantity(int quantity)
{
    m_adet->setValue(quantity);
}

std::optional<double> Tstokayarinti::quantity() const
{
    bool ok = false;
    // Parses the text as shown, in the current locale, rather than value(); text that does not
    // parse gives nullopt, which the caller reports as an error.
    const double q = QLocale().toDouble(m_adet->cleanText(), &ok);
    if (!ok)
        return std::nullopt;
    return q;
}

int Tstokayarinti::quantityForRules() const
{
    bool ok = false;
    const int q = QLocale().toInt(m_adet->cleanText(), &ok);
    // Falls back to 1 when the text does not parse, so the totals are computed for one unit while
    // the box holds something unreadable.
    return ok ? q : 1;
}

double Tstokayarinti::birimfiyatValue() const
{
    return m_birimfiyat->value();
}

double Tstokayarinti::indoranValue() const
{
    return m_indoran->value();
}

void Tstokayarinti::showOpeningTotal()
{
    // The total is taken from the quantity and the VAT-inclusive price given by setAmounts, not
    // from the edited price fields.
    m_geneltutar->setValue(openingTotal(quantityForRules(), m_kdvlifiyat));
}

void Tstokayarinti::recompute()
{
    const Recomputed r
        = detailprices::recompute(m_birimfiyat->value(), m_indoran->value(), m_kdvoran, quantityForRules());
    m_indtutar->setValue(r.indtutar);
    m_kdvdahiltutar->setValue(r.kdvdahiltutar);
    m_geneltutar->setValue(r.geneltutar);
}

void Tstokayarinti::selectQuantity()
{
    m_adet->setFocus();
    m_adet->selectAll();
}

void Tstokayarinti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show that the application itself triggers, such as exec opening the dialog, resets
    // the total; a spontaneous show, such as a restore, keeps what the user edited.
    if (!event->spontaneous())
        showOpeningTotal();
    selectQuantity();
}

void Tstokayarinti::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Each time the dialog becomes the active window again, the focus goes back to the quantity
    // box with its text selected.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        selectQuantity();
}

bool Tstokayarinti::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        // Commits the typed text into the spin box before accepting; returning true keeps the spin
        // box from also handling the Enter key.
        m_adet->interpretText();
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace morvex
