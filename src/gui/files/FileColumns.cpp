/*
 * Builds the documents grid's column list in display order. Every column comes from one local
 * helper, so each column's shown and offered flags always match.
 */
#include "gui/files/FileColumns.h"

#include "core/files/FilesTexts.h"

using namespace Qt::StringLiterals;

namespace morvex {

std::vector<GridColumn> fileColumns()
{
    using enum ColumnKind;
    // Columns default to plain text with no alignment. Only the type, button and progress columns
    // pass a kind.
    const auto column = [](QString caption, QString field, int width, bool shown, ColumnKind kind = Text,
                            Qt::Alignment alignment = {}) {
        GridColumn c;
        c.caption = std::move(caption);
        c.field = std::move(field);
        c.width = width;
        c.shown = shown;
        // Offered follows shown. The hidden SIRANO and DOSYAYOL columns never appear in the column
        // chooser, while every shown column can be unchecked there.
        c.offered = shown;
        c.kind = kind;
        c.alignment = alignment;
        return c;
    };
    using namespace filestexts;
    return {
        column({}, u"SIRANO"_s, 60, col::Hidden), // the key
        column(typeColumn(), u"TUR"_s, 70, col::Shown, FileType, Qt::AlignCenter),
        column(descriptionColumn(), u"ACIKLAMA"_s, 620, col::Shown),
        column(downloadColumn(), {}, 110, col::Shown, Button), // no field: a button in every row
        column({}, u"DOSYAYOL"_s, 200, col::Hidden),
        column({}, u"ILERI"_s, 250, col::Shown, Progress), // the field name is its header
    };
}

} // namespace morvex
