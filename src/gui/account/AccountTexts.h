/*
 * Holds the Turkish display texts as inline functions, grouped by where they appear. Each returns
 * a QString from a u""_s literal, so no lookup or translation table is involved. Labels for
 * CaptionedValues rows and memo boxes end in a colon; window, tab, menu and button texts do not.
 */
#pragma once

#include <QString>

// Every text the account windows show besides their column captions (those stand in the column
// tables of AccountColumns.cpp): tab captions, window captions, menus, labels and messages.
namespace morvex::accounttexts {

using namespace Qt::StringLiterals;

// Tabs.
inline QString ordersTabCaption()
{
    // The \r\n splits the tab caption over two lines.
    return u"Sipariş\r\nDurumları"_s;
}
inline QString statementTabCaption()
{
    return u"Cari Ekstre"_s;
}
inline QString balancesTabCaption()
{
    return u"Bakiyeler"_s;
}

// Window captions.
inline QString orderDetailCaption()
{
    return u"Sipariş Ayrıntısı"_s;
}
inline QString orderMovementsCaption()
{
    return u"Sipariş Hareketleri"_s;
}
inline QString invoiceCaption()
{
    return u"Evrak Ayrıntısı"_s;
}
// Differs from invoiceCaption() only in the ending of its last word.
inline QString collectionCaption()
{
    return u"Evrak Ayrıntı"_s;
}
inline QString balancesCaption()
{
    return u"Bakiye Siparişler"_s;
}
// Returns the same text as changeBalance() in the menu group, but is a separate function, so
// editing one leaves the other unchanged; the same holds for changePriceCaption() and
// changePrice().
inline QString changeBalanceCaption()
{
    return u"Bakiye Değiştir"_s;
}
inline QString changePriceCaption()
{
    return u"Fiyat Değiştir"_s;
}

// Context menus.
inline QString inspectOrder()
{
    return u"Siparişi İncele"_s;
}
inline QString orderBalances()
{
    return u"Sipariş Bakiyeleriniz"_s;
}
inline QString allOrders()
{
    return u"Tüm Siparişler"_s;
}
inline QString inspectMovement()
{
    return u"Hareket İncele"_s;
}
inline QString deleteBalance()
{
    return u"Bakiyeyi Sil"_s;
}
inline QString changeBalance()
{
    return u"Bakiye Değiştir"_s;
}
inline QString changePrice()
{
    return u"Fiyat Değiştir"_s;
}

// Buttons.
inline QString close()
{
    return u"Kapat"_s;
}
inline QString saveExcel()
{
    return u"Excel Kaydet"_s;
}
inline QString change()
{
    return u"Değiştir"_s;
}
inline QString giveUp()
{
    return u"Vazgeç"_s;
}

// The order footer panel.
inline QString orderInfo()
{
    return u"Sipariş Bilgileri"_s;
}
inline QString orderState()
{
    return u"Sipariş Durumu:"_s;
}
inline QString deliveryKind()
{
    return u"Teslim Cinsi:"_s;
}
inline QString cargoKind()
{
    return u"Kargo Cinsi:"_s;
}
inline QString cargo()
{
    return u"Kargo:"_s;
}
inline QString giver()
{
    return u"Veren:"_s;
}
// These two head the read-only memo boxes of OrderSummaryPanel rather than value rows.
inline QString yourMessage()
{
    return u"Mesajınız:"_s;
}
inline QString receiverNote()
{
    return u"Siparişi Alanın Notu:"_s;
}

// Totals.
inline QString amountGroup()
{
    return u"Tutar"_s;
}
// Listed in the row order TotalsBox passes to CaptionedValues; row 4, the grand total, is the one
// shown bold.
inline QString total()
{
    return u"Toplam:"_s;
}
inline QString discountTotal()
{
    return u"İndirim Toplam:"_s;
}
inline QString subtotal()
{
    return u"Ara Toplam:"_s;
}
inline QString vat()
{
    return u"Vergi:"_s;
}
inline QString grandTotal()
{
    return u"Genel Toplam:"_s;
}

// Invoice header.
inline QString documentInfo()
{
    return u"Evrak Bilgileri"_s;
}
inline QString date()
{
    return u"Tarih:"_s;
}
inline QString documentKind()
{
    return u"Evrak Cinsi:"_s;
}
inline QString representative()
{
    return u"Temsilci:"_s;
}
inline QString documentNumber()
{
    return u"Evrak No:"_s;
}
inline QString dueDays()
{
    return u"Vade (Gün):"_s;
}

// Balances.
inline QString statusLegend()
{
    return u"Durum Açıklaması:"_s;
}
// The two questions ask for confirmation before a balance change; balanceChanged and priceChanged
// report that a change went through.
inline QString askDeleteBalance()
{
    return u"Sipariş Bakiyesini Silmek İstiyor musunuz ?"_s;
}
inline QString askChangeBalance()
{
    return u"Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"_s;
}
inline QString balanceChanged()
{
    return u"Bakiye Değiştirildi !"_s;
}
inline QString priceChanged()
{
    return u"Fiyat Değiştirildi !"_s;
}

// "Bakiye Değiştir".
inline QString barcode()
{
    return u"Barkod:"_s;
}
inline QString description()
{
    return u"Açıklama:"_s;
}
inline QString finishCode()
{
    return u"Finish Kod:"_s;
}
inline QString brand()
{
    return u"Marka:"_s;
}
inline QString model()
{
    return u"Model:"_s;
}
// The three quantity labels of "Bakiye Değiştir" come before the old and new balance.
inline QString orderedQuantity()
{
    return u"Alınan sipariş:"_s;
}
inline QString delivered()
{
    return u"Teslim Edilen:"_s;
}
inline QString onHand()
{
    return u"Elimizde:"_s;
}
inline QString oldBalance()
{
    return u"Eski bakiye:"_s;
}
inline QString newBalance()
{
    return u"Yeni bakiye:"_s;
}

// "Fiyat Değiştir".
inline QString price()
{
    return u"Fiyat:"_s;
}
inline QString discountPercent()
{
    return u"İndirim Oranı %:"_s;
}
inline QString netPrice()
{
    return u"Net Fiyat:"_s;
}
inline QString vatInclusivePrice()
{
    return u"KDV Dahil Fiyat:"_s;
}

} // namespace morvex::accounttexts
