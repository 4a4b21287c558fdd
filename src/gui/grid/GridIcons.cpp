/*
 * Paints the grid's cell icons with QPainter and caches them as pixmaps. Each paint function wraps
 * the caller's painter in a UnitPainter. It saves the painter's state, maps a unit square onto the
 * largest centred square of the target rect and restores the state when destroyed, so the shape
 * helpers draw in 0..1 coordinates at any size. cachedIcon is the entry point: it builds a
 * transparent pixmap for one icon set, value, size and device pixel ratio, calls the matching
 * paint function and stores the result in QPixmapCache under a key made of those four values.
 */
#include "gui/grid/GridIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>
#include <numbers>

namespace morvex::gridicons {

namespace {

using namespace Qt::StringLiterals;

// The largest centred square in rect, less a small margin.
QRectF square(const QRectF &rect)
{
    // The side is the shorter edge. For example, a 20 by 16 rect gives a 16 side and a box
    // spanning x 2..18; after the 6% margin (0.96 on each side) it is a 14.08 square from 2.96 to
    // 17.04.
    const qreal side = std::min(rect.width(), rect.height());
    QRectF box(0, 0, side, side);
    box.moveCenter(rect.center());
    return box.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06);
}

// Draws on a unit square (0..1 in both directions) mapped onto rect.
class UnitPainter
{
public:
    UnitPainter(QPainter *painter, const QRectF &rect)
        : m_painter(painter)
    {
        // The painter is saved before the translate and scale below. Those, and every pen, brush
        // or font a helper sets later, are undone only by the restore in the destructor, so all
        // drawing must happen while the UnitPainter is alive.
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box = square(rect);
        m_painter->translate(box.topLeft());
        // Both axes scale by the box's side, so pen widths are fractions of the icon too: 0.13 is
        // about 1.8 px in the 14.08 square above.
        m_painter->scale(box.width(), box.height());
    }
    ~UnitPainter() { m_painter->restore(); }
    // Forwards to the wrapped painter, so p->drawLine and similar calls draw in unit coordinates.
    QPainter *operator->() const { return m_painter; }

    void disc(const QColor &fill)
    {
        // The outline is the fill darkened by a factor of 1.3 and is 0.05 units wide. The ellipse
        // is inset by 0.04 so that the outer half of the pen still lies inside the unit square.
        m_painter->setPen(QPen(fill.darker(130), 0.05));
        m_painter->setBrush(fill);
        m_painter->drawEllipse(QRectF(0.04, 0.04, 0.92, 0.92));
    }
    // Sets a round-capped line pen and clears the brush, so the next shapes are outlined only;
    // fill does the reverse. A helper that mixes both must call the right one before each shape.
    void stroke(const QColor &colour, qreal width)
    {
        QPen pen(colour, width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        m_painter->setPen(pen);
        m_painter->setBrush(Qt::NoBrush);
    }
    void fill(const QColor &colour)
    {
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(colour);
    }

private:
    QPainter *m_painter;
};

void cross(UnitPainter &p, const QColor &colour)
{
    // Both diagonals span 0.33..0.67 and cross at the centre of the disc.
    p.stroke(colour, 0.13);
    p->drawLine(QPointF(0.33, 0.33), QPointF(0.67, 0.67));
    p->drawLine(QPointF(0.67, 0.33), QPointF(0.33, 0.67));
}

void tick(UnitPainter &p, const QColor &colour)
{
    p.stroke(colour, 0.13);
    // A short stroke down to the bottom vertex at (0.43, 0.68), then a longer one up to the right.
    const QPointF points[] = { { 0.27, 0.52 }, { 0.43, 0.68 }, { 0.73, 0.34 } };
    p->drawPolyline(points, 3);
}

void handset(UnitPainter &p)
{
    // A receiver: two ear pieces joined by a curved grip.
    p.stroke(Qt::white, 0.12);
    QPainterPath grip;
    grip.moveTo(0.30, 0.40);
    grip.cubicTo(0.30, 0.22, 0.70, 0.22, 0.70, 0.40);
    p->drawPath(grip);
    // The grip is stroked first; the ear pieces and the body are drawn after fill, which switches
    // the pen off.
    p.fill(Qt::white);
    p->drawRoundedRect(QRectF(0.20, 0.38, 0.20, 0.14), 0.04, 0.04);
    p->drawRoundedRect(QRectF(0.60, 0.38, 0.20, 0.14), 0.04, 0.04);
    // The dial body.
    QPainterPath body;
    body.moveTo(0.28, 0.76);
    body.lineTo(0.36, 0.54);
    body.lineTo(0.64, 0.54);
    body.lineTo(0.72, 0.76);
    body.closeSubpath();
    p->drawPath(body);
}

void truck(UnitPainter &p)
{
    p.fill(Qt::white);
    p->drawRect(QRectF(0.18, 0.34, 0.38, 0.28)); // load box
    QPainterPath cab;
    cab.moveTo(0.58, 0.42);
    cab.lineTo(0.72, 0.42);
    cab.lineTo(0.82, 0.52);
    cab.lineTo(0.82, 0.62);
    cab.lineTo(0.58, 0.62);
    cab.closeSubpath();
    p->drawPath(cab);
    // The brush is still the white fill, so the wheels are white discs outlined in the same blue
    // as stock status 3's disc.
    p->setPen(QPen(QColor(30, 90, 170), 0.03));
    p->drawEllipse(QPointF(0.32, 0.66), 0.075, 0.075);
    p->drawEllipse(QPointF(0.70, 0.66), 0.075, 0.075);
}

void star(UnitPainter &p, const QColor &colour, qreal outer = 0.36, qreal inner = 0.15)
{
    QPainterPath path;
    // Ten vertices 36 degrees apart: even ones on the outer radius, odd ones on the inner. The
    // first points straight up because Qt's y axis runs downwards, so vertex 0 is at (0.5, 0.16)
    // and vertex 1, at -54 degrees and radius 0.15, is near (0.59, 0.40).
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const qreal radius = (i % 2 == 0) ? outer : inner;
        const QPointF point(0.5 + radius * std::cos(angle), 0.52 + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    p.fill(colour);
    p->drawPath(path);
}

void hourglass(UnitPainter &p)
{
    p.stroke(Qt::white, 0.08);
    p->drawLine(QPointF(0.32, 0.24), QPointF(0.68, 0.24));
    p->drawLine(QPointF(0.32, 0.76), QPointF(0.68, 0.76));
    p.fill(Qt::white);
    // Two triangles meet in a neck from x 0.48 to 0.52 at y 0.5, between the top and bottom bars
    // drawn above.
    QPainterPath glass;
    glass.moveTo(0.36, 0.28);
    glass.lineTo(0.64, 0.28);
    glass.lineTo(0.52, 0.50);
    glass.lineTo(0.64, 0.72);
    glass.lineTo(0.36, 0.72);
    glass.lineTo(0.48, 0.50);
    glass.closeSubpath();
    p->drawPath(glass);
}

} // namespace

void paintStockStatus(QPainter *painter, const QRectF &rect, int value)
{
    UnitPainter p(painter, rect);
    // Values outside 0..5 draw nothing, which leaves a transparent icon when called from
    // cachedIcon.
    switch (value) {
    case 0: // Yok
        p.disc(QColor(214, 48, 49));
        cross(p, Qt::white);
        break;
    case 1: // Var
        p.disc(QColor(39, 160, 70));
        tick(p, Qt::white);
        break;
    case 2: // Telefon Açınız
        p.disc(QColor(240, 140, 20));
        handset(p);
        break;
    case 3: // Yolda
        p.disc(QColor(30, 90, 170));
        truck(p);
        break;
    case 4: // Özel Sipariş
        p.disc(QColor(130, 60, 170));
        star(p, Qt::white);
        break;
    case 5: // Tedarik Sürecinde
        p.disc(QColor(0, 150, 160));
        hourglass(p);
        break;
    default: break;
    }
}

void paintYesNo(QPainter *painter, const QRectF &rect, bool yes)
{
    // The rect is first shrunk by 10% on every side, so these icons come out smaller than a stock
    // status disc in the same cell. A 20 by 20 cell gives a 16 square before the 6% margin.
    UnitPainter p(painter,
        rect.adjusted(rect.width() * 0.1, rect.height() * 0.1, -rect.width() * 0.1, -rect.height() * 0.1));
    if (yes) {
        p.disc(QColor(39, 160, 70));
        tick(p, Qt::white);
    } else {
        // The "no" look sets its pen and brush directly rather than calling disc, which gives a
        // grey outline wider than disc's.
        p->setPen(QPen(QColor(150, 150, 150), 0.07));
        p->setBrush(QColor(235, 235, 235));
        p->drawEllipse(QRectF(0.08, 0.08, 0.84, 0.84));
        p.stroke(QColor(150, 150, 150), 0.1);
        p->drawLine(QPointF(0.32, 0.5), QPointF(0.68, 0.5));
    }
}

void paintCampaign(QPainter *painter, const QRectF &rect, bool onCampaign)
{
    UnitPainter p(painter,
        rect.adjusted(rect.width() * 0.1, rect.height() * 0.1, -rect.width() * 0.1, -rect.height() * 0.1));
    if (onCampaign) {
        // A price tag with a percent sign.
        QPainterPath tag;
        // The tag's point is at (0.08, 0.50) on the left, and its body runs from x 0.32 to 0.92.
        tag.moveTo(0.08, 0.50);
        tag.lineTo(0.32, 0.18);
        tag.lineTo(0.92, 0.18);
        tag.lineTo(0.92, 0.82);
        tag.lineTo(0.32, 0.82);
        tag.closeSubpath();
        p.fill(QColor(220, 50, 60));
        p->drawPath(tag);
        p.stroke(Qt::white, 0.07);
        // The slash and the two dots, one on each side of it, form the percent sign.
        p->drawLine(QPointF(0.48, 0.70), QPointF(0.76, 0.30));
        p.fill(Qt::white);
        p->drawEllipse(QPointF(0.50, 0.36), 0.06, 0.06);
        p->drawEllipse(QPointF(0.74, 0.64), 0.06, 0.06);
    } else {
        // Off campaign shows only a small grey dot of radius 0.10.
        p.fill(QColor(200, 200, 200));
        p->drawEllipse(QPointF(0.5, 0.5), 0.10, 0.10);
    }
}

void paintFileType(QPainter *painter, const QRectF &rect, int code)
{
    struct Look
    {
        QColor colour;
        QString label;
    };
    static const Look looks[] = {
        { QColor(120, 120, 120), QString() }, // anything else
        { QColor(160, 40, 60), u"DB"_s }, // .MDB
        { QColor(40, 150, 90), QString() }, // picture: drawn as a landscape
        { QColor(40, 90, 180), u"W"_s }, // .DOC
        { QColor(200, 40, 40), u"PDF"_s }, // .PDF
        { QColor(210, 100, 40), u"P"_s }, // .PPT
        { QColor(30, 120, 60), u"X"_s }, // .XLS
    };
    // Codes outside 0..6 use entry 0. The table's order must match the codes that the branches
    // below test.
    const Look &look = looks[(code >= 0 && code <= 6) ? code : 0];
    UnitPainter p(painter, rect);
    // A page with a folded corner.
    QPainterPath page;
    page.moveTo(0.20, 0.06);
    page.lineTo(0.62, 0.06);
    page.lineTo(0.80, 0.24);
    page.lineTo(0.80, 0.94);
    page.lineTo(0.20, 0.94);
    page.closeSubpath();
    // The page is outlined in grey and filled white before the fold triangle is filled over its
    // top-right corner.
    p->setPen(QPen(QColor(110, 110, 110), 0.03));
    p->setBrush(Qt::white);
    p->drawPath(page);
    p.fill(QColor(200, 200, 200));
    QPainterPath fold;
    fold.moveTo(0.62, 0.06);
    fold.lineTo(0.62, 0.24);
    fold.lineTo(0.80, 0.24);
    fold.closeSubpath();
    p->drawPath(fold);
    // Codes other than 1..6 get grey text lines and return before any band is drawn.
    if (code < 1 || code > 6) {
        // Any other file: a page of text lines.
        p.stroke(QColor(150, 150, 150), 0.05);
        for (qreal y : { 0.40, 0.54, 0.68, 0.82 })
            p->drawLine(QPointF(0.30, y), QPointF(0.70, y));
        return;
    }
    // A coloured band with the type's letters.
    p.fill(look.colour);
    const QRectF band(0.12, 0.46, 0.62, 0.30);
    p->drawRoundedRect(band, 0.04, 0.04);
    // Code 2 has no letters: a white hill outline is drawn over the band instead.
    if (code == 2) {
        p.fill(Qt::white);
        const QPointF hills[]
            = { { 0.18, 0.72 }, { 0.34, 0.54 }, { 0.46, 0.66 }, { 0.56, 0.58 }, { 0.70, 0.72 } };
        p->drawPolygon(hills, 5);
    } else if (!look.label.isEmpty()) {
        QFont font = p->font();
        font.setBold(true);
        // The font is set at 100 px inside a 300 by 120 layout box. The scale then maps that box
        // onto the band (0.62/300 across, 0.30/120 down), so the letters fill the band the same
        // way at any icon size and stretch to its shape.
        font.setPixelSize(100);
        p->setFont(font);
        p->setPen(Qt::white);
        // Text is laid out at a readable size and scaled into the band.
        p->save();
        p->translate(band.topLeft());
        p->scale(band.width() / 300.0, band.height() / 120.0);
        p->drawText(QRectF(0, 0, 300, 120), Qt::AlignCenter, look.label);
        p->restore();
    }
}

QPixmap stockStatusPixmap(int value, int size, qreal devicePixelRatio)
{
    // Same as cachedIcon with the stock status set.
    return cachedIcon(IconSet::StockStatus, value, size, devicePixelRatio);
}

QPixmap cachedIcon(IconSet set, int value, int size, qreal devicePixelRatio)
{
    // Every input that changes the drawing is part of the key, so the same value at size 16 with
    // ratio 1 and with ratio 2 is cached as two separate pixmaps.
    const QString key
        = u"morvex-grid-icon-%1-%2-%3-%4"_s.arg(int(set)).arg(value).arg(size).arg(devicePixelRatio);
    QPixmap pixmap;
    // A hit returns the stored pixmap. A miss, including an entry the cache has evicted, is
    // redrawn and inserted again.
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // The backing store is size times ratio in device pixels: 16 at 1.5 gives 24 by 24.
    // setDevicePixelRatio keeps the painter working in the 16 by 16 logical rect below.
    pixmap = QPixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // Cleared to transparent because no paint function covers the whole square and unknown values
    // paint nothing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRectF rect(0, 0, size, size);
    switch (set) {
    case IconSet::StockStatus: paintStockStatus(&painter, rect, value); break;
    // Only value 1 counts as yes or on campaign; every other value draws the off look.
    case IconSet::YesNo: paintYesNo(&painter, rect, value == 1); break;
    case IconSet::Campaign: paintCampaign(&painter, rect, value == 1); break;
    case IconSet::FileType: paintFileType(&painter, rect, value); break;
    }
    // Painting is ended before the pixmap is inserted and returned, so both hold the finished
    // image.
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace morvex::gridicons
