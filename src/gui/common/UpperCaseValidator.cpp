#include "gui/common/UpperCaseValidator.h"

#include "core/catalogue/LetterMapping.h"

#include <algorithm>

namespace morvex {

UpperCaseValidator::UpperCaseValidator(Mode mode, QObject *parent)
    : QValidator(parent)
    , m_mode(mode)
{
}

QString UpperCaseValidator::boxText(const QString &entered) const
{
    return m_mode == Mode::StockSearch ? stockSearchBoxText(entered) : upperCaseBoxText(entered);
}

void UpperCaseValidator::setGivenText(const QString &text)
{
    m_accepted = text;
}

QValidator::State UpperCaseValidator::validate(QString &input, int &pos) const
{
    // The entered part is what lies between the text kept from before and the text after the
    // cursor, which sits behind what was just entered.
    const QString &before = m_accepted;
    const qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
    qsizetype tail = input.size() - cursor;
    if (tail > before.size() || !before.endsWith(QStringView(input).mid(cursor))) {
        // The cursor was moved by the change itself (an undo): compare from the end instead.
        tail = 0;
        while (tail < std::min(input.size(), before.size())
            && input[input.size() - 1 - tail] == before[before.size() - 1 - tail])
            ++tail;
    }
    const qsizetype room = std::min(input.size(), before.size()) - tail;
    qsizetype head = 0;
    while (head < room && input[head] == before[head])
        ++head;
    const qsizetype end = input.size() - tail;
    if (end > head) {
        const QString entered = boxText(input.mid(head, end - head));
        const qsizetype grown = entered.size() - (end - head); // upper case may lengthen (ß: SS)
        input = input.left(head) + entered + input.mid(end);
        if (pos >= end)
            pos = static_cast<int>(pos + grown);
    }
    m_accepted = input;
    return Acceptable;
}

void UpperCaseValidator::fixup(QString &input) const
{
    int pos = static_cast<int>(input.size());
    validate(input, pos);
}

} // namespace morvex
