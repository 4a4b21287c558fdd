#pragma once

#include <QLineEdit>

#include <optional>

namespace morvex {

// An amount field: holds a number with at most two decimals and shows it with the float
// display pattern "#,###,##0.00" in the locale's separators. A value put in is rounded to two
// decimals (halves away from zero); value() reads the number back from the text, so what the
// user typed counts as soon as it is typed. Read-only unless made editable; while editable it
// accepts digits, the locale's separators and at most two decimals, and shows its value with
// the pattern again once editing ends.
class AmountEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit AmountEdit(QWidget *parent = nullptr);

    void setValue(double value);
    // 0 for an empty text.
    double value() const;
    void setEditable(bool editable);

    // The field's text for a value, and the value of a text (nullopt when it is no amount).
    static QString textFor(double value);
    static std::optional<double> valueOf(const QString &text);

Q_SIGNALS:
    // A key was released in the field, whether or not it changed the text.
    void keyReleased();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace morvex
