/*
 * Holds the Turkish captions, hints, panel labels, menu items and date format of the customer
 * selection window and its date dialog. Each is an inline function returning a new QString, so the
 * windows carry no literal text of their own.
 */
#pragma once

#include <QString>

// Every text the customer selection and its date dialog show, in one place.
namespace morvex::stafftexts {

using namespace Qt::StringLiterals;

inline QString windowCaption()
{
    return u"Cari Seçimi"_s;
}

// Hints of the eight picture buttons, left to right. A two-part hint breaks after its first part.
inline QString allAccountsHint()
{
    // Tseccari's buttonLooks pairs each hint with an icon in this same left-to-right order.
    return u"Tüm Carileri Listeler"_s;
}
inline QString basketHint()
{
    return u"Sipariş sepetinde \nstok olan carileri listeler."_s;
}
inline QString newOrdersHint()
{
    return u"Yeni Alınan \nSiparişleri Listeler"_s;
}
inline QString approvedHint()
{
    return u"Onaylanan Siparişler"_s;
}
inline QString seenHint()
{
    return u"Görülen Siparişler"_s;
}
inline QString partlyPreparedHint()
{
    return u"Eksik Hazırlanan siparişler"_s;
}
inline QString preparedHint()
{
    return u"Hazırlanan Siparişler"_s;
}
inline QString dispatchedHint()
{
    return u"Sevk Edilen Siparişler"_s;
}

inline QString chooseButton()
{
    return u"Seç"_s;
}
inline QString cancelButton()
{
    return u"Vazgeç"_s;
}

// The account panel.
inline QString panelTitle()
{
    return u"Cari Bilgileri"_s;
}
// Tseccari::buildPanel lays out the fifteen labels from here to bakiyeLabel in order and later
// finds a value by its label text in panelValue. The label texts must therefore stay distinct and
// keep the same order as the values that showPanel writes.
inline QString carikodLabel()
{
    return u"CariKod:"_s;
}
inline QString cariAdiLabel()
{
    return u"Cari Adı:"_s;
}
inline QString yetkiliLabel()
{
    return u"Yetkili:"_s;
}
inline QString ozelKodLabel()
{
    return u"Özel Kod:"_s;
}
inline QString anaGrupLabel()
{
    return u"Ana Grup:"_s;
}
inline QString altGrupLabel()
{
    return u"Alt Grup:"_s;
}
inline QString adresLabel()
{
    return u"Adres:"_s;
}
inline QString vergiLabel()
{
    return u"Vergi D.:"_s;
}
inline QString telefonLabel()
{
    return u"Telefon:"_s;
}
inline QString faxLabel()
{
    return u"Fax:"_s;
}
inline QString gsmLabel()
{
    return u"Gsm:"_s;
}
inline QString emailLabel()
{
    return u"E-mail:"_s;
}
inline QString indirimLabel()
{
    return u"İndirim %:"_s;
}
inline QString vadeLabel()
{
    return u"Vade (Gün):"_s;
}
inline QString bakiyeLabel()
{
    return u"Bakiye:"_s;
}

// The context menu.
inline QString accountSummaryItem()
{
    return u"Cari Özeti Göster"_s;
}
inline QString balancesItem()
{
    return u"Bakiyelerini Göster"_s;
}
inline QString purchasesAndSalesItem()
{
    return u"Cari Alış Satış Tablosu (Satıcılı)"_s;
}
inline QString allReceivablesItem()
{
    return u"Cari Toplu Alacak Vadeleri"_s;
}

// The date dialog.
inline QString dateDialogCaption()
{
    return u"Tarih Seç"_s;
}
// Both date fields carry this label.
inline QString dateLabel()
{
    // Because both fields show the same text, a dialog that asks for two dates tells them apart
    // only by their position.
    return u"Tarih 1:"_s;
}
inline QString dateFormat()
{
    // A QDate format pattern: day and month always take two digits and the year four, joined by
    // dots.
    return u"dd.MM.yyyy"_s;
}

} // namespace morvex::stafftexts
