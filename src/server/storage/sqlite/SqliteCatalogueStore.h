#pragma once

#include "core/remote/ResultShapes.h"
#include "server/storage/CatalogueStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <vector>

namespace morvex::server {

class SqliteCatalogueStore final : public CatalogueStore
{
public:
    SqliteCatalogueStore(SqliteDatabase &db, int maxStockRows);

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

    SqliteDatabase &m_db;
    int m_maxStockRows;
};

} // namespace morvex::server
