#pragma once

#include "core/catalogue/DetailPrices.h"

class QWidget;

namespace morvex {

class RecordSet;
class ShellContext;

// How the stock detail window is opened and what confirming it sends. Everything runs on the
// UI thread over the main connection's clone, with the opener in reporting mode; a call that
// fails shows the connection-failure message. Cancelling sends nothing.
namespace stockdetail {

// For the current row of a catalogue set (the caller has positioned it by key). The basket is
// loaded first if it never was; an item the basket already holds opens its basket line instead,
// so the catalogue never adds a second line for it. Otherwise confirming sends SepetEkle and,
// when the server answers 1, reloads the basket.
void openForCatalogueRow(
    ShellContext &shell, QWidget *parent, RecordSet &set, detailprices::PriceSource source);

// For the current line of `sepet` (the caller has positioned it). Confirming sends
// SepetGuncelle, then reloads the basket (twice when the server answers 1).
void openForBasketLine(ShellContext &shell, QWidget *parent, RecordSet &sepet);

} // namespace stockdetail
} // namespace morvex
