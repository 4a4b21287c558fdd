#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace morvex {

// "Sipariş Onay": the order summary in a fixed-pitch font over the question, with "Evet" and
// "Hayır". Accepted means "Evet"; "Hayır" and closing the window reject it.
class TONAYSIP : public QDialog
{
    Q_OBJECT
public:
    explicit TONAYSIP(QWidget *parent = nullptr);

    // The summary as sent with the order (lines joined by CR LF). The area is 470 by 171 pixels
    // and neither wraps nor scrolls: what does not fit is cut off.
    void setSummary(const QString &text);
    QString summary() const { return m_summaryText; }

    QLabel *summaryArea() const { return m_summary; }
    QPushButton *evet() const { return m_evet; }
    QPushButton *hayir() const { return m_hayir; }

private:
    QString m_summaryText;
    QLabel *m_summary;
    QPushButton *m_evet;
    QPushButton *m_hayir;
};

} // namespace morvex
