/*
 * Lists the four genuine-part grid columns: code, description, and the prices without and with
 * VAT.
 */
#include "gui/catalogue/GenuinePartColumns.h"

using namespace Qt::StringLiterals;

namespace morvex {

std::vector<GridColumn> genuinePartColumns()
{
    // Every other GridColumn member keeps its default value.
    const auto column = [](QString caption, QString field, int width, ColumnKind kind) {
        GridColumn c;
        c.caption = std::move(caption);
        c.field = std::move(field);
        c.width = width;
        c.kind = kind;
        return c;
    };
    // The starting widths add up to 1032: 275 + 429 + 156 + 172.
    return {
        column(u"Kod"_s, u"KOD"_s, 275, ColumnKind::Text),
        column(u"Açıklama"_s, u"ACIKLAMA"_s, 429, ColumnKind::Text),
        column(u"KDV Hariç"_s, u"KDVHARIC"_s, 156, ColumnKind::Number),
        column(u"KDV Dahil"_s, u"KDVDAHIL"_s, 172, ColumnKind::Number),
    };
}

} // namespace morvex
