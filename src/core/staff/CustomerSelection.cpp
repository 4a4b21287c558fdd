/*
 * Small pure helpers behind the staff customer screen. They write the chosen account into the
 * session, format the balance and counters, and turn a context-menu report into RaporGetir
 * arguments and a file path.
 */
#include "core/staff/CustomerSelection.h"

#include "core/data/NumberFormat.h"
#include "core/records/TSonucBilgisi.h"

using namespace Qt::StringLiterals;

namespace morvex {

QString counterCaption(int count)
{
    // Zero and negative counts both give an empty caption.
    return count < 1 ? QString() : QString::number(count);
}

bool chooseAccount(TSonucBilgisi &session, int carino, const QString &carikod, const QString &cariAdi)
{
    if (carino <= 0)
        return false;
    session.setCARINO(carino);
    session.setcarikod(carikod);
    session.setCariAdi(cariAdi);
    return true;
}

QString balanceText(double tlBakiye, const QString &durum)
{
    return NumberFormat::parse(floatDisplayPattern()).format(tlBakiye) + u' ' + durum;
}

bool reportNeedsAccount(StaffReport report)
{
    return report != StaffReport::AllReceivables;
}

bool reportAsksTwoDates(StaffReport report)
{
    return report == StaffReport::PurchasesAndSales;
}

ReportRequest reportRequest(StaffReport report, int rowCarino, const QString &rowSaticisi,
    const TSonucBilgisi &session, QDate first, QDate second)
{
    switch (report) {
    case StaffReport::AccountSummary: return { 6, rowCarino, rowSaticisi, first, first };
    case StaffReport::PurchasesAndSales: return { 7, session.CARINO(), rowSaticisi, first, second };
    case StaffReport::AllReceivables:
        // Carino 0 asks for every account.
        return { 6, 0, session.MusteriTipi() == 1 ? session.ADI() : u"."_s, first, first };
    }
    // Reached only for a value outside the enumerators, which gives raporno 0.
    return {};
}

QString reportFilePath(const QString &folder, const ReportRequest &request)
{
    // For example, report 7 for account 100 is saved as rapor107.pdf.
    return folder + u"/rapor"_s + QString::number(request.raporno + request.carino) + u".pdf"_s;
}

} // namespace morvex
