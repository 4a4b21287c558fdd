#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;

namespace morvex {

class RecordSet;

// "Bakiye Değiştir": the open balance line's item and quantities, and the new quantity.
class Tbakiyedegistir : public QDialog
{
    Q_OBJECT
public:
    explicit Tbakiyedegistir(QWidget *owner);

    // Fills the labels from row `row` of the balance lines; the quantity on hand only when
    // `showOnHand`.
    void fill(const RecordSet &lines, int row, bool showOnHand);
    int newQuantity() const;

    QSpinBox *spin() const { return m_spin; }
    QLabel *value(const QString &caption) const;

private:
    QList<std::pair<QString, QLabel *>> m_values;
    QSpinBox *m_spin;
};

} // namespace morvex
