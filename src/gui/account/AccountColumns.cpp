/*
 * Builds the column tables for the account windows' grids. Each function returns a new vector of
 * GridColumn whose entries follow the order they are listed in. Three local helpers keep the
 * entries short: column fills every field, internal makes a weight-1 column that is neither shown
 * nor offered, and multiLine makes a MultiLine column with a set width. orderLines serves three
 * grids from one shared list and switches entries on its OrderLinesGrid argument, while the other
 * tables are fixed lists. Nothing is cached, so every call builds its captions and vector anew.
 */
#include "gui/account/AccountColumns.h"

using namespace Qt::StringLiterals;

namespace morvex::accountgrid {

namespace {

using enum ColumnKind;
using col::Hidden, col::NotOffered, col::Offered, col::Shown;

// Fills the GridColumn aggregate in member order: caption, field, weight, shown, offered, kind,
// alignment. The default alignment {} is an empty flag set, and only statement() passes one
// explicitly.
GridColumn column(QString caption, QString field, int weight, bool shown, bool offered,
    ColumnKind kind = Text, Qt::Alignment alignment = {})
{
    return GridColumn { std::move(caption), std::move(field), weight, shown, offered, kind, alignment };
}

// A column the user never sees: keys and values the windows read.
GridColumn internal(QString field, QString caption = {})
{
    // Weight 1, Hidden and NotOffered are fixed here, so nothing a caller passes can make such a
    // column visible or addable. The caption is optional and most callers leave it empty.
    return column(std::move(caption), std::move(field), 1, Hidden, NotOffered);
}

GridColumn multiLine(QString caption, QString field, bool shown, bool offered)
{
    // Built as a weight-1 MultiLine column, then given a width of 200 afterwards, because the
    // column helper takes no width.
    GridColumn c = column(std::move(caption), std::move(field), 1, shown, offered, MultiLine);
    c.width = 200;
    return c;
}

// Used only by statement(). The left and right flags also centre vertically, and Qt::AlignCenter
// covers both axes alone.
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignCenter;

} // namespace

// Nineteen entries: fifteen from column and multiLine, and four internal ones. Every visible one
// starts shown except SATICINOTU, which is also not offered; CARIKOD and CARIADI start hidden but
// offered.
std::vector<GridColumn> orders()
{
    return {
        column(u"Sipariş No"_s, u"IDNO"_s, 1, Shown, Offered, Number),
        column(u"Tarih"_s, u"TARIH"_s, 1, Shown, Offered),
        column(u"Kargo Türü"_s, u"KARGO"_s, 1, Shown, Offered),
        column(u"Teslim"_s, u"TESLIM"_s, 1, Shown, Offered),
        column(u"Veren"_s, u"VEREN"_s, 1, Shown, Offered),
        column(u"Vergi Tutarı"_s, u"VERGI"_s, 1, Shown, Offered, Number),
        column(u"Net Tutar"_s, u"NETTUTAR"_s, 1, Shown, Offered, Number),
        column(u"Tutar"_s, u"TUTAR"_s, 1, Shown, Offered, Number),
        column(u"Durum"_s, u"DURUM"_s, 1, Shown, Offered),
        column(u"Kargo Adı"_s, u"KARGOADI"_s, 1, Shown, Offered),
        multiLine(u"Verenin Notu"_s, u"VERENINNOTU"_s, Shown, Offered),
        multiLine(u"Alanın Notu"_s, u"ALANNOTU"_s, Shown, Offered),
        multiLine(u"Satıcı Notu"_s, u"SATICINOTU"_s, Hidden, NotOffered), // staff types only
        column(u"Cari Kod"_s, u"CARIKOD"_s, 1, Hidden, Offered),
        column(u"Cari Adı"_s, u"CARIADI"_s, 1, Hidden, Offered),
        internal(u"KUR"_s, u"Kur"_s),
        internal(u"KURTL"_s, u"Kur TL"_s),
        internal(u"VERENIDNO"_s),
        internal(u"CARINO"_s),
    };
}

std::vector<GridColumn> orderLines(OrderLinesGrid grid)
{
    // For a valid argument exactly one flag is true, and each marks where its grid departs from
    // the shared list. Counting the pushes below gives 51 columns for Detail, 56 for Movements and
    // 57 for Balances. Movements differs from Balances only in the FINISHKOD caption, in OEMNO
    // being shown, and in lacking CARINO.
    const bool detail = grid == OrderLinesGrid::Detail;
    const bool movements = grid == OrderLinesGrid::Movements;
    const bool balances = grid == OrderLinesGrid::Balances;

    std::vector<GridColumn> c;
    c.push_back(column(u"Sipariş Tarihi"_s, u"VERILISTARIHI"_s, 1, Shown, Offered));
    c.push_back(column(u"Barkod"_s, u"BARKOD"_s, 2, Shown, Offered));
    // The field is FINISHKOD in every grid; only the heading changes, "Kod" in Balances and
    // "FinishKod" in the other two.
    c.push_back(column(balances ? u"Kod"_s : u"FinishKod"_s, u"FINISHKOD"_s, 2, Shown, Offered));
    // The balances list keeps the OEM number among the columns the user may add.
    c.push_back(column(u"OEMNo"_s, u"OEMNO"_s, 2, !balances, Offered));
    c.push_back(column(u"Stok Açıklama"_s, u"STOKADI"_s, 3, Shown, Offered));
    c.push_back(column(u"Miktar"_s, u"MIKTAR"_s, 1, Shown, Offered, Number));
    c.push_back(column(u"Birim Fiyat"_s, u"BIRIMFIYAT"_s, 1, Shown, Offered, Number));
    c.push_back(column(u"Tutar"_s, u"TUTAR"_s, 1, Shown, Offered, Number));
    c.push_back(column(u"İn.Oranı%"_s, u"INDIRIMORANI1"_s, 1, Shown, Offered, Number));
    c.push_back(column(u"Net Fiyat"_s, u"NETBIRIMFIYAT"_s, 1, Shown, Offered, Number));
    c.push_back(column({}, u"KDV"_s, 1, Shown, Offered, Number));
    c.push_back(column(u"Vergi Tutarı"_s, u"VERGITUTARI"_s, 1, Shown, Offered, Number));
    c.push_back(column(u"Net Tutar"_s, u"NETTUTAR"_s, 1, Shown, Offered, Number));
    c.push_back(column(u"Veren"_s, u"VEREN"_s, 1, Shown, Offered));
    c.push_back(column(u"Teslim Edilen"_s, u"TESLIMEDILEN"_s, 1, Shown, Offered, Number));
    c.push_back(column(u"Kalan Bakiye"_s, u"KALAN"_s, 1, Shown, Offered, Number));
    // Detail has no status column; Movements and Balances show DURUM with the StockStatus kind.
    if (!detail)
        c.push_back(column(u"Durum"_s, u"DURUM"_s, 1, Shown, Offered, StockStatus));

    // Weight 0: shown on request, it takes no width from the weight rule.
    c.push_back(column(u"Sipariş No"_s, u"SIPARISNO"_s, 0, Hidden, detail));
    // Fifteen columns that start hidden but stay addable in all three grids. The first element is
    // spelled std::pair so the braced pairs after it deduce to the same type, and the captionless
    // ones pass QString().
    for (const auto &[caption, field] :
        { std::pair { u"Tarih"_s, u"TARIH"_s }, { u"Kur"_s, u"KUR"_s }, { u"Saat"_s, u"SAAT"_s },
            { u"Açıklama"_s, u"ACIKLAMA"_s }, { QString(), u"OEM1"_s }, { QString(), u"OEM2"_s },
            { QString(), u"OEM3"_s }, { QString(), u"OEM4"_s }, { QString(), u"DIGERADI"_s },
            { QString(), u"DPKOD"_s }, { u"Marka"_s, u"MARKA"_s }, { u"Model"_s, u"MODEL"_s },
            { u"Ana Grup"_s, u"ANAGRUP"_s }, { u"Özel Kod"_s, u"OZELKOD"_s }, { QString(), u"PKOD"_s } })
        c.push_back(column(caption, field, 1, Hidden, Offered));

    // Switched by the customer type.
    if (!detail) {
        // Present only outside Detail. Unlike internal(), these carry a caption or a Number kind,
        // though ALINANSIPARIS and VERILENSIPARIS have an empty caption.
        c.push_back(column(u"İlk Fiyat"_s, u"ILKFIYAT"_s, 1, Hidden, NotOffered, Number));
        c.push_back(column(u"Eldeki"_s, u"ELDEKI"_s, 1, Hidden, NotOffered));
        c.push_back(column({}, u"ALINANSIPARIS"_s, 1, Hidden, NotOffered, Number));
        c.push_back(column({}, u"VERILENSIPARIS"_s, 1, Hidden, NotOffered, Number));
        c.push_back(internal(u"STOKHAR_NO"_s));
    }

    // From here on every entry is internal and common to all three grids, except CARINO, which
    // Movements leaves out.
    c.push_back(internal(u"SIRANO"_s));
    if (!movements)
        c.push_back(internal(u"CARINO"_s));
    for (const QString &field : { u"AKTAR"_s, u"STOKNO"_s, u"INDIRIMORANI2"_s, u"INDIRIMORANI3"_s })
        c.push_back(internal(field));
    // INDIRIMTUTAR, CARIKOD and CARIADI are the internal entries here given a caption; the loops
    // around them add captionless ones.
    c.push_back(internal(u"INDIRIMTUTAR"_s, u"İndirim Tutar"_s));
    for (const QString &field :
        { u"KURTL"_s, u"VERENIDNO"_s, u"TESLIMID"_s, u"KARGOID"_s, u"IDNO"_s, u"VERENSIRANO"_s })
        c.push_back(internal(field));
    c.push_back(internal(u"CARIKOD"_s, u"Cari Kod"_s));
    c.push_back(internal(u"CARIADI"_s, u"Cari Adı"_s));
    for (const QString &field : { u"STOK_STOKNO"_s, u"URETICIKODU"_s, u"TESLIM"_s, u"KARGO"_s })
        c.push_back(internal(field));
    return c;
}

// Eleven entries: nine shown and offered, two internal. Number columns are right-aligned and text
// left-aligned. ACIKLAMA is the only entry with a weight above 1.
std::vector<GridColumn> statement()
{
    return {
        column(u"Tarih"_s, u"TARIH"_s, 1, Shown, Offered, Text, kLeft),
        column(u"Tür Adı"_s, u"TURADI"_s, 1, Shown, Offered, Text, kLeft),
        column(u"Evrak No"_s, u"EVRAK"_s, 1, Shown, Offered, Text, kLeft),
        column(u"Borç"_s, u"BORC"_s, 1, Shown, Offered, Number, kRight),
        column(u"Alacak"_s, u"ALACAK"_s, 1, Shown, Offered, Number, kRight),
        column(u"Kur"_s, u"KUR"_s, 1, Shown, Offered, Text, kLeft),
        column(u"Bakiye"_s, u"BAKIYE"_s, 1, Shown, Offered, Number, kRight),
        column({}, u"D"_s, 1, Shown, Offered, Text, kCentre), // headed by its field name
        column(u"Açıklama"_s, u"ACIKLAMA"_s, 3, Shown, Offered, Text, kLeft),
        internal(u"CARINO"_s),
        internal(u"IDNO"_s),
    };
}

// Sixty-three entries: 17 shown, 14 hidden but offered, and 32 internal, added by three pair and
// field loops and one counted loop.
std::vector<GridColumn> invoiceLines()
{
    std::vector<GridColumn> c = {
        column(u"Oem No"_s, u"OEMNO"_s, 1, Shown, Offered),
        column(u"Açıklama"_s, u"STOKADI"_s, 1, Shown, Offered),
        column(u"Finish Kod"_s, u"FINISHKOD"_s, 1, Shown, Offered),
        column(u"Marka"_s, u"MARKA"_s, 1, Shown, Offered),
        column(u"Model"_s, u"MODEL"_s, 1, Shown, Offered),
        column(u"Ana Grup"_s, u"ANAGRUP"_s, 1, Shown, Offered),
        column(u"Birim"_s, u"BIRIM"_s, 1, Shown, Offered),
        column(u"Miktar"_s, u"STOKHAR_MIKTAR"_s, 1, Shown, Offered, Number),
        column(u"Birim Fiyat"_s, u"STOKHAR_TLBIRIMFIYATI"_s, 1, Shown, Offered, Number),
        column(u"Tutar"_s, u"STOKHAR_TLTUTAR"_s, 1, Shown, Offered, Number),
        column(u"%İnd1 "_s, u"STOKHAR_INDIRIM1"_s, 1, Shown, Offered, Number),
        column(u"%İnd2"_s, u"STOKHAR_INDIRIM2"_s, 1, Shown, Offered, Number),
        column(u"Kdv"_s, u"KDV"_s, 1, Shown, Offered, Number),
        column(u"İndirim Tutarı"_s, u"STOKHAR_TOPLAMINDIRIM"_s, 1, Shown, Offered, Number),
        column(u"Masraf Toplamı"_s, u"STOKHAR_TOPLAMMASRAF"_s, 1, Shown, Offered, Number),
        column(u"Net Birim Fiyat"_s, u"STOKHAR_NETTLBIRIMFIYATI"_s, 1, Shown, Offered, Number),
        column(u"Net Tutar"_s, u"STOKHAR_NETTLTUTAR"_s, 1, Shown, Offered, Number),
    };
    // Each pair is (caption, field); these go in Hidden but Offered, so the user may add them.
    for (const auto &[caption, field] :
        { std::pair { u"Özel Kod"_s, u"OZELKOD"_s }, { u"Barkod"_s, u"BARKOD"_s },
            { u"Tarih"_s, u"STOKHAR_HAREKETTARIHI"_s }, { u"Türü"_s, u"STOKHAR_HAREKETTIPI2"_s },
            { u"Evrak No"_s, u"EVRAKNO"_s }, { u"Vergi"_s, u"STOKHAR_TLVERGI"_s },
            { u"İrsaliye No"_s, u"IRSALIYEEVRAKNO"_s }, { u"İrsaliye Tarihi"_s, u"STOKHAR_IRSTARIHI"_s },
            { u"Açıklama"_s, u"SATIRACIKLMASI"_s }, { u"Saat"_s, u"STOKHAR_SAAT"_s },
            { u"Vade(Gün)"_s, u"STOKHAR_VADE"_s }, { u"Sipariş EvrakNo"_s, u"SIPARISEVRAKNO"_s },
            { u"Sipariş Tarihi"_s, u"SIPARISTARIHI"_s }, { u"İrsaliye Tipi"_s, u"IRSALIYETIP2"_s } })
        c.push_back(column(caption, field, 1, Hidden, Offered));
    // i runs from 3 to 8, adding STOKHAR_INDIRIM3 captioned "%İnd3" through STOKHAR_INDIRIM8
    // captioned "%İnd8", six internal discounts after the two shown ones. arg fills the %1 marker,
    // and the % before İnd is not a marker, so it stays literal.
    for (int i = 3; i <= 8; ++i)
        c.push_back(internal(u"STOKHAR_INDIRIM%1"_s.arg(i), u"%İnd%1"_s.arg(i)));
    // These pairs are (caption, field) too, but internal takes the field first, so the call swaps
    // them.
    for (const auto &[caption, field] : { std::pair { u"Döviz Birim Fiyat"_s, u"STOKHAR_DOVIZBIRIMFIYATI"_s },
             { u"Döviz Vergi"_s, u"STOKHAR_DOVIZVERGI"_s }, { u"Döviz Tutar"_s, u"STOKHAR_DOVIZTUTAR"_s },
             { u"Parti"_s, u"STOKHAR_PARTI"_s }, { u"Beden"_s, u"STOKHAR_BEDEN"_s },
             { u"Renk"_s, u"STOKHAR_RENK"_s }, { u"%Masraf1"_s, u"STOKHAR_MASRAF1"_s },
             { u"%Masraf2"_s, u"STOKHAR_MASRAF2"_s },
             { u"Döviz İndirim Tutar"_s, u"STOKHAR_DOVIZTOPLAMINDIRIM"_s },
             { u"Döviz Masraf Tutarı"_s, u"STOKHAR_DOVIZTOPLAMMASRAF"_s },
             { u"Net Döviz Birim Fiyat"_s, u"STOKHAR_NETDOVIZBIRIMFIYATI"_s },
             { u"Net Döviz Tutar"_s, u"STOKHAR_NETDOVIZTUTAR"_s }, { u"KurTL"_s, u"STOKHAR_KURTL"_s },
             { u"Satıcısı"_s, u"SATICIADI"_s } })
        c.push_back(internal(field, caption));
    // Twelve captionless internal fields close the table.
    for (const QString &field :
        { u"SIPARISTIPI"_s, u"IRSALIYETIPINO"_s, u"STOKCARIKOD"_s, u"SUBE_NO"_s, u"STOKHAR_CARINO"_s,
            u"KUR_KURSIMGE"_s, u"URETICIKODU"_s, u"DPKOD"_s, u"ENADI"_s, u"PKOD"_s, u"BELGENO"_s, u"IDNO"_s })
        c.push_back(internal(field));
    return c;
}

// Twelve entries: six shown, three hidden but offered, three internal. Only Tutar has the Number
// kind. The fields are mixed-case words, some with spaces, unlike the upper-case fields of the
// other tables.
std::vector<GridColumn> collection()
{
    // Headed by the field names themselves.
    return {
        column({}, u"Tarih"_s, 1, Shown, Offered),
        column({}, u"Türü"_s, 1, Shown, Offered),
        column({}, u"Cins"_s, 1, Shown, Offered),
        column({}, u"Vade"_s, 1, Shown, Offered),
        column({}, u"Tutar"_s, 1, Shown, Offered, Number),
        column({}, u"Açıklama"_s, 1, Shown, Offered),
        column({}, u"EvrakNo"_s, 1, Hidden, Offered),
        column({}, u"Ref"_s, 1, Hidden, Offered),
        column({}, u"Saat"_s, 1, Hidden, Offered),
        internal(u"Kur"_s),
        internal(u"KurTL"_s),
        internal(u"Döviz Tutar"_s),
    };
}

} // namespace morvex::accountgrid
