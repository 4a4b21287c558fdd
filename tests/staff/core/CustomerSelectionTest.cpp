/*
 * Unit tests for the staff customer-selection helpers, run without a window or server. They cover
 * the counter caption, choosing an account into a session copied from a staff login, the
 * locale-formatted balance text, and the report request and PDF name built from a report, a row's
 * account and the session. The balance test sets the default locale and then restores it.
 */
#include "core/staff/CustomerSelection.h"

#include "core/records/TSonucBilgisi.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

TEST(CustomerSelection, CounterCaptionIsEmptyBelowOne)
{
    EXPECT_EQ(counterCaption(-1), QString());
    EXPECT_EQ(counterCaption(0), QString());
    EXPECT_EQ(counterCaption(1), u"1"_s);
    EXPECT_EQ(counterCaption(3), u"3"_s);
    EXPECT_EQ(counterCaption(12345), u"12345"_s);
}

TEST(CustomerSelection, ChoosingWritesThreeFieldsOnlyAboveZero)
{
    TSonucBilgisi staff;
    staff.setCARINO(1);
    staff.setcarikod(u"100.MRK.001"_s);
    staff.setCariAdi(u"ORVEX OTOMOTİV MERKEZ"_s);
    staff.setADI(u"PERSONEL1"_s);
    staff.setMusteriTipi(1);
    staff.setSaticiAdi(u"Mehmet KAYA"_s);

    // Zero and a negative number both count as no account: chooseAccount returns false and leaves
    // the copied session's account fields as they were.
    for (int carino : { 0, -5 }) {
        TSonucBilgisi session;
        session.Kopyala(staff);
        EXPECT_FALSE(chooseAccount(session, carino, u"X"_s, u"Y"_s));
        EXPECT_EQ(session.CARINO(), 1);
        EXPECT_EQ(session.carikod(), u"100.MRK.001"_s);
    }

    TSonucBilgisi session;
    session.Kopyala(staff);
    EXPECT_TRUE(chooseAccount(session, 512, u"120.01.0512"_s, u"YILDIZ OTO"_s));
    EXPECT_EQ(session.CARINO(), 512);
    EXPECT_EQ(session.carikod(), u"120.01.0512"_s);
    EXPECT_EQ(session.CariAdi(), u"YILDIZ OTO"_s);
    // The staff login stays: user, type and representative.
    EXPECT_EQ(session.ADI(), u"PERSONEL1"_s);
    EXPECT_EQ(session.MusteriTipi(), 1);
    EXPECT_EQ(session.SaticiAdi(), u"Mehmet KAYA"_s);
}

TEST(CustomerSelection, BalanceTextHasThePatternAndTheSide)
{
    // Turkish formatting groups thousands with '.', uses ',' for decimals and rounds to two
    // places, so 1234567.891 becomes 1.234.567,89, followed by a space and the side.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(balanceText(1234567.891, u"B"_s), u"1.234.567,89 B"_s);
    EXPECT_EQ(balanceText(0, u"A"_s), u"0,00 A"_s);
    // An empty side still leaves the trailing space.
    EXPECT_EQ(balanceText(-12.5, QString()), u"-12,50 "_s);
    // Puts the C locale back so the Turkish format does not carry into tests run after this one.
    QLocale::setDefault(QLocale::c());
}

TEST(CustomerSelection, ReportRequestsAndFileNames)
{
    TSonucBilgisi session;
    session.setCARINO(7);
    session.setADI(u"PERSONEL1"_s);
    const QDate d1(2026, 1, 5), d2(2026, 6, 15);
    struct Case
    {
        StaffReport report;
        int musteriTipi;
        ReportRequest expected;
        QString file;
    };
    // Report 6 with row account 100 gives rapor106.pdf; report 7 with session account 7 gives
    // rapor14.pdf; a report needing no account adds 0.
    const Case cases[] = {
        // Named after the sum of report and account, not the two side by side.
        { StaffReport::AccountSummary, 2, { 6, 100, u"Ayşe DEMİR"_s, d1, d1 }, u"rapor106.pdf"_s },
        // Report 7 takes the session's account, not the row's.
        { StaffReport::PurchasesAndSales, 2, { 7, 7, u"Ayşe DEMİR"_s, d1, d2 }, u"rapor14.pdf"_s },
        { StaffReport::AllReceivables, 2, { 6, 0, u"."_s, d1, d1 }, u"rapor6.pdf"_s },
        // A type-1 user sends the user's own name as the representative.
        { StaffReport::AllReceivables, 1, { 6, 0, u"PERSONEL1"_s, d1, d1 }, u"rapor6.pdf"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        session.setMusteriTipi(c.musteriTipi);
        // Each case passes the same row account and name, and the expected request shows which of
        // them each report keeps.
        const ReportRequest request = reportRequest(c.report, 100, u"Ayşe DEMİR"_s, session, d1, d2);
        EXPECT_EQ(request, c.expected);
        EXPECT_EQ(reportFilePath(u"/belgeler"_s, request), u"/belgeler/"_s + c.file);
    }
    EXPECT_TRUE(reportNeedsAccount(StaffReport::AccountSummary));
    EXPECT_TRUE(reportNeedsAccount(StaffReport::PurchasesAndSales));
    EXPECT_FALSE(reportNeedsAccount(StaffReport::AllReceivables));
    EXPECT_TRUE(reportAsksTwoDates(StaffReport::PurchasesAndSales));
    EXPECT_FALSE(reportAsksTwoDates(StaffReport::AccountSummary));
}

} // namespace
} // namespace morvex
