// The demo baskets, orders and account movements.
#include "server/demo/DemoWriter.h"

#include "core/data/NumberFormat.h"
#include "server/storage/Pricing.h"
#include "server/storage/sqlite/SqliteDatabase.h"

using namespace Qt::StringLiterals;

namespace morvex::server::demo {

// Fills the basket table for three accounts with 4, 2 and 1 lines. Stock numbers are redrawn until
// unused within one owner, so no basket repeats a part. Every line has a 10% discount, and its
// amounts come from lineAmounts.
void DemoWriter::baskets()
{
    auto &s = m_db.prepare(
        "INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, kdv, birimfiyat, ilkfiyat, "
        "indirimorani1, tutar, "
        "indirimtutar, nettutar, netbirimfiyat, vergitutari, kdvlitutar, sec, tarih, saat, verenidno, "
        "veren) VALUES "
        "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)");
    Sequence seq;
    const struct
    {
        int carino, lines, user;
        QString veren;
    } owners[] = { { kDealer0, 4, 3, u"BAYI0"_s }, { kDealer3, 2, 4, u"BAYI3"_s },
        { kSecondDealer, 1, 7, u"PASIF"_s } };
    for (const auto &o : owners) {
        QList<int> used;
        for (int n = 0; n < o.lines; ++n) {
            int stokno = pickStock(seq);
            while (used.contains(stokno))
                stokno = pickStock(seq);
            used.append(stokno);
            const StockLine l = stockLine(stokno);
            const double miktar = 1 + seq.below(5), indirim = 10;
            const LineAmounts a = lineAmounts(miktar, l.fiyat, indirim, l.kdv);
            // Only the fourth line (n == 3), which only the first owner reaches, is left
            // unselected. Line n is dated n days back at hour 9 + n, so n = 2 gives two days ago
            // at 11:15.
            s.bindAll(o.carino, stokno, l.barkod, l.adi, miktar, double(l.kdv), l.fiyat, l.fiyat, indirim,
                 a.tutar, a.indirimTutar, a.netTutar, a.netBirimFiyat, a.vergiTutari, a.kdvliTutar,
                 n == 3 ? 0 : 1, day(m_options.today.addDays(-n), 9 + n), u"%1:15"_s.arg(9 + n), o.user,
                 o.veren)
                .run();
        }
    }
}

// Writes 15 orders, seven of them for kDealer0, numbered from 1001 with line keys from 50001.
// Order k is dated 3 + 4k days back, so k = 0 is three days ago and k = 14 is 59 days ago.
void DemoWriter::orders()
{
    auto &order = m_db.prepare("INSERT INTO siparis (idno, carino, tarih, saat, durum, teslimid, "
                               "kargoturid, kargofirmaid, veren, verenidno, "
                               "verenin_notu, alan_notu, satici_notu) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                               "?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    auto &line = m_db.prepare(
        "INSERT INTO siparis_satir (idno, sepetsirano, carino, stokno, barkod, stokadi, miktar, kdv, "
        "birimfiyat, "
        "ilkfiyat, indirimorani1, tutar, indirimtutar, nettutar, netbirimfiyat, vergitutari, kdvlitutar, "
        "teslimedilen, kalan, tarih, saat, verenidno, veren) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
        "?10, ?11, "
        "?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23)");
    const QString notes[] = { u"Acil lazım, öğlene kadar çıkarsa sevinirim."_s,
        u"Faturayı şirket adına kesiniz."_s, QString(), u"Eksik parça varsa haber veriniz.\nTeşekkürler."_s };
    const QString ourNotes[] = { u"Siparişiniz alındı."_s, u"Onaylandı, depoya iletildi."_s, u"Görüldü."_s,
        u"2 kalem tedarikte, kalanı hazırlandı."_s, u"Hazırlandı, kargo bekliyor."_s,
        u"Yurtiçi Kargo ile gönderildi. Takip no: 4512 7789 01"_s };
    Sequence seq;
    int idno = 1000, sepetSirano = 50000;
    const int owners[] = { kDealer0, kDealer0, kDealer0, kDealer0, kDealer0, kDealer0, kDealer0, kDealer3,
        kDealer4, kBdm, kSecondDealer, 100, 101, 102, 103 };
    int k = 0;
    for (int carino : owners) {
        // kDealer0's state cycles 1 to 6 by k, with k = 6 back at 1, so every state shows for that
        // account; the other accounts draw a state. The state also indexes ourNotes, so it must
        // stay within 1..6.
        const int state = carino == kDealer0 ? 1 + k % 6 : 1 + seq.below(6);
        const int kind = 1 + seq.below(3);
        // Each kind has its own block of company ids: kind 1 starts at 1, kind 2 at 4 and kind 3
        // at 6.
        const int company = kind == 1 ? 1 + seq.below(3) : kind == 2 ? 4 + seq.below(2) : 6 + seq.below(2);
        const QDate date = m_options.today.addDays(-(3 + k * 4));
        ++idno;
        // Hour 10 + k % 6 and minute 5k % 60 go into both the date value and the text time, so k =
        // 13 gives 11:05. The seller's note is only set from state 4 up.
        order
            .bindAll(idno, carino, day(date, 10 + k % 6, 5 * k % 60),
                u"%1:%2"_s.arg(10 + k % 6).arg(5 * k % 60, 2, 10, QChar(u'0')), state, 1 + seq.below(3), kind,
                company, u"BAYI0"_s, 3, notes[k % 4], ourNotes[state - 1],
                state >= 4 ? u"Müşteri ile telefonda görüşüldü, vade 60 gün."_s : QString())
            .run();
        const int lines = 2 + seq.below(4);
        for (int n = 0; n < lines; ++n) {
            const StockLine l = stockLine(pickStock(seq));
            const double miktar = 1 + seq.below(10), indirim = 10;
            const LineAmounts a = lineAmounts(miktar, l.fiyat, indirim, l.kdv);
            // Depends on the state. State 6 delivers everything, and state 4 delivers odd lines in
            // full and even lines half rounded down: 7 ordered gives 3 delivered and 4 remaining.
            // Any other state delivers nothing.
            double delivered = 0;
            if (state == 6)
                delivered = miktar;
            else if (state == 4)
                delivered = n % 2 ? miktar : std::floor(miktar / 2);
            line.bindAll(idno, ++sepetSirano, carino, l.stokno, l.barkod, l.adi, miktar, double(l.kdv),
                    l.fiyat, l.fiyat, indirim, a.tutar, a.indirimTutar, a.netTutar, a.netBirimFiyat,
                    a.vergiTutari, a.kdvliTutar, delivered, miktar - delivered, day(date, 10), u"10:00"_s, 3,
                    u"BAYI0"_s)
                .run();
        }
        ++k;
        ++m_summary.orders;
    }
}

// Writes one account's movements: an opening balance, then documents six days apart, the last ten
// days before today. The sequence is advanced carino times so each account starts at a different
// point of it.
void DemoWriter::statement(int carino, int documents)
{
    auto &move = m_db.prepare(
        "INSERT INTO cari_hareket (carino, tarih, turadi, evrak, borc, alacak, aciklama, idno) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    auto &invoice = m_db.prepare("INSERT INTO fatura (idno, carino, evrakno, tarih, saat, hareket_tipi, "
                                 "saticiadi, vade, irsaliye_no, "
                                 "irsaliye_tarihi, irsaliye_tipi, siparis_evrakno, siparis_tarihi) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                                 "?9, ?10, ?11, ?12, ?13)");
    auto &invoiceLine
        = m_db.prepare("INSERT INTO fatura_satir (idno, stokno, miktar, birimfiyat, indirim1, indirim2, "
                       "kdv, aciklama) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    auto &payment = m_db.prepare("INSERT INTO tahsilat (idno, carino, tarih, turu, cins, evrakno, vade, "
                                 "tutar, kur, kurtl, aciklama, ref, saat) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'TL', 1, ?9, ?10, ?11)");
    Sequence seq;
    for (int i = 0; i < carino; ++i)
        seq.next();
    QDate date = m_options.today.addDays(-(documents * 6 + 10));
    // The opening debit is 1500 + 10 × carino, e.g. 1570 for account 7.
    move.bindAll(carino, day(date, 8), u"Devir"_s, u"DVR-%1"_s.arg(carino), 1500.0 + carino * 10, 0.0,
            u"Önceki dönemden devir"_s, 0)
        .run();
    for (int d = 0; d < documents; ++d) {
        date = date.addDays(6);
        // m_documentNo is shared across calls, so idno stays unique over every account's invoices
        // and payments.
        const int idno = ++m_documentNo;
        // Cycles with d % 5. Kind 3 is a collection, kind 4 on an odd d a refund payment and kind
        // 4 on an even d a return invoice; kinds 0 to 2 are sales invoices.
        const int kind = d % 5;
        if (kind == 3) {
            const double amount = round2(seq.between(2000, 9000));
            const QString cins = d % 2 ? u"Kredi Kartı"_s : u"Nakit"_s;
            payment
                .bindAll(idno, carino, day(date, 14), u"Tahsilat"_s, cins, u"THS-%1"_s.arg(idno),
                    day(date.addDays(30)), amount, u"Tahsilat makbuzu"_s, u"R%1"_s.arg(idno), u"14:30"_s)
                .run();
            // An even d adds a 1250 cheque under the same idno, and the movement credits both. So
            // d = 8 credits cash plus 1250, while d = 3 credits a card payment alone.
            if (d % 2 == 0)
                payment
                    .bindAll(idno, carino, day(date, 14), u"Tahsilat"_s, u"Çek"_s, u"CEK-%1"_s.arg(idno),
                        day(date.addDays(60)), 1250.0, u"Çek, 60 gün vadeli"_s, u"R%1-2"_s.arg(idno),
                        u"14:35"_s)
                    .run();
            move.bindAll(carino, day(date, 14), u"Tahsilat"_s, u"THS-%1"_s.arg(idno), 0.0,
                    amount + (d % 2 == 0 ? 1250.0 : 0.0), u"%1 tahsilat"_s.arg(cins), idno)
                .run();
            continue;
        }
        if (kind == 4 && d % 2 == 1) {
            // The refund grows with d, e.g. 390 for d = 9, and is booked as a debit.
            const double amount = 300.0 + d * 10;
            payment
                .bindAll(idno, carino, day(date, 11), u"Tediye"_s, u"Havale"_s, u"TED-%1"_s.arg(idno),
                    day(date), amount, u"Fazla ödeme iadesi"_s, u"T%1"_s.arg(idno), u"11:00"_s)
                .run();
            move.bindAll(carino, day(date, 11), u"Tediye"_s, u"TED-%1"_s.arg(idno), amount, 0.0,
                    u"Havale ile iade"_s, idno)
                .run();
            continue;
        }
        const bool refund = kind == 4;
        const QString type = refund ? u"Satış İade Faturası"_s : u"Satış Faturası"_s;
        // The document, delivery note and order numbers all derive from idno; the first two share
        // the same offset.
        const QString evrak = (refund ? u"IAD"_s : u"FTR"_s) + u"%1"_s.arg(2026000 + idno);
        invoice
            .bindAll(idno, carino, evrak, day(date, 16), u"16:20"_s, type, u"Mehmet KAYA"_s, 60,
                u"IRS%1"_s.arg(2026000 + idno), day(date, 15), u"Satış İrsaliyesi"_s, u"SIP%1"_s.arg(idno),
                day(date.addDays(-2), 9))
            .run();
        // Mirrors the invoice lines: the two discounts combine multiplicatively, so 10% and 5%
        // give 14.5%. For price 100 × 2, 200 less 29 is 171, and kdv 20 adds 34.2 for 205.2. Each
        // step is rounded to cents, and the sum is rounded once more.
        double total = 0;
        const int lines = 2 + seq.below(5);
        for (int n = 0; n < lines; ++n) {
            const StockLine l = stockLine(pickStock(seq));
            // A return takes back one of each part.
            const double miktar = refund ? 1 : 1 + seq.below(6);
            const double i1 = 10, i2 = n % 2 ? 5 : 0;
            invoiceLine.bindAll(idno, l.stokno, miktar, l.fiyat, i1, i2, double(l.kdv), QString()).run();
            const double tutar = round2(miktar * l.fiyat);
            const double net = tutar - round2(tutar * (1 - (1 - i1 / 100) * (1 - i2 / 100)));
            total += net + round2(net * l.kdv / 100.0);
        }
        total = round2(total);
        // A sale debits the account; a return credits it by the same total.
        move.bindAll(carino, day(date, 16), type, evrak, refund ? 0.0 : total, refund ? total : 0.0,
                refund ? u"İade faturası"_s : u"Satış faturası"_s, idno)
            .run();
    }
}

} // namespace morvex::server::demo
