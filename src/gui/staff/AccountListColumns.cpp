/*
 * Builds the account list's column set anew on each call. The eleven columns shown at start come
 * first, in their listed order, followed by twenty-six columns that start hidden; every column is
 * offered in the column chooser.
 */
#include "gui/staff/AccountListColumns.h"

using namespace Qt::StringLiterals;

namespace morvex {

std::vector<GridColumn> accountListColumns()
{
    // Shown at start, then the ones the user may show from the column chooser.
    static const QStringView shown[] = { u"CARIKOD", u"CARIADI", u"SATICISI", u"TLBAKIYE", u"DURUM", u"SEPET",
        u"ALINDI", u"ONAYLANDI", u"GORULDU", u"HAZIRLANDI", u"PARCALIHAZIRLANDI" };
    static const QStringView hidden[] = { u"CARINO", u"OZELKOD", u"KOD1", u"KOD2", u"KOD3", u"KOD4", u"KOD5",
        u"TEL1", u"TEL2", u"ILCE", u"IL", u"GSM", u"YETKILI", u"INDIRIM", u"VADE", u"VADEKONTROLGUN",
        u"VADEKONTROLAY", u"VERGIDAIRESI", u"VERGINO", u"ADRES1", u"ADRES2", u"ANAGRUP", u"ALTGRUP", u"FAX1",
        u"FAX2", u"EMAIL" };
    // Each field name is copied into an owned QString, so the returned columns do not refer to the
    // static views.
    std::vector<GridColumn> columns;
    for (QStringView field : shown)
        columns.push_back({ .field = field.toString(), .shown = col::Shown, .offered = col::Offered });
    for (QStringView field : hidden)
        columns.push_back({ .field = field.toString(), .shown = col::Hidden, .offered = col::Offered });
    return columns;
}

} // namespace morvex
