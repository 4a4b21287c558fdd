/*
 * Creates, checks and brings up to date the SQLite schema the server runs on. A new file gets
 * createSchema, which records schema version 1, and an existing one must pass checkSchema.
 * keepBasketLineNumbersUnique, installStockVersion and installGenuinePartsVersion each run in
 * their own transaction and can run again on a database they have already run on, because each
 * either finds its work done or redoes it in place. stockVersion and genuinePartsVersion read the
 * counters the triggers keep, so that copies of those lists held in memory can tell when to read
 * again.
 */
#include "server/storage/sqlite/Schema.h"

#include "server/storage/StorageTypes.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <string>

using namespace Qt::StringLiterals;
using namespace std::string_literals;

namespace morvex::server {

namespace {

// One script for the whole schema. It keeps these rules: cari.carikod and kullanici.adi are
// unique; a bilgisayar identity is 1 to 64 characters long; stok.durum lies in 0..5 and
// siparis.durum in 1..6, the OrderState values; an order line's kalan never goes below 0; kur
// values are positive; an acilis_ekran row is either 'reklam' or 'duyuru'. The stok_yeni and
// stok_kampanyali indexes are partial and hold only rows with the flag set, and siparis_durum
// (durum, carino) serves lists and counts by state.
const char *const kSchema = R"SQL(
CREATE TABLE ayar (anahtar TEXT PRIMARY KEY, metin TEXT NOT NULL DEFAULT '', veri BLOB);
CREATE TABLE satici (
  saticino INTEGER PRIMARY KEY, adi TEXT NOT NULL, telefon TEXT NOT NULL DEFAULT '', mail TEXT NOT NULL DEFAULT '');
CREATE TABLE cari (
  carino INTEGER PRIMARY KEY, carikod TEXT NOT NULL UNIQUE, cariadi TEXT NOT NULL,
  musteritipi INTEGER NOT NULL DEFAULT 0, saticino INTEGER REFERENCES satici,
  yetkili TEXT NOT NULL DEFAULT '', ozelkod TEXT NOT NULL DEFAULT '', anagrup TEXT NOT NULL DEFAULT '',
  altgrup TEXT NOT NULL DEFAULT '', adres1 TEXT NOT NULL DEFAULT '', adres2 TEXT NOT NULL DEFAULT '',
  ilce TEXT NOT NULL DEFAULT '', il TEXT NOT NULL DEFAULT '', ulke TEXT NOT NULL DEFAULT 'TÜRKİYE',
  vergidairesi TEXT NOT NULL DEFAULT '', vergino TEXT NOT NULL DEFAULT '', tel1 TEXT NOT NULL DEFAULT '',
  tel2 TEXT NOT NULL DEFAULT '', fax1 TEXT NOT NULL DEFAULT '', fax2 TEXT NOT NULL DEFAULT '',
  gsm TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '', kod1 TEXT NOT NULL DEFAULT '',
  kod2 TEXT NOT NULL DEFAULT '', kod3 TEXT NOT NULL DEFAULT '', kod4 TEXT NOT NULL DEFAULT '',
  kod5 TEXT NOT NULL DEFAULT '', indirim REAL NOT NULL DEFAULT 0, vade INTEGER NOT NULL DEFAULT 30,
  vadekontrolgun INTEGER NOT NULL DEFAULT 0, vadekontrolay INTEGER NOT NULL DEFAULT 0);
CREATE TABLE kullanici (
  sirano INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES cari, adi TEXT NOT NULL UNIQUE,
  sifre TEXT NOT NULL, aktif INTEGER NOT NULL DEFAULT 1, musteritipi INTEGER NOT NULL DEFAULT 0,
  surum INTEGER NOT NULL DEFAULT 15, mail TEXT NOT NULL DEFAULT '');
CREATE TABLE bilgisayar (
  kimlik TEXT PRIMARY KEY CHECK (length(kimlik) BETWEEN 1 AND 64),
  kullanici INTEGER NOT NULL REFERENCES kullanici);
CREATE TABLE iskonto (
  carino INTEGER NOT NULL REFERENCES cari, marka TEXT NOT NULL, oran REAL NOT NULL,
  PRIMARY KEY (carino, marka)) WITHOUT ROWID;
CREATE TABLE resim (resimno INTEGER PRIMARY KEY, jpeg BLOB NOT NULL);
CREATE TABLE stok (
  stokno INTEGER PRIMARY KEY, kod TEXT NOT NULL, barkod TEXT NOT NULL DEFAULT '', barkodno INTEGER NOT NULL DEFAULT 0,
  adi TEXT NOT NULL, digeradi TEXT NOT NULL DEFAULT '', oem1 TEXT NOT NULL DEFAULT '', oem2 TEXT NOT NULL DEFAULT '',
  oem3 TEXT NOT NULL DEFAULT '', oem4 TEXT NOT NULL DEFAULT '', oemno TEXT NOT NULL DEFAULT '',
  ureticikodu TEXT NOT NULL DEFAULT '', dpkod TEXT NOT NULL DEFAULT '', pkod TEXT NOT NULL DEFAULT '',
  birim TEXT NOT NULL DEFAULT 'ADET', marka TEXT NOT NULL DEFAULT '', model TEXT NOT NULL DEFAULT '',
  anagrup TEXT NOT NULL DEFAULT '', altgrup TEXT NOT NULL DEFAULT '', ozelkod TEXT NOT NULL DEFAULT '',
  departman TEXT NOT NULL DEFAULT '', renk TEXT NOT NULL DEFAULT '', beden TEXT NOT NULL DEFAULT '',
  kdv INTEGER NOT NULL DEFAULT 18, listefiyati REAL NOT NULL DEFAULT 0, fiyat REAL NOT NULL DEFAULT 0,
  maliyet TEXT NOT NULL DEFAULT '', durum INTEGER NOT NULL DEFAULT 1 CHECK (durum BETWEEN 0 AND 5),
  yeni INTEGER NOT NULL DEFAULT 0, kampanyali INTEGER NOT NULL DEFAULT 0, kampanyafiyati REAL NOT NULL DEFAULT 0,
  kalan REAL NOT NULL DEFAULT 0, alinansiparis REAL NOT NULL DEFAULT 0, verilensiparis REAL NOT NULL DEFAULT 0,
  resimno INTEGER REFERENCES resim, arama TEXT NOT NULL);
-- Stock searches scan this in code order: no sort of the matches, and the search text is
-- tested without reading the row.
CREATE INDEX stok_kod ON stok (kod, arama);
CREATE INDEX stok_yeni ON stok (yeni) WHERE yeni <> 0;
CREATE INDEX stok_kampanyali ON stok (kampanyali) WHERE kampanyali <> 0;
CREATE TABLE orjinal (sirano INTEGER PRIMARY KEY, kod TEXT NOT NULL, aciklama TEXT NOT NULL,
  kdvharic REAL NOT NULL, kdvdahil REAL NOT NULL, arama TEXT NOT NULL);
CREATE TABLE departman (id INTEGER PRIMARY KEY, adi TEXT NOT NULL);
CREATE TABLE teslim (id INTEGER PRIMARY KEY, adi TEXT NOT NULL);
CREATE TABLE kargoturu (id INTEGER PRIMARY KEY, adi TEXT NOT NULL);
CREATE TABLE kargofirma (
  sirano INTEGER PRIMARY KEY, turid INTEGER NOT NULL REFERENCES kargoturu, adi TEXT NOT NULL,
  uyari TEXT NOT NULL DEFAULT '');
CREATE TABLE siparis (
  idno INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES cari, tarih TEXT NOT NULL, saat TEXT NOT NULL,
  durum INTEGER NOT NULL CHECK (durum BETWEEN 1 AND 6), teslimid INTEGER REFERENCES teslim,
  kargoturid INTEGER REFERENCES kargoturu, kargofirmaid INTEGER REFERENCES kargofirma,
  veren TEXT NOT NULL, verenidno INTEGER NOT NULL, verenin_notu TEXT NOT NULL DEFAULT '',
  alan_notu TEXT NOT NULL DEFAULT '', satici_notu TEXT NOT NULL DEFAULT '', kur TEXT NOT NULL DEFAULT 'TL',
  kurtl REAL NOT NULL DEFAULT 1);
CREATE INDEX siparis_cari ON siparis (carino, idno);
CREATE INDEX siparis_durum ON siparis (durum, carino);
CREATE TABLE siparis_satir (
  stokhar_no INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES siparis, sepetsirano INTEGER NOT NULL,
  carino INTEGER NOT NULL REFERENCES cari, stokno INTEGER NOT NULL REFERENCES stok, barkod TEXT NOT NULL,
  stokadi TEXT NOT NULL, miktar REAL NOT NULL, kdv REAL NOT NULL, birimfiyat REAL NOT NULL, ilkfiyat REAL NOT NULL,
  indirimorani1 REAL NOT NULL DEFAULT 0, indirimorani2 REAL NOT NULL DEFAULT 0,
  indirimorani3 REAL NOT NULL DEFAULT 0, tutar REAL NOT NULL, indirimtutar REAL NOT NULL,
  nettutar REAL NOT NULL, netbirimfiyat REAL NOT NULL, vergitutari REAL NOT NULL, kdvlitutar REAL NOT NULL,
  teslimedilen REAL NOT NULL DEFAULT 0, kalan REAL NOT NULL CHECK (kalan >= 0), iptal REAL NOT NULL DEFAULT 0,
  tarih TEXT NOT NULL, saat TEXT NOT NULL, verenidno INTEGER NOT NULL, veren TEXT NOT NULL,
  kur TEXT NOT NULL DEFAULT 'TL', kurtl REAL NOT NULL DEFAULT 1);
CREATE INDEX siparis_satir_siparis ON siparis_satir (idno);
CREATE INDEX siparis_satir_cari ON siparis_satir (carino, stokno);
CREATE TABLE cari_hareket (
  sirano INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES cari, tarih TEXT NOT NULL, turadi TEXT NOT NULL,
  evrak TEXT NOT NULL, borc REAL NOT NULL DEFAULT 0, alacak REAL NOT NULL DEFAULT 0, kur TEXT NOT NULL DEFAULT 'TL',
  aciklama TEXT NOT NULL DEFAULT '', idno INTEGER NOT NULL DEFAULT 0);
CREATE INDEX cari_hareket_cari ON cari_hareket (carino, tarih);
CREATE TABLE fatura (
  idno INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES cari, evrakno TEXT NOT NULL, tarih TEXT NOT NULL,
  saat TEXT NOT NULL, hareket_tipi TEXT NOT NULL, saticiadi TEXT NOT NULL DEFAULT '', vade INTEGER NOT NULL DEFAULT 0,
  irsaliye_no TEXT NOT NULL DEFAULT '', irsaliye_tarihi TEXT, irsaliye_tipi TEXT NOT NULL DEFAULT '',
  siparis_evrakno TEXT NOT NULL DEFAULT '', siparis_tarihi TEXT);
CREATE TABLE fatura_satir (
  sirano INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES fatura, stokno INTEGER NOT NULL REFERENCES stok,
  miktar REAL NOT NULL, birimfiyat REAL NOT NULL, indirim1 REAL NOT NULL DEFAULT 0, indirim2 REAL NOT NULL DEFAULT 0,
  kdv REAL NOT NULL, masraf REAL NOT NULL DEFAULT 0, aciklama TEXT NOT NULL DEFAULT '');
CREATE INDEX fatura_satir_fatura ON fatura_satir (idno);
CREATE TABLE tahsilat (
  sirano INTEGER PRIMARY KEY, idno INTEGER NOT NULL, carino INTEGER NOT NULL REFERENCES cari, tarih TEXT NOT NULL,
  turu TEXT NOT NULL, cins TEXT NOT NULL, evrakno TEXT NOT NULL, vade TEXT, tutar REAL NOT NULL,
  kur TEXT NOT NULL DEFAULT 'TL', kurtl REAL NOT NULL DEFAULT 1, aciklama TEXT NOT NULL DEFAULT '',
  doviztutar REAL NOT NULL DEFAULT 0, ref TEXT NOT NULL DEFAULT '', saat TEXT NOT NULL DEFAULT '');
CREATE INDEX tahsilat_belge ON tahsilat (idno);
CREATE TABLE dosya (sirano INTEGER PRIMARY KEY, aciklama TEXT NOT NULL, dosyayol TEXT NOT NULL, icerik BLOB NOT NULL);
CREATE TABLE acilis_ekran (
  sirano INTEGER PRIMARY KEY, tur TEXT NOT NULL CHECK (tur IN ('reklam', 'duyuru')), sira INTEGER NOT NULL,
  baslik TEXT NOT NULL, arama TEXT NOT NULL DEFAULT '', resim BLOB);
CREATE TABLE kur (kod TEXT PRIMARY KEY, deger REAL NOT NULL CHECK (deger > 0));
CREATE TABLE mail_kutusu (
  sirano INTEGER PRIMARY KEY, zaman TEXT NOT NULL, yontem TEXT NOT NULL, durum TEXT NOT NULL DEFAULT 'bekliyor',
  idsi TEXT NOT NULL, baslik TEXT NOT NULL, firmaadi TEXT NOT NULL, adres1 TEXT NOT NULL, adres2 TEXT NOT NULL,
  ilce TEXT NOT NULL, sehir TEXT NOT NULL, telefon TEXT NOT NULL, fax TEXT NOT NULL, vd TEXT NOT NULL,
  vn TEXT NOT NULL, yetkili TEXT NOT NULL, kullaniciadi TEXT NOT NULL, sifre TEXT NOT NULL, mail TEXT NOT NULL,
  kargoambar TEXT NOT NULL, konu TEXT NOT NULL);
CREATE TABLE olay (sirano INTEGER PRIMARY KEY, zaman TEXT NOT NULL, kullanici INTEGER NOT NULL, olay TEXT NOT NULL);
)SQL";

// The basket, created under `name`. Order lines keep the number of the basket line they came from
// (siparis_satir.sepetsirano), so a line number is never handed out twice: AUTOINCREMENT.
std::string basketTable(const char *name)
{
    // The name is pasted in unquoted, so it must be a plain identifier. The new table and the
    // migration's copy both come from this one text, so their columns match. UNIQUE (carino,
    // stokno) allows one line per stock item per account, and the CHECKs refuse a quantity of 0 or
    // less, a negative price and a first discount outside 0..100.
    return "CREATE TABLE "s + name + R"SQL( (
  sirano INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER NOT NULL REFERENCES cari,
  stokno INTEGER NOT NULL REFERENCES stok,
  barkod TEXT NOT NULL, stokadi TEXT NOT NULL, miktar REAL NOT NULL CHECK (miktar > 0), kdv REAL NOT NULL,
  birimfiyat REAL NOT NULL CHECK (birimfiyat >= 0), ilkfiyat REAL NOT NULL,
  indirimorani1 REAL NOT NULL DEFAULT 0 CHECK (indirimorani1 BETWEEN 0 AND 100),
  indirimorani2 REAL NOT NULL DEFAULT 0, indirimorani3 REAL NOT NULL DEFAULT 0,
  tutar REAL NOT NULL, indirimtutar REAL NOT NULL, nettutar REAL NOT NULL, netbirimfiyat REAL NOT NULL,
  vergitutari REAL NOT NULL, kdvlitutar REAL NOT NULL, sec INTEGER NOT NULL DEFAULT 1,
  tarih TEXT NOT NULL, saat TEXT NOT NULL, verenidno INTEGER NOT NULL, veren TEXT NOT NULL,
  kampanyali INTEGER NOT NULL DEFAULT 0, kur TEXT NOT NULL DEFAULT 'TL', kurtl REAL NOT NULL DEFAULT 1,
  UNIQUE (carino, stokno)))SQL";
}

} // namespace

void createSchema(SqliteDatabase &db)
{
    // Everything runs inside one transaction that is committed only after the last statement.
    SqliteTransaction transaction(db);
    db.exec(kSchema);
    db.exec(basketTable("sepet").c_str());
    // Written in the same transaction, after every table, so version 1 is recorded together with
    // the whole schema. It must equal kSchemaVersion, which checkSchema demands; changing one
    // without the other makes a file created here fail that check.
    db.exec("PRAGMA user_version = 1");
    transaction.commit();
}

void checkSchema(SqliteDatabase &db)
{
    SqliteStatement &version = db.prepare("PRAGMA user_version");
    // user_version always answers with one row. A file this server never set reports 0, the SQLite
    // default, so an empty or foreign file fails with found 0.
    const int found = version.step() ? version.int32(0) : 0;
    // Reset after reading, as with every prepared statement in this file, so that its next use
    // steps from the start.
    version.reset();
    // The comparison is exact, so an older version and a newer one are both refused. The Turkish
    // message names the found version and the expected one.
    if (found != kSchemaVersion)
        throw StorageError(
            u"Veritabanı bu sunucunun değil (şema sürümü %1, beklenen %2); --init-demo ile oluşturun"_s
                .arg(found)
                .arg(kSchemaVersion));
}

void keepBasketLineNumbersUnique(SqliteDatabase &db)
{
    // Copy, drop, rename and sequence update are committed as one transaction.
    SqliteTransaction transaction(db);
    // Reads the CREATE text SQLite stored for sepet. The test below looks for the keyword anywhere
    // in that text, in any case.
    SqliteStatement &definition
        = db.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'sepet'");
    const bool autoincrement
        = definition.step() && definition.text(0).contains(u"AUTOINCREMENT"_s, Qt::CaseInsensitive);
    definition.reset();
    if (!autoincrement) {
        // SQLite cannot add AUTOINCREMENT to a table: copy the lines into a new one (nothing refers
        // to the basket's rows by key, so the old table can go).
        db.exec(basketTable("sepet_yeni").c_str());
        // SELECT * copies by position, so the old table's columns must be basketTable's columns in
        // the same order. Lines keep their sirano values.
        db.exec("INSERT INTO sepet_yeni SELECT * FROM sepet; DROP TABLE sepet; "
                "ALTER TABLE sepet_yeni RENAME TO sepet");
    }
    // The next line number comes after every number a basket line or an order line has held.
    db.exec("INSERT INTO sqlite_sequence (name, seq) SELECT 'sepet', 0 "
            "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'sepet'); "
            "UPDATE sqlite_sequence SET seq = max(seq, (SELECT COALESCE(max(sirano), 0) FROM sepet), "
            "(SELECT COALESCE(max(sepetsirano), 0) FROM siparis_satir)) WHERE name = 'sepet'");
    // Before this commit, sqlite_sequence gets a row for sepet if it lacks one, and its seq is
    // raised to the highest of itself, the basket's sirano and the order lines' sepetsirano. With
    // seq 12, basket lines up to 40 and sepetsirano up to 57, seq becomes 57 and the next basket
    // line gets 58. Because max() only raises seq, running this again changes nothing.
    transaction.commit();
}

void installStockVersion(SqliteDatabase &db)
{
    // Each change of a stock row raises the counter by one and logs the row under the new value,
    // so that the kept list reads only the rows that changed. `yer` marks a change that can move
    // the row in the lists' order or in the search index (a new or removed row, another code or
    // search text): the list is read again then. Changes to columns no list shows (pictures,
    // colours, departments) are not counted. The log keeps the last kStockLogLength changes.
    SqliteTransaction transaction(db);
    // QString::arg replaces every %1 with kStockLogLength, and the text is then encoded as UTF-8
    // for exec. The tables use IF NOT EXISTS and INSERT OR IGNORE, so an existing counter keeps
    // its value. The triggers are dropped and created again, so an older definition is always
    // replaced.
    const QByteArray sql = QStringLiteral(R"SQL(
CREATE TABLE IF NOT EXISTS stok_surum (tek INTEGER PRIMARY KEY CHECK (tek = 1), surum INTEGER NOT NULL);
INSERT OR IGNORE INTO stok_surum VALUES (1, 0);
CREATE TABLE IF NOT EXISTS stok_degisiklik (surum INTEGER PRIMARY KEY, stokno INTEGER NOT NULL, yer INTEGER NOT NULL);
DROP TRIGGER IF EXISTS stok_eklendi;
DROP TRIGGER IF EXISTS stok_degisti;
DROP TRIGGER IF EXISTS stok_silindi;
CREATE TRIGGER stok_eklendi AFTER INSERT ON stok BEGIN
  UPDATE stok_surum SET surum = surum + 1;
  INSERT INTO stok_degisiklik SELECT surum, NEW.stokno, 1 FROM stok_surum;
  DELETE FROM stok_degisiklik WHERE surum <= (SELECT surum FROM stok_surum) - %1;
END;
CREATE TRIGGER stok_degisti AFTER UPDATE OF barkod, kod, oem1, oem2, oem3, oem4, adi, stokno, ureticikodu,
  barkodno, digeradi, dpkod, oemno, birim, marka, model, anagrup, ozelkod, kalan, pkod, kdv, alinansiparis,
  verilensiparis, listefiyati, maliyet, fiyat, yeni, kampanyali, kampanyafiyati, durum, arama ON stok BEGIN
  UPDATE stok_surum SET surum = surum + 1;
  INSERT INTO stok_degisiklik SELECT surum, NEW.stokno,
    NEW.stokno <> OLD.stokno OR NEW.kod IS NOT OLD.kod OR NEW.arama IS NOT OLD.arama FROM stok_surum;
  DELETE FROM stok_degisiklik WHERE surum <= (SELECT surum FROM stok_surum) - %1;
END;
CREATE TRIGGER stok_silindi AFTER DELETE ON stok BEGIN
  UPDATE stok_surum SET surum = surum + 1;
  INSERT INTO stok_degisiklik SELECT surum, OLD.stokno, 1 FROM stok_surum;
  DELETE FROM stok_degisiklik WHERE surum <= (SELECT surum FROM stok_surum) - %1;
END;
)SQL")
                               .arg(kStockLogLength)
                               .toUtf8();
    // In each trigger the UPDATE of stok_surum runs first, so the log row is keyed by the new
    // counter value. The DELETE then keeps only the newest kStockLogLength entries: at counter
    // 70000 it removes entries up to 4464 and leaves 4465..70000, which is 65536 rows. Because of
    // CHECK (tek = 1) the table has at most one row, so the unqualified UPDATE touches only that
    // row. In stok_degisti, yer is the 0 or 1 of the comparison, and IS NOT compares NULLs as
    // values.
    db.exec(sql.constData());
    transaction.commit();
}

void installGenuinePartsVersion(SqliteDatabase &db)
{
    // IF NOT EXISTS leaves any trigger already present as it is. Any insert, update or delete of
    // orjinal, in any column, raises the counter by one.
    SqliteTransaction transaction(db);
    db.exec(R"SQL(
CREATE TABLE IF NOT EXISTS orjinal_surum (tek INTEGER PRIMARY KEY CHECK (tek = 1), surum INTEGER NOT NULL);
INSERT OR IGNORE INTO orjinal_surum VALUES (1, 0);
CREATE TRIGGER IF NOT EXISTS orjinal_eklendi AFTER INSERT ON orjinal BEGIN UPDATE orjinal_surum SET surum = surum + 1; END;
CREATE TRIGGER IF NOT EXISTS orjinal_degisti AFTER UPDATE ON orjinal BEGIN UPDATE orjinal_surum SET surum = surum + 1; END;
CREATE TRIGGER IF NOT EXISTS orjinal_silindi AFTER DELETE ON orjinal BEGIN UPDATE orjinal_surum SET surum = surum + 1; END;
)SQL");
    transaction.commit();
}

qint64 genuinePartsVersion(SqliteDatabase &db)
{
    SqliteStatement &s = db.prepare("SELECT surum FROM orjinal_surum");
    // Gives -1 when the counter table has no row, a value the counter never takes, since it starts
    // at 0 and the triggers only raise it.
    const qint64 version = s.step() ? s.int64(0) : -1;
    s.reset();
    return version;
}

qint64 stockVersion(SqliteDatabase &db)
{
    SqliteStatement &s = db.prepare("SELECT surum FROM stok_surum");
    // Read the same way as genuinePartsVersion, but from stok_surum; gives -1 when that table has
    // no row.
    const qint64 version = s.step() ? s.int64(0) : -1;
    s.reset();
    return version;
}

} // namespace morvex::server
