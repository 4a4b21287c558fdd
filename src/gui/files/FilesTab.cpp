/*
 * Runs the documents tab. A background list load fills the record set the grid is bound to. An
 * "İndir" click asks first and then starts a second background load that fetches one document
 * block by block. The finished bytes are saved atomically to the desktop folder and opened.
 * Progress travels from the worker to the row's ILERI field through calls queued onto the UI
 * thread. The m_indirmeyapiliyormu flag and both loads' running state keep a download from
 * starting alongside the list load or another download.
 */
#include "gui/files/FilesTab.h"

#include "core/files/FileRules.h"
#include "core/files/FilesTexts.h"
#include "core/remote/StreamResult.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/common/GridLoadView.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"
#include "gui/files/FileColumns.h"
#include "gui/grid/DataGrid.h"

#include <QDir>
#include <QMetaObject>
#include <QSaveFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

// What a download brings back to the UI thread.
struct FilesTab::Download
{
    QString adi; // the name the server gives the document
    std::optional<QByteArray> bytes; // none when they do not add up to the announced length
    std::optional<files::FailureReport> failure; // the call or the read failed
};

FilesTab::FilesTab(ShellContext &shell, FilesEnvironment env, QWidget *parent)
    : ShellTab(shell, MainTab::Dosyalar, parent)
    , m_env(std::move(env))
{
    setObjectName(u"filesTab"_s);
    // Completed before anything uses m_env, so finishDownload and save call its members without
    // checking them for emptiness.
    m_env.completeWithDefaults();

    GridOptions options;
    options.headerHeight = 40;
    options.rowHeight = 58;
    options.headerFilters = false;
    const std::vector<GridColumn> columns = fileColumns();
    m_grid = new DataGrid(columns, options, this);
    m_grid->setObjectName(u"dosyaGrid"_s);
    // The grid is bound to the tab's own record set by pointer, and the list load later fills that
    // same set in place.
    m_grid->attach(&m_dosyatable);
    connect(
        m_grid, &DataGrid::buttonClicked, this, [this](int, int sourceRow) { downloadRequested(sourceRow); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_view = std::make_unique<GridLoadView>(m_grid, &m_dosyatable);
    m_load = std::make_unique<BackgroundLoad>(shell.messages());
    m_load->addView(m_view.get());
    // The grid stays usable while a document arrives: its row shows the progress.
    m_download = std::make_unique<BackgroundLoad>(shell.messages());
}

FilesTab::~FilesTab()
{
    // Reset explicitly in the body, so each load's destructor waits for its worker while
    // m_dosyatable, m_grid and the rest of the tab still exist.
    m_download.reset();
    m_load.reset();
}

QString FilesTab::caption() const
{
    return filestexts::tabCaption();
}

void FilesTab::tabShown()
{
    // A failed load leaves m_listOpen false, so showing the tab again retries. Once a load
    // succeeds, the list is never reloaded.
    if (!m_indirmeyapiliyormu && !m_listOpen)
        startListLoad();
}

void FilesTab::startListLoad()
{
    m_load->setBusyIndicator(shell().busyIndicator(BusySlot::Files));
    // The worker lambda captures only the record set it fills, not the tab.
    RecordSet *dosyatable = &m_dosyatable;
    startRemoteLoad(
        *m_load, shell(),
        [dosyatable](TServerMethods1Client &proxy) {
            dosyatable->fillFrom(proxy.DosyaListesi2());
            // A list without the columns the grid and setProgress rely on is turned into an error
            // by throwing from the worker.
            if (!files::markFileTypes(*dosyatable))
                throw std::runtime_error("the document list lacks DOSYAYOL, TUR or ILERI");
        },
        [this](bool succeeded) {
            // Runs when the load ends. The tab badge shows the document count only after a
            // successful load.
            m_listOpen = succeeded;
            if (succeeded)
                shell().setTabBadge(MainTab::Dosyalar, m_dosyatable.rowCount());
            Q_EMIT listLoaded(succeeded);
        });
}

void FilesTab::downloadRequested(int sourceRow)
{
    // Ignored while a download is marked as running or the list is loading, and for any row
    // outside the set, including -1.
    if (m_indirmeyapiliyormu || m_load->isRunning() || sourceRow < 0 || sourceRow >= m_dosyatable.rowCount())
        return;
    // The key and description are read now, before the question box, so the download is identified
    // by SIRANO rather than by a row position.
    const qint32 sirano = m_dosyatable.int32(sourceRow, m_dosyatable.fieldIndex(u"SIRANO"));
    const QString aciklama = m_dosyatable.text(sourceRow, m_dosyatable.fieldIndex(u"ACIKLAMA"));
    if (askYesNo(shell().messages(), filestexts::downloadQuestion(aciklama)))
        downloadDocument(sirano);
}

void FilesTab::downloadDocument(qint32 sirano)
{
    // Repeats the guard for callers that come here directly, without going through
    // downloadRequested.
    if (m_indirmeyapiliyormu || m_load->isRunning() || m_download->isRunning())
        return;
    // Set before the worker starts and cleared only in the completion callback. Both tabShown and
    // downloadRequested read it.
    m_indirmeyapiliyormu = true;
    // The row shows 0 at once, before the first block arrives.
    setProgress(sirano, 0);
    m_download->setBusyIndicator(shell().busyIndicator(BusySlot::Files));

    // Shared between the worker, which fills it, and the completion callback, which reads it on
    // the UI thread.
    auto download = std::make_shared<Download>();
    // The worker ends before this tab goes (the load's destructor waits for it), so the tab can
    // take the progress it queues.
    FilesTab *tab = this;
    // A connection that cannot be opened shows the connection-failure message; what fails once
    // the call runs is reported with its kind.
    startRemoteLoad(
        *m_download, shell(),
        [tab, sirano, download](TServerMethods1Client &proxy) {
            try {
                qint64 size = 0;
                // size and download->adi are handed to the call to be filled; size then serves as
                // the announced length the read is checked against.
                const std::shared_ptr<WireStream> stream = proxy.BelgeIndir(sirano, size, download->adi);
                download->bytes = readStreamResult(stream.get(), size, [&](qint64 held, qint64 announced) {
                    // The percentage is computed on the worker, so only plain values cross to the
                    // UI thread.
                    const int percent = files::downloadPercent(held, announced);
                    // Queued to the tab's thread, because setProgress changes the record set and
                    // repaints the grid.
                    QMetaObject::invokeMethod(
                        tab,
                        [tab, sirano, held, percent] {
                            tab->setProgress(sirano, percent);
                            Q_EMIT tab->blockRead(sirano, held, percent);
                        },
                        Qt::QueuedConnection);
                });
            } catch (const std::exception &error) {
                // The exception is kept as a report instead of escaping the worker, so
                // finishDownload can show it.
                download->failure = files::describeFailure(error);
            }
        },
        [this, sirano, download](bool succeeded) {
            // Cleared first, so the tab accepts a new download even when saving or opening fails.
            // An unsuccessful load emits downloadFinished with an empty path and leaves the row's
            // progress as it was.
            m_indirmeyapiliyormu = false;
            if (succeeded)
                finishDownload(sirano, *download);
            else
                Q_EMIT downloadFinished(sirano, QString());
        });
}

void FilesTab::finishDownload(qint32 sirano, const Download &download)
{
    QString savedPath;
    // A failure report wins over any bytes. No bytes and no failure means nothing is saved and no
    // message is shown here.
    if (download.failure)
        showError(
            shell().messages(), filestexts::downloadError(download.failure->kind, download.failure->message));
    else if (download.bytes)
        savedPath = save(sirano, download.adi, *download.bytes);
    // The sound and the opening happen only for a file that was written and committed.
    if (!savedPath.isEmpty()) {
        m_env.informationSound();
        m_env.openDocument(savedPath);
    }
    Q_EMIT downloadFinished(sirano, savedPath);
}

QString FilesTab::save(qint32 sirano, const QString &serverName, const QByteArray &bytes)
{
    // The file goes straight into the desktop folder, under the name plainFileName derives from
    // the server's name and the key.
    const QString path = QDir(m_env.desktopFolder()).filePath(files::plainFileName(serverName, sirano));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier file of that name as it was.
    QSaveFile file(path);
    // A short write counts as a failure, like a failed open or commit. The target is then not
    // replaced, and the empty result tells finishDownload to skip opening.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        showError(shell().messages(),
            filestexts::downloadError(filestexts::fileKind(), filestexts::cannotSave(path)));
        return {};
    }
    return path;
}

int FilesTab::rowOf(qint32 sirano) const
{
    const int key = m_dosyatable.fieldIndex(u"SIRANO");
    // A linear scan over all rows. It returns -1 when no row carries that key.
    for (int row = 0; row < m_dosyatable.rowCount(); ++row) {
        if (m_dosyatable.int32(row, key) == sirano)
            return row;
    }
    return -1;
}

void FilesTab::setProgress(qint32 sirano, int percent)
{
    const int row = rowOf(sirano);
    const int column = m_dosyatable.fieldIndex(u"ILERI");
    // Skips an unknown key, a missing ILERI field and an unchanged value, so blocks that leave the
    // percentage the same repaint nothing.
    if (row < 0 || column < 0 || m_dosyatable.int32(row, column) == percent)
        return;
    m_dosyatable.setInt32(row, column, percent);
    m_grid->rowChanged(row);
}

} // namespace morvex
