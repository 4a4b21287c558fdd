/*
 * A tool-window dialog that shows a balance line's item and quantities as selectable labels in two
 * group boxes. The new quantity goes into a spin box bounded by kMinimumBalance and
 * kMaximumBalance. fill() writes the labels from one record row; the caller then runs the dialog
 * and reads newQuantity() after acceptance. Enter in the spin box accepts only when the value is
 * positive. The buttons are not auto-default, so focusing one does not make it the target of
 * Enter.
 */
#include "gui/account/Tbakiyedegistir.h"

#include "core/account/BalanceQuantity.h"
#include "core/data/NumberFormat.h"
#include "core/data/RecordSet.h"
#include "gui/account/AccountTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// Enter in the quantity field accepts while its value is above 0.
class QuantitySpin : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // interpretText commits typed but uncommitted text first, so the check sees what the user
        // typed. At 0 or less, Enter is swallowed and the dialog stays open.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            interpretText();
            if (value() > 0) {
                // window() is the top-level widget; it is accepted only when it is a QDialog.
                if (auto *dialog = qobject_cast<QDialog *>(window()))
                    dialog->accept();
            }
            event->accept();
            return;
        }
        QSpinBox::keyPressEvent(event);
    }
};

} // namespace

Tbakiyedegistir::Tbakiyedegistir(QWidget *owner)
    : QDialog(owner, Qt::Tool)
{
    setObjectName(u"Tbakiyedegistir"_s);
    setWindowTitle(accounttexts::changeBalanceCaption());
    auto *layout = new QVBoxLayout(this);
    // Each caption becomes a form row and an entry in m_values, in creation order. fill() relies
    // on that order matching its array of values.
    const auto panel = [this, layout](const QStringList &captions) {
        auto *box = new QGroupBox(this);
        auto *form = new QFormLayout(box);
        for (const QString &caption : captions) {
            auto *value = new QLabel(box);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(caption, value);
            m_values.append({ caption, value });
        }
        layout->addWidget(box);
        return form;
    };
    panel({ accounttexts::barcode(), accounttexts::description(), accounttexts::finishCode(),
        accounttexts::brand(), accounttexts::model() });
    // This form is kept so the spin box can go in as the last row under the quantities.
    QFormLayout *quantities = panel({ accounttexts::orderedQuantity(), accounttexts::delivered(),
        accounttexts::onHand(), accounttexts::oldBalance() });
    m_spin = new QuantitySpin(this);
    m_spin->setObjectName(u"yeniBakiye"_s);
    m_spin->setRange(kMinimumBalance, kMaximumBalance);
    // Starting at the minimum means that, unless the minimum is above 0, Enter without a change
    // does not accept.
    m_spin->setValue(kMinimumBalance);
    quantities->addRow(accounttexts::newBalance(), m_spin);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *change = buttons->addButton(accounttexts::change(), QDialogButtonBox::AcceptRole);
    change->setObjectName(u"degistir"_s);
    QPushButton *giveUp = buttons->addButton(accounttexts::giveUp(), QDialogButtonBox::RejectRole);
    giveUp->setObjectName(u"vazgec"_s);
    for (QPushButton *b : { change, giveUp })
        b->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    m_spin->setFocus();
}

void Tbakiyedegistir::fill(const RecordSet &lines, int row, bool showOnHand)
{
    const auto text = [&](QStringView field) {
        const int column = lines.fieldIndex(field);
        // A missing field gives an empty label instead of reading a negative column.
        return column < 0 ? QString() : lines.text(row, column);
    };
    const auto quantity = [&](QStringView field) {
        const int column = lines.fieldIndex(field);
        // Quantities are written as plain numbers in the dialog's locale.
        return column < 0 ? QString() : plainNumberText(lines.real(row, column), locale());
    };
    // Nine values, matching the nine captions in creation order. ELDEKI is taken as text, unlike
    // the other quantities.
    const QString values[] = { text(u"BARKOD"), text(u"ACIKLAMA"), text(u"FINISHKOD"), text(u"MARKA"),
        text(u"MODEL"), quantity(u"MIKTAR"), quantity(u"TESLIMEDILEN"), text(u"ELDEKI"), quantity(u"KALAN") };
    // m_values holds the nine labels from the constructor, so the index stays inside `values`.
    for (int i = 0; i < m_values.size(); ++i)
        m_values[i].second->setText(values[i]);
    // Only the value label is hidden; QFormLayout keeps the row's caption visible.
    value(accounttexts::onHand())->setVisible(showOnHand);
}

int Tbakiyedegistir::newQuantity() const
{
    return m_spin->value();
}

QLabel *Tbakiyedegistir::value(const QString &caption) const
{
    for (const auto &[c, label] : m_values) {
        // Returns the first label whose caption matches, or null for an unknown caption.
        if (c == caption)
            return label;
    }
    return nullptr;
}

} // namespace morvex
