/*
 * Turns an address into URL-safe text and finds a browser to open it with. The browser is looked
 * up first by program name in a search path, then at fixed install paths under a SystemRoot. The
 * last step builds the argument list for the browser found.
 */
#include "core/local/BrowserHelpers.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Unreserved characters and the URL's delimiters (RFC 3986).
bool keptAsIs(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("-._~:/?#[]@!$&'()*+,;=").contains(c);
}

} // namespace

QString urlEncode(const QString &address)
{
    const QByteArray utf8 = address.toUtf8();
    QByteArray encoded;
    // Each UTF-8 byte becomes at most three characters ("%XX"), so this reserve is enough.
    encoded.reserve(utf8.size() * 3);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        // i + 2 < size keeps both hex digits in range. "50%" ends in a bare '%', which becomes
        // "%25". "%2F" is copied unchanged.
        const bool escapeStart
            = c == '%' && i + 2 < utf8.size() && isHexDigit(utf8.at(i + 1)) && isHexDigit(utf8.at(i + 2));
        if (keptAsIs(c) || escapeStart) {
            encoded.append(c);
        } else {
            encoded.append('%');
            // The quint8 cast turns bytes of 0x80 and above into positive values. rightJustified
            // pads single digits: a line feed gives "0A", a space "20", and 'ı' (UTF-8 C4 B1)
            // gives "%C4%B1".
            encoded.append(QByteArray::number(quint8(c), 16).rightJustified(2, '0').toUpper());
        }
    }
    // The output holds only ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(encoded);
}

QStringList browserCandidates()
{
    return {
        u"/usr/bin/chromium"_s,
        u"/usr/bin/chromium-browser"_s,
        u"/snap/bin/chromium"_s,
        u"/usr/bin/google-chrome-stable"_s,
        u"/usr/bin/google-chrome"_s,
        u"/opt/google/chrome/google-chrome"_s,
        u"/usr/bin/firefox"_s,
        u"/usr/bin/firefox-esr"_s,
        u"/snap/bin/firefox"_s,
    };
}

QString installedBrowserPath(const SystemRoot &root)
{
    for (const QString &candidate : browserCandidates()) {
        // The returned path is the one root.filePath gives, not the bare candidate.
        const QFileInfo file(root.filePath(candidate));
        if (file.isFile() && file.isExecutable())
            return file.filePath();
    }
    return {};
}

QStringList browserProgramNames()
{
    QStringList names;
    for (const QString &candidate : browserCandidates()) {
        const QString name = QFileInfo(candidate).fileName();
        // chromium and firefox each appear in two folders. Duplicate names are dropped and the
        // first occurrence keeps its place in the order.
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QString findInstalledBrowser(const QStringList &searchPath, const SystemRoot &root)
{
    for (const QString &name : browserProgramNames()) {
        // With an empty searchPath, QStandardPaths::findExecutable searches the PATH.
        const QString found = QStandardPaths::findExecutable(name, searchPath);
        if (!found.isEmpty())
            return found;
    }
    return installedBrowserPath(root);
}

QStringList maximisedBrowserArguments(const QString &browserPath, const QString &address)
{
    const QString name = QFileInfo(browserPath).fileName();
    // "chrom" matches chromium, chromium-browser, google-chrome and google-chrome-stable, in any
    // case. Every other browser gets the address alone.
    if (name.contains(u"chrom"_s, Qt::CaseInsensitive))
        return { u"--start-maximized"_s, address };
    return { address };
}

} // namespace morvex
