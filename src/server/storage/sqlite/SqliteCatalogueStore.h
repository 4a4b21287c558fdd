#pragma once

#include "core/remote/ResultShapes.h"
#include "server/storage/CatalogueStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"
#include "server/storage/sqlite/SqliteGenuinePartsCache.h"
#include "server/storage/sqlite/SqliteStockCache.h"

#include <vector>

namespace morvex::server {

class SqliteCatalogueStore final : public CatalogueStore
{
public:
    // With caches, the stock lists and the genuine parts search are served from the tables kept
    // in memory; without, each is a query of its own.
    SqliteCatalogueStore(SqliteDatabase &db, int maxStockRows, SqliteStockCache *cache = nullptr,
        SqliteGenuinePartsCache *genuineCache = nullptr);

    RecordSet searchStock(const QString &text, int carino) override;
    RecordSet stockByNumber(int stokno, int carino) override;
    RecordSet newStock(int carino) override;
    RecordSet campaignStock(int carino) override;
    RecordSet searchGenuineParts(const QString &text) override;
    QByteArray stockPicture(int stokno) override;
    RecordSet departments() override;

private:
    int customerType(int carino);
    RecordSet stockRows(
        const QString &sql, ResultShape shape, const std::vector<QString> &texts, int carino, int stokno = 0);
    // The kept stock items at the rows `pick(items)` gives (ascending), priced for the account.
    template <typename Pick> RecordSet keptStockRows(ResultShape shape, int carino, Pick pick);

    SqliteDatabase &m_db;
    int m_maxStockRows;
    SqliteStockCache *m_cache;
    SqliteGenuinePartsCache *m_genuineCache;
};

} // namespace morvex::server
