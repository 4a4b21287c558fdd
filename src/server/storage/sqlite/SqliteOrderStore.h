/*
 * Declares the SQLite implementation of the OrderStore interface. Every override runs against the
 * one SqliteDatabase passed to the constructor.
 */
#pragma once

#include "server/storage/OrderStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace morvex::server {

class SqliteOrderStore final : public OrderStore
{
public:
    explicit SqliteOrderStore(SqliteDatabase &db);

    std::optional<int> saveOrder(const OrderRequest &order) override;
    RecordSet list(int carino) override;
    RecordSet orderLines(int carino, int idno) override;
    std::optional<OrderFooter> orderFooter(int idno, AccountScope scope) override;
    RecordSet orderMovements(int carino, int stokno) override;
    RecordSet ordersBetween(QDate from, QDate to, int carino) override;
    RecordSet bestSellers(QDate from, QDate to) override;

private:
    // Held by reference, so the database must outlive this store.
    SqliteDatabase &m_db;
};

} // namespace morvex::server
