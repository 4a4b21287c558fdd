/*
 * Exports chosen grid rows and columns to a spreadsheet workbook through libxlsxwriter. writeXlsx
 * checks the sheet limits and the target folder, then writes into a temporary file beside the
 * target. It sets the column widths, freezes a bold header row and has WorkbookWriter turn each
 * cell into the matching spreadsheet call. Formats are created once per workbook on first use.
 * Only after the workbook closes without error does the temporary file get renamed over the
 * target.
 */
#include "gui/grid/GridExport.h"

#include "gui/grid/GridTexts.h"
#include "gui/grid/RecordSetModel.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>

namespace morvex {

using namespace Qt::StringLiterals;

namespace {

constexpr double kLargestExactInteger = 9007199254740992.0; // 2^53

// Holds one workbook's lazily made formats and turns a model column of a record-set row into one
// spreadsheet cell.
class WorkbookWriter
{
public:
    WorkbookWriter(const RecordSetModel &model, lxw_workbook *workbook, lxw_worksheet *sheet)
        : m_model(model)
        , m_set(model.recordSet())
        , m_workbook(workbook)
        , m_sheet(sheet)
    {
    }

    // `column` is a model column and `sourceRow` a row of the record set. A column with no field
    // (field < 0) or a null value returns success and leaves the cell blank. Icon columns write
    // the model's filter key instead of the value.
    lxw_error writeCell(lxw_row_t row, lxw_col_t col, int sourceRow, int column)
    {
        const GridColumn &spec = m_model.column(column);
        const int field = m_model.fieldOf(column);
        if (field < 0 || m_set->isNull(sourceRow, field))
            return LXW_NO_ERROR;
        switch (spec.kind) {
        case ColumnKind::StockStatus:
        case ColumnKind::YesNo:
        case ColumnKind::Campaign:
        case ColumnKind::FileType: {
            // A spreadsheet cannot show the icon; its description says the same.
            const QString description = m_model.filterKey(sourceRow, column);
            bool isNumber = false;
            // A description that parses as a number, such as "3", is written as the number 3 so
            // the spreadsheet can sort and sum it; any other description is written as text.
            const double number = description.toDouble(&isNumber);
            if (isNumber)
                return worksheet_write_number(m_sheet, row, col, number, nullptr);
            return writeText(row, col, description, nullptr);
        }
        default: return writeValue(row, col, sourceRow, field, spec);
        }
    }

    // Empty text writes nothing, so the cell stays blank rather than holding an empty string. CR
    // LF pairs become one LF, so a Windows line break shows as a single break.
    lxw_error writeText(lxw_row_t row, lxw_col_t col, QString text, lxw_format *format)
    {
        if (text.isEmpty())
            return LXW_NO_ERROR;
        text.replace(u"\r\n"_s, u"\n"_s);
        const QByteArray utf8 = text.toUtf8();
        return worksheet_write_string(m_sheet, row, col, utf8.constData(), format);
    }

    // The bold header format is created on the first call and shared by every header cell.
    lxw_format *headerFormat()
    {
        if (!m_header) {
            m_header = workbook_add_format(m_workbook);
            format_set_bold(m_header);
        }
        return m_header;
    }

private:
    // Picks the spreadsheet cell type from the field's declared type, not from the column kind.
    lxw_error writeValue(lxw_row_t row, lxw_col_t col, int sourceRow, int field, const GridColumn &spec)
    {
        const FieldDef &def = m_set->field(field);
        switch (def.type) {
        case FieldType::Text:
            // Multi-line columns get the wrap format so their line breaks show inside the cell.
            return writeText(row, col, m_set->text(sourceRow, field),
                spec.kind == ColumnKind::MultiLine ? wrapFormat() : nullptr);
        case FieldType::Int32:
            return worksheet_write_number(m_sheet, row, col, m_set->int32(sourceRow, field), nullptr);
        case FieldType::Int64: {
            const qint64 value = m_set->int64(sourceRow, field);
            // Beyond 2^53 a spreadsheet number would change the value; keep the digits as text.
            if (std::fabs(static_cast<double>(value)) >= kLargestExactInteger)
                return writeText(row, col, QString::number(value), nullptr);
            return worksheet_write_number(m_sheet, row, col, static_cast<double>(value), nullptr);
        }
        case FieldType::Double: {
            const double value = m_set->real(sourceRow, field);
            // NaN and infinities have no spreadsheet number form, so the grid's display text is
            // written instead.
            if (!std::isfinite(value))
                return writeText(row, col, m_set->displayText(sourceRow, field), nullptr);
            // The field's display pattern becomes the cell's number format. An empty pattern keeps
            // the default format.
            return worksheet_write_number(m_sheet, row, col, value, numberFormat(def.displayPattern));
        }
        case FieldType::DateTime: {
            const QDateTime value = m_set->dateTime(sourceRow, field);
            // Invalid values and years outside 1900 to 9999 fall back to the display text rather
            // than a date cell.
            if (!value.isValid() || value.date().year() < 1900 || value.date().year() > 9999)
                return writeText(row, col, m_set->displayText(sourceRow, field), nullptr);
            const QTime time = value.time();
            // Milliseconds go into the fractional seconds: 12:30:05.250 becomes second 5.25.
            lxw_datetime stamp { value.date().year(), value.date().month(), value.date().day(), time.hour(),
                time.minute(), time.second() + time.msec() / 1000.0 };
            return worksheet_write_datetime(
                m_sheet, row, col, &stamp, time == QTime(0, 0) ? dateFormat() : dateTimeFormat());
        }
        case FieldType::Boolean:
            return worksheet_write_boolean(
                m_sheet, row, col, m_set->boolean(sourceRow, field) ? 1 : 0, nullptr);
        // Byte fields, such as pictures, are not exported; their cells stay blank.
        case FieldType::Bytes: return LXW_NO_ERROR;
        }
        return LXW_NO_ERROR;
    }

    // Keeps one format per distinct pattern, so repeated patterns reuse it instead of adding a new
    // format per cell.
    lxw_format *numberFormat(const QString &pattern)
    {
        if (pattern.isEmpty())
            return nullptr;
        if (lxw_format *format = m_numberFormats.value(pattern))
            return format;
        lxw_format *format = workbook_add_format(m_workbook);
        format_set_num_format(format, pattern.toUtf8().constData());
        m_numberFormats.insert(pattern, format);
        return format;
    }

    lxw_format *dateFormat()
    {
        if (!m_date) {
            m_date = workbook_add_format(m_workbook);
            format_set_num_format(m_date, "dd.mm.yyyy");
        }
        return m_date;
    }

    lxw_format *dateTimeFormat()
    {
        if (!m_dateTime) {
            m_dateTime = workbook_add_format(m_workbook);
            format_set_num_format(m_dateTime, "dd.mm.yyyy hh:mm:ss");
        }
        return m_dateTime;
    }

    lxw_format *wrapFormat()
    {
        if (!m_wrap) {
            m_wrap = workbook_add_format(m_workbook);
            format_set_text_wrap(m_wrap);
        }
        return m_wrap;
    }

    const RecordSetModel &m_model;
    // Null while the grid is detached (a load runs); it then has no rows, so no cell is written.
    const RecordSet *m_set;
    lxw_workbook *m_workbook;
    lxw_worksheet *m_sheet;
    // Number formats keyed by display pattern, filled by numberFormat().
    QHash<QString, lxw_format *> m_numberFormats;
    lxw_format *m_header = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_wrap = nullptr;
};

// Builds a Failed result whose message combines the path and the reason.
ExportResult failed(const QString &path, const QString &reason)
{
    return { ExportResult::Status::Failed, path, gridtexts::exportFailed(path, reason) };
}

} // namespace

// Adds ".xlsx" only when the name has no suffix: "report" becomes "report.xlsx", while
// "report.csv" stays as it is.
QString withWorkbookExtension(const QString &fileName)
{
    if (QFileInfo(fileName).suffix().isEmpty())
        return fileName + u".xlsx"_s;
    return fileName;
}

// `columns` are model columns in output order, `rows` are record-set rows, and `pixelWidths` gives
// the on-screen width of each output column. Any failure returns a Failed result and leaves an
// existing file at `path` unchanged.
ExportResult writeXlsx(const RecordSetModel &model, std::span<const int> columns, std::span<const int> rows,
    std::span<const int> pixelWidths, const QString &path)
{
    // The + 1 counts the header row in sheet row 0.
    if (rows.size() + 1 > LXW_ROW_MAX)
        return failed(path, u"Satır sayısı bir çalışma sayfasının sınırını aşıyor."_s);
    if (columns.size() > LXW_COL_MAX)
        return failed(path, u"Sütun sayısı bir çalışma sayfasının sınırını aşıyor."_s);
    // With no record set, data rows cannot be read, but an export with no rows still writes the
    // header alone.
    if (!rows.empty() && !model.recordSet())
        return failed(path, u"Tablo bağlı değil."_s);

    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        return failed(path, u"Klasör bulunamadı: "_s + QDir::toNativeSeparators(folder.absolutePath()));
    if (target.isDir())
        return failed(path, u"Bu adda bir klasör var."_s);

    // The workbook goes to a temporary file beside the target first, so a failure half-way
    // leaves an earlier file of that name untouched.
    QTemporaryFile temporary(folder.filePath(u"."_s + target.fileName() + u".XXXXXX"_s));
    if (!temporary.open())
        return failed(path, temporary.errorString());
    // The file is closed so libxlsxwriter can open it by name. QTemporaryFile still deletes it on
    // scope exit while auto-remove is on.
    temporary.close();
    // The C library takes a path in the local 8-bit encoding.
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    lxw_workbook_options options {};
    // In constant-memory mode rows are flushed as they are written, so they must come in rising
    // row order. The header row first and then the data rows in loop order keep that order.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(temporaryName.constData(), &options);
    if (!workbook)
        return failed(path, u"Çalışma kitabı oluşturulamadı."_s);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, gridtexts::excelSheetName().toUtf8().constData());
    if (!sheet) {
        // Closing frees the workbook. The partly written temporary file is then removed with
        // `temporary`.
        workbook_close(workbook);
        return failed(path, u"Çalışma sayfası oluşturulamadı."_s);
    }

    WorkbookWriter writer(model, workbook, sheet);
    lxw_error error = LXW_NO_ERROR;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // About 7 pixels make one character width: 140 px gives 20. Negative widths count as 0,
        // and columns with no width given get 12.
        const double characters = c < pixelWidths.size() ? std::max(pixelWidths[c], 0) / 7.0 : 12.0;
        worksheet_set_column(
            sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), characters, nullptr);
    }
    // Freezes the rows above row 1, so the header stays in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);
    // Every write loop stops at the first error, so no later cell is attempted.
    for (std::size_t c = 0; c < columns.size() && error == LXW_NO_ERROR; ++c) {
        error = writer.writeText(
            0, static_cast<lxw_col_t>(c), model.column(columns[c]).headerText(), writer.headerFormat());
    }
    for (std::size_t r = 0; r < rows.size() && error == LXW_NO_ERROR; ++r) {
        for (std::size_t c = 0; c < columns.size() && error == LXW_NO_ERROR; ++c)
            error = writer.writeCell(
                static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), rows[r], columns[c]);
    }
    if (error != LXW_NO_ERROR) {
        workbook_close(workbook);
        return failed(path, QString::fromUtf8(lxw_strerror(error)));
    }
    // Closing is when the file is actually assembled on disk, so its own error, such as a full
    // disk, also fails the export.
    error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        return failed(path, QString::fromUtf8(lxw_strerror(error)));

    // Sets the file to owner read and write, and read for group and others, since the temporary
    // file was created with owner-only permissions.
    QFile::setPermissions(
        temporary.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code renameError;
    // Renaming within one folder replaces an existing file of the target name in one step.
    std::filesystem::rename(std::filesystem::path(temporaryName.toStdString()),
        std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), renameError);
    if (renameError)
        return failed(path, QString::fromLocal8Bit(renameError.message()));
    // The file now lives under the target name; auto-remove is switched off so the destructor does
    // not try to delete the old temporary name.
    temporary.setAutoRemove(false);
    return { ExportResult::Status::Written, path, {} };
}

} // namespace morvex
