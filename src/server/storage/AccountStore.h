#pragma once

#include "core/data/RecordSet.h"
#include "server/storage/StorageTypes.h"

#include <QDate>

#include <optional>

namespace morvex::server {

// An account's money and documents: statement, invoices, collections and the open balances of
// its order lines.
class AccountStore
{
public:
    virtual ~AccountStore() = default;
    virtual bool accountExists(int carino) = 0;
    // The account a document numbered `number` belongs to; nothing when there is no such document.
    virtual std::optional<int> documentOwner(OwnedDocument kind, int number) = 0;
    // The balance as "1234.50"; empty for an unknown account.
    virtual QString accountBalanceText(int carino) = 0;
    virtual RecordSet statement(int carino, std::optional<QDate> from = {}, std::optional<QDate> to = {}) = 0;
    virtual RecordSet statementHeader(int carino, QDate before) = 0;
    virtual RecordSet invoiceLines(int carino, int idno) = 0;
    // Empty when there is no such document within `scope`.
    virtual RecordSet invoiceTotals(int idno, AccountScope scope) = 0;
    virtual RecordSet collection(int idno, AccountScope scope) = 0;
    // Order lines with an open balance (OrderLines shape).
    virtual RecordSet balances(int carino) = 0;
    virtual void cancelBalance(const BalanceChange &change) = 0;
    virtual void changeBalance(const BalanceChange &change) = 0;
    virtual void changeBalancePrice(const BalanceChange &change) = 0;
};

} // namespace morvex::server
