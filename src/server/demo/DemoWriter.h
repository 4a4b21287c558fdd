#pragma once

// The pieces that write the demo database, shared by its files (DemoWriter.cpp, DemoStock.cpp,
// DemoOrders.cpp); not for use outside src/server/demo.

#include "server/demo/DemoDatabase.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace morvex::server::demo {

// splitmix64: a fixed sequence, so the demo database is the same on every run.
class Sequence
{
public:
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    double between(double lo, double hi) { return lo + (hi - lo) * double(next() % 1000000) / 1000000.0; }

private:
    std::uint64_t m_state = 20261130;
};

struct DemoUser
{
    QStringView adi;
    QStringView sifre;
    int carino;
    int type;
    int aktif;
    int version;
};

inline constexpr int kMerkez = 1, kTemsilcilik = 2, kDealer0 = 3, kDealer3 = 4, kDealer4 = 5, kBdm = 6,
                     kSecondDealer = 7;

inline constexpr DemoUser kUsers[] = {
    { u"PERSONEL1", u"1234", kMerkez, 1, 1, 15 },
    { u"PERSONEL2", u"1234", kTemsilcilik, 2, 1, 15 },
    { u"BAYI0", u"1234", kDealer0, 0, 1, 15 },
    { u"BAYI3", u"1234", kDealer3, 3, 1, 15 },
    { u"BAYI4", u"1234", kDealer4, 4, 1, 15 },
    { u"BOLGE", u"1234", kBdm, 3, 1, 15 },
    { u"PASIF", u"1234", kSecondDealer, 0, 0, 15 },
    { u"ESKI", u"1234", kSecondDealer, 0, 1, 16 },
};

QString ean13(qint64 body12);
QString money(double v);
QString day(const QDate &d, int hour = 10, int minute = 0);

// Writes the whole demo data set into an empty database, one transaction.
class DemoWriter
{
public:
    DemoWriter(SqliteDatabase &db, const DemoOptions &options);
    DemoSummary write();

private:
    void settings();
    void people();
    void lookups();
    void pictures();
    void stock();
    void genuineParts();

    struct StockLine
    {
        int stokno;
        QString barkod, adi;
        double fiyat;
        int kdv;
    };

    StockLine stockLine(int stokno);
    int pickStock(Sequence &seq);
    void baskets();
    void orders();
    void statement(int carino, int documents);
    void content();
    void documents();

    SqliteDatabase &m_db;
    const DemoOptions &m_options;
    DemoSummary m_summary;
    int m_extraDealers = 0;
    int m_documentNo = 5000;
};

} // namespace morvex::server::demo
