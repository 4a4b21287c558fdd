/*
 * Splits a multi-line text into lines and joins lines into one comma-separated text, quoting where
 * needed.
 */
#include "core/messages/CommaText.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

bool needsQuotes(const QString &line)
{
    for (const QChar c : line) {
        // Code points up to the space cover the blank and every control character below it.
        if (c.unicode() <= u' ' || c == u'"' || c == u',')
            return true;
    }
    return false;
}

QString quoted(QString line)
{
    // `say "hi"` becomes `"say ""hi"""`.
    line.replace(u"\""_s, u"\"\""_s);
    return u'"' + line + u'"';
}

} // namespace

QStringList memoLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    QStringList lines = text.split(lineBreak);
    // "a\n" splits to ["a", ""] and keeps ["a"]; "\n" keeps [""], one empty line.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString commaText(const QStringList &lines)
{
    // An empty list joins to empty text, which is why a single empty line needs the explicit "".
    if (lines.size() == 1 && lines.constFirst().isEmpty())
        return u"\"\""_s;
    QStringList parts;
    parts.reserve(lines.size());
    for (const QString &line : lines)
        parts.append(needsQuotes(line) ? quoted(line) : line);
    return parts.join(u',');
}

} // namespace morvex
