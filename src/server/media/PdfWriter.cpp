/*
 * Builds a minimal PDF 1.4 file from a title and lines of text, paginated at a fixed line capacity
 * per A4 page. Page text is drawn in Courier and the title in Helvetica-Bold. Both fonts share one
 * custom encoding whose Differences fill the Windows-1254 slots for Turkish letters, so the single
 * bytes from toWindows1254 draw the right glyphs. writeTextPdf first splits the lines into pages
 * and then builds every object body. It then concatenates the objects while recording each byte
 * offset, because the cross-reference table and startxref must point at exact positions.
 */
#include "server/media/PdfWriter.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// A4 in PDF points (1/72 inch); all layout below is in the same unit, with the origin at the
// bottom left.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 842;
constexpr int kMargin = 50;
// Vertical distance between body lines, set with TL and applied by every T*.
constexpr int kLeading = 12;
// Extra drop below the title baseline on the first page, which is why that page holds fewer lines.
constexpr int kTitleGap = 28;

char toWindows1254(char16_t c)
{
    // ASCII passes through unchanged, control characters included; pdfString later octal-escapes
    // those.
    if (c < 0x80)
        return char(c);
    switch (c) {
    case u'\u00C7': return char(0xC7);
    case u'\u00E7': return char(0xE7);
    case u'\u00D6': return char(0xD6);
    case u'\u00F6': return char(0xF6);
    case u'\u00DC': return char(0xDC);
    case u'\u00FC': return char(0xFC);
    case u'\u011E': return char(0xD0);
    case u'\u011F': return char(0xF0);
    case u'\u0130': return char(0xDD);
    case u'\u0131': return char(0xFD);
    case u'\u015E': return char(0xDE);
    case u'\u015F': return char(0xFE);
    case u'\u20AC': return char(0x80);
    case u'\u00E2': return char(0xE2);
    case u'\u00C2': return char(0xC2);
    // Anything outside the mapped set becomes '?' rather than a byte the font encoding would show
    // as a different glyph.
    default: return '?';
    }
}

QByteArray pdfString(const QString &text)
{
    // Produces a PDF literal string whose bytes are in the font encoding, so it is only meaningful
    // inside content streams using F1 or F2.
    QByteArray out("(");
    for (QChar qc : text) {
        const char c = toWindows1254(qc.unicode());
        const auto u = static_cast<unsigned char>(c);
        // Parentheses and backslash are escaped because unescaped they would end the literal early
        // or start an escape.
        if (c == '(' || c == ')' || c == '\\') {
            out.append('\\');
            out.append(c);
        } else if (u < 0x20 || u >= 0x80) {
            out.append('\\');
            out.append(QByteArray::number(u, 8).rightJustified(3, '0'));
        } else {
            out.append(c);
        }
    }
    out.append(')');
    return out;
}

// Text strings outside page content (the document title) are UTF-16BE with a byte-order mark.
QByteArray pdfTextString(const QString &text)
{
    QByteArray out("<FEFF");
    // Iterates UTF-16 code units, so a character outside the BMP yields its two surrogates, which
    // is what UTF-16BE needs; 'Ş' (U+015E) becomes 015E.
    for (QChar qc : text)
        out += QByteArray::number(qc.unicode(), 16).rightJustified(4, '0').toUpper();
    out += '>';
    return out;
}

// Code 208 is 0xD0, where toWindows1254 puts 'Ğ'; likewise 221/222 for 'İ'/'Ş' and 240/253/254 for
// 'ğ'/'ı'/'ş'.
const QByteArray kEncoding = "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences "
                             "[208 /Gbreve 221 /Idotaccent /Scedilla 240 /gbreve 253 /dotlessi /scedilla] >>";

} // namespace

QByteArray writeTextPdf(const QString &title, const QStringList &lines)
{
    // Evaluates to (842 - 100 - 28) / 12 = 59 lines, with integer division dropping the half line.
    const int firstPageLines = (kPageHeight - 2 * kMargin - kTitleGap) / kLeading;
    // Evaluates to (842 - 100) / 12 = 61 lines.
    const int otherPageLines = (kPageHeight - 2 * kMargin) / kLeading;
    // Starts with one page so that an empty line list still gives a single page carrying the
    // title.
    std::vector<QStringList> pages(1);
    for (const QString &line : lines) {
        const int capacity = pages.size() == 1 ? firstPageLines : otherPageLines;
        // A new page is opened only when a line arrives for a full page, so no trailing empty page
        // is created.
        if (pages.back().size() >= capacity)
            pages.emplace_back();
        pages.back().append(line);
    }

    // Objects: 1 catalogue, 2 page tree, 3 body font, 4 title font, 5 info, then a page and its
    // content stream per page.
    const int pageCount = int(pages.size());
    // Object i in this vector is written as PDF object number i + 1, so indices 5 + 2p and 6 + 2p
    // are objects 6 + 2p and 7 + 2p.
    std::vector<QByteArray> objects(std::size_t(5 + 2 * pageCount));
    QByteArray kids;
    // Page p is object 6 + 2p; with two pages this gives "6 0 R 8 0 R " and trimmed drops the
    // trailing space.
    for (int p = 0; p < pageCount; ++p)
        kids += QByteArray::number(6 + 2 * p) + " 0 R ";
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1]
        = "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pageCount) + " >>";
    objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding " + kEncoding + " >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding " + kEncoding + " >>";
    objects[4] = "<< /Title " + pdfTextString(title) + " /Producer (morvex-server) >>";

    for (int p = 0; p < pageCount; ++p) {
        QByteArray content = "BT\n";
        int top = kPageHeight - kMargin;
        // The first page draws the title at the top margin, one title font size below it (baseline
        // 792 - 14 = 778), then moves down by the title gap to where the body starts.
        if (p == 0) {
            content += "/F2 14 Tf\n" + QByteArray::number(kMargin) + ' ' + QByteArray::number(top - 14)
                + " Td\n" + pdfString(title) + " Tj\n";
            content += "0 " + QByteArray::number(-kTitleGap) + " Td\n";
        } else {
            // Later pages put the first body baseline one body font size (9) below the top margin.
            content += QByteArray::number(kMargin) + ' ' + QByteArray::number(top - 9) + " Td\n";
        }
        content += "/F1 9 Tf\n" + QByteArray::number(kLeading) + " TL\n";
        for (const QString &line : pages[std::size_t(p)])
            content += pdfString(line) + " Tj T*\n";
        content += "ET\n";
        objects[std::size_t(5 + 2 * p)] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 "
            + QByteArray::number(kPageWidth) + ' ' + QByteArray::number(kPageHeight)
            + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " + QByteArray::number(7 + 2 * p)
            + " 0 R >>";
        // Length must equal the byte count of the data between "stream\n" and "endstream", which
        // is the whole content here.
        objects[std::size_t(6 + 2 * p)]
            = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
    }

    QByteArray out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    std::vector<qsizetype> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Offsets are taken before each object is appended, so each entry is the byte position of
        // its "N 0 obj" header.
        offsets.push_back(out.size());
        out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // Entry 0 is the required free-list head; every xref line is exactly 20 bytes, which the
    // fixed-width fields and " \n" endings keep.
    out += "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // Size counts object 0 as well, and startxref holds the byte offset of the "xref" keyword
    // recorded just above.
    out += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1))
        + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace morvex::server
