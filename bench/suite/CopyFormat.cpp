/*
 * Turns stock-table data into what a PostgreSQL text-format COPY needs, and keeps the matching
 * column list in a small file. appendCopyField escapes one value onto a line being built.
 * writeSchema and readSchema store and restore columns as one "name type" line each, and
 * stockColumns supplies the 32 stock columns with their PostgreSQL type names.
 */
#include "CopyFormat.h"

#include <fstream>
#include <stdexcept>

namespace morvex::bench {

// Only backslash, tab, newline and carriage return are escaped, the characters COPY's text format
// gives meaning to. A value a, tab, b is appended as a, backslash, t, b and stays one field. Field
// separators and the row's line end are not added here.
void appendCopyField(std::string &line, std::string_view utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
}

void writeSchema(const std::string &path, const std::vector<CopyColumn> &columns)
{
    std::ofstream out(path, std::ios::trunc);
    for (const CopyColumn &c : columns)
        out << c.name << ' ' << c.type << '\n';
    // One check after all the writes covers both a file that failed to open and a write that
    // failed.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<CopyColumn> readSchema(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<CopyColumn> columns;
    std::string line;
    while (std::getline(in, line)) {
        // Only the first space splits, so a type with spaces survives: "KALAN double precision"
        // reads back as name KALAN with type "double precision". Lines without a space are
        // skipped.
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        columns.push_back({ line.substr(0, space), line.substr(space + 1) });
    }
    return columns;
}

std::vector<CopyColumn> stockColumns()
{
    const char *text = "text", *integer = "integer", *real = "double precision";
    return {
        { "BARKOD", text },
        { "FINISHKOD", text },
        { "OEM1", text },
        { "OEM2", text },
        { "OEM3", text },
        { "ADI", text },
        { "OEM4", text },
        { "STOK_STOKNO", integer },
        { "URETICIKODU", text },
        { "BARKOD_BARKODNO", integer },
        { "DIGERADI", text },
        { "DPKOD", text },
        { "OEMNO", text },
        { "BIRIM", text },
        { "MARKA", text },
        { "MODEL", text },
        { "ANAGRUP", text },
        { "OZELKOD", text },
        { "KALAN", real },
        { "PKOD", text },
        { "KDV", integer },
        { "ALINANSIPARIS", real },
        { "VERILENSIPARIS", real },
        { "LISTEFIYATI", real },
        { "MALIYET", text },
        { "FIYAT", real },
        { "Y", integer },
        { "K", integer },
        { "INDIRIM", real },
        { "NETFIYAT", real },
        { "KDVDAHIL", real },
        { "DURUM", integer },
    };
}

} // namespace morvex::bench
