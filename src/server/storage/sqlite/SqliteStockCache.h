#pragma once

#include "core/data/RecordSet.h"
#include "server/storage/SearchTextIndex.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace morvex::server {

class SqliteDatabase;
class SqliteStatement;

// What an account's price of a stock item is made from.
struct StockPriceInputs
{
    double fiyat = 0;
    double kampanyaFiyati = 0;
    int kdv = 0;
    int durum = 0;
    int brand = 0; // index into StockItems::brands()
    bool kampanyali = false;
    bool yeni = false;
};

// Stock rows as the stock lists show them: the Stock shape's columns up to MALIYET filled, the
// priced ones null (they depend on the account), and each row's price inputs. Read once, then
// only read, from any thread (the record set is squeezed).
struct StockRows
{
    RecordSet rows;
    std::vector<StockPriceInputs> prices; // one per row
};

// One version of the whole stock table as the stock lists show it, in code order, shared by
// every serving thread; a version is never changed. It is the rows of the last full read (the
// base, with the search index over their texts) and the rows changed since then, each as read
// after its change: a change of prices, quantities or flags replaces those rows only. A change
// that moves a row or its search text makes a new full read, so the index always holds.
class StockItems
{
public:
    using PriceInputs = StockPriceInputs;

    qint64 version() const { return m_version; }
    int rowCount() const { return m_base->rows.rows.rowCount(); }
    const SearchTextIndex &search() const { return *m_base->search; }
    const std::vector<int> &newRows() const { return *m_newRows; } // the rows marked yeni, ascending
    const std::vector<int> &campaignRows() const { return *m_campaignRows; } // kampanyali, ascending
    const std::vector<QString> &brands() const { return *m_brands; } // each distinct MARKA once
    // How many rows differ from the base.
    std::size_t changedRows() const { return m_changed.size(); }

    // Appends the rows `picked` (ascending) to `to` (of the Stock shape or one that starts with
    // it), as stored: a long run of neighbours as one range, scattered ones together.
    void appendRows(RecordSet &to, std::span<const int> picked) const;
    const PriceInputs &priceInputs(int row) const;

private:
    friend class SqliteStockCache;

    struct Base
    {
        StockRows rows;
        std::shared_ptr<const SearchTextIndex> search; // over every row's search text (arama)
        std::vector<std::pair<int, int>> byNumber; // (stokno, row), by stokno
    };
    // A row that differs from the base: its current form is row `index` of `rows`.
    struct Changed
    {
        int row = 0;
        std::shared_ptr<const StockRows> rows;
        int index = 0;
    };

    const Changed *changedAt(int row) const;

    qint64 m_version = -1; // stok_surum when the rows were read
    std::shared_ptr<const Base> m_base;
    std::vector<Changed> m_changed; // by row
    std::shared_ptr<const std::vector<int>> m_newRows;
    std::shared_ptr<const std::vector<int>> m_campaignRows;
    std::shared_ptr<const std::vector<QString>> m_brands;
};

// The stock columns every stock list selects from `stok s`: the Stock shape's columns up to
// MALIYET, then fiyat, yeni, kampanyali, kampanyafiyati and durum.
extern const char *const kStockColumns;
// Reads those columns of the statement's current row: the shown ones into `row` of a set of
// the Stock shape, the rest as the price inputs (brand left 0).
StockPriceInputs readStockRow(SqliteStatement &s, RecordSet &set, int row, std::u16string &scratch);
// Writes the priced columns (FIYAT to DURUM, and ESKIFIYAT in the CampaignStock shape) of a row
// for an account of customer type `customerType` whose discount on the item is `indirim`.
void setStockPrice(RecordSet &set, int row, const StockPriceInputs &in, double indirim, int customerType,
    bool campaignShape);

// Keeps the current StockItems of one database file. Each call checks the stock table's change
// counter (one single-row read). After a change from any writer, the rows the change log names
// are read again and replace theirs in a new version; the whole table is read again only when
// the log cannot tell (it was cut short, or a row came, went or changed its code or search
// text). A call waits only while the version it needs is being made; the others keep reading
// theirs.
class SqliteStockCache
{
public:
    SqliteStockCache();
    ~SqliteStockCache();
    SqliteStockCache(const SqliteStockCache &) = delete;
    SqliteStockCache &operator=(const SqliteStockCache &) = delete;

    // The rows as the database holds them now (or later), read on `db` (the caller's
    // connection) when the kept ones are stale. Safe to call from several threads.
    std::shared_ptr<const StockItems> current(SqliteDatabase &db);

    // How often the whole table was read, and how often changed rows were read into a version.
    int fullReads() const { return m_fullReads.load(); }
    int rowUpdates() const { return m_rowUpdates.load(); }

    // Changed rows kept beside the base before they are folded into a new base (off the
    // serving threads). The default suits a server; tests lower it.
    void setFoldThreshold(std::size_t rows) { m_foldThreshold.store(rows); }
    // Waits until no fold is running.
    void waitForFold();

private:
    static std::shared_ptr<const StockItems> read(SqliteDatabase &db, qint64 version);
    static std::shared_ptr<const StockItems> withChanges(
        SqliteDatabase &db, const std::shared_ptr<const StockItems> &from, qint64 version);
    static std::shared_ptr<const StockItems> folded(const StockItems &from);
    std::shared_ptr<const StockItems> load() const;
    void publish(std::shared_ptr<const StockItems> items);
    void startFold(std::shared_ptr<const StockItems> from);

    mutable std::mutex m_mutex; // guards m_items (the pointer only)
    std::shared_ptr<const StockItems> m_items;
    std::mutex m_update; // one writer of a new version at a time
    std::atomic<int> m_fullReads { 0 };
    std::atomic<int> m_rowUpdates { 0 };
    std::atomic<std::size_t> m_foldThreshold { 4096 };
    std::thread m_fold; // guarded by m_update
    bool m_folding = false; // guarded by m_update
};

} // namespace morvex::server
