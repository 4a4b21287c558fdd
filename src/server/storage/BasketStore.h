#pragma once

#include "core/data/RecordSet.h"
#include "server/storage/StorageTypes.h"

namespace morvex::server {

// The server-side basket of each account and the choices an order is sent with.
class BasketStore
{
public:
    virtual ~BasketStore() = default;
    // The account's basket lines (Basket shape).
    virtual RecordSet lines(int carino) = 0;
    // Adds the item, or raises the quantity of its line; returns the line's number.
    virtual int addToBasket(const BasketAdd &line) = 0;
    virtual void changeBasketLine(const BasketChange &change) = 0;
    virtual void deleteBasketLine(int carino, int sirano) = 0;
    // Returns how many lines went.
    virtual int clearBasket(int carino) = 0;
    // False when there is no such line within `scope`.
    virtual bool setBasketSelection(int sirano, int selected, AccountScope scope) = 0;
    virtual RecordSet deliveryKinds() = 0;
    virtual RecordSet cargoKinds() = 0;
    virtual RecordSet cargoCompanies(int kind) = 0;
};

} // namespace morvex::server
