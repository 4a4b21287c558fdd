/*
 * Holds the basket grid's column table and its per-role exceptions. Each entry gives a caption, a
 * field, whether the column is shown at start and whether the column chooser offers it. Some
 * entries add a display kind for numbers, the check box or stock status. availableFor then
 * overrides availability for two fields by the user's role, matching them by field name.
 */
#include "gui/basket/BasketColumns.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace morvex::basketgrid {

std::vector<GridColumn> columns()
{
    using enum ColumnKind;
    using col::Hidden, col::NotOffered, col::Offered, col::Shown;
    // Fourteen columns are shown at start, then come seventeen hidden ones the chooser offers,
    // then nineteen hidden and never offered, fifty in all. SIRANO sits in the last group because
    // BasketTab locates the focused line by it and reads the delete key from it, not for display.
    return {
        { u"Sipariş Tarihi"_s, u"VERILISTARIHI"_s, 1, Shown, Offered },
        { u"Barkod"_s, u"BARKOD"_s, 2, Shown, Offered },
        { u"Kod"_s, u"FINISHKOD"_s, 2, Shown, Offered },
        { u"Stok Açıklama"_s, u"STOKADI"_s, 3, Shown, Offered },
        { u"Miktar"_s, u"MIKTAR"_s, 1, Shown, Offered, Number },
        { u"Birim Fiyat"_s, u"BIRIMFIYAT"_s, 1, Shown, Offered, Number },
        { u"Tutar"_s, u"TUTAR"_s, 1, Shown, Offered, Number },
        { u"İndirim Oranı %"_s, u"INDIRIMORANI1"_s, 1, Shown, Offered, Number },
        { u"Net Fiyat"_s, u"NETBIRIMFIYAT"_s, 1, Shown, Offered, Number },
        { {}, u"KDV"_s, 1, Shown, Offered, Number },
        { u"Vergi Tutarı"_s, u"VERGITUTARI"_s, 1, Shown, Offered, Number },
        { u"Net Tutar"_s, u"NETTUTAR"_s, 1, Shown, Offered, Number },
        { u"Veren"_s, u"VEREN"_s, 1, Shown, Offered },
        { u"Durum"_s, u"DURUM"_s, 1, Shown, Offered, StockStatus },

        { u"Sipariş No"_s, u"SIPARISNO"_s, 0, Hidden, Offered, Number },
        { u"Tarih"_s, u"TARIH"_s, 1, Hidden, Offered },
        { u"OEMNo"_s, u"OEMNO"_s, 2, Hidden, Offered },
        { u"Kur"_s, u"KUR"_s, 1, Hidden, Offered },
        { u"Saat"_s, u"SAAT"_s, 1, Hidden, Offered },
        { u"Açıklama"_s, u"ACIKLAMA"_s, 1, Hidden, Offered },
        { {}, u"OEM1"_s, 1, Hidden, Offered },
        { {}, u"OEM2"_s, 1, Hidden, Offered },
        { {}, u"OEM3"_s, 1, Hidden, Offered },
        { {}, u"OEM4"_s, 1, Hidden, Offered },
        { {}, u"DIGERADI"_s, 1, Hidden, Offered },
        { {}, u"DPKOD"_s, 1, Hidden, Offered },
        { u"Marka"_s, u"MARKA"_s, 1, Hidden, Offered },
        { u"Model"_s, u"MODEL"_s, 1, Hidden, Offered },
        { u"Ana Grup"_s, u"ANAGRUP"_s, 1, Hidden, Offered },
        { u"Özel Kod"_s, u"OZELKOD"_s, 1, Hidden, Offered },
        { {}, u"PKOD"_s, 1, Hidden, Offered },

        { u"Seç"_s, u"SEC"_s, 1, Hidden, NotOffered, Check },
        { {}, u"SIRANO"_s, 0, Hidden, NotOffered, Number },
        { {}, u"CARINO"_s, 0, Hidden, NotOffered, Number },
        { {}, u"AKTAR"_s, 0, Hidden, NotOffered, Number },
        { {}, u"STOKNO"_s, 0, Hidden, NotOffered, Number },
        { {}, u"INDIRIMORANI2"_s, 1, Hidden, NotOffered, Number },
        { {}, u"INDIRIMORANI3"_s, 1, Hidden, NotOffered, Number },
        { u"İndirim Tutar"_s, u"INDIRIMTUTAR"_s, 1, Hidden, NotOffered, Number },
        { {}, u"KURTL"_s, 1, Hidden, NotOffered, Number },
        { {}, u"VERENIDNO"_s, 1, Hidden, NotOffered, Number },
        { {}, u"TESLIMID"_s, 1, Hidden, NotOffered, Number },
        { {}, u"KARGOID"_s, 1, Hidden, NotOffered, Number },
        { {}, u"IDNO"_s, 1, Hidden, NotOffered, Number },
        { {}, u"VERENSIRANO"_s, 1, Hidden, NotOffered, Number },
        { u"Cari Kod"_s, u"CARIKOD"_s, 1, Hidden, NotOffered },
        { u"Cari Adı"_s, u"CARIADI"_s, 1, Hidden, NotOffered },
        { {}, u"STOK_STOKNO"_s, 1, Hidden, NotOffered, Number },
        { {}, u"URETICIKODU"_s, 1, Hidden, NotOffered },
        { u"Kalan"_s, u"KALAN"_s, 1, Hidden, NotOffered, Number },
    };
}

// Matching goes by field name, so moving an entry in the table keeps its rule. For a staff role
// KALAN comes back true and for any other role false; DURUM is true unless basketStatusHidden is
// set. Every other column gives nullopt, and BasketTab then leaves its availability as it was.
std::optional<bool> availableFor(const GridColumn &column, const UserRole &role)
{
    if (column.field == u"KALAN")
        return role.staff;
    if (column.field == u"DURUM")
        return !role.basketStatusHidden;
    return std::nullopt;
}

} // namespace morvex::basketgrid
