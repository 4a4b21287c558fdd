/*
 * Implements the amount field. A validator refuses, while typing, anything but digits and
 * separators with at most two decimals. setValue rounds and formats through the float display
 * pattern, and value() parses the current text back, so a typed amount counts before editing ends.
 * When editing finishes, the field rewrites its text from its own parsed value. Each key release
 * is passed on as a signal after the line edit has handled it.
 */
#include "gui/common/AmountEdit.h"

#include "core/data/NumberFormat.h"

#include <QKeyEvent>
#include <QLocale>
#include <QValidator>

namespace morvex {

namespace {

// Digits with the locale's group separators anywhere before its decimal point, then at most
// two decimals. Anything else is refused while typing.
class AmountValidator : public QValidator
{
public:
    using QValidator::QValidator;

    // One pass over the text with no Intermediate state. With a point of "." and a group separator
    // of ",", "1,2,34.5" is Acceptable, and so is the empty text. "1.234" is Invalid at its third
    // decimal.
    State validate(QString &input, int &) const override
    {
        const QLocale locale;
        const QString point = locale.decimalPoint();
        const QString group = locale.groupSeparator();
        // Once a point is seen, this counts the digits after it; a second point or a group
        // separator after the point falls through to Invalid.
        int decimals = -1; // -1: no point seen yet
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QStringView rest = QStringView(input).mid(i);
            // Only ASCII digits pass; other Unicode digits are refused.
            if (input[i].isDigit() && input[i].unicode() < 128) {
                if (decimals >= 0 && ++decimals > 2)
                    return Invalid;
            } else if (rest.startsWith(point) && decimals < 0) {
                decimals = 0;
                // Skips the rest of a separator longer than one character.
                i += point.size() - 1;
            } else if (rest.startsWith(group) && decimals < 0) {
                i += group.size() - 1;
            } else {
                return Invalid;
            }
        }
        return Acceptable;
    }
};

} // namespace

AmountEdit::AmountEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new AmountValidator(this));
    setEditable(false);
    setValue(0);
    // Text that does not parse reads as 0 through value(), so it is shown as 0.00 after editing.
    connect(this, &QLineEdit::editingFinished, this, [this] { setValue(value()); });
}

QString AmountEdit::textFor(double value)
{
    // The pattern is parsed once, on first use.
    static const NumberFormat pattern = NumberFormat::parse(floatDisplayPattern());
    return pattern.format(value);
}

std::optional<double> AmountEdit::valueOf(const QString &text)
{
    const QLocale locale;
    QString plain = text.trimmed();
    // Group separators are dropped wherever they stand before parsing, matching the validator,
    // which allows them anywhere before the point.
    plain.remove(locale.groupSeparator());
    if (plain.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = locale.toDouble(plain, &ok);
    if (!ok)
        return std::nullopt;
    return round2(v);
}

void AmountEdit::setValue(double value)
{
    setText(textFor(round2(value)));
}

double AmountEdit::value() const
{
    return valueOf(text()).value_or(0.0);
}

void AmountEdit::setEditable(bool editable)
{
    setReadOnly(!editable);
    // A read-only field is skipped by Tab but can still take focus by a click.
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
}

void AmountEdit::keyReleaseEvent(QKeyEvent *event)
{
    // The base handles the key first, so a slot that reads value() sees the text after the key.
    QLineEdit::keyReleaseEvent(event);
    Q_EMIT keyReleased();
}

} // namespace morvex
