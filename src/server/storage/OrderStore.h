#pragma once

#include "core/data/RecordSet.h"
#include "server/storage/StorageTypes.h"

#include <QDate>

#include <optional>

namespace morvex::server {

// Orders: saving a basket as an order, the order history, its lines and the order reports.
class OrderStore
{
public:
    virtual ~OrderStore() = default;
    // Turns the selected basket lines into an order in the received state and removes them from
    // the basket; nullopt when no line is selected.
    virtual std::optional<int> saveOrder(const OrderRequest &order) = 0;
    // The account's orders, newest first (Orders shape).
    virtual RecordSet list(int carino) = 0;
    virtual RecordSet orderLines(int carino, int idno) = 0;
    // Nothing when there is no such order within `scope`.
    virtual std::optional<OrderFooter> orderFooter(int idno, AccountScope scope) = 0;
    // The account's order lines, of one stock item or of all (stokno 0).
    virtual RecordSet orderMovements(int carino, int stokno) = 0;
    // carino 0: every account.
    virtual RecordSet ordersBetween(QDate from, QDate to, int carino) = 0;
    virtual RecordSet bestSellers(QDate from, QDate to) = 0;
};

} // namespace morvex::server
