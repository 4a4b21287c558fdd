/*
 * Paints a horizontal header section by section and adds a filter drop-down button to sections.
 * The mouse position is kept from press, move and hover events, and the hovered section is looked
 * up from it only when needed. Whether a button is drawn depends on hover, on the open drop-down
 * and on the active-filter callback. A left press on a visible button's rectangle emits
 * filterButtonClicked, and its matching release is swallowed so the column does not sort.
 */
#include "gui/grid/GridHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {
constexpr int kButtonWidth = 16;
constexpr int kArrowWidth = 12;
constexpr int kMaxCaptionLines = 2;
} // namespace

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    viewport()->setMouseTracking(true);
}

void GridHeader::setFiltersEnabled(bool enabled)
{
    m_filtersEnabled = enabled;
    viewport()->update();
}

void GridHeader::setOpenFilter(int logicalIndex)
{
    if (m_openFilter == logicalIndex)
        return;
    m_openFilter = logicalIndex;
    viewport()->update();
}

// Empty when filters are off, when the section is narrower than 24 px, or when the filterable
// callback rejects it; with no callback every column is filterable. The button is at most 18 px
// high, and a 20 px section gives 16, sitting 2 px from the right edge.
QRect GridHeader::buttonRectIn(const QRect &section, int logicalIndex) const
{
    if (!m_filtersEnabled || section.width() < kButtonWidth + 8
        || (m_isFilterable && !m_isFilterable(logicalIndex)))
        return {};
    const int height = std::min(section.height() - 4, 18);
    return QRect(section.right() - kButtonWidth - 2, section.center().y() - height / 2, kButtonWidth, height);
}

// Invalid or hidden sections have no button.
QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return {};
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return buttonRectIn(section, logicalIndex);
}

int GridHeader::hoveredSection() const
{
    return m_hoverPos ? logicalIndexAt(*m_hoverPos) : -1;
}

bool GridHeader::buttonShown(int logicalIndex) const
{
    // The button shows when its drop-down is open, when the mouse is over the section, or when the
    // column's filter is active.
    return logicalIndex == m_openFilter || logicalIndex == hoveredSection()
        || (m_isActive && m_isActive(logicalIndex));
}

bool GridHeader::isFilterButtonShown(int logicalIndex) const
{
    return filterButtonRect(logicalIndex).isValid() && buttonShown(logicalIndex);
}

void GridHeader::setHoverPos(std::optional<QPoint> pos)
{
    // Repaints only when the hovered section changes, not on every mouse move inside one section.
    const int before = hoveredSection();
    m_hoverPos = pos;
    if (hoveredSection() != before)
        viewport()->update();
}

QStringList GridHeader::captionLines(const QString &caption, const QFont &font, int width, int maxLines)
{
    const QFontMetrics metrics(font);
    const QString text = caption.simplified();
    if (text.isEmpty() || width <= 0)
        return {};
    const auto fits = [&](const QString &line) { return metrics.horizontalAdvance(line) <= width; };
    // elidedText() may shorten a line that horizontalAdvance() says fits exactly.
    const auto elided = [&](const QString &line) {
        return fits(line) ? line : metrics.elidedText(line, Qt::ElideRight, width);
    };
    // One allowed line, or a caption that fits as it is, gives a single line, elided if needed.
    if (maxLines <= 1 || fits(text))
        return { elided(text) };
    // Lines hold whole words, never part of one ("Kampanyalı" is elided in a narrow section, not
    // split): a word too long for a line of its own is elided there. The last line takes the
    // rest; when nothing but the ellipsis would be left of it, the line before ends in the
    // ellipsis instead, if that still keeps a letter.
    const QStringList words = text.split(u' ');
    QStringList lines;
    qsizetype word = 0;
    // Fills the first maxLines - 1 lines greedily with whole words. A line always takes at least
    // one word, even one too wide, which is elided later.
    while (word < words.size() && lines.size() < maxLines - 1) {
        QString line = words[word++];
        while (word < words.size() && fits(line + u' ' + words[word]))
            line += u' ' + words[word++];
        lines << line;
    }
    const QString rest = words.mid(word).join(u' ');
    const auto bare = [](const QString &line) { return line.isEmpty() || line == u"\u2026"_s; };
    if (!rest.isEmpty()) {
        // For example, if the rest would elide to nothing but "…", it is appended to the line
        // before, which then ends in the ellipsis, as long as that line keeps more than the
        // ellipsis.
        if (bare(elided(rest)) && !bare(elided(lines.back() + u' ' + rest)))
            lines.back() += u' ' + rest;
        else
            lines << rest;
    }
    // A last pass elides every line, including a single word that was too wide.
    for (QString &line : lines)
        line = elided(line);
    return lines;
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.state |= QStyle::State_Raised;
    if (isEnabled())
        opt.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow())
        opt.state |= QStyle::State_Active;
    if (logicalIndex == hoveredSection())
        opt.state |= QStyle::State_MouseOver;
    opt.position = QStyleOptionHeader::Middle;
    const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    // Ascending order is drawn with the style's SortDown arrow and descending with SortUp.
    opt.sortIndicator = !sorted                      ? QStyleOptionHeader::None
        : sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                     : QStyleOptionHeader::SortUp;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);

    QRect button = buttonRectIn(rect, logicalIndex);
    if (!buttonShown(logicalIndex))
        button = QRect();
    // The caption and arrow end 2 px left of a drawn button, or of the section edge.
    int right = button.isValid() ? button.left() - 2 : rect.right() - 2;
    if (sorted) {
        QStyleOptionHeader arrow = opt;
        arrow.rect = QRect(right - kArrowWidth, rect.top(), kArrowWidth, rect.height());
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        right -= kArrowWidth + 2;
    }

    QStyleOptionHeader label = opt;
    label.rect = QRect(rect.left() + 4, rect.top(), std::max(0, right - rect.left() - 3), rect.height());
    label.sortIndicator = QStyleOptionHeader::None;
    label.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Counts how many lines fit in the section: height 40 with 16 px spacing gives (40 - 4) / 16 =
    // 2. The result is never below 1 and is capped at kMaxCaptionLines.
    const int lineRoom = std::max(1, (rect.height() - 4) / std::max(1, opt.fontMetrics.lineSpacing()));
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    label.text
        = captionLines(caption, font(), label.rect.width(), std::min(lineRoom, kMaxCaptionLines)).join(u'\n');
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);

    if (button.isValid())
        paintFilterButton(painter, button, m_isActive && m_isActive(logicalIndex));
}

void GridHeader::paintFilterButton(QPainter *painter, const QRect &button, bool active) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(active ? QColor(30, 90, 170) : QColor(160, 170, 185)));
    painter->setBrush(active ? QColor(210, 225, 250) : QColor(250, 250, 252));
    // The half-pixel inset puts the 1 px antialiased border on pixel centres so it is drawn crisp.
    painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    QPainterPath triangle;
    const QPointF c = QRectF(button).center();
    triangle.moveTo(c.x() - 4, c.y() - 2);
    triangle.lineTo(c.x() + 4, c.y() - 2);
    triangle.lineTo(c.x(), c.y() + 3);
    triangle.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? QColor(30, 90, 170) : QColor(90, 90, 90));
    painter->drawPath(triangle);
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A press is where the mouse is, even when no move came before it (a touch, a test).
    setHoverPos(pos);
    const int logical = logicalIndexAt(pos);
    // Only a left press inside the button's rectangle counts. Any other press goes on to normal
    // section handling, such as sorting or resizing.
    m_pressOnButton
        = event->button() == Qt::LeftButton && logical >= 0 && filterButtonRect(logical).contains(pos);
    if (m_pressOnButton) {
        event->accept();
        Q_EMIT filterButtonClicked(logical);
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    setHoverPos(event->position().toPoint());
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressOnButton) {
        // The press opened the drop-down; the release must not sort the column.
        m_pressOnButton = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

bool GridHeader::viewportEvent(QEvent *event)
{
    // Leaving the viewport clears the hover, so a button shown only for hover disappears.
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::HoverLeave: setHoverPos(std::nullopt); break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove: setHoverPos(static_cast<QHoverEvent *>(event)->position().toPoint()); break;
    default: break;
    }
    return QHeaderView::viewportEvent(event);
}

} // namespace morvex
