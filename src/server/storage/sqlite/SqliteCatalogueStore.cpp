/*
 * Serves stock search, the new and campaign stock lists, genuine part search, stock pictures and
 * departments. Stock lists take one of two paths. With a stock cache, rows are picked from the
 * kept items and priced from the account's discounts read here. Without one, a query built on
 * stockSelect returns the rows with the discount as an extra column. Both paths end in
 * setStockPrice with the same customer type and discount rule. Genuine part search likewise uses
 * its own cache when one is given.
 */
#include "server/storage/sqlite/SqliteCatalogueStore.h"

#include "server/storage/InputChecks.h"
#include "server/storage/Pricing.h"
#include "server/storage/sqlite/SqliteQueries.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// Words beyond the sixth are dropped, not rejected.
constexpr int kMaxSearchTokens = 6;
constexpr std::size_t kMaxGenuineRows = 5000; // as the query's LIMIT
// The stock lists' order; the code index (kod, arama) holds it, so nothing is sorted.
const QString kStockOrder = u" ORDER BY s.kod, s.arama, s.stokno"_s;

// ?1 is the account. A brand's own discount wins, then the account's, then 0, which is also what
// an unknown account gets. The discount is the column after kStockColumns, which stockRows reads
// as column 30.
QString stockSelect()
{
    return u"SELECT "_s + QLatin1StringView(kStockColumns)
        + u", COALESCE(i.oran, c.indirim, 0) FROM stok s LEFT JOIN cari c ON c.carino = ?1 "
          "LEFT JOIN iskonto i ON i.carino = ?1 AND i.marka = s.marka "_s;
}

// The words of a search text, as the search column holds them.
std::vector<QString> searchTokens(const QString &text)
{
    requireText(text, limits::kSearch, u"Arama metni"_s);
    std::vector<QString> tokens;
    // Splitting skips empty parts, so repeated spaces give no empty word.
    for (const QString &t : searchKey(text).split(QChar(u' '), Qt::SkipEmptyParts)) {
        if (tokens.size() < std::size_t(kMaxSearchTokens))
            tokens.push_back(t);
    }
    return tokens;
}

} // namespace

SqliteCatalogueStore::SqliteCatalogueStore(
    SqliteDatabase &db, int maxStockRows, SqliteStockCache *cache, SqliteGenuinePartsCache *genuineCache)
    : m_db(db)
    , m_maxStockRows(maxStockRows)
    , m_cache(cache)
    , m_genuineCache(genuineCache)
{
}

// Returns the customer type, or 0 for an unknown account.
int SqliteCatalogueStore::customerType(int carino)
{
    SqliteStatement &s = m_db.prepare("SELECT musteritipi FROM cari WHERE carino = ?1");
    s.bind(1, carino);
    const int type = s.step() ? s.int32(0) : 0;
    s.reset();
    return type;
}

// Runs a stock query. ?1 is the account; search words bind from ?2 on, and a nonzero stokno binds
// to ?2, so a query uses one or the other. One scratch buffer serves the text decoding of every
// row.
RecordSet SqliteCatalogueStore::stockRows(
    const QString &sql, ResultShape shape, const std::vector<QString> &texts, int carino, int stokno)
{
    const int type = customerType(carino);
    RecordSet set = emptyResult(shape);
    const QByteArray sqlText = sql.toUtf8();
    SqliteStatement &s = m_db.prepare(sqlText.constData());
    s.bind(1, carino);
    int index = 1;
    for (const QString &t : texts)
        s.bind(++index, t);
    if (stokno)
        s.bind(2, stokno);
    const bool campaignShape = shape == ResultShape::CampaignStock;
    std::u16string scratch;
    while (s.step()) {
        const int row = set.appendRow();
        const StockPriceInputs in = readStockRow(s, set, row, scratch);
        setStockPrice(set, row, in, s.real(30), type, campaignShape);
    }
    s.reset();
    return set;
}

template <typename Pick>
RecordSet SqliteCatalogueStore::keptStockRows(ResultShape shape, int carino, Pick pick)
{
    // The shared pointer keeps this snapshot of the items alive while rows are copied from it.
    const std::shared_ptr<const StockItems> items = m_cache->current(m_db);

    // The account's terms, as the query's joins give them: a brand's own discount, else the
    // account's, else none.
    int type = 0;
    double accountDiscount = 0;
    SqliteStatement &account = m_db.prepare("SELECT musteritipi, indirim FROM cari WHERE carino = ?1");
    account.bind(1, carino);
    if (account.step()) {
        type = account.int32(0);
        accountDiscount = account.real(1);
    }
    account.reset();
    const std::vector<QString> &brandNames = items->brands();
    // Each brand starts at the account's discount and takes its iskonto rate where an iskonto row
    // names it. An unknown account gives type 0 and no discount, as the query path does.
    std::vector<double> discounts(brandNames.size(), accountDiscount);
    SqliteStatement &brands = m_db.prepare("SELECT marka, oran FROM iskonto WHERE carino = ?1");
    brands.bind(1, carino);
    while (brands.step()) {
        const QString marka = brands.text(0);
        for (std::size_t b = 0; b < brandNames.size(); ++b) {
            if (brandNames[b] == marka)
                discounts[b] = brands.real(1);
        }
    }
    brands.reset();

    // The picked rows are copied as stored, then priced.
    const std::vector<int> &picked = pick(*items);
    RecordSet set = emptyResult(shape);
    // Rows are appended in picked order to an empty set, so row i is picked[i].
    items->appendRows(set, picked);
    const bool campaignShape = shape == ResultShape::CampaignStock;
    for (std::size_t i = 0; i < picked.size(); ++i) {
        const StockPriceInputs &in = items->priceInputs(picked[i]);
        setStockPrice(set, int(i), in, discounts[std::size_t(in.brand)], type, campaignShape);
    }
    return set;
}

RecordSet SqliteCatalogueStore::searchStock(const QString &text, int carino)
{
    const std::vector<QString> tokens = searchTokens(text);
    // A text with no words, such as spaces only, finds nothing.
    if (tokens.empty())
        return emptyResult(ResultShape::Stock);
    if (m_cache) {
        std::vector<std::string> words;
        for (const QString &t : tokens)
            words.push_back(t.toStdString());
        // A non-positive row limit means no limit.
        const std::size_t limit = m_maxStockRows > 0 ? std::size_t(m_maxStockRows) : std::size_t(-1);
        // The picker returns a reference, so its results live in found, which outlives the call.
        std::vector<int> found;
        return keptStockRows(
            ResultShape::Stock, carino, [&](const StockItems &items) -> const std::vector<int> & {
                found = items.search().find(words, limit);
                return found;
            });
    }
    QString sql = stockSelect() + u"WHERE "_s;
    // Each word must occur in the search column. With two words this builds instr(s.arama, ?2) > 0
    // AND instr(s.arama, ?3) > 0, since ?1 is the account.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        sql += (i ? u" AND "_s : QString()) + u"instr(s.arama, ?%1) > 0"_s.arg(i + 2);
    sql += kStockOrder;
    if (m_maxStockRows > 0)
        sql += u" LIMIT %1"_s.arg(m_maxStockRows);
    return stockRows(sql, ResultShape::Stock, tokens, carino);
}

RecordSet SqliteCatalogueStore::stockByNumber(int stokno, int carino)
{
    return stockRows(stockSelect() + u"WHERE s.stokno = ?2"_s, ResultShape::Stock, {}, carino, stokno);
}

RecordSet SqliteCatalogueStore::newStock(int carino)
{
    if (m_cache) {
        return keptStockRows(ResultShape::Stock, carino,
            [](const StockItems &items) -> const std::vector<int> & { return items.newRows(); });
    }
    return stockRows(stockSelect() + u"WHERE s.yeni <> 0"_s + kStockOrder, ResultShape::Stock, {}, carino);
}

RecordSet SqliteCatalogueStore::campaignStock(int carino)
{
    // Customer type 4 gets no campaign stock, whichever path is used.
    if (customerType(carino) == 4)
        return emptyResult(ResultShape::CampaignStock);
    if (m_cache) {
        return keptStockRows(ResultShape::CampaignStock, carino,
            [](const StockItems &items) -> const std::vector<int> & { return items.campaignRows(); });
    }
    return stockRows(
        stockSelect() + u"WHERE s.kampanyali <> 0"_s + kStockOrder, ResultShape::CampaignStock, {}, carino);
}

RecordSet SqliteCatalogueStore::searchGenuineParts(const QString &text)
{
    requireText(text, limits::kSearch, u"Arama metni"_s);
    const QString key = compactKey(text);
    RecordSet set = emptyResult(ResultShape::GenuineParts);
    // Text that compacts to nothing returns no rows rather than every part.
    if (key.isEmpty())
        return set;
    if (m_genuineCache) {
        const std::shared_ptr<const GenuineParts> parts = m_genuineCache->current(m_db);
        // This is the same 5000-row cap as the query path.
        set.appendRows(parts->rows, parts->search.find({ key.toStdString() }, kMaxGenuineRows));
        return set;
    }
    SqliteStatement &s = m_db.prepare("SELECT kod AS KOD, aciklama AS ACIKLAMA, kdvharic AS KDVHARIC, "
                                      "kdvdahil AS KDVDAHIL FROM orjinal WHERE instr(arama, ?1) > 0 "
                                      "ORDER BY kod, sirano LIMIT 5000");
    s.bind(1, key);
    s.fillInto(set, ResultShape::GenuineParts);
    return set;
}

QByteArray SqliteCatalogueStore::stockPicture(int stokno)
{
    // The result is empty when the stock item is absent or has no picture row.
    SqliteStatement &s
        = m_db.prepare("SELECT r.jpeg FROM stok s JOIN resim r ON r.resimno = s.resimno WHERE s.stokno = ?1");
    s.bind(1, stokno);
    const QByteArray jpeg = s.step() ? s.blob(0) : QByteArray();
    s.reset();
    return jpeg;
}

RecordSet SqliteCatalogueStore::departments()
{
    return queryRows(
        m_db, "SELECT id AS ID, adi AS ADI FROM departman ORDER BY id", ResultShape::Departments, 0);
}

} // namespace morvex::server
