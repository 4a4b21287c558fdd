/*
 * Builds and serves immutable snapshots of the stock table for the stock lists. current() compares
 * the kept version with the database's stock version. When it is stale, current() holds m_update
 * and either patches the logged rows onto the previous version (withChanges) or reads the whole
 * table (read), then publishes the result under m_mutex. Patched rows pile up in m_changed beside
 * the base. Past the fold threshold, a background thread merges them into a new base (folded) and
 * republishes it if that base is still current.
 */
#include "server/storage/sqlite/SqliteStockCache.h"

#include "core/remote/ResultShapes.h"
#include "server/storage/Pricing.h"
#include "server/storage/StorageTypes.h"
#include "server/storage/sqlite/Schema.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <numeric>

namespace morvex::server {

namespace {

// These are column indices in kStockSelect's result. Columns 0 to 24 map straight onto the Stock
// shape's shown columns; kKod and kMarka are the code and brand; kArama is the search text
// selected after kStockColumns' 30 columns.
constexpr int kShownColumns = 25; // BARKOD to MALIYET
constexpr int kKod = 1;
constexpr int kMarka = 14;
constexpr int kArama = 30; // after kStockColumns
const std::string kStockSelect = std::string("SELECT ") + kStockColumns + ", s.arama FROM stok s ";

} // namespace

const char *const kStockColumns
    = "s.barkod, s.kod, s.oem1, s.oem2, s.oem3, s.adi, s.oem4, s.stokno, s.ureticikodu, s.barkodno, "
      "s.digeradi, s.dpkod, s.oemno, s.birim, s.marka, s.model, s.anagrup, s.ozelkod, s.kalan, s.pkod, "
      "s.kdv, s.alinansiparis, s.verilensiparis, s.listefiyati, s.maliyet, s.fiyat, s.yeni, s.kampanyali, "
      "s.kampanyafiyati, s.durum";

// Copies columns 0 to 24 by the shape's field type. It then takes fiyat, yeni, kampanyali,
// kampanyafiyati and durum from columns 25 to 29, and kdv from shown column 20.
StockPriceInputs readStockRow(SqliteStatement &s, RecordSet &set, int row, std::u16string &scratch)
{
    const auto columns = columnsOf(ResultShape::Stock);
    for (int c = 0; c < kShownColumns; ++c) {
        switch (columns[std::size_t(c)].type) {
        case FieldType::Text: setTextUtf8(set, row, c, s.utf8(c), scratch); break;
        case FieldType::Int32: set.setInt32(row, c, s.int32(c)); break;
        default: set.setReal(row, c, s.real(c)); break;
        }
    }
    StockPriceInputs in;
    in.fiyat = s.real(25);
    in.yeni = s.int32(26) != 0;
    in.kampanyali = s.int32(27) != 0;
    in.kampanyaFiyati = s.real(28);
    in.durum = s.int32(29);
    in.kdv = s.int32(20);
    return in;
}

void setStockPrice(
    RecordSet &set, int row, const StockPriceInputs &in, double indirim, int customerType, bool campaignShape)
{
    // Result columns 25 onward differ from the selected ones: they hold the account's price,
    // discount, net and tax-included values computed here.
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

const StockItems::Changed *StockItems::changedAt(int row) const
{
    // m_changed is sorted by row, so a binary search finds the entry, or yields nullptr for a row
    // served from the base.
    const auto it = std::lower_bound(
        m_changed.begin(), m_changed.end(), row, [](const Changed &c, int r) { return c.row < r; });
    return it != m_changed.end() && it->row == row ? &*it : nullptr;
}

const StockPriceInputs &StockItems::priceInputs(int row) const
{
    if (const Changed *c = changedAt(row))
        return c->rows->prices[std::size_t(c->index)];
    return m_base->rows.prices[std::size_t(row)];
}

// For example, with no changes, picked 10 to 109 becomes one range copy of 100 rows. Picked {3, 5,
// 7} waits in the scattered window and goes out in one copy at the end.
void StockItems::appendRows(RecordSet &to, std::span<const int> picked) const
{
    constexpr std::size_t kLongRun = 64;
    const RecordSet &base = m_base->rows.rows;
    auto changed = m_changed.begin();
    std::size_t scattered = 0; // picked[scattered, i) are base rows waiting for one copy
    const auto flush = [&](std::size_t end) {
        if (end > scattered)
            to.appendRows(base, picked.subspan(scattered, end - scattered));
    };
    for (std::size_t i = 0; i < picked.size();) {
        // picked is ascending, so the search resumes from the last position instead of the start.
        changed = std::lower_bound(
            changed, m_changed.end(), picked[i], [](const Changed &c, int r) { return c.row < r; });
        if (changed != m_changed.end() && changed->row == picked[i]) {
            flush(i);
            to.appendRows(changed->rows->rows, changed->index, 1);
            // The scattered window restarts after the changed row, which was copied from its own
            // batch.
            scattered = ++i;
            continue;
        }
        // Neighbours up to the next changed row.
        const int stop = changed != m_changed.end() ? changed->row : base.rowCount();
        std::size_t end = i + 1;
        // A run also stops before the next changed row, so that row is still taken from its batch.
        while (end < picked.size() && picked[end] == picked[end - 1] + 1 && picked[end] < stop)
            ++end;
        // Runs shorter than kLongRun stay in the scattered window and are copied later together
        // with it.
        if (end - i >= kLongRun) {
            flush(i);
            to.appendRows(base, picked[i], int(end - i));
            scattered = end;
        }
        i = end;
    }
    flush(picked.size());
}

SqliteStockCache::SqliteStockCache() = default;

SqliteStockCache::~SqliteStockCache()
{
    // The fold thread captures this, so it must finish before the cache goes away.
    waitForFold();
}

std::shared_ptr<const StockItems> SqliteStockCache::load() const
{
    std::lock_guard lock(m_mutex);
    return m_items;
}

void SqliteStockCache::publish(std::shared_ptr<const StockItems> items)
{
    std::lock_guard lock(m_mutex);
    m_items = std::move(items);
}

std::shared_ptr<const StockItems> SqliteStockCache::current(SqliteDatabase &db)
{
    const qint64 version = stockVersion(db);
    // A version newer than the one read here serves as well: the call just came a little later.
    if (std::shared_ptr<const StockItems> items = load(); items && items->m_version >= version)
        return items;
    // Only a stale version reaches this lock, so readers of an up-to-date one never wait; one
    // builder works at a time.
    std::lock_guard lock(m_update);
    // Checked again under m_update, because another thread may have built the version while this
    // one waited.
    std::shared_ptr<const StockItems> items = load();
    if (items && items->m_version >= version)
        return items;
    std::shared_ptr<const StockItems> next;
    {
        // Inside one read snapshot the version and the rows agree; now may be newer than version.
        SqliteReadSnapshot snapshot(db);
        const qint64 now = stockVersion(db);
        // With no kept version, or when withChanges returns null because the log cannot describe
        // the step, the whole table is read.
        if (items)
            next = withChanges(db, items, now);
        if (next) {
            ++m_rowUpdates;
        } else {
            next = read(db, now);
            ++m_fullReads;
        }
    }
    publish(next);
    // Only one fold runs at a time; m_folding is read and set under m_update.
    if (next->m_changed.size() > m_foldThreshold.load() && !m_folding)
        startFold(next);
    return next;
}

std::shared_ptr<const StockItems> SqliteStockCache::read(SqliteDatabase &db, qint64 version)
{
    auto base = std::make_shared<StockItems::Base>();
    auto items = std::make_shared<StockItems>();
    auto brands = std::make_shared<std::vector<QString>>();
    auto newRows = std::make_shared<std::vector<int>>();
    auto campaignRows = std::make_shared<std::vector<int>>();
    auto search = std::make_shared<SearchTextIndex>();
    items->m_version = version;
    RecordSet &rows = base->rows.rows;
    rows = emptyResult(ResultShape::Stock);
    // The stock lists' order; the code index holds it, so nothing is sorted.
    static const std::string sql = kStockSelect + "ORDER BY s.kod, s.arama, s.stokno";
    SqliteStatement &s = db.prepare(sql.c_str());
    QHash<QString, int> brandIndex;
    std::u16string scratch;
    while (s.step()) {
        const int row = rows.appendRow();
        StockPriceInputs in = readStockRow(s, rows, row, scratch);
        const QString brand = rows.text(row, kMarka);
        const auto known = brandIndex.constFind(brand);
        if (known != brandIndex.cend()) {
            // Brands are numbered by first appearance, so brands A, B, A get 0, 1, 0.
            in.brand = *known;
        } else {
            in.brand = int(brands->size());
            brandIndex.insert(brand, in.brand);
            brands->push_back(brand);
        }
        // Rows arrive in order, so newRows and campaignRows are built ascending.
        if (in.yeni)
            newRows->push_back(row);
        if (in.kampanyali)
            campaignRows->push_back(row);
        base->rows.prices.push_back(in);
        // Column 7 is stokno. byNumber is sorted after the loop so that withChanges can
        // binary-search it.
        base->byNumber.emplace_back(s.int32(7), row);
        search->append(s.utf8(kArama));
    }
    s.reset();
    // Leaves the record set's row marks complete: the serving threads only read it from now on.
    rows.squeeze();
    search->finish();
    std::sort(base->byNumber.begin(), base->byNumber.end());
    base->search = std::move(search);
    items->m_base = std::move(base);
    items->m_brands = std::move(brands);
    items->m_newRows = std::move(newRows);
    items->m_campaignRows = std::move(campaignRows);
    return items;
}

namespace {

// Adds `row` to or takes it from an ascending list, copied first when it is still shared.
void markRow(std::shared_ptr<const std::vector<int>> &list, std::shared_ptr<std::vector<int>> &own, int row,
    bool marked)
{
    // Copy-on-write: the first change in a new version copies the shared list and repoints list at
    // the copy; later changes edit that copy.
    if (!own) {
        own = std::make_shared<std::vector<int>>(*list);
        list = own;
    }
    const auto at = std::lower_bound(own->begin(), own->end(), row);
    if (marked && (at == own->end() || *at != row))
        own->insert(at, row);
    else if (!marked && at != own->end() && *at == row)
        own->erase(at);
}

} // namespace

std::shared_ptr<const StockItems> SqliteStockCache::withChanges(
    SqliteDatabase &db, const std::shared_ptr<const StockItems> &from, qint64 version)
{
    // Past this many changes one full read costs less than reading the rows one by one.
    const qint64 changes = version - from->m_version;
    // The limit is max(64, rowCount / 8): 10000 rows allow up to 1250 changes, and 200 rows allow
    // 64.
    if (changes <= 0 || changes > std::max<qint64>(64, from->rowCount() / 8))
        return nullptr;
    SqliteStatement &log = db.prepare(
        "SELECT stokno, yer FROM stok_degisiklik WHERE surum > ?1 AND surum <= ?2 ORDER BY surum");
    log.bindAll(from->m_version, version);
    std::vector<int> numbers;
    qint64 logged = 0;
    // moved records whether any entry has a nonzero yer. With that, or a count of entries that
    // differs from changes, the incremental path is abandoned.
    bool moved = false;
    while (log.step()) {
        ++logged;
        numbers.push_back(log.int32(0));
        moved = moved || log.int32(1) != 0;
    }
    log.reset();
    // Fewer entries than changes: the log was cut short, or the changes came before it existed.
    if (moved || logged != changes)
        return nullptr;
    std::sort(numbers.begin(), numbers.end());
    // A stokno changed several times is read only once.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    const StockItems::Base &base = *from->m_base;
    auto batch = std::make_shared<StockRows>();
    batch->rows = emptyResult(ResultShape::Stock);
    std::vector<int> rowsOfBatch;
    static const std::string sql = kStockSelect + "WHERE s.stokno = ?1";
    SqliteStatement &s = db.prepare(sql.c_str());
    std::u16string scratch;
    std::shared_ptr<const std::vector<QString>> brands = from->m_brands;
    std::shared_ptr<std::vector<QString>> ownBrands;
    for (const int stokno : numbers) {
        const auto at = std::lower_bound(base.byNumber.begin(), base.byNumber.end(),
            std::pair<int, int>(stokno, std::numeric_limits<int>::min()));
        // A stokno absent from the base is a new row, which shifts positions, so a full read is
        // needed.
        if (at == base.byNumber.end() || at->first != stokno)
            return nullptr;
        const int row = at->second;
        s.bind(1, stokno);
        // No row means the stock item was deleted.
        if (!s.step()) {
            s.reset();
            return nullptr;
        }
        const int index = batch->rows.appendRow();
        StockPriceInputs in = readStockRow(s, batch->rows, index, scratch);
        // A different search text or code would move the row or break the search index, so only
        // rows that stay in place are patched.
        const bool samePlace = s.utf8(kArama) == base.search->text(row)
            && batch->rows.text(index, kKod) == base.rows.rows.text(row, kKod);
        s.reset();
        if (!samePlace)
            return nullptr;
        const QString brand = batch->rows.text(index, kMarka);
        // Brands are searched linearly. A new one is appended to a private copy, so the previous
        // version's list stays unchanged.
        const auto known = std::find(brands->begin(), brands->end(), brand);
        if (known == brands->end()) {
            if (!ownBrands) {
                ownBrands = std::make_shared<std::vector<QString>>(*brands);
                brands = ownBrands;
            }
            ownBrands->push_back(brand);
            in.brand = int(ownBrands->size()) - 1;
        } else {
            in.brand = int(known - brands->begin());
        }
        batch->prices.push_back(in);
        rowsOfBatch.push_back(row);
    }
    batch->rows.squeeze();

    // The new version shares the base and lists with from; only what differs is replaced.
    auto items = std::make_shared<StockItems>(*from);
    items->m_version = version;
    items->m_brands = brands;
    std::shared_ptr<std::vector<int>> ownNew, ownCampaign;
    std::vector<StockItems::Changed> fresh;
    for (std::size_t i = 0; i < rowsOfBatch.size(); ++i) {
        const int row = rowsOfBatch[i];
        const StockPriceInputs &before = from->priceInputs(row);
        const StockPriceInputs &after = batch->prices[i];
        // The new and campaign lists change only when a row's flag flips.
        if (before.yeni != after.yeni)
            markRow(items->m_newRows, ownNew, row, after.yeni);
        if (before.kampanyali != after.kampanyali)
            markRow(items->m_campaignRows, ownCampaign, row, after.kampanyali);
        fresh.push_back({ row, batch, int(i) });
    }
    // numbers was sorted by stokno, not by row, so fresh needs its own sort before the merge.
    std::sort(fresh.begin(), fresh.end(), [](const auto &a, const auto &b) { return a.row < b.row; });
    // The fresh rows replace the kept changes of the same rows.
    std::vector<StockItems::Changed> merged;
    merged.reserve(from->m_changed.size() + fresh.size());
    auto kept = from->m_changed.begin();
    // Merges two row-sorted lists, where a fresh entry replaces a kept one for the same row. For
    // example, kept {2, 5, 9} and fresh {5, 7} give 2, fresh 5, 7, 9.
    for (StockItems::Changed &c : fresh) {
        for (; kept != from->m_changed.end() && kept->row < c.row; ++kept)
            merged.push_back(*kept);
        if (kept != from->m_changed.end() && kept->row == c.row)
            ++kept;
        merged.push_back(std::move(c));
    }
    merged.insert(merged.end(), kept, from->m_changed.cend());
    items->m_changed = std::move(merged);
    return items;
}

std::shared_ptr<const StockItems> SqliteStockCache::folded(const StockItems &from)
{
    // The search index and byNumber are reused, since changed rows never move or change their
    // search text. Prices are copied, then overwritten for the changed rows.
    auto base = std::make_shared<StockItems::Base>(
        StockItems::Base { StockRows { emptyResult(ResultShape::Stock), from.m_base->rows.prices },
            from.m_base->search, from.m_base->byNumber });
    std::vector<int> all(std::size_t(from.rowCount()));
    std::iota(all.begin(), all.end(), 0);
    // Copies every row in its current form: from its batch where it changed, from the base
    // otherwise.
    from.appendRows(base->rows.rows, all);
    base->rows.rows.squeeze();
    for (const StockItems::Changed &c : from.m_changed)
        base->rows.prices[std::size_t(c.row)] = c.rows->prices[std::size_t(c.index)];
    auto items = std::make_shared<StockItems>(from);
    items->m_base = std::move(base);
    items->m_changed.clear();
    return items;
}

void SqliteStockCache::startFold(std::shared_ptr<const StockItems> from)
{
    // Called with m_update held; a thread that ended its fold has only its return left.
    if (m_fold.joinable())
        m_fold.join();
    m_folding = true;
    m_fold = std::thread([this, from = std::move(from)] {
        // The fold runs without any lock; serving threads keep using the published version
        // meanwhile.
        const std::shared_ptr<const StockItems> done = folded(*from);
        std::lock_guard lock(m_update);
        const std::shared_ptr<const StockItems> now = load();
        // If a full read replaced the base meanwhile, the fold result is dropped.
        if (now && now->m_base == from->m_base) {
            // Rows changed again since the fold began stay changed; the rest are in the new base.
            auto items = std::make_shared<StockItems>(*now);
            items->m_base = done->m_base;
            items->m_changed.clear();
            for (const StockItems::Changed &c : now->m_changed) {
                const StockItems::Changed *was = from->changedAt(c.row);
                // A change is kept when from had none for the row or pointed at a different batch
                // entry, meaning the change came after the fold began.
                if (!was || was->rows != c.rows || was->index != c.index)
                    items->m_changed.push_back(c);
            }
            publish(std::move(items));
        }
        m_folding = false;
    });
}

void SqliteStockCache::waitForFold()
{
    std::thread fold;
    {
        std::lock_guard lock(m_update);
        // The thread is moved out under m_update and joined without it, because the fold thread
        // needs m_update to finish.
        fold = std::move(m_fold);
    }
    if (fold.joinable())
        fold.join();
}

} // namespace morvex::server
