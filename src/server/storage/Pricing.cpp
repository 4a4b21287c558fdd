/*
 * Prices basket and order lines and the stock items shown to an account, and folds search text
 * into the catalogue's key form. round2 rounds each amount as soon as it is computed, so every
 * later amount is built on already-rounded values.
 */
#include "server/storage/Pricing.h"

#include "core/data/NumberFormat.h"

namespace morvex::server {

LineAmounts lineAmounts(double miktar, double birimFiyat, double indirimOrani, double kdvOrani)
{
    LineAmounts a;
    // Example with quantity 3, price 12.50, 10% discount and 20% VAT: tutar 37.50, discount 3.75,
    // net 33.75, net unit price 11.25, VAT 6.75, total with VAT 40.50.
    a.tutar = round2(miktar * birimFiyat);
    a.indirimTutar = round2(a.tutar * indirimOrani / 100.0);
    a.netTutar = round2(a.tutar - a.indirimTutar);
    // The net unit price is rounded from the unit price on its own. Multiplied by the quantity, it
    // can differ from netTutar by a few kuruş.
    a.netBirimFiyat = round2(birimFiyat - birimFiyat * indirimOrani / 100.0);
    a.vergiTutari = round2(a.netTutar * kdvOrani / 100.0);
    a.kdvliTutar = round2(a.netTutar + a.vergiTutari);
    return a;
}

AccountPrice accountPrice(
    double stokFiyat, bool kampanyali, double kampanyaFiyati, double indirim, int kdv, int musteriTipi)
{
    AccountPrice p;
    p.eskiFiyat = stokFiyat;
    // All three conditions must hold. A flagged item with a campaign price of 0, or any item for
    // customer type 4, falls back to the stock price less the account's discount.
    if (kampanyali && musteriTipi != 4 && kampanyaFiyati > 0) {
        p.kampanyali = 1;
        p.fiyat = kampanyaFiyati;
        p.indirim = 0;
    } else {
        p.fiyat = stokFiyat;
        p.indirim = indirim;
    }
    p.netFiyat = round2(p.fiyat - p.fiyat * p.indirim / 100.0);
    // kdv is an integer percent; dividing by 100.0 keeps the division in floating point, so 18
    // gives a factor of 1.18 rather than 1.
    p.kdvDahil = round2(p.netFiyat * (1.0 + kdv / 100.0));
    return p;
}

QString searchKey(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        switch (c) {
        case u'\u00E7':
        case u'\u00C7': c = u'C'; break;
        case u'\u011F':
        case u'\u011E': c = u'G'; break;
        case u'\u0131':
        case u'\u0130':
        // Dotless ı, dotted İ and plain i all fold to 'I', so searches match whichever of the
        // three was typed.
        case u'i': c = u'I'; break;
        case u'\u00F6':
        case u'\u00D6': c = u'O'; break;
        case u'\u015F':
        case u'\u015E': c = u'S'; break;
        case u'\u00FC':
        case u'\u00DC': c = u'U'; break;
        default:
            if (QChar(c).isLetterOrNumber())
                c = QChar(c).toUpper().unicode();
            else
                c = u' ';
        }
        out.append(QChar(c));
    }
    // simplified() trims the ends and collapses each run of blanks into one, so "fren,, balata."
    // becomes "FREN BALATA".
    return out.simplified();
}

QString compactKey(QStringView text)
{
    QString key = searchKey(text);
    // Example: "ab-12 c" becomes "AB 12 C" in searchKey, then "AB12C" here.
    key.remove(QChar(u' '));
    return key;
}

} // namespace morvex::server
