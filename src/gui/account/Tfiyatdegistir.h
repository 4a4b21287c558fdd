#pragma once

#include <QDialog>
#include <QDoubleSpinBox>

class QLabel;

namespace morvex {

// An amount field shown as "1.234,50 TL"; what the user types is read with or without the
// grouping and the currency.
class PriceField : public QDoubleSpinBox
{
    Q_OBJECT
public:
    PriceField(double maximum, QWidget *parent);
    using QDoubleSpinBox::lineEdit; // the dialog watches its keys

    // The number in the text as typed so far; 0 when it is not a number yet.
    double typedValue() const;
    // The same within the field's range: what a change sends.
    double acceptedValue() const;

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
};

// "Fiyat Değiştir": the open balance line's new unit price and discount, with the net and
// VAT-inclusive price previewed while the user types.
class Tfiyatdegistir : public QDialog
{
    Q_OBJECT
public:
    explicit Tfiyatdegistir(QWidget *owner);

    void preset(double price, double discountPercent);
    double price() const;
    double discount() const;

    PriceField *priceField() const { return m_price; }
    PriceField *discountField() const { return m_discount; }
    QLabel *netPrice() const { return m_net; }
    QLabel *vatInclusivePrice() const { return m_kdvDahil; }

    // Recomputes the preview from what the two fields hold now.
    void updatePreview();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PriceField *m_price;
    PriceField *m_discount;
    QLabel *m_net;
    QLabel *m_kdvDahil;
};

} // namespace morvex
