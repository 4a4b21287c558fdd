#pragma once

#include <QString>

// Every text the basket tab and the order confirmation window show, in one place.
namespace morvex::baskettexts {

using namespace Qt::StringLiterals;

inline QString tabCaption()
{
    return u"Sepet"_s;
}

// Choices under the grid.
inline QString deliveryGroup()
{
    return u"Teslim Durumu"_s;
}
inline QString cargoKindGroup()
{
    return u"Kargo Türleri"_s;
}
inline QString cargoGroup()
{
    return u"Kargo"_s;
}
inline QString messageGroup()
{
    return u"Mesaj"_s;
}

// Totals.
inline QString totalCaption()
{
    return u"Toplam:"_s;
}
inline QString discountCaption()
{
    return u"İndirim Toplam:"_s;
}
inline QString netCaption()
{
    return u"Ara Toplam:"_s;
}
inline QString vatCaption()
{
    return u"Vergi:"_s;
}
inline QString grandTotalCaption()
{
    return u"Genel Toplam:"_s;
}

// Buttons.
inline QString send()
{
    return u"Gönder"_s;
}
inline QString saveExcel()
{
    return u"Excel Kaydet"_s;
}

// Context menu `PopupMenu1`.
inline QString changeLine()
{
    return u"Satır Değiştir"_s;
}
inline QString deleteLine()
{
    return u"Satır Sil"_s;
}
inline QString deleteAll()
{
    return u"Hepsini Sil"_s;
}

// Questions and messages. The trailing blanks and the missing question marks are as the
// dealers know them.
inline QString deleteLineQuestion()
{
    return u"Satırı silmek istiyor musunuz "_s;
}
inline QString lineDeleted()
{
    return u"Satır silindi !"_s;
}
inline QString deleteAllQuestion()
{
    return u"Tüm Sepeti Silmek İstiyor musunuz "_s;
}
inline QString basketDeleted()
{
    return u"Sepet Silindi !"_s;
}

// The order checks, in their order.
inline QString nothingToSend()
{
    return u"Gönderilecek Parça Yok "_s;
}
inline QString chooseDeliveryType()
{
    return u"Lütfen Teslim Durumu Seçiniz !"_s;
}
inline QString chooseCargoKind()
{
    return u"Lütfen Kargo Türünü Seçiniz !"_s;
}
inline QString chooseCargoCompany()
{
    return u"Lütfen Kargo  Seçiniz !"_s; // two blanks
}

inline QString orderSent()
{
    return u"Siparişiniz Gönderildi !"_s;
}
inline QString orderFailed()
{
    return u"Sipariş Göndermede Hata"_s;
}

// The confirmation window TONAYSIP.
inline QString confirmationCaption()
{
    return u"Sipariş Onay"_s;
}
inline QString confirmationQuestion()
{
    return u"Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"_s;
}
inline QString yes()
{
    return u"Evet"_s;
}
inline QString no()
{
    return u"Hayır"_s;
}

} // namespace morvex::baskettexts
