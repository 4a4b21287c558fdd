#pragma once

#include <QGroupBox>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace morvex {

class TSiparisDipAyrinti;
struct OrderTotalTexts;

// A titled group of "caption: value" rows, the values aligned as asked ("Sipariş Bilgileri",
// "Tutar", "Evrak Bilgileri").
class CaptionedValues : public QGroupBox
{
    Q_OBJECT
public:
    CaptionedValues(const QString &title, const QStringList &captions, Qt::Alignment valueAlignment,
        QWidget *parent = nullptr);

    void setValues(const QStringList &values); // in caption order; missing ones are emptied
    void clearValues() { setValues({}); }
    QString value(int row) const;
    QLabel *valueLabel(int row) const { return m_values.at(row); }

private:
    QList<QLabel *> m_values;
};

// The five order totals: "Toplam:" ... "Genel Toplam:", right-aligned.
class TotalsBox : public CaptionedValues
{
    Q_OBJECT
public:
    explicit TotalsBox(const QString &title, QWidget *parent = nullptr);
    void showTotals(const OrderTotalTexts &texts);
};

// "Kapat" and "Excel Kaydet" at the right end of a window's bottom panel.
struct WindowButtons
{
    QPushButton *close = nullptr;
    QPushButton *excel = nullptr;
};
WindowButtons addWindowButtons(QWidget *panel, QDialog *window);

// A bottom panel with only "Kapat" and "Excel Kaydet"; the latter calls `saveExcel`.
QWidget *buttonPanel(QDialog *window, const std::function<void()> &saveExcel);

// Lays a window out as its grid over the whole width and the given panels under it.
void stackGridOverPanels(QDialog *window, QWidget *grid, std::initializer_list<QWidget *> panels);

// The bottom panel of the order detail and the balances window: the order's footer on the
// left, the two messages in the middle, the totals and the buttons on the right.
class OrderSummaryPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OrderSummaryPanel(QDialog *window, QWidget *parent = nullptr);

    // The footer as received, after the seller's note has been withheld where it must be.
    void showFooter(const TSiparisDipAyrinti &footer);
    void showTotals(const OrderTotalTexts &texts) { m_totals->showTotals(texts); }

    CaptionedValues *orderInfo() const { return m_info; }
    TotalsBox *totals() const { return m_totals; }
    QPlainTextEdit *yourMessage() const { return m_yourMessage; }
    QPlainTextEdit *receiverNote() const { return m_receiverNote; }
    const WindowButtons &buttons() const { return m_buttons; }

private:
    CaptionedValues *m_info;
    QPlainTextEdit *m_yourMessage;
    QPlainTextEdit *m_receiverNote;
    TotalsBox *m_totals;
    WindowButtons m_buttons;
};

// Sizes a modal window to the screen of its owner less the given margins; it is centred on its
// owner when shown.
void fitToOwnerScreen(QDialog *window, QWidget *owner, int widthLess, int heightLess);

} // namespace morvex
