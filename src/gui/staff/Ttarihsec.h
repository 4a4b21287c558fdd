#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

namespace morvex {

// "Tarih Seç": one date or a date range for a report, both preset to today; "Seç" confirms.
// For one date the second field and its label are hidden.
class Ttarihsec : public QDialog
{
    Q_OBJECT
public:
    explicit Ttarihsec(QDate today, QWidget *parent = nullptr);

    void setTwoDates(bool two);
    bool twoDates() const { return m_twoDates; }
    QDate tarih1() const;
    QDate tarih2() const;

    QDateEdit *tarih1Edit() const { return m_tarih1; }
    QDateEdit *tarih2Edit() const { return m_tarih2; }
    QLabel *label1() const { return m_label1; }
    QLabel *label2() const { return m_label2; }
    QPushButton *sec() const { return m_sec; }

private:
    bool m_twoDates = false;
    QLabel *m_label1;
    QDateEdit *m_tarih1;
    QLabel *m_label2;
    QDateEdit *m_tarih2;
    QPushButton *m_sec;
};

} // namespace morvex
