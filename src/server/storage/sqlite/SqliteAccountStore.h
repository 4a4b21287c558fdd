/*
 * Declares the SQLite-backed AccountStore. Each override answers an account, document, statement
 * or balance request through the SqliteDatabase given at construction. The store keeps only a
 * reference to that database, so the database must outlive the store, and every call shares its
 * one connection.
 */
#pragma once

#include "server/storage/AccountStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace morvex::server {

class SqliteAccountStore final : public AccountStore
{
public:
    explicit SqliteAccountStore(SqliteDatabase &db);

    bool accountExists(int carino) override;
    std::optional<int> documentOwner(OwnedDocument kind, int number) override;
    QString accountBalanceText(int carino) override;
    RecordSet statement(int carino, std::optional<QDate> from = {}, std::optional<QDate> to = {}) override;
    RecordSet statementHeader(int carino, QDate before) override;
    RecordSet invoiceLines(int carino, int idno) override;
    RecordSet invoiceTotals(int idno, AccountScope scope) override;
    RecordSet collection(int idno, AccountScope scope) override;
    RecordSet balances(int carino) override;
    void cancelBalance(const BalanceChange &change) override;
    void changeBalance(const BalanceChange &change) override;
    void changeBalancePrice(const BalanceChange &change) override;

private:
    void rewriteOrderLine(int stokharNo, double miktar, double kalan, double fiyat, double indirim);

    SqliteDatabase &m_db;
};

} // namespace morvex::server
