/*
 * Reads an INI file into sections of lines, keeping comments and other unparsed lines as key-less
 * lines so that saving writes them back. Loading detects the encoding from a BOM or a strict UTF-8
 * trial. Lookups match section and key names without regard to case and take the first match, and
 * setValue changes a line in place or appends one. Saving writes UTF-8 with CR LF endings to a
 * temporary file beside the target, syncs it, and renames it over the target.
 */
#include "core/inifile/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decode(QByteArrayView bytes, IniFile::Encoding &encoding)
{
    static constexpr char utf8Bom[] = "\xEF\xBB\xBF";
    // A UTF-8 BOM is checked first, then a UTF-16 BOM (FF FE little-endian, FE FF big-endian), and
    // only then are the bytes tried as UTF-8. The BOM itself is left out of the text.
    if (bytes.startsWith(QByteArrayView(utf8Bom, 3))) {
        encoding = IniFile::Encoding::Utf8;
        QStringDecoder utf8(QStringDecoder::Utf8);
        return utf8(bytes.sliced(3));
    }
    if (bytes.size() >= 2
        && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        encoding = IniFile::Encoding::Utf16;
        QStringDecoder utf16(bytes[0] == '\xFF' ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16(bytes.sliced(2));
    }
    // Stateless makes the trial judge these bytes alone, and any invalid sequence sets hasError.
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = strict(bytes);
    if (!strict.hasError()) {
        encoding = IniFile::Encoding::Utf8;
        return text;
    }
    // Not UTF-8: the Turkish Windows code page, which every byte sequence is valid in.
    encoding = IniFile::Encoding::Windows1254;
    QStringDecoder cp1254("windows-1254");
    if (cp1254.isValid())
        return cp1254(bytes);
    return QString::fromLatin1(bytes); // Qt built without ICU; keeps ASCII keys at least
}

// Strips outer blanks, then one pair of surrounding quotes; blanks inside the quotes stay, so a
// quoted " a " yields " a ".
QString unquote(QStringView value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.sliced(1, value.size() - 2);
    return value.toString();
}

// Inverse of unquote for writing: a value with blank edges, or one that itself starts and ends
// with a quote, gets an extra pair of quotes so that reading it back returns it unchanged.
QString quoteIfNeeded(const QString &value)
{
    if (value.isEmpty())
        return value;
    const bool blankEdge = value.front().isSpace() || value.back().isSpace();
    const bool quotedLook = value.size() >= 2 && value.front() == u'"' && value.back() == u'"';
    return blankEdge || quotedLook ? u'"' + value + u'"' : value;
}

} // namespace

IniFile IniFile::fromBytes(QByteArrayView bytes)
{
    IniFile ini;
    const QString text = decode(bytes, ini.m_encoding);
    // An unnamed first section without a header collects the lines before any header, and it is
    // dropped below if nothing lands in it.
    ini.m_sections.push_back(Section { QString(), false, {} });
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A lone CR also ends a line (files edited on old Macs or by hand).
        for (QStringView part : line.tokenize(u'\r')) {
            const QStringView trimmed = part.trimmed();
            // Text after the closing bracket is discarded, so "[Main] ; x" names the section
            // "Main".
            if (trimmed.startsWith(u'[') && trimmed.contains(u']')) {
                const auto close = trimmed.indexOf(u']');
                ini.m_sections.push_back(
                    Section { trimmed.sliced(1, close - 1).trimmed().toString(), true, {} });
                continue;
            }
            // The position of '=' is taken in the untrimmed part and must not be first; a line
            // with an empty key, or one starting with ';' or '#', is kept as plain text.
            const auto equals = part.indexOf(u'=');
            const bool comment = trimmed.startsWith(u';') || trimmed.startsWith(u'#');
            if (equals > 0 && !comment && !part.first(equals).trimmed().isEmpty()) {
                ini.m_sections.back().lines.push_back(
                    Line { part.first(equals).trimmed().toString(), unquote(part.sliced(equals + 1)) });
            } else if (!trimmed.isEmpty()) {
                // Comments and other lines keep their exact text, but blank lines are not kept.
                ini.m_sections.back().lines.push_back(Line { QString(), part.toString() });
            }
        }
    }
    if (ini.m_sections.front().lines.empty())
        ini.m_sections.erase(ini.m_sections.begin());
    return ini;
}

bool IniFile::load(const QString &path, QString *error)
{
    *this = IniFile();
    // The object was reset above, so a failed open or read leaves it empty.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *this = fromBytes(bytes);
    return true;
}

QByteArray IniFile::toBytes() const
{
    // Section headers are rebuilt from their names and every line ends in CR LF; the output is
    // UTF-8 without a BOM, whatever encoding was read.
    QString text;
    for (const Section &section : m_sections) {
        if (section.hasHeader)
            text += u'[' + section.name + u"]\r\n"_s;
        for (const Line &line : section.lines) {
            if (line.key.isEmpty())
                text += line.text + u"\r\n"_s;
            else
                text += line.key + u'=' + quoteIfNeeded(line.text) + u"\r\n"_s;
        }
    }
    return text.toUtf8();
}

bool IniFile::save(const QString &path, QString *error) const
{
    const QFileInfo target(path);
    // The temporary file sits in the target's folder, so the rename stays on one file system.
    QTemporaryFile temp(target.absolutePath() + u'/' + target.fileName() + u".XXXXXX"_s);
    temp.setAutoRemove(true);
    // QTemporaryFile creates the file for its owner only, which the saved file keeps.
    if (!temp.open()) {
        if (error)
            *error = temp.errorString();
        return false;
    }
    const QByteArray bytes = toBytes();
    // fsync pushes the bytes to disk before the rename makes them visible under the target's name.
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0) {
        if (error)
            *error = temp.errorString();
        return false;
    }
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // On failure, errno becomes the error text and the temporary file is removed when temp is
    // destroyed.
    if (std::rename(from.constData(), to.constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The temporary name no longer exists after the rename, so removal is turned off.
    temp.setAutoRemove(false);
    return true;
}

// Only sections with a header are searched, so lines before the first header cannot be looked up.
const IniFile::Section *IniFile::findSection(QStringView name) const
{
    for (const Section &section : m_sections) {
        if (section.hasHeader && sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

const IniFile::Line *IniFile::findLine(QStringView section, QStringView key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const Line &line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key))
            return &line;
    }
    return nullptr;
}

bool IniFile::contains(QStringView section, QStringView key) const
{
    return findLine(section, key) != nullptr;
}

QString IniFile::value(QStringView section, QStringView key, const QString &defaultValue) const
{
    const Line *line = findLine(section, key);
    return line ? line->text : defaultValue;
}

bool IniFile::boolValue(QStringView section, QStringView key, bool defaultValue) const
{
    const Line *line = findLine(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    // Any integer counts: 0 is false and any other number true, while text that is not a number
    // gives the default.
    const int number = line->text.toInt(&ok);
    return ok ? number != 0 : defaultValue;
}

bool IniFile::setValue(QStringView section, QStringView key, const QString &value)
{
    // A line break would split the value into separate lines on the next load, so such values are
    // refused.
    if (value.contains(u'\n') || value.contains(u'\r'))
        return false;
    // The const_cast is needed because findSection is const, and the section belongs to this
    // object. A missing section is appended at the end with a header.
    auto *s = const_cast<Section *>(findSection(section));
    if (!s) {
        m_sections.push_back(Section { section.toString(), true, {} });
        s = &m_sections.back();
    }
    for (Line &line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            line.text = value;
            return true;
        }
    }
    // A new key goes after the section's last line.
    s->lines.push_back(Line { key.toString(), value });
    return true;
}

void IniFile::setBool(QStringView section, QStringView key, bool value)
{
    setValue(section, key, value ? u"1"_s : u"0"_s);
}

} // namespace morvex
