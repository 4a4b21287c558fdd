#pragma once

// Reading a workbook back as LibreOffice sees it, and a save dialog answered by the test.
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace morvex::test {

using namespace Qt::StringLiterals;

struct Cell
{
    QString text;
    bool quoted = false;
    bool operator==(const Cell &) const = default;
};

// RFC 4180 reading, keeping whether each field was quoted: LibreOffice quotes text cells and
// leaves numbers and dates bare (unless the shown text holds a comma).
inline QList<QList<Cell>> parseCsv(const QString &csv)
{
    QList<QList<Cell>> rows;
    QList<Cell> row;
    Cell cell;
    bool inQuotes = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv.at(i);
        if (inQuotes) {
            if (c == u'"' && i + 1 < csv.size() && csv.at(i + 1) == u'"') {
                cell.text += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                cell.text += c;
            }
        } else if (c == u'"') {
            inQuotes = true;
            cell.quoted = true;
        } else if (c == u',') {
            row << cell;
            cell = {};
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < csv.size() && csv.at(i + 1) == u'\n')
                ++i;
            row << cell;
            rows << row;
            row.clear();
            cell = {};
        } else {
            cell.text += c;
        }
    }
    if (!cell.text.isEmpty() || cell.quoted || !row.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}

// Converts the workbook to CSV with LibreOffice (cells as shown, UTF-8, C locale).
inline QList<QList<Cell>> readBack(const QString &workbook)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty()) {
        QTest::qFail(
            "soffice not found (scripts/install-deps.sh installs libreoffice-calc)", __FILE__, __LINE__);
        return {};
    }
    QTemporaryDir scratch;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, scratch.path());
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    environment.insert(u"LANG"_s, u"C.UTF-8"_s);
    process.setProcessEnvironment(environment);
    process.start(soffice,
        { u"-env:UserInstallation=file://"_s + scratch.path() + u"/profile"_s, u"--headless"_s,
            u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):44,34,76,1"_s, u"--outdir"_s, scratch.path(),
            workbook });
    if (!process.waitForFinished(180000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(u"soffice failed: "_s + QString::fromUtf8(process.readAllStandardError())),
            __FILE__, __LINE__);
        return {};
    }
    QFile csv(scratch.filePath(QFileInfo(workbook).completeBaseName() + u".csv"_s));
    if (!csv.open(QIODevice::ReadOnly)) {
        QTest::qFail("LibreOffice wrote no CSV file", __FILE__, __LINE__);
        return {};
    }
    return parseCsv(QString::fromUtf8(csv.readAll()));
}

inline Cell text(const QString &value)
{
    return { value, true };
}
inline Cell number(const QString &shown)
{
    // Bare, or quoted only because the shown text holds the separator.
    return { shown, shown.contains(u',') };
}
inline Cell blank()
{
    return {};
}

} // namespace morvex::test
