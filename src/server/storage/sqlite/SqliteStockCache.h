#pragma once

#include "core/data/RecordSet.h"
#include "server/storage/SearchTextIndex.h"

#include <QString>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace morvex::server {

class SqliteDatabase;
class SqliteStatement;

// The whole stock table as the stock lists show it, in code order, read once and shared by
// every serving thread until the table changes. The texts stay in the record set's stored
// form, so a list copies its rows as they are; the prices are left for each call, since they
// depend on the account.
struct StockItems
{
    // What an account's price is made from.
    struct PriceInputs
    {
        double fiyat = 0;
        double kampanyaFiyati = 0;
        int kdv = 0;
        int durum = 0;
        int brand = 0; // index into brands
        bool kampanyali = false;
        bool yeni = false;
    };

    qint64 version = -1; // stok_surum when the rows were read
    RecordSet rows; // Stock shape: the columns up to MALIYET filled, the priced ones null
    std::vector<PriceInputs> prices; // one per row
    std::vector<QString> brands; // each distinct MARKA once
    SearchTextIndex search; // every row's search text (arama)
    std::vector<int> newRows; // the rows marked yeni, ascending
    std::vector<int> campaignRows; // the rows marked kampanyali, ascending
};

// The stock columns every stock list selects from `stok s`: the Stock shape's columns up to
// MALIYET, then fiyat, yeni, kampanyali, kampanyafiyati and durum.
extern const char *const kStockColumns;
// Reads those columns of the statement's current row: the shown ones into `row` of a set of
// the Stock shape, the rest as the price inputs (brand left 0).
StockItems::PriceInputs readStockRow(SqliteStatement &s, RecordSet &set, int row, std::u16string &scratch);
// Writes the priced columns (FIYAT to DURUM, and ESKIFIYAT in the CampaignStock shape) of a row
// for an account of customer type `customerType` whose discount on the item is `indirim`.
void setStockPrice(RecordSet &set, int row, const StockItems::PriceInputs &in, double indirim,
    int customerType, bool campaignShape);

// Keeps the current StockItems of one database file. Each call checks the stock table's change
// counter (one single-row read) and reads the table again after any change, from any writer.
class SqliteStockCache
{
public:
    // The rows as the database holds them now, read on `db` (the caller's connection) when the
    // kept ones are stale. Safe to call from several threads; the result is never changed.
    std::shared_ptr<const StockItems> current(SqliteDatabase &db);

private:
    static std::shared_ptr<const StockItems> read(SqliteDatabase &db);

    std::mutex m_mutex;
    std::shared_ptr<const StockItems> m_items;
};

} // namespace morvex::server
