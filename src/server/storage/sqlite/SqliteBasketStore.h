/*
 * Declares the SQLite-backed basket store: reading and editing basket lines, plus the delivery,
 * cargo kind and cargo company lists. All of it runs on the SqliteDatabase given at construction,
 * which is held by reference and must outlive the store.
 */
#pragma once

#include "server/storage/BasketStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace morvex::server {

class SqliteBasketStore final : public BasketStore
{
public:
    explicit SqliteBasketStore(SqliteDatabase &db);

    RecordSet lines(int carino) override;
    int addToBasket(const BasketAdd &line) override;
    void changeBasketLine(const BasketChange &change) override;
    void deleteBasketLine(int carino, int sirano) override;
    int clearBasket(int carino) override;
    bool setBasketSelection(int sirano, int selected, AccountScope scope) override;
    RecordSet deliveryKinds() override;
    RecordSet cargoKinds() override;
    RecordSet cargoCompanies(int kind) override;

private:
    SqliteDatabase &m_db;
};

} // namespace morvex::server
