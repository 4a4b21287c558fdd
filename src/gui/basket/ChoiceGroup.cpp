/*
 * Builds a captioned list of radio buttons from a record set, keeping each entry's integer id and
 * server text in vectors that run parallel to the button ids. Each button's id is its entry index,
 * so a click reported by the QButtonGroup maps straight to an index, an id and a text. m_selected
 * mirrors the checked button and is reset to -1 on every fill.
 */
#include "gui/basket/ChoiceGroup.h"

#include "core/data/RecordSet.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

ChoiceGroup::ChoiceGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_buttons(new QButtonGroup(this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->setSpacing(2);
    // The stretch stays last: buttons are inserted before it by index, so they pack at the top of
    // the box.
    m_layout->addStretch(1);
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int index) {
        // A click on the entry already chosen changes nothing.
        if (index == m_selected)
            return;
        m_selected = index;
        Q_EMIT chosen(index);
    });
}

void ChoiceGroup::fillFrom(const RecordSet &table)
{
    for (QAbstractButton *button : m_buttons->buttons()) {
        // The group is emptied of every old button before the vectors are cleared, so no stale id
        // can come back from a click.
        m_buttons->removeButton(button);
        delete button;
    }
    m_ids.clear();
    m_texts.clear();
    m_selected = -1;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString text = table.text(row, 1);
        // A single '&' would make the next letter a shortcut mnemonic, so the shown text doubles
        // it while m_texts keeps the text as sent.
        auto *button = new QRadioButton(QString(text).replace(u'&', u"&&"_s), this);
        const int index = static_cast<int>(m_ids.size());
        m_ids.push_back(table.int32(row, 0));
        m_texts.push_back(text);
        m_buttons->addButton(button, index);
        m_layout->insertWidget(index, button);
    }
}

void ChoiceGroup::select(int index)
{
    if (index < 0 || index >= count()) {
        // An exclusive group keeps one button checked; let go of it to choose none.
        if (QAbstractButton *checked = m_buttons->checkedButton()) {
            m_buttons->setExclusive(false);
            checked->setChecked(false);
            m_buttons->setExclusive(true);
        }
        m_selected = -1;
        return;
    }
    // Choosing from code does not emit chosen; only a click does.
    m_buttons->button(index)->setChecked(true);
    m_selected = index;
}

int ChoiceGroup::selectedId() const
{
    // With nothing chosen the id is 0, so a caller must check hasSelection to tell that apart from
    // an entry whose id is 0.
    return hasSelection() ? m_ids[static_cast<std::size_t>(m_selected)] : 0;
}

QString ChoiceGroup::selectedText() const
{
    return text(m_selected);
}

QAbstractButton *ChoiceGroup::button(int index) const
{
    return m_buttons->button(index);
}

QString ChoiceGroup::text(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return m_texts[static_cast<std::size_t>(index)];
}

} // namespace morvex
