// "Excel Kaydet": the workbook is read back with LibreOffice and compared cell by cell.
#include "GridDemo.h"
#include "support/WorkbookReadBack.h"

#include "gui/grid/DataGrid.h"
#include "gui/grid/ExportDialogs.h"
#include "gui/grid/GridHeader.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace morvex;
using namespace Qt::StringLiterals;

using namespace morvex::test;

class GridExportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test, so each grid built below formats its values under the Turkish
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void workbookHoldsShownColumnsAndRowsInGridOrder();
    void saveAsksForANameAndAddsTheExtension();
    void failuresAreReportedAndLeaveNoFile();
};

// Before exporting, the test changes visibility, column order, sort order and row filter, so the
// workbook must reflect every one of these view settings rather than the raw record set.
void GridExportTest::workbookHoldsShownColumnsAndRowsInGridOrder()
{
    RecordSet set;
    griddemo::fill(set);
    DataGrid grid(griddemo::columns());
    grid.attach(&set);
    auto col = [&](const char *field) { return grid.columnOf(QString::fromLatin1(field)); };
    // With TARIH shown and MIKTAR hidden, the expected header row ends in "Tarih" and has no
    // quantity column.
    grid.setColumnShown(col("TARIH"), true);
    grid.setColumnShown(col("MIKTAR"), false);
    GridHeader *header = grid.gridHeader();
    // Moving FIYAT's section to visual position 0 makes "Fiyat" the first exported column, so the
    // export must follow the header's visual order, not the logical column order.
    header->moveSection(header->visualIndex(col("FIYAT")), 0);
    // Descending price gives the data rows as 1,000,000.00, then 1,234.50, 89.90 and 10.00.
    grid.view()->sortByColumn(col("FIYAT"), Qt::DescendingOrder);
    // MARKA stays hidden, yet its filter still keeps only the rows of the two listed brands, which
    // leaves four data rows.
    grid.setColumnFilter(col("MARKA"), { u"Öztürk"_s, u"İnci"_s });

    QTemporaryDir folder;
    // The temporary folder and the workbook in it are removed when the test returns.
    const QString path = folder.filePath(u"sepet.xlsx"_s);
    QVERIFY(grid.exportTo(path).written());
    const QList<QList<Cell>> rows = readBack(path);

    // Buttons and pictures have nothing to export; icons export their descriptions.
    const QList<QList<Cell>> expected {
        { text(u"Fiyat"_s), text(u"Barkod"_s), text(u"Açıklama"_s), text(u"Durum"_s), text(u"Yeni"_s),
            text(u"Kampanyalı"_s), text(u"Seç"_s), text(u"Tür"_s), text(u"ILERI"_s), text(u"Not"_s),
            text(u"Tarih"_s) },
        { number(u"1,000,000.00"_s), text(u"8690004"_s), text(u"Işık Anahtarı"_s), text(u"Yolda"_s),
            text(u"Hayır"_s), number(u"0"_s), number(u"0"_s), number(u"3"_s), number(u"70"_s),
            text(u"Yolda, yarın"_s), number(u"04.03.2024 14:30:00"_s) },
        { number(u"1,234.50"_s), text(u"8690001"_s), text(u"Şanzıman Yağı 75W-90"_s), text(u"Var"_s),
            text(u"Evet"_s), number(u"0"_s), number(u"1"_s), number(u"4"_s), number(u"100"_s),
            text(u"İlk satır\nİkinci satır"_s), number(u"01.03.2024"_s) },
        { number(u"89.90"_s), text(u"8690003"_s), text(u"Çamurluk Sağ"_s), text(u"Telefon Açınız"_s),
            text(u"Evet"_s), text(u"Evet"_s), number(u"1"_s), number(u"2"_s), number(u"0"_s), blank(),
            number(u"03.03.2024"_s) },
        { number(u"10.00"_s), text(u"8690007"_s), text(u"İç Dikiz Aynası"_s), text(u"Var"_s), text(u"Evet"_s),
            number(u"0"_s), number(u"1"_s), number(u"0"_s), number(u"55"_s), text(u"—"_s),
            number(u"07.03.2024"_s) },
    };
    // Row and cell counts are checked before the indexed loop, so the loop cannot read past the
    // end of a shorter row.
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype r = 0; r < expected.size(); ++r) {
        QCOMPARE(rows[r].size(), expected[r].size());
        for (qsizetype c = 0; c < expected[r].size(); ++c) {
            // Each cell gets a position label, so a failure names the row and column that differ.
            const QByteArray where = "row " + QByteArray::number(r) + ", column " + QByteArray::number(c);
            QVERIFY2(rows[r][c].text == expected[r][c].text,
                qPrintable(QString::fromLatin1(where) + u": "_s + rows[r][c].text + u" != "_s
                    + expected[r][c].text));
            // The quoted flag is compared on its own, so a cell with the right characters but the
            // wrong quoting still fails.
            QVERIFY2(rows[r][c].quoted == expected[r][c].quoted, where.constData());
        }
    }
}

// ScriptedDialogs stands in for the file and message dialogs; its answer field decides what the
// save dialog returns.
void GridExportTest::saveAsksForANameAndAddsTheExtension()
{
    RecordSet set;
    griddemo::fill(set);
    DataGrid grid(griddemo::columns());
    grid.attach(&set);
    QTemporaryDir folder;
    ScriptedDialogs dialogs;

    // Cancelling writes nothing and reports nothing.
    ExportResult result = grid.saveAsExcel(dialogs);
    QCOMPARE(result.status, ExportResult::Status::Cancelled);
    // The save dialog's title and filter are recorded even when the user cancels.
    QCOMPARE(dialogs.askedTitle, u"Excel Kaydet"_s);
    QCOMPARE(dialogs.askedFilter, u"Excel (*.xls*)"_s);
    QVERIFY(dialogs.errors.isEmpty());
    // An empty folder shows that cancelling left no partial file behind.
    QVERIFY(QDir(folder.path()).isEmpty());

    dialogs.answer = folder.filePath(u"Sipariş Listesi"_s);
    result = grid.saveAsExcel(dialogs);
    QVERIFY(result.written());
    // A name without an extension gets ".xlsx" appended, and the result path reports the name as
    // written.
    QCOMPARE(result.path, folder.filePath(u"Sipariş Listesi.xlsx"_s));
    QFile written(result.path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(2), QByteArray("PK")); // an OOXML package
    written.close();

    // A name with an extension is kept; saving again replaces the earlier file.
    dialogs.answer = folder.filePath(u"rapor.xls"_s);
    QVERIFY(grid.saveAsExcel(dialogs).written());
    // Narrowing the rows between the two saves lets the row count read back below tell the second
    // file from the first.
    grid.setColumnFilter(grid.columnOf(u"Y"), { u"Hayır"_s });
    QVERIFY(grid.saveAsExcel(dialogs).written());
    // Exactly two files, hidden ones included, means the repeated save replaced rapor.xls and left
    // no temporary file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList { u"Sipariş Listesi.xlsx"_s, u"rapor.xls"_s }));
    const QList<QList<Cell>> rows = readBack(folder.filePath(u"rapor.xls"_s));
    QCOMPARE(rows.size(), 4); // the header and the three rows the filter leaves
    QVERIFY(dialogs.errors.isEmpty());
}

void GridExportTest::failuresAreReportedAndLeaveNoFile()
{
    RecordSet set;
    griddemo::fill(set);
    DataGrid grid(griddemo::columns());
    grid.attach(&set);
    QTemporaryDir folder;
    ScriptedDialogs dialogs;

    // The subfolder "yok" does not exist, so the save must fail and report it once.
    dialogs.answer = folder.filePath(u"yok/liste.xlsx"_s);
    ExportResult result = grid.saveAsExcel(dialogs);
    QCOMPARE(result.status, ExportResult::Status::Failed);
    QCOMPARE(dialogs.errors.size(), 1);
    // The whole message goes into the failure output, so a different wording is visible at once.
    QVERIFY2(dialogs.errors.front().contains(u"Klasör bulunamadı"_s), qPrintable(dialogs.errors.front()));

    // A directory carrying the target name forces the write to fail, because a file cannot replace
    // a directory.
    QVERIFY(QDir(folder.path()).mkdir(u"klasor.xlsx"_s));
    dialogs.answer = folder.filePath(u"klasor.xlsx"_s);
    result = grid.saveAsExcel(dialogs);
    QCOMPARE(result.status, ExportResult::Status::Failed);
    QCOMPARE(dialogs.errors.size(), 2);
    // The failed save leaves the directory in place.
    QVERIFY(QFileInfo(folder.filePath(u"klasor.xlsx"_s)).isDir());
    // No temporary file is left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"klasor.xlsx"_s });

    // A detached grid (a load is running) exports the header row only.
    grid.detach();
    // This grid keeps the default column order, so its first column is "Barkod".
    QVERIFY(grid.exportTo(folder.filePath(u"bos.xlsx"_s)).written());
    const QList<QList<Cell>> rows = readBack(folder.filePath(u"bos.xlsx"_s));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.front().front(), text(u"Barkod"_s));
}

QTEST_MAIN(GridExportTest)
#include "grid_export_test.moc"
