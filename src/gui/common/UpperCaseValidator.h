#pragma once

#include <QValidator>

namespace morvex {

// Keeps an upper-case box in upper case by the language-neutral rules ("i" becomes "I" whatever
// the system's language), and for the stock search box also applies the letter mapping. Only
// what enters the box is changed, however it arrives (typed, pasted, dropped): the text around
// it stays as it is, and text handed over with setGivenText() is kept exactly as given.
//
// One validator serves one box: it remembers the text it last let through.
class UpperCaseValidator : public QValidator
{
    Q_OBJECT
public:
    enum class Mode { StockSearch, UpperCaseOnly };

    explicit UpperCaseValidator(Mode mode, QObject *parent = nullptr);

    // What the box holds for entered text.
    QString boxText(const QString &entered) const;
    // The box is about to get `text` from the program; it is let through unchanged.
    void setGivenText(const QString &text);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    Mode m_mode;
    mutable QString m_accepted; // the box's text after the last change
};

} // namespace morvex
