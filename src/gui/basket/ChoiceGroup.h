#pragma once

#include <QGroupBox>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

namespace morvex {

class RecordSet;

// A captioned single-choice list of option buttons whose entries carry a text and an integer
// id (`teslimbox`, `boxkargo`). After filling, nothing is chosen until the program or the
// dealer chooses.
class ChoiceGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit ChoiceGroup(const QString &caption, QWidget *parent = nullptr);

    // Replaces the entries with the rows of `table`: column 0 the id, column 1 the text.
    void fillFrom(const RecordSet &table);
    int count() const { return static_cast<int>(m_ids.size()); }
    // -1 when nothing is chosen.
    int selectedIndex() const { return m_selected; }
    void select(int index);
    bool hasSelection() const { return m_selected >= 0; }
    int selectedId() const;
    QString selectedText() const;
    QString text(int index) const;
    QAbstractButton *button(int index) const;

Q_SIGNALS:
    // The dealer chose another entry with a click or a key.
    void chosen(int index);

private:
    QButtonGroup *m_buttons;
    QVBoxLayout *m_layout;
    std::vector<int> m_ids;
    std::vector<QString> m_texts; // as the server sent them (a button shows "&" doubled)
    int m_selected = -1;
};

} // namespace morvex
