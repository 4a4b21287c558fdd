// The demo catalogue: pictures, stock items and genuine parts.
#include "server/demo/DemoWriter.h"

#include "core/data/NumberFormat.h"
#include "server/demo/DemoAssets.h"
#include "server/demo/DemoCatalogue.h"
#include "server/storage/Pricing.h"
#include "server/storage/StorageTypes.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace morvex::server::demo {

void DemoWriter::pictures()
{
    // Picture numbers run from 1 in kPartTypes order, so picture n belongs to the n-th part type.
    // stock() relies on this when it stores partIndex + 1 as resimno.
    auto &s = m_db.prepare("INSERT INTO resim (resimno, jpeg) VALUES (?1, ?2)");
    int n = 0;
    for (const PartType &p : kPartTypes) {
        ++n;
        s.bindAll(n, partPicture(p.name.toString(), n)).run();
    }
}

void DemoWriter::stock()
{
    auto &s = m_db.prepare(
        "INSERT INTO stok (stokno, kod, barkod, barkodno, adi, digeradi, oem1, oem2, oem3, oem4, oemno, "
        "ureticikodu, "
        "dpkod, pkod, birim, marka, model, anagrup, altgrup, ozelkod, departman, renk, beden, kdv, "
        "listefiyati, "
        "fiyat, maliyet, durum, yeni, kampanyali, kampanyafiyati, kalan, alinansiparis, verilensiparis, "
        "resimno, "
        "arama) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
        "?19, "
        "?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, ?35, ?36)");
    // Sequence starts from a fixed state, so every run yields the same catalogue. Adding, removing
    // or reordering any seq call below shifts every later value, including the ones drawn for the
    // last bindings.
    Sequence seq;
    // These are the weights for statuses 0 to 5. They sum to 11, which is why the weighted draw
    // below uses seq.below(11).
    const int statusWeights[] = { 1, 6, 1, 1, 1, 1 };
    // These are the same rates that settings() writes into the kur table; here they express the
    // cost in the brand's own currency.
    const ExchangeRates rates { 34.8512, 37.9246 };
    for (int i = 0; i < m_options.stockCount; ++i) {
        const int stokno = i + 1;
        const int partIndex = seq.below(int(std::size(kPartTypes)));
        const PartType &part = kPartTypes[std::size_t(partIndex)];
        const Vehicle &car = kVehicles[std::size_t(seq.below(int(std::size(kVehicles))))];
        const Brand &brand = kBrands[std::size_t(seq.below(int(std::size(kBrands))))];
        QString name = part.name.toString();
        if (part.sided)
            name += u' ' + kSides[std::size_t(seq.below(int(std::size(kSides))))].toString();
        name += u' ' + car.make.toString() + u' ' + car.model.toString();
        // For example, stokno 1 gives "ORV-100001".
        const QString kod = u"ORV-%1"_s.arg(100000 + stokno);
        const QString oem1 = u"%1%2"_s.arg(car.oemPrefix.toString()).arg(seq.below(900000) + 100000);
        // Only every third item (i = 0, 3, 6, ...) gets a second OEM number; oem3 goes to every
        // seventh and oem4 to every eleventh, and the rest stay empty.
        const QString oem2
            = i % 3 == 0 ? u"%1 %2"_s.arg(car.oemPrefix.toString()).arg(seq.below(90000) + 10000) : QString();
        const QString oem3 = i % 7 == 0 ? u"A%1"_s.arg(seq.below(9000000) + 1000000) : QString();
        const QString oem4
            = i % 11 == 0 ? u"%1-%2"_s.arg(seq.below(900) + 100).arg(seq.below(900) + 100) : QString();
        const QString uretici = u"%1 %2"_s.arg(brand.codePrefix.toString()).arg(seq.below(900000) + 100000);
        // For example, stokno 1 gives the body 869000000001 and the barcode 8690000000012.
        const QString barkod = ean13(869000000000LL + stokno);
        const double fiyat = round2(part.basePrice * seq.between(0.7, 1.6));
        const double liste = round2(fiyat * 1.25);
        // Every 50th item (i = 49, 99, ...) carries 20% VAT and the rest carry 18%.
        const int kdv = i % 50 == 49 ? 20 : 18;
        const QString currency = brand.currency.toString();
        // The cost is 55–75% of the price plus VAT, in TL. For example, fiyat 100 with factor 0.6
        // and kdv 18 gives 70.8 TL, which a "$" brand stores as 70.8 / 34.8512 = "2.03 $".
        const double costTl = fiyat * seq.between(0.55, 0.75) * (1 + kdv / 100.0);
        QString maliyet;
        if (currency == u"$"_s)
            maliyet = money(costTl / rates.usd) + u" $"_s;
        else if (currency == u"€"_s)
            maliyet = money(costTl / rates.eur) + u" €"_s;
        else
            maliyet = money(costTl) + u" TL"_s;
        // The first six items take statuses 0 to 5 in turn, so each status appears at least once.
        // Later items draw a weighted status: pick 4 passes weight 1 (leaving pick 3 and durum 1)
        // and stops under weight 6, so status 1 wins 6 times in 11.
        int durum = i % 6;
        if (i >= 6) {
            int pick = seq.below(11);
            durum = 0;
            while (pick >= statusWeights[durum])
                pick -= statusWeights[durum++];
        }
        const int yeni = i % 37 == 0 ? 1 : 0;
        const int kampanyali = i % 29 == 3 ? 1 : 0;
        // Campaign items (i = 3, 32, 61, ...) sell at 85% of fiyat; the rest store 0.
        const double kampanyaFiyati = kampanyali ? round2(fiyat * 0.85) : 0;
        // Status 0 always means no stock is left; every other status gets 1 to 250.
        const double kalan = durum == 0 ? 0 : double(seq.below(250) + 1);
        const QString haystack = u"%1 %2 %3 %4 %5 %6 %7 %8 %9 "_s.arg(name, part.otherName.toString(),
                                     brand.name.toString(), kod, barkod, oem1, oem2, oem3, oem4)
            + uretici;
        // The search column joins the normalised full text with compact forms of the first OEM
        // number, the second OEM number and the maker code.
        const QString arama = searchKey(haystack) + u' ' + compactKey(oem1) + u' ' + compactKey(oem2) + u' '
            + compactKey(uretici);
        s.bind(1, stokno).bind(2, kod).bind(3, barkod).bind(4, stokno).bind(5, name).bind(
            6, part.otherName.toString());
        s.bind(7, oem1).bind(8, oem2).bind(9, oem3).bind(10, oem4).bind(11, oem1).bind(12, uretici);
        s.bind(13, u"DP%1"_s.arg(stokno % 997)).bind(14, u"P%1"_s.arg(stokno % 50)).bind(15, u"ADET"_s);
        s.bind(16, brand.name.toString()).bind(17, car.model.toString()).bind(18, part.group.toString());
        s.bind(19, part.name.toString()).bind(20, car.make.toString()).bind(21, u"YEDEK PARÇA"_s);
        s.bind(22, i % 13 == 0 ? u"SİYAH"_s : QString()).bind(23, QString()).bind(24, kdv).bind(25, liste);
        s.bind(26, fiyat).bind(27, maliyet).bind(28, durum).bind(29, yeni).bind(30, kampanyali);
        s.bind(31, kampanyaFiyati)
            .bind(32, kalan)
            .bind(33, double(seq.below(20)))
            .bind(34, double(seq.below(40)));
        // Every tenth item (i = 9, 19, ...) has no picture; the rest point at their part type's
        // picture.
        if (i % 10 == 9)
            s.bindNull(35);
        else
            s.bind(35, partIndex + 1);
        s.bind(36, arama);
        s.run();
    }
    m_summary.stockItems = m_options.stockCount;
}

void DemoWriter::genuineParts()
{
    auto &s = m_db.prepare(
        "INSERT INTO orjinal (kod, aciklama, kdvharic, kdvdahil, arama) VALUES (?1, ?2, ?3, ?4, ?5)");
    // This Sequence has its own copy of the fixed start state, so these rows do not depend on how
    // many values stock() drew.
    Sequence seq;
    // There are at least 300 rows, or a quarter of the stock count if that is larger: 2000 items
    // give 500, and 800 give 300.
    const int count = std::max(300, m_options.stockCount / 4);
    for (int i = 0; i < count; ++i) {
        const PartType &part = kPartTypes[std::size_t(seq.below(int(std::size(kPartTypes))))];
        const Vehicle &car = kVehicles[std::size_t(seq.below(int(std::size(kVehicles))))];
        const QString kod = u"%1%2"_s.arg(car.oemPrefix.toString()).arg(100000 + i * 7);
        const QString aciklama
            = part.name.toString() + u" (ORJİNAL) "_s + car.make.toString() + u' ' + car.model.toString();
        // The price before VAT is 1.3 to 2.4 times the base price. The VAT-inclusive price always
        // adds 18%.
        const double haric = round2(part.basePrice * seq.between(1.3, 2.4));
        s.bindAll(kod, aciklama, haric, round2(haric * 1.18), compactKey(kod) + u' ' + compactKey(aciklama))
            .run();
    }
}

// Reads the single stok row for stokno, then resets the statement so it is left ready for its next
// use.
DemoWriter::StockLine DemoWriter::stockLine(int stokno)
{
    auto &s = m_db.prepare("SELECT stokno, barkod, adi, fiyat, kdv FROM stok WHERE stokno = ?1");
    s.bind(1, stokno);
    s.step();
    StockLine l { s.int32(0), s.text(1), s.text(2), s.real(3), s.int32(4) };
    s.reset();
    return l;
}

int DemoWriter::pickStock(Sequence &seq)
{
    // Returns a stock number from 1 to min(stockCount, 2000): 500 items give 1–500 and 10000 items
    // give 1–2000. stockCount must be at least 1.
    return 1 + seq.below(std::min(m_options.stockCount, 2000));
}

} // namespace morvex::server::demo
