// The demo database as a whole: settings, people, lookups, start-up content and documents.
#include "server/demo/DemoWriter.h"

#include "server/demo/DemoAssets.h"
#include "server/demo/DemoCatalogue.h"
#include "server/media/PdfWriter.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace morvex::server::demo {

// Appends the EAN-13 check digit to a number of at most 12 digits, left-padded with zeros. Digits
// at even positions weigh 1 and digits at odd positions weigh 3. For 869000000001 the sum is 8 +
// 18 + 9 + 3 = 38, so the check digit is (10 − 8) % 10 = 2.
QString ean13(qint64 body12)
{
    QString digits = QString::number(body12).rightJustified(12, QChar(u'0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

// The result always has two decimals and a dot, e.g. 12.5 gives "12.50".
QString money(double v)
{
    return QString::number(v, 'f', 2);
}

// Formats date d at the given time (10:00 by default) through storedDateTime.
QString day(const QDate &d, int hour, int minute)
{
    return storedDateTime(QDateTime(d, QTime(hour, minute)));
}

DemoWriter::DemoWriter(SqliteDatabase &db, const DemoOptions &options)
    : m_db(db)
    , m_options(options)
{
}

// Runs every step inside one transaction that is committed only after the last step. The order
// matters: people() sets m_extraDealers for the statement loop, pictures() precedes stock() whose
// rows point at picture numbers, and documents() reads stock rows for its price lists.
DemoSummary DemoWriter::write()
{
    SqliteTransaction t(m_db);
    settings();
    people();
    lookups();
    pictures();
    stock();
    genuineParts();
    baskets();
    orders();
    // Dealer 0 gets 14 statement documents, each account from kDealer3 through kSecondDealer
    // (carino 4 to 7) gets 4, and each extra dealer from 100 to 123 gets 2.
    statement(kDealer0, 14);
    for (int carino = kDealer3; carino <= kSecondDealer; ++carino)
        statement(carino, 4);
    for (int carino = 100; carino < 100 + m_extraDealers; ++carino)
        statement(carino, 2);
    content();
    documents();
    t.commit();
    return m_summary;
}

void DemoWriter::settings()
{
    // Each key stores either text (metin) or a binary payload (veri), and the unused column gets
    // an empty value.
    auto &s = m_db.prepare("INSERT INTO ayar (anahtar, metin, veri) VALUES (?1, ?2, ?3)");
    s.bindAll(u"kayan_yazi"_s,
         u"<b>ORVEX Otomotiv</b> &bull; Saat <font color=\"#cc0000\"><b>16:00</b></font>'a kadar verilen "
         "siparişler aynı gün kargoda! &bull; <i>Yeni kampanyalar için Kampanyalı sekmesine bakınız.</i>"_s,
         QByteArray())
        .run();
    s.bindAll(u"banner"_s, QString(), bannerGif()).run();
    s.bindAll(u"yedek"_s, u"Yedek Dünyası"_s,
         writeTextPdf(u"Yedek Dünyası - Bülten"_s,
             { u"ORVEX Otomotiv yedek parça bülteni."_s, u"Yeni ürünler ve kampanyalar içindedir."_s }))
        .run();
    // These rates match the ones stock() uses to convert costs into dollars and euros.
    m_db.prepare("INSERT INTO kur (kod, deger) VALUES ('USD', 34.8512), ('EUR', 37.9246)").run();
}

void DemoWriter::people()
{
    m_db.prepare("INSERT INTO satici (saticino, adi, telefon, mail) VALUES "
                 "(1, 'Mehmet KAYA', '0532 111 22 33', 'mehmet.kaya@orvex.com.tr'), "
                 "(2, 'Ayşe DEMİR', '0533 444 55 66', 'ayse.demir@orvex.com.tr'), "
                 "(3, 'Hakan ÖZTÜRK', '0535 777 88 99', 'hakan.ozturk@orvex.com.tr')")
        .run();
    auto &cari = m_db.prepare("INSERT INTO cari (carino, carikod, cariadi, musteritipi, saticino, "
                              "yetkili, ozelkod, anagrup, altgrup, "
                              "adres1, adres2, ilce, il, vergidairesi, vergino, tel1, tel2, fax1, fax2, "
                              "gsm, email, kod1, indirim, vade) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                              "?16, ?17, ?18, ?19, ?20, ?21, "
                              "?22, ?23, ?24)");
    // One account row. Its type is written to musteritipi and also decides the anagrup and kod1
    // columns below.
    struct Account
    {
        int carino;
        QString kod, adi;
        int type, satici;
        QString yetkili, ilce, il;
        double indirim;
    };
    const QList<Account> accounts = {
        { kMerkez, u"100.MRK.001"_s, u"ORVEX OTOMOTİV MERKEZ"_s, 1, 1, u"Selim ORVEX"_s, u"Bağcılar"_s,
            u"İSTANBUL"_s, 0 },
        { kTemsilcilik, u"100.SAT.001"_s, u"ORVEX SATIŞ TEMSİLCİLİĞİ"_s, 2, 2, u"Ayşe DEMİR"_s, u"Çankaya"_s,
            u"ANKARA"_s, 0 },
        { kDealer0, u"120.01.0001"_s, u"YILDIZ OTO YEDEK PARÇA LTD. ŞTİ."_s, 0, 1, u"Kemal YILDIZ"_s,
            u"Bağcılar"_s, u"İSTANBUL"_s, 10 },
        { kDealer3, u"120.03.0001"_s, u"EGE MOTOR PARÇA SAN. TİC. A.Ş."_s, 3, 3, u"Zeynep ÇAKIR"_s,
            u"Bornova"_s, u"İZMİR"_s, 12.5 },
        { kDealer4, u"120.04.0001"_s, u"ANADOLU OTO SERVİS"_s, 4, 3, u"Osman KOÇ"_s, u"Melikgazi"_s,
            u"KAYSERİ"_s, 5 },
        { kBdm, u"120.BDM.001"_s, u"ORVEX ANKARA BÖLGE MÜDÜRLÜĞÜ"_s, 3, 2, u"Murat ŞEN"_s, u"Yenimahalle"_s,
            u"ANKARA"_s, 0 },
        { kSecondDealer, u"120.01.0002"_s, u"KARADENİZ OTOMOTİV"_s, 0, 1, u"Rıza AKSU"_s, u"Ortahisar"_s,
            u"TRABZON"_s, 7.5 },
    };
    QList<Account> all = accounts;
    // The count is fixed at 24 here. write() reads it afterwards to give each extra dealer its
    // statements, so people() must run before that loop.
    m_extraDealers = 24;
    for (int i = 0; i < m_extraDealers; ++i) {
        const QString word = kDealerWords[std::size_t(i) % std::size(kDealerWords)].toString();
        const QString city = kCities[std::size_t(i) % std::size(kCities)].toString();
        // Extra dealer i gets carino 100 + i and a code such as "120.10.0100" for i = 0. Every
        // fifth one (i = 4, 9, ...) is type 3, sellers cycle through 1 to 3, and the discount
        // steps through 5, 7.5, 10 and 12.5.
        all.append(
            { 100 + i, u"120.%1.%2"_s.arg(10 + i % 7, 2, 10, QChar(u'0')).arg(100 + i, 4, 10, QChar(u'0')),
                u"%1 OTOMOTİV %2"_s.arg(word, city), i % 5 == 4 ? 3 : 0, 1 + i % 3, u"Yetkili %1"_s.arg(word),
                u"Merkez"_s, city, double(5 + i % 4 * 2.5) });
    }
    for (const Account &a : all) {
        // The carino, padded to three digits, feeds the tax number and phone fields, e.g. 7 gives
        // "007" and 100 gives "100".
        const QString n = QString::number(a.carino).rightJustified(3, QChar(u'0'));
        // Types 1 and 2 are filed as PERSONEL and all others as YEDEK PARÇA; only type 0 gets kod1
        // "A". Payment terms are 30, 45 or 60 days from carino % 3, e.g. carino 3 gives 30, 4
        // gives 45 and 5 gives 60.
        cari.bindAll(a.carino, a.kod, a.adi, a.type, a.satici, a.yetkili, u"BAYİ"_s,
                a.type == 1 || a.type == 2 ? u"PERSONEL"_s : u"YEDEK PARÇA"_s, u"OTO"_s,
                u"Sanayi Sitesi %1. Blok No: %2"_s.arg(1 + a.carino % 9).arg(a.carino), u"Kat: 1"_s, a.ilce,
                a.il, a.il + u" VD"_s, u"1234567%1"_s.arg(n), u"0212 555 0%1"_s.arg(n),
                u"0212 555 1%1"_s.arg(n), u"0212 555 2%1"_s.arg(n), QString(), u"0532 000 0%1"_s.arg(n),
                u"cari%1@ornek-bayi.com.tr"_s.arg(a.carino), a.type == 0 ? u"A"_s : u"B"_s, a.indirim,
                30 + (a.carino % 3) * 15)
            .run();
        ++m_summary.accounts;
    }
    auto &user
        = m_db.prepare("INSERT INTO kullanici (sirano, carino, adi, sifre, aktif, musteritipi, surum, mail) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    auto &computer = m_db.prepare("INSERT INTO bilgisayar (kimlik, kullanici) VALUES (?1, ?2)");
    // sirano numbers the users from 1 in kUsers order, and each user's computer row refers back to
    // that number.
    int sirano = 0;
    for (const DemoUser &u : kUsers) {
        ++sirano;
        user.bindAll(sirano, u.carino, u.adi.toString(), u.sifre.toString(), u.aktif, u.type, u.version,
                u.adi.toString().toLower() + u"@ornek-bayi.com.tr"_s)
            .run();
        computer.bindAll(u"DEMO-"_s + u.adi.toString(), sirano).run();
        ++m_summary.users;
    }
    // ?1 appears three times and takes kDealer0, so that dealer gets three brand discounts and
    // kDealer3 gets one.
    m_db.prepare("INSERT INTO iskonto (carino, marka, oran) VALUES (?1, 'BOSCH', 15), (?1, 'VALEO', 12.5), "
                 "(?1, 'ORVEX', 20), (?2, 'SACHS', 17.5)")
        .bindAll(kDealer0, kDealer3)
        .run();
}

void DemoWriter::lookups()
{
    m_db.prepare("INSERT INTO teslim (id, adi) VALUES (1, 'Gel Al'), (2, 'Kargo ile Gönderim'), (3, "
                 "'Kendi Aracımızla')")
        .run();
    m_db.prepare("INSERT INTO kargoturu (id, adi) VALUES (1, 'Anlaşmalı Kargo'), (2, 'Alıcı Ödemeli'), "
                 "(3, 'Ambar')")
        .run();
    // turid refers to the kargoturu ids 1 to 3 inserted just before. A doubled quote inside a SQL
    // literal stands for one apostrophe.
    m_db.prepare("INSERT INTO kargofirma (sirano, turid, adi, uyari) VALUES "
                 "(1, 1, 'Yurtiçi Kargo', 'Saat 16:00''ya kadar verilen siparişler aynı gün çıkar.'), "
                 "(2, 1, 'Aras Kargo', ''), (3, 1, 'MNG Kargo', 'Doğu illerine teslim 2-3 iş günü sürer.'), "
                 "(4, 2, 'Yurtiçi Kargo (Alıcı Ödemeli)', 'Kargo ücreti teslimde alıcıdan alınır.'), "
                 "(5, 2, 'PTT Kargo', ''), (6, 3, 'Öztürk Nakliyat Ambarı', 'Ambar teslimi 2-3 iş günü "
                 "sürer.'), "
                 "(7, 3, 'Karadeniz Ambarı', 'Sadece Karadeniz bölgesine.')")
        .run();
    m_db.prepare("INSERT INTO departman (id, adi) VALUES (1, 'YEDEK PARÇA'), (2, 'AKSESUAR'), (3, "
                 "'MADENİ YAĞ')")
        .run();
}

void DemoWriter::content()
{
    // Rows of type reklam use 600×400 pictures and rows of type duyuru use 605×405; each type is
    // ordered by sira, and arama holds the search an entry leads to.
    auto &s = m_db.prepare(
        "INSERT INTO acilis_ekran (tur, sira, baslik, arama, resim) VALUES (?1, ?2, ?3, ?4, ?5)");
    s.bindAll(u"reklam"_s, 1, u"Kış Kampanyası Başladı"_s, u"#KAMPANYA#"_s,
         screenPicture(u"KIŞ KAMPANYASI"_s, u"SEÇİLİ ÜRÜNLERDE %15 İNDİRİM"_s, 600, 400, 1))
        .run();
    s.bindAll(u"reklam"_s, 2, u"Bosch Fren Ürünleri"_s, u"BOSCH"_s,
         screenPicture(u"BOSCH FREN"_s, u"TÜM FREN ÜRÜNLERİ STOKTA"_s, 600, 400, 0))
        .run();
    s.bindAll(u"reklam"_s, 3, u"Yeni Gelen Parçalar"_s, u"#YENİ#"_s,
         screenPicture(u"YENİ ÜRÜNLER"_s, u"BU HAFTA GELEN PARÇALARA GÖZ ATIN"_s, 600, 400, 2))
        .run();
    // An advertisement without a target: a click on it only closes the window.
    s.bindAll(u"reklam"_s, 4, u"İyi Bayramlar"_s, QString(),
         screenPicture(u"İYİ BAYRAMLAR"_s, u"ORVEX OTOMOTİV AİLESİ"_s, 600, 400, 4))
        .run();
    s.bindAll(u"duyuru"_s, 1, u"Kampanyalı Ürünler"_s, u"#KAMPANYA#"_s,
         screenPicture(u"KAMPANYA"_s, u"KAMPANYALI SEKMESİNE GÖZ ATIN"_s, 605, 405, 1))
        .run();
    s.bindAll(u"duyuru"_s, 2, u"Yeni Gelen Ürünler"_s, u"#YENİ#"_s,
         screenPicture(u"YENİ ÜRÜNLER"_s, u"BU HAFTA GELEN PARÇALAR"_s, 605, 405, 2))
        .run();
    s.bindAll(u"duyuru"_s, 3, u"Fren Balatası Fırsatı"_s, u"FREN BALATASI"_s,
         screenPicture(u"FREN BALATASI"_s, u"TÜM MARKALARDA UYGUN FİYAT"_s, 605, 405, 3))
        .run();
    s.bindAll(u"duyuru"_s, 4, u"Bayram Tatili Duyurusu"_s, QString(),
         screenPicture(u"DUYURU"_s, u"BAYRAMDA DEPOMUZ KAPALIDIR"_s, 605, 405, 5))
        .run();
    // An announcement without a picture still leads to its search.
    s.bindAll(u"duyuru"_s, 5, u"Filtre Grubunda Yeni Fiyatlar"_s, u"FİLTRE"_s, QByteArray()).run();
}

void DemoWriter::documents()
{
    // Rows are numbered 1 to 7 by sirano; dosyayol is the stored file name and icerik holds the
    // raw bytes.
    auto &s = m_db.prepare("INSERT INTO dosya (sirano, aciklama, dosyayol, icerik) VALUES (?1, ?2, ?3, ?4)");
    QStringList priceLines;
    QList<QStringList> priceRows;
    // The first 150 stock rows by stokno feed both the PDF and the spreadsheet price lists, so
    // stock() must already have run.
    auto &items = m_db.prepare("SELECT kod, adi, marka, fiyat FROM stok ORDER BY stokno LIMIT 150");
    while (items.step()) {
        // Builds a fixed-width line: the name is cut or padded to 48 characters and the price is
        // right-aligned in 10.
        priceLines << u"%1  %2  %3"_s.arg(
            items.text(0), items.text(1).left(48).leftJustified(48), money(items.real(3)).rightJustified(10));
        priceRows << QStringList { items.text(0), items.text(1), items.text(2), money(items.real(3)) };
    }
    // Resets the reading statement after the loop so it is left ready for its next use.
    items.reset();
    s.bindAll(1, u"Okuyunuz - Sipariş Kuralları"_s, u"D:\\Belgeler\\okuyunuz.txt"_s,
         u"Siparişleriniz saat 16:00'ya kadar aynı gün kargoya verilir.\r\nİade süresi 14 gündür.\r\n"_s
             .toUtf8())
        .run();
    // The 20 header bytes, embedded zeros included, plus 2028 zero bytes make a 2048-byte payload.
    s.bindAll(2, u"Eski Fiyat Veritabanı (Access)"_s, u"eski_fiyatlar.mdb"_s,
         QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, '\0'))
        .run();
    s.bindAll(3, u"Kampanya Afişi"_s, u"kampanya_afisi.JPG"_s,
         screenPicture(u"KAMPANYA"_s, u"ORVEX OTOMOTİV"_s, 800, 500, 1))
        .run();
    // The stored name ends in .doc, while the bytes come from rtfDocument.
    s.bindAll(4, u"Bayi Sözleşmesi"_s, u"bayi_sozlesmesi.doc"_s,
         rtfDocument(u"Bayi Sözleşmesi"_s,
             { u"ORVEX Otomotiv ile bayi arasında yapılan sözleşmedir."_s,
                 u"Madde 1: Siparişler çevrim içi sipariş programından verilir."_s,
                 u"Madde 2: Ödemeler vade günü içinde yapılır."_s }))
        .run();
    s.bindAll(5, u"Fiyat Listesi (PDF)"_s, u"fiyat_listesi.pdf"_s,
         writeTextPdf(u"ORVEX Otomotiv Fiyat Listesi"_s, priceLines))
        .run();
    s.bindAll(6, u"Ürün Sunumu"_s, u"urun_sunumu.pptx"_s,
         presentationPptx(u"ORVEX Otomotiv Ürün Sunumu"_s,
             { u"Fren, debriyaj ve süspansiyon grubunda geniş ürün yelpazesi"_s, u"Aynı gün kargo"_s,
                 u"Online sipariş ve cari takip"_s }))
        .run();
    // The stored name ends in .xls, while the bytes come from spreadsheetXml over the same 150
    // rows as the PDF.
    s.bindAll(7, u"Fiyat Listesi (Excel)"_s, u"fiyat_listesi.xls"_s,
         spreadsheetXml({ u"Kod"_s, u"Açıklama"_s, u"Marka"_s, u"Fiyat"_s }, priceRows))
        .run();
}

} // namespace morvex::server::demo
