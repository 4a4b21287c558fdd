#pragma once

#include <QString>
#include <QStringList>

namespace morvex {

// The lines of a multi-line text box: split at line breaks (CR LF, LF or CR). A line break at the
// very end does not start a line of its own, as in an edit control, so "a\n" is one line; an
// empty text has no lines.
QStringList memoLines(const QString &text);

// The lines as one comma-separated text: a line that holds a blank, a control character, a comma
// or a double quote is put in double quotes with every inner double quote doubled; other lines,
// empty ones included, go as they are. A single empty line is written as two double quotes, so
// that it is told apart from no line at all.
QString commaText(const QStringList &lines);

} // namespace morvex
