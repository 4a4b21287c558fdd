/*
 * Checks a dealer's order choices in a fixed order, builds the confirmation summary text and forms
 * the note left by a deleted basket line.
 */
#include "core/basket/OrderRules.h"

using namespace Qt::StringLiterals;

namespace morvex {

OrderCheck checkOrder(const OrderChoices &choices)
{
    if (!choices.anyLineSelected)
        return OrderCheck::NothingToSend;
    if (!choices.deliveryTypeChosen)
        return OrderCheck::NoDeliveryType;
    if (!choices.cargoKindChosen)
        return OrderCheck::NoCargoKind;
    // Position 0 is the blank entry and -1 means nothing chosen, so both fail here.
    if (choices.cargoCompanyPosition <= 0)
        return OrderCheck::NoCargoCompany;
    return OrderCheck::Complete;
}

QString orderSummaryText(const OrderSummary &s)
{
    const QString crlf = u"\r\n"_s;
    return u"Kullanıcı: "_s + s.user + crlf + u"Cari     : "_s + s.account + crlf + u"Teslim   : "_s
        + s.deliveryType + crlf + u"Kargo    : "_s + s.cargoKind + crlf + u"Tutar    : "_s + s.grandTotal
        + crlf + u"Kargo    : "_s + s.cargoCompany + crlf + u"Açıklama : "_s + s.message;
}

QString deletedLineNote(const QString &barkod, const QString &stokadi)
{
    return barkod + u'-' + stokadi;
}

} // namespace morvex
