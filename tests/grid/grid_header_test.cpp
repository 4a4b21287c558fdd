// The column header in narrow sections: the filter button on hover and while a filter is on,
// captions on two lines, and the full caption as a tool tip.
#include "GridDemo.h"

#include "gui/grid/DataGrid.h"
#include "gui/grid/GridHeader.h"
#include "gui/grid/RecordSetModel.h"

#include <QApplication>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using namespace morvex;
using namespace Qt::StringLiterals;

namespace {

// The fixture builds a wide, visible, attached grid and waits until it is exposed, so hover, grabs
// and header geometry reflect real painting.
struct Fixture
{
    Fixture()
        : grid(griddemo::columns())
    {
        griddemo::fill(set);
        grid.resize(1800, 300);
        grid.show();
        grid.attach(&set);
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        header = grid.gridHeader();
    }
    int col(const char *field) const { return grid.columnOf(QString::fromLatin1(field)); }
    QPoint inSection(int column) const
    {
        // The point lies 6 pixels right of the section's left edge at half the header's height,
        // inside the section.
        return { header->sectionViewportPosition(column) + 6, header->height() / 2 };
    }
    void leave() const
    {
        // A Leave event is sent straight to the viewport, which simulates the mouse leaving the
        // header without moving it anywhere else.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(header->viewport(), &leave);
    }
    // The colour inside the button's frame, as the header paints it now.
    QColor buttonFill(int column) const
    {
        // The button rect must be taken from the header, because the pixel is sampled 3 pixels
        // inside its top-left corner.
        const QRect button = header->filterButtonRect(column);
        // grab() repaints the viewport now, so the sample shows the current hover and filter
        // state.
        return header->viewport()->grab().toImage().pixelColor(button.left() + 3, button.top() + 3);
    }

    RecordSet set;
    DataGrid grid;
    GridHeader *header = nullptr;
};

// The fill of a button shown on hover with no filter set.
const QColor kIdleFill(250, 250, 252);
// The fill of a button whose column has a filter on.
const QColor kActiveFill(210, 225, 250);

} // namespace

class GridHeaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterButtonShowsOnHoverAndStaysForAFilter();
    void toolTipsGiveTheFullCaption();
    void captionLines_data();
    void captionLines();
};

void GridHeaderTest::filterButtonShowsOnHoverAndStaysForAFilter()
{
    Fixture f;
    const int fiyat = f.col("FIYAT");
    const int barkod = f.col("BARKOD");
    const QRect button = f.header->filterButtonRect(fiyat);
    QVERIFY(button.isValid());

    // Not drawn while the mouse is elsewhere: the caption has the section.
    QVERIFY(!f.header->isFilterButtonShown(fiyat));
    // Differing from the idle fill shows the button is not painted at all.
    QVERIFY(f.buttonFill(fiyat) != kIdleFill);

    // Over the section, the button appears, only there, and opens the drop-down.
    QTest::mouseMove(f.header->viewport(), f.inSection(fiyat));
    QCOMPARE(f.header->hoveredSection(), fiyat);
    QVERIFY(f.header->isFilterButtonShown(fiyat));
    QVERIFY(!f.header->isFilterButtonShown(barkod));
    QCOMPARE(f.buttonFill(fiyat), kIdleFill);
    QTest::mouseClick(f.header->viewport(), Qt::LeftButton, {}, button.center());
    auto *popup = qobject_cast<QListWidget *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    // No sort indicator after the click shows the button click did not also sort the column.
    QCOMPARE(f.header->sortIndicatorSection(), -1);

    // The mouse goes down into the list: the section keeps its button until the list closes.
    f.leave();
    // The drop-down is still open, so the button stays shown even though the mouse has left the
    // header.
    QVERIFY(f.header->isFilterButtonShown(fiyat));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(popup->item(1)).center());
    // The popup closes asynchronously after the selection, so the check retries until it is gone.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(f.grid.columnFilter(fiyat).size(), 1);

    // With a filter on, the button stays, filled, with the mouse away; other sections stay bare.
    QTRY_COMPARE(f.header->openFilter(), -1);
    f.leave();
    QCOMPARE(f.header->hoveredSection(), -1);
    QVERIFY(f.header->isFilterButtonShown(fiyat));
    QCOMPARE(f.buttonFill(fiyat), kActiveFill);
    QVERIFY(!f.header->isFilterButtonShown(barkod));

    f.grid.clearFilters();
    QVERIFY(!f.header->isFilterButtonShown(fiyat));
    // After clearing, the pixel matches neither fill, so the button is no longer drawn.
    QVERIFY(f.buttonFill(fiyat) != kIdleFill);
    QVERIFY(f.buttonFill(fiyat) != kActiveFill);

    // Sections that cannot be filtered never show one, hovered or not.
    const int resim = f.col("RESIM");
    // RESIM is hovered but cannot be filtered, so hovering alone must not bring up a button.
    QTest::mouseMove(f.header->viewport(), f.inSection(resim));
    QCOMPARE(f.header->hoveredSection(), resim);
    QVERIFY(!f.header->isFilterButtonShown(resim));
}

void GridHeaderTest::toolTipsGiveTheFullCaption()
{
    Fixture f;
    const RecordSetModel *model = f.grid.recordSetModel();
    const std::vector<GridColumn> columns = griddemo::columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const QVariant tip = model->headerData(c, Qt::Horizontal, Qt::ToolTipRole);
        // The tool tip for each column equals its full header text, whatever its width.
        QCOMPARE(tip.toString(), columns[std::size_t(c)].headerText());
    }
    // The column with no caption uses its field name as the tool tip.
    QCOMPARE(model->headerData(f.col("ILERI"), Qt::Horizontal, Qt::ToolTipRole).toString(), u"ILERI"_s);
    GridColumn blank;
    blank.field = u"PKOD"_s;
    blank.blankHeader = true;
    RecordSetModel blankModel({ blank });
    // A blank-header column returns an invalid QVariant, meaning no tool tip at all rather than an
    // empty one.
    QVERIFY(!blankModel.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // A narrow section elides its caption; hovering it shows the whole caption.
    const int kampanya = f.col("K");
    // At 30 pixels "Kampanyalı" cannot fit, so the caption is elided.
    f.grid.setColumnWidth(kampanya, 30);
    const QPoint at = f.inSection(kampanya);
    // The help event is sent directly instead of waiting for the hover delay.
    QHelpEvent help(QEvent::ToolTip, at, f.header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(f.header->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), u"Kampanyalı"_s);
    // The tool tip is hidden so it does not carry over into the next test.
    QToolTip::hideText();
}

void GridHeaderTest::captionLines_data()
{
    // Widths are given by a text whose advance they equal, plus a few pixels.
    QTest::addColumn<QString>("caption");
    // The section width is this text's advance plus extra pixels; for example, "KDV Dahil" plus 2
    // pixels holds "KDV Dahil" but not "KDV Dahil Fiyat".
    QTest::addColumn<QString>("widthOf");
    QTest::addColumn<int>("extra");
    // The maximum number of lines the caption may use; 1 forces a single elided line.
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("fits on one line") << u"Yeni"_s << u"Yeni"_s << 0 << 2 << QStringList { u"Yeni"_s };
    QTest::newRow("words on two lines")
        << u"KDV Dahil Fiyat"_s << u"KDV Dahil"_s << 2 << 2 << QStringList { u"KDV Dahil"_s, u"Fiyat"_s };
    QTest::newRow("blanks collapse") << u"  İndirim   Oran "_s << u"İndirim"_s << 1 << 2
                                     << QStringList { u"İndirim"_s, u"Oran"_s };
    QTest::newRow("one word is elided, never split")
        << u"Durum"_s << u"Duru"_s << 0 << 2 << QStringList { u"Du…"_s };
    QTest::newRow("a field name is elided, never split")
        << u"ALINANSIPARIS"_s << u"ALINA"_s << 0 << 2 << QStringList { u"ALI…"_s };
    QTest::newRow("a word too long for its line is elided")
        << u"İndirim Oran"_s << u"İndi…"_s << 1 << 2 << QStringList { u"İndi…"_s, u"Oran"_s };
    QTest::newRow("three lines' worth, the last elided")
        << u"Son Sipariş Tarihi ve Saati"_s << u"Son Sipariş"_s << 1 << 2
        << QStringList { u"Son Sipariş"_s, u"Tarihi ve …"_s };
    QTest::newRow("nothing but the ellipsis left for the second line")
        << u"i WWW"_s << u"i…"_s << 1 << 2 << QStringList { u"i…"_s };
    // A width of "Ad" plus 1 pixel holds "Ad" but not "Ad…", so the first line ends whole and the
    // second shows only the ellipsis.
    QTest::newRow("too narrow to end the first line in the ellipsis")
        << u"Ad WWWW"_s << u"Ad"_s << 1 << 2 << QStringList { u"Ad"_s, u"…"_s };
    QTest::newRow("one word in a narrow section")
        << u"Kampanyalı"_s << u"Ka…"_s << 2 << 2 << QStringList { u"Ka…"_s };
    QTest::newRow("a one-letter last word")
        << u"Vitamin A"_s << u"Vitamin"_s << 0 << 2 << QStringList { u"Vitamin"_s, u"A"_s };
    QTest::newRow("one line only") << u"KDV Dahil Fiyat"_s << u"KDV Dahil"_s << 2 << 1
                                   << QStringList { u"KDV Da…"_s };
    // An empty caption gives no lines, even with room to spare.
    QTest::newRow("empty caption") << QString() << u"Yeni"_s << 0 << 2 << QStringList {};
    // The advance of an empty string is 0, so the width is 0 and nothing fits.
    QTest::newRow("no room") << u"Yeni"_s << QString() << 0 << 2 << QStringList {};
}

void GridHeaderTest::captionLines()
{
    QFETCH(QString, caption);
    QFETCH(QString, widthOf);
    QFETCH(int, extra);
    QFETCH(int, maxLines);
    QFETCH(QStringList, expected);
    // A pixel size makes the widths independent of screen DPI, and the same QFont is used both to
    // measure and to lay out, so the two agree.
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(widthOf) + extra;
    const QStringList lines = GridHeader::captionLines(caption, font, width, maxLines);
    QCOMPARE(lines, expected);
    // Every returned line must fit within the width, elided lines included.
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
}

QTEST_MAIN(GridHeaderTest)
#include "grid_header_test.moc"
