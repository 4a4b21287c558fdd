#pragma once

#include <QString>

namespace morvex {

// The order checks, in the order they run; the first that fails is the one the dealer sees.
enum class OrderCheck {
    Complete,
    NothingToSend, // no selected line
    NoDeliveryType,
    NoCargoKind,
    NoCargoCompany, // nothing, or the blank first entry, chosen in the company list
};

struct OrderChoices
{
    bool anyLineSelected = false;
    bool deliveryTypeChosen = false;
    bool cargoKindChosen = false;
    int cargoCompanyPosition = -1; // position in the company list; 0 is the blank entry
};

OrderCheck checkOrder(const OrderChoices &choices);

// What the confirmation window summarises, each value as the dealer sees it.
struct OrderSummary
{
    QString user; // session ADI
    QString account; // session CariAdi
    QString deliveryType;
    QString cargoKind;
    QString grandTotal; // the grand total exactly as its label shows it
    QString cargoCompany;
    QString message; // the dealer's message, with its own line breaks
};

// Seven lines joined by CR LF. Every prefix has its colon in the tenth column, so that the
// values line up in a fixed-pitch font; "Kargo    : " comes twice (kind, then company).
QString orderSummaryText(const OrderSummary &summary);

// The note a deleted basket line leaves on the server: its barcode and description as shown,
// joined by "-".
QString deletedLineNote(const QString &barkod, const QString &stokadi);

} // namespace morvex
