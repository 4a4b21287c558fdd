#include "server/storage/sqlite/SqliteStockCache.h"

#include "core/remote/ResultShapes.h"
#include "server/storage/Pricing.h"
#include "server/storage/StorageTypes.h"
#include "server/storage/sqlite/Schema.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <QHash>

namespace morvex::server {

namespace {

constexpr int kShownColumns = 25; // BARKOD to MALIYET
constexpr int kMarka = 14;

// A read of several statements that sees one state of the file (a deferred transaction takes
// no write lock).
class ReadSnapshot
{
public:
    explicit ReadSnapshot(SqliteDatabase &db)
        : m_db(db)
    {
        m_db.exec("BEGIN");
    }
    ~ReadSnapshot()
    {
        try {
            m_db.exec("COMMIT");
        } catch (const StorageError &) {
            // Nothing was written; the read transaction ends with the connection at worst.
        }
    }

private:
    SqliteDatabase &m_db;
};

} // namespace

const char *const kStockColumns
    = "s.barkod, s.kod, s.oem1, s.oem2, s.oem3, s.adi, s.oem4, s.stokno, s.ureticikodu, s.barkodno, "
      "s.digeradi, s.dpkod, s.oemno, s.birim, s.marka, s.model, s.anagrup, s.ozelkod, s.kalan, s.pkod, "
      "s.kdv, s.alinansiparis, s.verilensiparis, s.listefiyati, s.maliyet, s.fiyat, s.yeni, s.kampanyali, "
      "s.kampanyafiyati, s.durum";

StockItems::PriceInputs readStockRow(SqliteStatement &s, RecordSet &set, int row, std::u16string &scratch)
{
    const auto columns = columnsOf(ResultShape::Stock);
    for (int c = 0; c < kShownColumns; ++c) {
        switch (columns[std::size_t(c)].type) {
        case FieldType::Text: setTextUtf8(set, row, c, s.utf8(c), scratch); break;
        case FieldType::Int32: set.setInt32(row, c, s.int32(c)); break;
        default: set.setReal(row, c, s.real(c)); break;
        }
    }
    StockItems::PriceInputs in;
    in.fiyat = s.real(25);
    in.yeni = s.int32(26) != 0;
    in.kampanyali = s.int32(27) != 0;
    in.kampanyaFiyati = s.real(28);
    in.durum = s.int32(29);
    in.kdv = s.int32(20);
    return in;
}

void setStockPrice(RecordSet &set, int row, const StockItems::PriceInputs &in, double indirim,
    int customerType, bool campaignShape)
{
    const AccountPrice p
        = accountPrice(in.fiyat, in.kampanyali, in.kampanyaFiyati, indirim, in.kdv, customerType);
    set.setReal(row, 25, p.fiyat);
    set.setInt32(row, 26, in.yeni ? 1 : 0);
    set.setInt32(row, 27, p.kampanyali);
    set.setReal(row, 28, p.indirim);
    set.setReal(row, 29, p.netFiyat);
    set.setReal(row, 30, p.kdvDahil);
    set.setInt32(row, 31, in.durum);
    if (campaignShape)
        set.setReal(row, 32, p.eskiFiyat);
}

std::shared_ptr<const StockItems> SqliteStockCache::current(SqliteDatabase &db)
{
    const qint64 version = stockVersion(db);
    std::lock_guard lock(m_mutex);
    if (!m_items || m_items->version != version)
        m_items = read(db);
    return m_items;
}

std::shared_ptr<const StockItems> SqliteStockCache::read(SqliteDatabase &db)
{
    auto items = std::make_shared<StockItems>();
    ReadSnapshot snapshot(db);
    items->version = stockVersion(db);
    items->rows = emptyResult(ResultShape::Stock);
    // The stock lists' order; the code index holds it, so nothing is sorted.
    static const std::string sql
        = std::string("SELECT ") + kStockColumns + ", s.arama FROM stok s ORDER BY s.kod, s.arama, s.stokno";
    SqliteStatement &s = db.prepare(sql.c_str());
    QHash<QString, int> brandIndex;
    std::u16string scratch;
    while (s.step()) {
        const int row = items->rows.appendRow();
        StockItems::PriceInputs in = readStockRow(s, items->rows, row, scratch);
        const QString brand = items->rows.text(row, kMarka);
        const auto known = brandIndex.constFind(brand);
        if (known != brandIndex.cend()) {
            in.brand = *known;
        } else {
            in.brand = int(items->brands.size());
            brandIndex.insert(brand, in.brand);
            items->brands.push_back(brand);
        }
        if (in.yeni)
            items->newRows.push_back(row);
        if (in.kampanyali)
            items->campaignRows.push_back(row);
        items->prices.push_back(in);
        items->search.append(s.utf8(30));
    }
    s.reset();
    // Leaves the record set's row marks complete: the serving threads only read it from now on.
    items->rows.squeeze();
    items->search.finish();
    return items;
}

} // namespace morvex::server
