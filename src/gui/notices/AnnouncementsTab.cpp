/*
 * Shows the server's announcements as a grid with one visible picture column and loads them in the
 * background. startLoad runs a remote call on a worker, which decodes every picture into a shared
 * Loaded. The continuation on the UI thread then either reports a broken picture or rebuilds the
 * grid with fill. The grid keeps each row's title and search target in hidden columns, where the
 * delegate and openFocusedRow read them. The running BackgroundLoad blocks overlap: a new load and
 * a double-click both do nothing while it runs.
 */
#include "gui/notices/AnnouncementsTab.h"

#include "core/records/TAcilisEkranlar.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/notices/Navigation.h"
#include "gui/notices/NoticePictures.h"
#include "gui/notices/NoticesTexts.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// Paints the picture cell: the picture fitted into the cell; a row without a picture shows its
// title instead of an empty band.
class PictureDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The background is painted from a copy with its text and icon removed, so the base class
        // draws only the cell and its selection state.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        background.icon = QIcon();
        // An empty index keeps the base class from filling the text and icon back in from the
        // model.
        QStyledItemDelegate::paint(painter, background, QModelIndex());
        // Two pixels of margin on each side: a 605 by 405 cell leaves 601 by 401 for the picture.
        const QRect cell = option.rect.adjusted(2, 2, -2, -2);
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        painter->save();
        if (!picture.isNull()) {
            // Only pictures larger than the area are shrunk, keeping their ratio; smaller ones are
            // drawn at their own size. For example, a 1200 by 400 picture in the 601 by 401 area
            // becomes 601 by 200.
            const QPixmap fitted
                = picture.size().width() > cell.width() || picture.size().height() > cell.height()
                ? picture.scaled(cell.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : picture;
            // Centred in the area: the 601 by 200 picture starts 300 pixels left of and 100 pixels
            // above the area's centre.
            const QPoint at = cell.center() - QPoint(fitted.width() / 2, fitted.height() / 2);
            painter->drawPixmap(at, fitted);
        } else {
            QFont f = option.font;
            f.setPixelSize(22);
            f.setBold(true);
            painter->setFont(f);
            const bool selected = option.state.testFlag(QStyle::State_Selected);
            painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            // The title comes from the hidden Title column of the same row.
            painter->drawText(cell, Qt::AlignCenter | Qt::TextWordWrap,
                index.siblingAtColumn(AnnouncementsTab::Title).data().toString());
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Every row reports the same size, matching the fixed row height and picture column width
        // set on the grid.
        return { AnnouncementsTab::kPictureWidth, AnnouncementsTab::kRowHeight };
    }
};

} // namespace

// The announcements as the worker read them; pictures decoded there.
struct AnnouncementsTab::Loaded
{
    // One announcement as read; the picture is null when its hex text decoded to no picture or to
    // empty bytes.
    struct Row
    {
        QString baslik;
        QString arama;
        QImage picture;
    };
    std::vector<Row> rows;
    std::optional<QString> brokenPicture; // the title of an announcement whose picture is not hex
};

AnnouncementsTab::AnnouncementsTab(ShellContext &shell, QWidget *parent)
    : ShellTab(shell, MainTab::Duyurular, parent)
{
    setObjectName(u"announcementsTab"_s);
    // Three columns, only Picture shown; the hidden ones still hold the data that painting and
    // navigation read.
    m_grid = new QTableWidget(0, kColumnCount, this);
    m_grid->setObjectName(u"duyuruGrid"_s);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // Fixed sections of kRowHeight give every announcement the same band that the delegate fits
    // pictures into.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->setColumnWidth(Picture, kPictureWidth);
    m_grid->setColumnHidden(Title, true);
    m_grid->setColumnHidden(Target, true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSortingEnabled(false);
    m_grid->setShowGrid(true);
    // Pixel scrolling, since a single row is 405 pixels high and item scrolling would jump a whole
    // announcement at a time.
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setItemDelegateForColumn(Picture, new PictureDelegate(m_grid));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { openFocusedRow(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_view = std::make_unique<WidgetLoadView>(m_grid);
    m_load = std::make_unique<BackgroundLoad>(shell.messages());
    m_load->addView(m_view.get());
}

AnnouncementsTab::~AnnouncementsTab()
{
    // A running worker still fills its rows: wait for it before anything goes.
    m_load.reset();
}

QString AnnouncementsTab::caption() const
{
    return noticestexts::announcementsTabCaption();
}

bool AnnouncementsTab::startLoad()
{
    // A start while a load runs is refused, so only one worker at a time writes into a Loaded.
    if (m_load->isRunning())
        return false;
    m_load->setBusyIndicator(shell().busyIndicator(BusySlot::Announcements));
    // Shared by the worker and the continuation, so it lives until both are done with it.
    auto loaded = std::make_shared<Loaded>();
    return startRemoteLoad(
        *m_load, shell(),
        [loaded](TServerMethods1Client &proxy) {
            const std::unique_ptr<TAcilisEkranlar> screens = proxy.AcilisEkranlarVer();
            // A missing list is not an error: the load succeeds with no rows, and fill empties the
            // grid.
            if (!screens)
                return;
            for (int i = 0; i < screens->Count(); ++i) {
                const TAcilisEkran &screen = screens->Items(i);
                std::optional<QImage> picture = pictureFromHex(screen.Resim());
                // A picture text that is not hexadecimal stops the load at that announcement, and
                // the rows read so far are dropped with it. Empty or undecodable bytes only give a
                // null picture, and that row is kept.
                if (!picture) {
                    loaded->brokenPicture = screen.Baslik();
                    return;
                }
                loaded->rows.push_back({ screen.Baslik(), screen.Arama(), std::move(*picture) });
            }
        },
        [this, loaded](bool succeeded) {
            // A broken picture and a failed load both leave the grid as it was; only a clean
            // success replaces its rows.
            if (succeeded && loaded->brokenPicture)
                showError(
                    shell().messages(), noticestexts::announcementPictureBroken(*loaded->brokenPicture));
            else if (succeeded)
                fill(*loaded);
            // A broken picture counts as a failed load for listeners, even though the remote call
            // itself succeeded.
            Q_EMIT loadFinished(succeeded && !loaded->brokenPicture);
        });
}

void AnnouncementsTab::fill(const Loaded &loaded)
{
    // Going to zero first removes every previous row and its items before the new count is set.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(loaded.rows.size()));
    for (int row = 0; row < int(loaded.rows.size()); ++row) {
        const Loaded::Row &r = loaded.rows[std::size_t(row)];
        auto *picture = new QTableWidgetItem;
        // A null picture gets no decoration, which makes the delegate draw the title instead.
        if (!r.picture.isNull())
            picture->setData(Qt::DecorationRole, QPixmap::fromImage(r.picture));
        m_grid->setItem(row, Picture, picture);
        m_grid->setItem(row, Title, new QTableWidgetItem(r.baslik));
        m_grid->setItem(row, Target, new QTableWidgetItem(r.arama));
    }
}

void AnnouncementsTab::openFocusedRow()
{
    const int row = m_grid->currentRow();
    // With no current row the index is -1. During a load the double-click is ignored, because the
    // rows may be replaced when the load finishes.
    if (row < 0 || m_load->isRunning())
        return;
    const QTableWidgetItem *target = m_grid->item(row, Target);
    const QString arama = target ? target->text() : QString();
    // A target made only of spaces counts as none.
    if (!arama.trimmed().isEmpty())
        navigateByTarget(shell(), arama);
}

} // namespace morvex
