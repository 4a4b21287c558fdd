#pragma once

namespace morvex {

// What each customer type (MusteriTipi) sees in the account windows. Staff types 1 and 2 see
// stock on hand and the seller's notes; type 3 never sees stock status; only type 2 may change
// prices.

// Order list: the "Satıcı Notu" column.
bool showsSellerNoteColumn(int musteriTipi);

// "Sipariş Hareketleri": the "Eldeki" and "Durum" columns.
struct OrderMovementsView
{
    bool eldeki = false;
    bool durum = true;

    friend bool operator==(const OrderMovementsView &, const OrderMovementsView &) = default;
};
OrderMovementsView orderMovementsViewFor(int musteriTipi);

// "Bakiye Siparişler": embedded in its tab, staff types also see the ordered-in and
// ordered-out quantities; the modal window keeps them hidden.
enum class BalancesHost { Embedded, Modal };
struct BalancesView
{
    bool ilkFiyat = false; // "İlk Fiyat" column
    bool fiyatDegistir = false; // "Fiyat Değiştir" menu item
    bool eldeki = false; // "Eldeki" column
    bool alinanVerilen = false; // ALINANSIPARIS and VERILENSIPARIS columns
    bool durum = true; // "Durum" column

    friend bool operator==(const BalancesView &, const BalancesView &) = default;
};
BalancesView balancesViewFor(int musteriTipi, BalancesHost host);

// "Bakiye Değiştir": a dealer (type 0) does not see the quantity on hand.
bool showsStockOnHandInQuantityDialog(int musteriTipi);

} // namespace morvex
