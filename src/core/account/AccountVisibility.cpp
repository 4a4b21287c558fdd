/*
 * Turns a customer type into visibility flags, with types 1 and 2 counted as staff through
 * staffType. For example, type 2 in the embedded balances tab gets all five BalancesView flags
 * set, while type 3 gets durum false.
 */
#include "core/account/AccountVisibility.h"

namespace morvex {

namespace {

bool staffType(int musteriTipi)
{
    return musteriTipi == 1 || musteriTipi == 2;
}

} // namespace

bool showsSellerNoteColumn(int musteriTipi)
{
    return staffType(musteriTipi);
}

OrderMovementsView orderMovementsViewFor(int musteriTipi)
{
    return { staffType(musteriTipi), musteriTipi != 3 };
}

BalancesView balancesViewFor(int musteriTipi, BalancesHost host)
{
    BalancesView view;
    view.ilkFiyat = musteriTipi == 2;
    view.fiyatDegistir = musteriTipi == 2;
    view.eldeki = staffType(musteriTipi);
    view.alinanVerilen = host == BalancesHost::Embedded && staffType(musteriTipi);
    view.durum = musteriTipi != 3;
    return view;
}

bool showsStockOnHandInQuantityDialog(int musteriTipi)
{
    return musteriTipi != 0;
}

} // namespace morvex
