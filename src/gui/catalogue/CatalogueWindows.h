#pragma once

#include "core/catalogue/DetailPrices.h"

#include <functional>

class QWidget;

namespace morvex {

class RecordSet;

// The windows of other screens that the stock list opens. The composition root fills every slot
// before the tab is used (tests put in their own).
struct CatalogueWindows
{
    // Stock detail (Tstokayarinti) for the current row of a catalogue set (`stok`, `YENILER`
    // or `kampstok`), on which the caller has positioned the set; `source` names the grid.
    std::function<void(QWidget *parent, RecordSet &set, detailprices::PriceSource source)> stockDetail;
    // "Sipariş Bakiyeleriniz" as a modal window (Tbakiyesiparisler).
    std::function<void(QWidget *parent)> orderBalances;
    // The order lines of one stock item (Ttumsiparisler).
    std::function<void(QWidget *parent, int stokno)> itemOrders;
};

} // namespace morvex
