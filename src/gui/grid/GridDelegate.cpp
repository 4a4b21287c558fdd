/*
 * Paints and handles input for grid cells according to the column kind the model reports through
 * GridRole::Kind. Text, Number and MultiLine cells go through the style's normal item drawing,
 * with an orange mark over the incremental-search prefix; the other kinds get a text-free
 * background and then an icon, check box, push button, progress bar or scaled picture drawn from
 * the GridRole::Raw value. Button cells keep a pressed index between press and release, so a click
 * is signalled only when both land on the same button. Decoded pictures are cached by their bytes,
 * and cut-off Text and Number values become tool tips when the model offers none.
 */
#include "gui/grid/GridDelegate.h"

#include "gui/grid/GridIcons.h"
#include "gui/grid/RecordSetModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace morvex {

using namespace Qt::StringLiterals;

namespace {

ColumnKind kindOf(const QModelIndex &index)
{
    // A missing Kind value converts to 0, which is ColumnKind::Text, so such cells paint as plain
    // text.
    return static_cast<ColumnKind>(index.data(GridRole::Kind).toInt());
}

// Empty when the raw value is missing or not an int, so a null field paints no icon instead of the
// icon for 0.
std::optional<int> intValue(const QModelIndex &index)
{
    const QVariant raw = index.data(GridRole::Raw);
    bool ok = false;
    const int value = raw.toInt(&ok);
    if (!raw.isValid() || !ok)
        return std::nullopt;
    return value;
}

void paintIcon(QPainter *painter, const QStyleOptionViewItem &option, gridicons::IconSet set, int value)
{
    const QRect &cell = option.rect;
    // The side leaves 8 px of vertical and 4 px of horizontal slack, capped at 30: a 40 by 100
    // cell gives min(32, 96, 30) = 30, and a 20-high cell gives 12.
    const int side = std::min({ cell.height() - 8, cell.width() - 4, 30 });
    if (side <= 0)
        return;
    // The device ratio lets the cached pixmap match physical pixels; with no paint device it falls
    // back to 1.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = gridicons::cachedIcon(set, value, side, ratio);
    QRect box(0, 0, side, side);
    box.moveCenter(cell.center());
    painter->drawPixmap(box, icon);
}

} // namespace

// The model is not owned; it must outlive the delegate, since buttonText reads the column specs
// through it.
GridDelegate::GridDelegate(const RecordSetModel *source, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_source(source)
{
}

// An invalid index clears the mark by zeroing the length; this only records the match and repaints
// nothing.
void GridDelegate::setSearchMatch(const QModelIndex &index, qsizetype length)
{
    m_searchIndex = index;
    m_searchLength = index.isValid() ? length : 0;
}

QRect GridDelegate::buttonRect(const QRect &cell)
{
    // The vertical margin is half the height above 20, kept in 0..6: a 40-high cell gives 6 and a
    // 28-tall button, a 24-high cell gives 2, anything under 20 gives 0.
    const int margin = std::min(6, std::max(0, (cell.height() - 20) / 2));
    return cell.adjusted(4, margin, -4, -margin);
}

// Returns the whole text only when it is wider than the room the style leaves; fitting text and
// every other kind give an empty string.
QString GridDelegate::cutOffText(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ColumnKind kind = kindOf(index);
    if (kind != ColumnKind::Text && kind != ColumnKind::Number)
        return {};
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The style draws the text inside this rectangle, less a margin on either side.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // The same focus-frame margin plus one is used in paintSearchMatch, so both measure the same
    // usable width.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    if (opt.fontMetrics.horizontalAdvance(opt.text) <= textRect.width() - 2 * margin)
        return {};
    return opt.text;
}

bool GridDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only when the model supplies no tool tip of its own; returning true keeps the base class
    // from showing anything else.
    if (event && event->type() == QEvent::ToolTip && !index.data(Qt::ToolTipRole).isValid()) {
        const QString whole = cutOffText(option, index);
        if (!whole.isEmpty()) {
            QToolTip::showText(event->globalPos(), whole, view ? view->viewport() : nullptr, option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QString GridDelegate::buttonText(int column) const
{
    const GridColumn &spec = m_source->column(column);
    // Falls back to the caption only, not to the field name as headerText does.
    return spec.buttonText.isEmpty() ? spec.caption : spec.buttonText;
}

// The whole byte array is the cache key and each entry costs 1, so the cache limit counts images.
// Undecodable bytes are not cached and are decoded again on every paint. The returned image
// belongs to the cache.
const QImage *GridDelegate::picture(const QByteArray &bytes) const
{
    if (bytes.isEmpty())
        return nullptr;
    if (const QImage *cached = m_pictures.object(bytes))
        return cached;
    auto *image = new QImage(QImage::fromData(bytes));
    if (image->isNull()) {
        delete image;
        return nullptr;
    }
    const QImage *result = image;
    m_pictures.insert(bytes, image, 1);
    return result;
}

void GridDelegate::paintBackground(
    QPainter *painter, QStyleOptionViewItem option, const QWidget *widget) const
{
    // The option is a copy, so clearing its text leaves the caller's option intact; the style
    // still draws selection, tint and focus for the kind's own drawing to go over.
    option.text.clear();
    option.features &= ~QStyleOptionViewItem::HasDisplay;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
}

void GridDelegate::paintSearchMatch(
    QPainter *painter, const QStyleOptionViewItem &option, const QWidget *widget) const
{
    // The mark never runs past the text; a zero length or empty text draws nothing.
    const qsizetype length = std::min(m_searchLength, option.text.size());
    if (length <= 0)
        return;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QFontMetrics metrics(option.font);
    // Both widths are limited to the usable text width, since the style elides anything longer.
    const int fullWidth = std::min(metrics.horizontalAdvance(option.text), textRect.width() - 2 * margin);
    const QString prefix = option.text.left(length);
    const int prefixWidth = std::min(metrics.horizontalAdvance(prefix), fullWidth);
    // The left edge follows the display alignment so the mark covers the drawn text:
    // right-aligned, with right edge 199, margin 3 and 60 px of text, left = 199 - 3 - 60 + 1 =
    // 137.
    int left = textRect.left() + margin;
    if (option.displayAlignment & Qt::AlignRight)
        left = textRect.right() - margin - fullWidth + 1;
    else if (option.displayAlignment & Qt::AlignHCenter)
        left = textRect.center().x() - fullWidth / 2;
    const QRect mark(left, textRect.center().y() - metrics.height() / 2, prefixWidth, metrics.height());
    // The prefix is redrawn in black over the fill to stay readable; save and restore keep the pen
    // and font for later cells.
    painter->save();
    painter->fillRect(mark, QColor(255, 190, 40));
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    painter->drawText(mark, Qt::AlignLeft | Qt::AlignVCenter, prefix);
    painter->restore();
}

void GridDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!m_focusRectangle)
        opt.state &= ~QStyle::State_HasFocus;
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const ColumnKind kind = kindOf(index);

    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Number:
    case ColumnKind::MultiLine:
        if (kind == ColumnKind::MultiLine)
            opt.features |= QStyleOptionViewItem::WrapText;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // Skipped for MultiLine because the mark's position is worked out for a single line.
        if (m_searchLength > 0 && index == m_searchIndex && kind != ColumnKind::MultiLine)
            paintSearchMatch(painter, opt, widget);
        return;
    default: break;
    }

    paintBackground(painter, opt, widget);
    const std::optional<int> value = intValue(index);
    switch (kind) {
    case ColumnKind::StockStatus:
        // Missing values or values outside 0..5 leave only the background.
        if (value && *value >= 0 && *value <= 5)
            paintIcon(painter, opt, gridicons::IconSet::StockStatus, *value);
        break;
    case ColumnKind::YesNo:
        // An empty optional compares unequal to both 0 and 1, so a missing value paints nothing.
        if (value == 0 || value == 1)
            paintIcon(painter, opt, gridicons::IconSet::YesNo, *value);
        break;
    case ColumnKind::Campaign:
        if (value == 0 || value == 1)
            paintIcon(painter, opt, gridicons::IconSet::Campaign, *value);
        break;
    case ColumnKind::FileType:
        if (value)
            paintIcon(painter, opt, gridicons::IconSet::FileType, *value);
        break;
    case ColumnKind::Check: {
        QStyleOptionViewItem check = opt;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget);
        check.rect = QRect(0, 0, w, h);
        check.rect.moveCenter(opt.rect.center());
        // Only the enabled flag is carried over; 1 means checked, and any other value, including a
        // missing one, unchecked.
        check.state
            = (opt.state & QStyle::State_Enabled) | (value == 1 ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
        break;
    }
    case ColumnKind::Button: {
        QStyleOptionButton button;
        button.rect = buttonRect(opt.rect);
        button.text = buttonText(index.column());
        button.palette = opt.palette;
        button.fontMetrics = opt.fontMetrics;
        // Sunken only while editorEvent holds this index as pressed.
        button.state = QStyle::State_Enabled
            | (m_pressed.isValid() && m_pressed == index ? QStyle::State_Sunken : QStyle::State_Raised);
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        break;
    }
    case ColumnKind::Progress: {
        QStyleOptionProgressBar bar;
        bar.rect = opt.rect.adjusted(
            4, std::min(8, opt.rect.height() / 5), -4, -std::min(8, opt.rect.height() / 5));
        bar.minimum = 0;
        bar.maximum = 100;
        // A missing value shows 0%, and 150 shows 100%.
        bar.progress = std::clamp(value.value_or(0), 0, 100);
        bar.text = QString::number(bar.progress) + u"%"_s;
        bar.textVisible = true;
        bar.textAlignment = Qt::AlignCenter;
        bar.palette = opt.palette;
        bar.fontMetrics = opt.fontMetrics;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
        break;
    }
    case ColumnKind::Picture: {
        if (const QImage *image = picture(index.data(GridRole::Raw).toByteArray())) {
            const QRect area = opt.rect.adjusted(2, 2, -2, -2);
            // The image keeps its aspect ratio inside a 2 px inset and is centred there.
            const QSize size = image->size().scaled(area.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), size);
            target.moveCenter(area.center());
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, *image);
            painter->restore();
        }
        break;
    }
    default: break;
    }
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    switch (kindOf(index)) {
    case ColumnKind::StockStatus:
    case ColumnKind::YesNo:
    case ColumnKind::Campaign:
    case ColumnKind::FileType:
    case ColumnKind::Check: return { 36, 36 };
    case ColumnKind::Button: {
        const QFontMetrics metrics(option.font);
        return { metrics.horizontalAdvance(buttonText(index.column())) + 32, 30 };
    }
    case ColumnKind::Progress: return { 120, 30 };
    // The width follows the row height so pictures get a square cell, with 40 when the rect has no
    // height.
    case ColumnKind::Picture: return { option.rect.height() > 0 ? option.rect.height() : 40, 40 };
    default: return QStyledItemDelegate::sizeHint(option, index);
    }
}

bool GridDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (kindOf(index) != ColumnKind::Button)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Other events, such as key presses on a button cell, are not consumed.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease
        && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const bool inside = buttonRect(option.rect).contains(mouse->position().toPoint());
    if (event->type() == QEvent::MouseButtonPress) {
        // The press also focuses the row, as any click does.
        m_pressed = inside ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick)
        return inside; // a double-click on a button is not a row activation
    // A click needs press and release on this cell's button; the pressed index is cleared either
    // way so the button repaints raised.
    const bool clicked = inside && m_pressed.isValid() && m_pressed == index;
    m_pressed = QPersistentModelIndex();
    if (clicked)
        Q_EMIT buttonClicked(index);
    return clicked;
}

} // namespace morvex
