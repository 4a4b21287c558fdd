/*
 * Assembles the grid widget: a table view over a filter proxy over a model of the attached record
 * set, with a delegate for drawing, a header with filter buttons and a footer of summaries.
 * Attaching points the model at a record set and focuses the first row; detaching turns updates
 * off until the next attach repaints. The inner View forwards keys, focus changes, double-clicks,
 * context menus and viewport resizes to the grid. The grid in turn runs the incremental search,
 * reports source rows to callers, sizes columns by the chosen rule and recomputes footer texts
 * when rows, values or filters change.
 */
#include "gui/grid/DataGrid.h"

#include "gui/grid/ColumnChooser.h"
#include "gui/grid/ExportDialogs.h"
#include "gui/grid/GridDelegate.h"
#include "gui/grid/GridFilterModel.h"
#include "gui/grid/GridHeader.h"
#include "gui/grid/GridTexts.h"
#include "gui/grid/RecordSetModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data/NumberFormat.h"

namespace morvex {

using namespace Qt::StringLiterals;

namespace {

// Fitting to content measures at most this many rows, so that a huge set does not stall a resize.
constexpr int kFitSampleRows = 10000;

// The two row tints. reverseTints swaps which one is the base colour.
const QColor kFirstTint(224, 232, 241);
const QColor kSecondTint(237, 245, 255);

// Case folding for the incremental search. Turkish dotted and dotless i all fold to "i", so
// typing either finds codes written with the other.
QString searchFold(QStringView text)
{
    QString folded;
    folded.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'I':
        case 0x0130: // İ
        case 0x0131: // ı
            folded.append(u'i');
            break;
        // Every other character is lowered one code unit at a time, so the folded text keeps its
        // input's length, which the prefix comparison in incrementalSearch relies on.
        default: folded.append(c.toLower());
        }
    }
    return folded;
}

QString sumText(const RecordSet *set, int field, double sum)
{
    // Returns empty text when there is no record set or the column is not tied to a field.
    if (!set || field < 0)
        return {};
    const FieldDef &def = set->field(field);
    // Double fields use their display pattern when it parses and plain number text otherwise.
    // Other fields show the sum as a whole number truncated toward zero.
    if (def.type == FieldType::Double) {
        if (const auto format = NumberFormat::tryParse(def.displayPattern))
            return format->format(sum);
        return plainNumberText(sum);
    }
    return QString::number(static_cast<qint64>(sum));
}

} // namespace

// The table view inside the grid: passes keys, focus changes, double-clicks, context menus and
// viewport resizes on to the grid.
class DataGrid::View : public QTableView
{
public:
    explicit View(DataGrid *grid)
        : QTableView(grid)
        , m_grid(grid)
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The grid gets the key first; keys it does not take go on to the table's normal
        // navigation.
        if (!m_grid->handleKey(event))
            QTableView::keyPressEvent(event);
    }
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        // The base class moves the current index first; then the grid clears any search and emits
        // focusedRowChanged.
        QTableView::currentChanged(current, previous);
        m_grid->handleCurrentChanged(current);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QTableView::mouseDoubleClickEvent(event);
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            m_grid->handleDoubleClick(index);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // The base context menu is replaced entirely, and the grid decides whether any menu
        // appears.
        m_grid->handleContextMenu(event->globalPos());
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QTableView::resizeEvent(event);
        // Runs after the base resize, so the grid reads the viewport's new width.
        m_grid->handleViewportResized();
    }

private:
    DataGrid *m_grid;
};

// The model takes its own copy of the column specs, and the filter proxy and the delegate both
// work on that model.
DataGrid::DataGrid(std::span<const GridColumn> columns, const GridOptions &options, QWidget *parent)
    : QFrame(parent)
    , m_options(options)
    , m_view(new View(this))
    , m_model(new RecordSetModel(std::vector<GridColumn>(columns.begin(), columns.end()), this))
    , m_proxy(new GridFilterModel(m_model, this))
    , m_delegate(new GridDelegate(m_model, this))
    , m_header(new GridHeader(m_view))
    , m_footer(nullptr)
    , m_offered(columns.size())
    , m_sizing(options.sizing)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    if (options.font)
        setFont(*options.font);

    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(m_delegate);
    // Cells are never edited in place; button cells report clicks through the delegate instead.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only one row is selected at a time, and the selection always spans the whole row.
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->setAlternatingRowColors(true);
    QPalette palette = m_view->palette();
    // With reverseTints the first row takes the second tint.
    palette.setColor(QPalette::Base, options.reverseTints ? kSecondTint : kFirstTint);
    palette.setColor(QPalette::AlternateBase, options.reverseTints ? kFirstTint : kSecondTint);
    m_view->setPalette(palette);
    m_delegate->setFocusRectangle(options.focusRectangle);

    QHeaderView *rows = m_view->verticalHeader();
    rows->hide();
    // Rows all have the fixed height given in the options. A zero minimum lets that height go
    // below the style's usual minimum.
    rows->setMinimumSectionSize(0);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(options.rowHeight);

    // A zero minimum lets the sizing rules give a column any width.
    m_header->setMinimumSectionSize(0);
    m_header->setFixedHeight(options.headerHeight);
    m_header->setSectionsMovable(true);
    m_header->setStretchLastSection(false);
    m_header->setFiltersEnabled(options.headerFilters);
    // The header asks through these callbacks whether a column has an active filter and whether it
    // can be filtered at all.
    m_header->setFilterActive([this](int column) { return m_proxy->hasFilter(column); });
    m_header->setFilterable([this](int column) { return m_model->holdsValue(column); });
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows keep the order the server sent until the user sorts.
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(options.userSorting);

    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        const GridColumn &spec = columns[static_cast<std::size_t>(column)];
        // Hidden columns stay in the model and only the view hides them, so the column chooser can
        // show them again.
        m_view->setColumnHidden(column, !spec.shown);
        m_offered[static_cast<std::size_t>(column)] = spec.offered;
        // A width of 0 or less keeps the view's default width.
        if (spec.width > 0)
            m_view->setColumnWidth(column, spec.width);
    }

    // The footer is given the header so its cells can follow the sections. It stays hidden until
    // summaries are set.
    m_footer = new GridFooter(m_header, this);
    m_footer->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    // Focus given to the grid goes to the view.
    setFocusProxy(m_view);

    connect(m_delegate, &GridDelegate::buttonClicked, this, [this](const QModelIndex &index) {
        // The row reported is the source row, mapped back through sorting and filtering.
        Q_EMIT buttonClicked(index.column(), m_proxy->mapToSource(index).row());
    });
    connect(
        m_header, &GridHeader::filterButtonClicked, this, [this](int column) { showFilterPopup(column); });
    connect(m_header, &QWidget::customContextMenuRequested, this, &DataGrid::showHeaderMenu);
    // Footer cells follow the sections, so any resize, move or horizontal scroll repaints the
    // footer.
    connect(m_header, &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(m_header, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(
        m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    // Counts and sums cover the shown rows, so inserts, removals, filter changes and edited values
    // all recompute them.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &DataGrid::recomputeFooter);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DataGrid::recomputeFooter);
    connect(m_proxy, &GridFilterModel::filtersChanged, this, [this] {
        // A filter change moves rows under the search highlight, so the search is dropped.
        clearSearch();
        recomputeFooter();
        m_header->viewport()->update();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DataGrid::recomputeFooter);

    // Under a style sheet (the main window has one) fonts no longer pass from parent to child,
    // so the grid's own font is given to every part of it.
    if (options.font) {
        for (QWidget *part : { static_cast<QWidget *>(m_view), static_cast<QWidget *>(m_header),
                 static_cast<QWidget *>(m_footer) })
            part->setFont(*options.font);
    }
}

DataGrid::~DataGrid() = default;

QTableView *DataGrid::view() const
{
    return m_view;
}

void DataGrid::setContextMenu(QMenu *menu)
{
    m_contextMenu = menu;
}

// Binding -----------------------------------------------------------------------------------

void DataGrid::attach(const RecordSet *set)
{
    // A null set does the same as detach.
    if (!set) {
        detach();
        return;
    }
    // The search column is read before the set changes, so the new first row is focused in the
    // column the user was in.
    const int column = searchColumn();
    clearSearch();
    m_model->setRecordSet(set);
    m_attached = true;
    // Reset so that the first focus after attaching always emits focusedRowChanged, even if the
    // row number is the same as before.
    m_lastFocusedRow = -1;
    focusFirstRow(column);
    recomputeFooter();
    // Enabling updates again repaints the whole grid once.
    setUpdatesEnabled(true);
}

void DataGrid::detach()
{
    // Updates stay off until the next attach, so the grid does not repaint while its record set is
    // refilled.
    setUpdatesEnabled(false);
    clearSearch();
    m_model->setRecordSet(nullptr);
    m_attached = false;
    // focusedRowChanged(-1) is emitted only when a row was focused.
    if (m_lastFocusedRow != -1) {
        m_lastFocusedRow = -1;
        Q_EMIT focusedRowChanged(-1);
    }
}

bool DataGrid::isAttached() const
{
    return m_attached;
}

const RecordSet *DataGrid::recordSet() const
{
    return m_model->recordSet();
}

void DataGrid::rowChanged(int sourceRow)
{
    // Takes a source row, the kind buttonClicked and focusedRowChanged hand out.
    m_model->rowChanged(sourceRow);
}

void DataGrid::focusFirstRow(int column)
{
    if (m_proxy->rowCount() == 0) {
        m_view->setCurrentIndex({});
        // While attached, -1 is emitted even if it was already -1, so listeners hear of an attach
        // that brought no rows.
        if (m_lastFocusedRow != -1 || m_attached) {
            m_lastFocusedRow = -1;
            Q_EMIT focusedRowChanged(-1);
        }
        return;
    }
    // A negative column falls back to the leftmost visible column, or to 0 when none is visible.
    if (column < 0) {
        const std::vector<int> visible = visibleColumns();
        column = visible.empty() ? 0 : visible.front();
    }
    // Making row 0 current reaches handleCurrentChanged through the view, which emits
    // focusedRowChanged.
    m_view->selectionModel()->setCurrentIndex(
        m_proxy->index(0, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Columns -----------------------------------------------------------------------------------

int DataGrid::gridColumnCount() const
{
    return m_model->columnCount();
}

const GridColumn &DataGrid::gridColumn(int column) const
{
    return m_model->column(column);
}

int DataGrid::columnOf(QStringView field) const
{
    return m_model->columnOf(field);
}

bool DataGrid::isColumnShown(int column) const
{
    return !m_view->isColumnHidden(column);
}

void DataGrid::setColumnWidth(int column, int width)
{
    m_view->setColumnWidth(column, width);
}

int DataGrid::columnWidth(int column) const
{
    return m_view->columnWidth(column);
}

void DataGrid::setColumnShown(int column, bool shown)
{
    // An out-of-range column or a change that alters nothing returns before anything is emitted.
    if (column < 0 || column >= gridColumnCount() || isColumnShown(column) == shown)
        return;
    m_view->setColumnHidden(column, !shown);
    // While attached, any automatic rule redistributes the widths at once.
    if (m_attached && m_sizing != sizing::Rule::Manual)
        sizeColumns();
    m_footer->update();
    Q_EMIT columnsChanged();
}

bool DataGrid::isColumnOffered(int column) const
{
    // An out-of-range column counts as not offered.
    return column >= 0 && column < gridColumnCount() && m_offered[static_cast<std::size_t>(column)];
}

void DataGrid::setColumnOffered(int column, bool offered)
{
    if (column < 0 || column >= gridColumnCount() || isColumnOffered(column) == offered)
        return;
    m_offered[static_cast<std::size_t>(column)] = offered;
    Q_EMIT columnsChanged();
}

void DataGrid::setColumnAvailable(int column, bool available)
{
    // Offered and shown together, so a column made unavailable leaves the chooser and the screen
    // at once.
    setColumnOffered(column, available);
    setColumnShown(column, available);
}

std::vector<int> DataGrid::visibleColumns() const
{
    std::vector<int> columns;
    // Walks visual positions, so the logical indexes come out in the order the user dragged the
    // columns into.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

// Sizing ------------------------------------------------------------------------------------

void DataGrid::setSizingRule(sizing::Rule rule)
{
    m_sizing = rule;
}

void DataGrid::setScreenWidth(int width)
{
    m_screenWidth = width;
}

int DataGrid::screenWidth() const
{
    // A width set through setScreenWidth wins. Otherwise the current screen's full width is used,
    // or 0 when the grid is on no screen.
    if (m_screenWidth > 0)
        return m_screenWidth;
    const QScreen *current = screen();
    return current ? current->geometry().width() : 0;
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // During a load the grid is detached and a resize changes nothing; the screen sizes the
    // columns again when the load is over.
    if (m_attached && isEnabled() && m_sizing != sizing::Rule::Manual)
        sizeColumns();
}

void DataGrid::handleViewportResized()
{
    // Only the stretch rule depends on the viewport (the vertical scroll bar comes and goes).
    if (m_attached && isEnabled() && m_sizing == sizing::Rule::Stretch)
        sizeColumns();
}

void DataGrid::sizeColumns()
{
    // m_sizingNow stops re-entry, as resizing sections can resize the viewport, whose handler
    // calls back here.
    if (m_sizing == sizing::Rule::Manual || m_sizingNow)
        return;
    // The rollback restores m_sizingNow to false on every return path.
    QScopedValueRollback guard(m_sizingNow, true);
    const std::vector<int> columns = visibleColumns();
    sizing::Input input;
    input.gridWidth = width();
    input.scrollBarHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    input.screenWidth = screenWidth();
    input.viewportWidth = m_view->viewport()->width();
    // Content is measured only when the rule will read it, because measuring scans up to
    // kFitSampleRows rows per column.
    const bool needsContent = sizing::needsContentWidths(m_sizing, input.screenWidth);
    // All lists are built in visible order, so widths[i] belongs to columns[i].
    for (int column : columns) {
        input.weights.push_back(gridColumn(column).weight);
        input.currentWidths.push_back(m_view->columnWidth(column));
        if (needsContent)
            input.contentWidths.push_back(contentWidth(column));
    }
    if (const auto widths = sizing::columnWidths(m_sizing, input))
        applyWidths(columns, *widths);
}

void DataGrid::fitColumnsToContent()
{
    const std::vector<int> columns = visibleColumns();
    std::vector<int> widths;
    widths.reserve(columns.size());
    for (int column : columns)
        widths.push_back(contentWidth(column));
    applyWidths(columns, widths);
}

void DataGrid::applyWidths(const std::vector<int> &columns, const std::vector<int> &widths)
{
    // Restores the caller's update state, so a detached grid stays frozen.
    const bool wasEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    // Stops at the shorter list, so columns without a width keep theirs.
    for (std::size_t i = 0; i < columns.size() && i < widths.size(); ++i)
        m_header->resizeSection(columns[i], widths[i]);
    setUpdatesEnabled(wasEnabled);
}

int DataGrid::contentWidth(int column) const
{
    const GridColumn &spec = gridColumn(column);
    // Text cells need room for the focus frame's margin plus one pixel on each side, and two more
    // pixels.
    const int textMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 2;
    // The header text plus 12 pixels is the least width, widened by 20 for a filter button and 14
    // for a sort arrow on this column. For example, a 60-pixel caption with filters on and this
    // column sorted gives 106.
    int widest = QFontMetrics(m_header->font()).horizontalAdvance(spec.headerText()) + 12;
    if (m_options.headerFilters)
        widest += 20;
    if (m_header->isSortIndicatorShown() && m_header->sortIndicatorSection() == column)
        widest += 14;
    // A shown footer can widen the column to its summary text plus 16.
    if (!m_footer->isHidden())
        widest = std::max(widest, m_footer->fontMetrics().horizontalAdvance(m_footer->text(column)) + 16);

    const int rows = std::min(m_proxy->rowCount(), kFitSampleRows);
    if (rows == 0)
        return widest;
    const QFontMetrics metrics(m_view->font());
    switch (spec.kind) {
    case ColumnKind::Text:
    case ColumnKind::Number:
    case ColumnKind::MultiLine:
        for (int row = 0; row < rows; ++row) {
            const QString text = m_proxy->index(row, column).data(Qt::DisplayRole).toString();
            int width = 0;
            // A multi-line cell is as wide as its longest line.
            if (spec.kind == ColumnKind::MultiLine) {
                for (const QString &line : text.split(u'\n'))
                    width = std::max(width, metrics.horizontalAdvance(line));
            } else {
                width = metrics.horizontalAdvance(text);
            }
            widest = std::max(widest, width + textMargin);
        }
        return widest;
    // Non-text kinds ask the delegate once, for the first row's size hint in a cell 100 wide and
    // one row high.
    default: {
        QStyleOptionViewItem option;
        option.initFrom(m_view);
        option.font = m_view->font();
        option.rect = QRect(0, 0, 100, m_options.rowHeight);
        return std::max(widest, m_delegate->sizeHint(option, m_proxy->index(0, column)).width());
    }
    }
}

// Filters -----------------------------------------------------------------------------------

void DataGrid::setColumnFilter(int column, const QStringList &keys)
{
    m_proxy->setColumnFilter(column, keys);
}

QStringList DataGrid::columnFilter(int column) const
{
    return m_proxy->columnFilter(column);
}

QStringList DataGrid::filterValues(int column) const
{
    return m_proxy->distinctKeys(column);
}

void DataGrid::clearFilters()
{
    m_proxy->clearFilters();
}

QWidget *DataGrid::showFilterPopup(int column)
{
    // No popup, and nullptr, for an out-of-range column, a detached grid or a column that holds no
    // value.
    if (column < 0 || column >= gridColumnCount() || !m_attached || !m_model->holdsValue(column))
        return nullptr;
    auto *popup = new QListWidget(this);
    // Qt::Popup closes the list on a click outside it, and WA_DeleteOnClose then frees it.
    popup->setWindowFlags(Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    setGridListLook(popup, font());
    auto *all = new QListWidgetItem(gridtexts::filterAll(), popup);
    const QStringList active = m_proxy->columnFilter(column);
    for (const QString &key : m_proxy->distinctKeys(column)) {
        // Blank keys are listed under their own caption, but the item still carries the empty key
        // as its filter value.
        auto *item = new QListWidgetItem(key.isEmpty() ? gridtexts::filterBlanks() : key, popup);
        item->setData(Qt::UserRole, key);
        // An item is made current only when the active filter is exactly that one key. With no
        // filter or several keys, "all" is current.
        if (active.size() == 1 && active.front() == key)
            popup->setCurrentItem(item);
    }
    if (!popup->currentItem())
        popup->setCurrentItem(all);
    // Choosing "all" clears the column's filter; any other item filters to its one key. Clicking
    // and keyboard activation both choose.
    auto choose = [this, popup, column, all](QListWidgetItem *item) {
        if (item == all)
            m_proxy->setColumnFilter(column, {});
        else
            m_proxy->setColumnFilter(column, { item->data(Qt::UserRole).toString() });
        popup->close();
    };
    connect(popup, &QListWidget::itemClicked, this, choose);
    connect(popup, &QListWidget::itemActivated, this, choose);

    const int left = m_header->sectionViewportPosition(column);
    const QPoint topLeft = m_header->viewport()->mapToGlobal(QPoint(left, m_header->height()));
    // Rows are at least 16 pixels high. The list is at most 320 high and at least 180 wide. For
    // example, 30 keys plus "all" at 18 pixels come to 558, capped at 320.
    const int rowHeight = std::max(popup->sizeHintForRow(0), 16);
    const int height = std::min(popup->count() * rowHeight + 2 * popup->frameWidth() + 4, 320);
    popup->setGeometry(QRect(topLeft, QSize(std::max(m_header->sectionSize(column), 180), height)));
    // The mouse leaves the header for the list: the section keeps its button while the list is open.
    m_header->setOpenFilter(column);
    // When the popup is gone, the header drops its open mark, unless another column's filter has
    // opened since.
    connect(popup, &QObject::destroyed, m_header, [header = m_header, column] {
        if (header->openFilter() == column)
            header->setOpenFilter(-1);
    });
    popup->show();
    popup->setFocus();
    return popup;
}

void DataGrid::showHeaderMenu(const QPoint &pos)
{
    QMenu menu(this);
    menu.addAction(gridtexts::columnChooserMenuItem(), this, [this] { showColumnChooser(); });
    // "Clear filters" is greyed out when no column has a filter.
    QAction *clear = menu.addAction(gridtexts::clearFiltersMenuItem(), this, [this] { clearFilters(); });
    clear->setEnabled(m_proxy->hasAnyFilter());
    menu.exec(m_header->mapToGlobal(pos));
}

ColumnChooser *DataGrid::showColumnChooser()
{
    // Created on first use; later calls show and raise the existing window.
    if (!m_chooser)
        m_chooser = new ColumnChooser(this);
    m_chooser->show();
    m_chooser->raise();
    return m_chooser;
}

// Footer ------------------------------------------------------------------------------------

void DataGrid::setFooterSummaries(std::vector<FooterSummary> summaries)
{
    m_summaries = std::move(summaries);
    // The footer's height is fixed to its preferred height, and an empty summary list hides it.
    m_footer->setFixedHeight(m_footer->preferredHeight());
    m_footer->setVisible(!m_summaries.empty());
    recomputeFooter();
}

QString DataGrid::footerText(int column) const
{
    return m_footer->text(column);
}

void DataGrid::recomputeFooter()
{
    // With no summaries nothing is computed, however the rows change.
    if (m_summaries.empty())
        return;
    const FooterValues values(m_proxy);
    QHash<int, QString> texts;
    QHash<int, Qt::Alignment> alignments;
    for (const FooterSummary &summary : m_summaries) {
        // A summary whose field has no column is skipped.
        const int column = columnOf(summary.field);
        if (column < 0)
            continue;
        QString text;
        switch (summary.kind) {
        case SummaryKind::Count: text = QString::number(values.count()); break;
        case SummaryKind::Sum: {
            const RecordSet *set = m_model->recordSet();
            // The sum is formatted by the column's record-set field, which fieldOf maps from the
            // column index.
            text = sumText(set, m_model->fieldOf(column), values.sum(summary.field));
            break;
        }
        case SummaryKind::Custom: text = summary.custom ? summary.custom(values) : QString(); break;
        }
        texts.insert(column, text);
        // The column's own horizontal alignment wins. Otherwise custom texts on non-numeric
        // columns go left and all others go right.
        const Qt::Alignment alignment = gridColumn(column).alignment & Qt::AlignHorizontal_Mask;
        alignments.insert(column,
            alignment                                                                ? alignment
                : summary.kind == SummaryKind::Custom && !m_model->isNumeric(column) ? Qt::AlignLeft
                                                                                     : Qt::AlignRight);
    }
    m_footer->setTexts(std::move(texts), std::move(alignments));
}

// Rows and focus ----------------------------------------------------------------------------

int DataGrid::shownRowCount() const
{
    return m_proxy->rowCount();
}

int DataGrid::sourceRow(int shownRow) const
{
    // Shown rows are counted in filtered and sorted order, and an out-of-range row gives -1.
    if (shownRow < 0 || shownRow >= m_proxy->rowCount())
        return -1;
    return m_proxy->mapToSource(m_proxy->index(shownRow, 0)).row();
}

int DataGrid::focusedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

QVariant DataGrid::focusedValue(QStringView field) const
{
    const RecordSet *set = m_model->recordSet();
    const int row = focusedRow();
    if (!set || row < 0)
        return {};
    const int index = set->fieldIndex(field);
    // An unknown field and a null value both give an invalid QVariant.
    if (index < 0 || set->isNull(row, index))
        return {};
    return set->value(row, index);
}

bool DataGrid::focusRow(int sourceRow)
{
    // Returns false when detached or when the row is out of range.
    if (!m_attached || sourceRow < 0 || sourceRow >= m_model->rowCount())
        return false;
    // The row is focused in the search column, or in column 0 when no column is visible. A row
    // hidden by a filter maps to an invalid index.
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(sourceRow, std::max(searchColumn(), 0)));
    if (!index.isValid())
        return false; // filtered out
    m_view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    return true;
}

void DataGrid::handleCurrentChanged(const QModelIndex &current)
{
    // A move made by the search itself keeps the search text; any other move ends the search.
    if (!m_searchMoving)
        clearSearch();
    const int row = current.isValid() ? m_proxy->mapToSource(current).row() : -1;
    // The signal fires only when the source row differs, so moving between columns of one row
    // emits nothing.
    if (row != m_lastFocusedRow) {
        m_lastFocusedRow = row;
        Q_EMIT focusedRowChanged(row);
    }
}

void DataGrid::handleDoubleClick(const QModelIndex &index)
{
    // Double-clicking a button cell does not activate the row.
    if (gridColumn(index.column()).kind == ColumnKind::Button)
        return;
    Q_EMIT rowActivated(m_proxy->mapToSource(index).row());
}

void DataGrid::handleContextMenu(const QPoint &globalPos)
{
    if (!m_contextMenu)
        return;
    // The row under the mouse becomes the focused row, so the menu acts on what was clicked.
    const QModelIndex index = m_view->indexAt(m_view->viewport()->mapFromGlobal(globalPos));
    if (index.isValid())
        m_view->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_contextMenu->popup(globalPos);
}

// Incremental search ------------------------------------------------------------------------

int DataGrid::searchColumn() const
{
    // The search runs in the current cell's column when that column is shown, otherwise in the
    // leftmost visible column, and -1 means there is none.
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && isColumnShown(current.column()))
        return current.column();
    const std::vector<int> visible = visibleColumns();
    return visible.empty() ? -1 : visible.front();
}

bool DataGrid::handleKey(QKeyEvent *event)
{
    if (!m_options.incrementalSearch || !m_attached)
        return false;
    const QString text = event->text();
    // Keys held with Ctrl, Alt or Meta are left to the view as commands.
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!text.isEmpty() && !commandKey && text.front().isPrint()) {
        incrementalSearch(m_search + text);
        return true; // a character that matches nothing is swallowed, as the search keeps its text
    }
    // Backspace removes the last character, and removing the only one ends the search. With no
    // search active, Backspace and Escape pass on to the view.
    if (event->key() == Qt::Key_Backspace && !m_search.isEmpty()) {
        const QString shorter = m_search.chopped(1);
        if (shorter.isEmpty())
            clearSearch();
        else
            incrementalSearch(shorter);
        return true;
    }
    if (event->key() == Qt::Key_Escape && !m_search.isEmpty()) {
        clearSearch();
        return true;
    }
    return false;
}

bool DataGrid::incrementalSearch(const QString &text)
{
    const int column = searchColumn();
    const int rows = m_proxy->rowCount();
    if (column < 0 || rows == 0)
        return false;
    const QString wanted = searchFold(text);
    // The scan starts at the current row and wraps around, so a row that still matches keeps the
    // focus as more letters are typed. For example, with 5 rows and row 3 current, rows 3, 4, 0, 1
    // and 2 are tried.
    const int start = std::max(m_view->currentIndex().row(), 0);
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        const QModelIndex index = m_proxy->index(row, column);
        const QString key = index.data(GridRole::FilterKey).toString();
        // Matches on a prefix of the filter key, folded the same way. A key shorter than the typed
        // text cannot match.
        if (key.size() < text.size() || searchFold(QStringView(key).left(text.size())) != wanted)
            continue;
        {
            QScopedValueRollback moving(m_searchMoving, true);
            m_view->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_view->scrollTo(index);
        }
        // The text is kept only on a match, so a character that finds nothing leaves the previous
        // search in place.
        m_search = text;
        // The delegate highlights the first text.size() characters of the matched cell.
        m_delegate->setSearchMatch(index, text.size());
        m_view->viewport()->update();
        return true;
    }
    return false;
}

void DataGrid::clearSearch()
{
    // Nothing to do when no search is active, so ordinary focus changes do not repaint the view.
    if (m_search.isEmpty())
        return;
    m_search.clear();
    m_delegate->clearSearchMatch();
    m_view->viewport()->update();
}

// Export ------------------------------------------------------------------------------------

ExportResult DataGrid::exportTo(const QString &path) const
{
    std::vector<int> columns;
    std::vector<int> widths;
    for (int column : visibleColumns()) {
        // Only columns that hold values are exported, in visible order and at their on-screen
        // widths.
        if (!m_model->holdsValue(column))
            continue;
        columns.push_back(column);
        widths.push_back(m_view->columnWidth(column));
    }
    std::vector<int> rows;
    // A detached grid exports no rows.
    const int count = m_attached ? m_proxy->rowCount() : 0;
    rows.reserve(static_cast<std::size_t>(count));
    // Rows go out in shown order, mapped to source rows for the model.
    for (int row = 0; row < count; ++row)
        rows.push_back(sourceRow(row));
    return writeXlsx(*m_model, columns, rows, widths, path);
}

ExportResult DataGrid::saveAsExcel(ExportDialogs &dialogs)
{
    const QString chosen
        = dialogs.askSaveFileName(this, gridtexts::excelDialogTitle(), gridtexts::excelFilter());
    // An empty name means the user cancelled, so no file is written and no error is shown.
    if (chosen.isEmpty())
        return { ExportResult::Status::Cancelled, {}, {} };
    // The chosen name passes through withWorkbookExtension before anything is written.
    ExportResult result = exportTo(withWorkbookExtension(chosen));
    if (!result.written())
        dialogs.showError(this, gridtexts::exportErrorTitle(), result.error);
    return result;
}

} // namespace morvex
