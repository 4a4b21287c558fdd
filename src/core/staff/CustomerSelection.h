#pragma once

#include <QDate>
#include <QString>

namespace morvex {

class TSonucBilgisi;

// The caption of a counter button: empty below 1, otherwise the number.
QString counterCaption(int count);

// Writes the chosen account into the session (CARINO, carikod, CariAdi) when `carino` is above 0;
// nothing else of the session changes. False (and the session untouched) otherwise.
bool chooseAccount(TSonucBilgisi &session, int carino, const QString &carikod, const QString &cariAdi);

// "Bakiye:" of the account panel: the balance in the float display pattern, a blank, the side.
QString balanceText(double tlBakiye, const QString &durum);

// The three reports of the context menu.
enum class StaffReport {
    AccountSummary, // "Cari Özeti Göster": report 6 for the focused account
    PurchasesAndSales, // "Cari Alış Satış Tablosu (Satıcılı)": report 7
    AllReceivables // "Cari Toplu Alacak Vadeleri": report 6 for every account
};

// What the reports need before they run.
bool reportNeedsAccount(StaffReport report); // a focused row whose CARINO is above 0
bool reportAsksTwoDates(StaffReport report);

// The arguments of RaporGetir for one report.
struct ReportRequest
{
    int raporno = 0;
    int carino = 0;
    QString saticiadi;
    QDate tarih1;
    QDate tarih2;

    bool operator==(const ReportRequest &) const = default;
};

// The row's account and representative, the session and the chosen dates make the request. Report
// 7 is named after the session's account, not the row's; the all-accounts report sends "." as the
// representative, or the user's name for customer type 1. A one-date report sends its date twice.
ReportRequest reportRequest(StaffReport report, int rowCarino, const QString &rowSaticisi,
    const TSonucBilgisi &session, QDate first, QDate second);

// Where a report is saved: <folder>/rapor<raporno + carino>.pdf (the sum: report 6 for account
// 100 is rapor106.pdf).
QString reportFilePath(const QString &folder, const ReportRequest &request);

} // namespace morvex
