/*
 * A small modal dialog that asks for one date or a date range: two date fields preset to the given
 * day, each with a label, and a default "Seç" button that accepts. The second row starts hidden,
 * and setTwoDates shows or hides it and resizes the window. When only one date is shown, tarih2
 * reads the first field, so a caller can always treat the answer as a range.
 */
#include "gui/staff/Ttarihsec.h"

#include "gui/staff/StaffTexts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

QDateEdit *dateField(QDate today, QWidget *parent)
{
    auto *edit = new QDateEdit(today, parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(stafftexts::dateFormat());
    edit->setMinimumWidth(150);
    return edit;
}

} // namespace

Ttarihsec::Ttarihsec(QDate today, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"tarihsec"_s);
    setWindowTitle(stafftexts::dateDialogCaption());
    auto *grid = new QGridLayout(this);
    m_label1 = new QLabel(stafftexts::dateLabel(), this);
    m_tarih1 = dateField(today, this);
    m_label2 = new QLabel(stafftexts::dateLabel(), this);
    m_tarih2 = dateField(today, this);
    m_sec = new QPushButton(stafftexts::chooseButton(), this);
    m_sec->setDefault(true);
    grid->addWidget(m_label1, 0, 0);
    grid->addWidget(m_tarih1, 0, 1);
    grid->addWidget(m_label2, 1, 0);
    grid->addWidget(m_tarih2, 1, 1);
    grid->addWidget(m_sec, 2, 1, Qt::AlignRight);
    connect(m_sec, &QPushButton::clicked, this, &QDialog::accept);
    setTwoDates(false);
}

void Ttarihsec::setTwoDates(bool two)
{
    m_twoDates = two;
    m_label2->setVisible(two);
    m_tarih2->setVisible(two);
    adjustSize();
}

QDate Ttarihsec::tarih1() const
{
    return m_tarih1->date();
}

QDate Ttarihsec::tarih2() const
{
    // With one date shown the range is that day to itself, e.g. today to today.
    return m_twoDates ? m_tarih2->date() : m_tarih1->date();
}

} // namespace morvex
