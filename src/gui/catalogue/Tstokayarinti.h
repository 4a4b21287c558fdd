#pragma once

#include "core/catalogue/DetailPrices.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace morvex {

class AmountEdit;

// The stock detail window "Sepete Ekle": the item, its picture and its prices, a quantity, and
// "Sipariş ekle" / "Vazgeç". The opener fills it before it is shown (StockDetail); the window
// itself only keeps its amounts in step:
//
//   shown:                       `geneltutar` = quantity × `kdvlifiyat`
//   quantity changed:            the same, then the recomputation
//   key released in an amount:   the recomputation (discounted, VAT-inclusive price, total)
//
// Enter in `adet` confirms; Enter in `birimfiyat` moves to `indoran` and back. Only staff users
// may change `birimfiyat` and `indoran`; every other amount is read-only.
class Tstokayarinti : public QDialog
{
    Q_OBJECT
public:
    explicit Tstokayarinti(QWidget *parent = nullptr);

    void setItem(const QString &barkod, const QString &adi, const QString &finishkod, const QString &marka,
        const QString &model);
    void setPicture(const QPixmap &picture);
    void setKdvoran(double percent) { m_kdvoran = percent; }
    void setStaffEditing(bool editable);
    void setAmounts(const detailprices::Amounts &amounts, const QString &caption);
    // Sets `adet`; a value other than the one shown is a quantity change.
    void setQuantity(int quantity);

    // The quantity as its text reads; nullopt when that is no number.
    std::optional<double> quantity() const;
    double birimfiyatValue() const;
    double indoranValue() const;
    double kdvoran() const { return m_kdvoran; }
    double kdvlifiyat() const { return m_kdvlifiyat; }
    bool hasPicture() const;

    // Elements, for the tests and the renderings.
    QLabel *barkod() const { return m_barkod; }
    QLabel *adi() const { return m_adi; }
    QLabel *finishkod() const { return m_finishkod; }
    QLabel *marka() const { return m_marka; }
    QLabel *model() const { return m_model; }
    QLabel *picture() const { return m_picture; }
    QSpinBox *adet() const { return m_adet; }
    AmountEdit *birimfiyat() const { return m_birimfiyat; }
    QLabel *indirimoran() const { return m_indirimoran; }
    AmountEdit *indoran() const { return m_indoran; }
    AmountEdit *indtutar() const { return m_indtutar; }
    AmountEdit *kdvdahiltutar() const { return m_kdvdahiltutar; }
    AmountEdit *geneltutar() const { return m_geneltutar; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int quantityForRules() const;
    void showOpeningTotal();
    void recompute();
    void selectQuantity();

    QLabel *m_barkod = nullptr;
    QLabel *m_adi = nullptr;
    QLabel *m_finishkod = nullptr;
    QLabel *m_marka = nullptr;
    QLabel *m_model = nullptr;
    QLabel *m_picture = nullptr;
    QPixmap m_pixmap;
    QSpinBox *m_adet = nullptr;
    AmountEdit *m_birimfiyat = nullptr;
    QLabel *m_indirimoran = nullptr;
    AmountEdit *m_indoran = nullptr;
    AmountEdit *m_indtutar = nullptr;
    AmountEdit *m_kdvdahiltutar = nullptr;
    AmountEdit *m_geneltutar = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    double m_kdvoran = 0;
    double m_kdvlifiyat = 0;
};

} // namespace morvex
