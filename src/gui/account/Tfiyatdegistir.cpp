/*
 * A money-amount spin box and the price change dialog built from two of them. PriceField formats
 * and reads its text through priceFieldText and readPriceField in the widget's locale, so display,
 * parsing and validation agree. typedValue reads the raw text, while acceptedValue clamps it to
 * the field's range. The dialog watches key releases in both fields' line edits and recomputes the
 * net and VAT-inclusive labels from the typed values through pricePreview. price and discount
 * return the clamped values that a change sends.
 */
#include "gui/account/Tfiyatdegistir.h"

#include "core/account/OrderTotals.h"
#include "core/account/PriceChange.h"
#include "gui/account/AccountTexts.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {
// Upper end of the price field's range; validate refuses any typing past it.
constexpr double kMaximumPrice = 1e12;
}

PriceField::PriceField(double maximum, QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // QDoubleSpinBox rounds values set on it to these two decimals.
    setDecimals(2);
    setRange(0, maximum);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    setKeyboardTracking(true);
}

double PriceField::typedValue() const
{
    // Reads the line edit's text rather than value(), because the spin box only takes over text
    // its validator finds Acceptable, so an Intermediate entry would leave value() behind.
    return readPriceField(lineEdit()->text(), locale()).value_or(0);
}

double PriceField::acceptedValue() const
{
    // A typed value below the minimum, which validate leaves as Intermediate, is raised to the
    // minimum here; a value above the maximum cannot be typed at all.
    return std::clamp(typedValue(), minimum(), maximum());
}

QString PriceField::textFromValue(double value) const
{
    return priceFieldText(value, locale());
}

double PriceField::valueFromText(const QString &text) const
{
    return readPriceField(text, locale()).value_or(0);
}

QValidator::State PriceField::validate(QString &input, int &) const
{
    const std::optional<double> value = readPriceField(input, locale());
    if (!value)
        return QValidator::Intermediate; // typing goes on; the preview counts it as 0
    // Invalid makes the spin box reject the keystroke that produced this text, so the field keeps
    // its previous text.
    if (*value > maximum())
        return QValidator::Invalid;
    return *value < minimum() ? QValidator::Intermediate : QValidator::Acceptable;
}

Tfiyatdegistir::Tfiyatdegistir(QWidget *owner)
    : QDialog(owner, Qt::Tool)
{
    setObjectName(u"Tfiyatdegistir"_s);
    setWindowTitle(accounttexts::changePriceCaption());
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_price = new PriceField(kMaximumPrice, this);
    m_price->setObjectName(u"fiyat"_s);
    m_discount = new PriceField(kMaximumDiscountPercent, this);
    m_discount->setObjectName(u"indirim"_s);
    m_net = new QLabel(this);
    m_net->setObjectName(u"netFiyat"_s);
    m_kdvDahil = new QLabel(this);
    m_kdvDahil->setObjectName(u"kdvDahilFiyat"_s);
    form->addRow(accounttexts::price(), m_price);
    form->addRow(accounttexts::discountPercent(), m_discount);
    form->addRow(accounttexts::netPrice(), m_net);
    form->addRow(accounttexts::vatInclusivePrice(), m_kdvDahil);
    layout->addLayout(form);
    for (PriceField *field : { m_price, m_discount })
        field->lineEdit()->installEventFilter(this);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *change = buttons->addButton(accounttexts::change(), QDialogButtonBox::AcceptRole);
    change->setObjectName(u"degistir"_s);
    QPushButton *giveUp = buttons->addButton(accounttexts::giveUp(), QDialogButtonBox::RejectRole);
    giveUp->setObjectName(u"vazgec"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void Tfiyatdegistir::preset(double price, double discountPercent)
{
    m_price->setValue(price);
    m_discount->setValue(discountPercent);
    // setValue raises no key event, so the preview is refreshed here.
    updatePreview();
}

double Tfiyatdegistir::price() const
{
    return m_price->acceptedValue();
}

double Tfiyatdegistir::discount() const
{
    return m_discount->acceptedValue();
}

void Tfiyatdegistir::updatePreview()
{
    // Uses the typed values rather than the accepted ones, so the labels follow the text even
    // while it is unfinished or out of range.
    const PricePreview preview = pricePreview(m_price->typedValue(), m_discount->typedValue());
    m_net->setText(twoDigitMoneyText(preview.net, locale()));
    m_kdvDahil->setText(twoDigitMoneyText(preview.kdvDahil, locale()));
}

bool Tfiyatdegistir::eventFilter(QObject *watched, QEvent *event)
{
    // On release the line edit already holds the new character; the event is passed on, not
    // consumed.
    if (event->type() == QEvent::KeyRelease)
        updatePreview();
    return QDialog::eventFilter(watched, event);
}

} // namespace morvex
