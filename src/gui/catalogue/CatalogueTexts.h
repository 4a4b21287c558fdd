#pragma once

#include <QString>

// Every text the catalogue screens show, in one place: the stock list, the genuine-part price
// tab, the new and campaign products and the stock detail window.
namespace morvex::cataloguetexts {

using namespace Qt::StringLiterals;

inline QString stockTabCaption()
{
    return u"Stok\r\nListesi"_s;
}
// The caption after a failed search or a clear: one line.
inline QString stockTabPlainCaption()
{
    return u"Stok Listesi"_s;
}
inline QString genuineTabCaption()
{
    return u"Orjinal\r\nFiyatlar"_s;
}

inline QString tooShort()
{
    return u"Lütfen en az 3 harf giriniz !"_s;
}

// Context menu `popstok`.
inline QString addToBasket()
{
    return u"Sepete Ekle"_s;
}
inline QString orderBalances()
{
    return u"Sipariş Bakiyeleriniz"_s;
}
inline QString showOrders()
{
    return u"Siparişleri Göster"_s;
}

inline QString clearHint()
{
    return u"Temizle"_s;
}

inline QString newStockTabCaption()
{
    return u"Yeni\r\nStoklar"_s;
}
inline QString campaignTabCaption()
{
    return u"Kampanyalı"_s;
}

// The stock detail window (Tstokayarinti).
namespace detail {
inline QString windowCaption()
{
    return u"Sepete Ekle"_s;
}
inline QString barkod()
{
    return u"Barkod:"_s;
}
inline QString adi()
{
    return u"Açıklama:"_s;
}
inline QString finishkod()
{
    return u"Finish Kod:"_s;
}
inline QString marka()
{
    return u"Marka:"_s;
}
inline QString model()
{
    return u"Model:"_s;
}
inline QString adet()
{
    return u"Adet:"_s;
}
inline QString birimfiyat()
{
    return u"Fiyat:"_s;
}
inline QString kdvdahiltutar()
{
    return u"KDV Dahil:"_s;
}
inline QString geneltutar()
{
    return u"Tutar:"_s;
}
inline QString confirm()
{
    return u"Sipariş ekle"_s;
}
inline QString cancel()
{
    return u"Vazgeç"_s;
}
// The discount row's caption `indirimoran`; two blanks before "%".
inline QString discountPlain()
{
    return u"İndirim:"_s;
}
inline QString discountRate(const QString &rateAsDisplayed)
{
    return u"İndirim:  % "_s + rateAsDisplayed;
}
inline QString discountCampaign()
{
    return u"Kampanyalı"_s;
}
inline QString discountZero()
{
    return u"İndirim:  % 0"_s;
}
// A cost that cannot be read stops the opening; a quantity that cannot be read stops the sending.
inline QString unreadableCost(const QString &maliyet)
{
    return u"Maliyet okunamadı: \""_s + maliyet + u"\""_s;
}
inline QString unreadableQuantity(const QString &adet)
{
    return u"Adet okunamadı: \""_s + adet + u"\""_s;
}
} // namespace detail

} // namespace morvex::cataloguetexts
