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

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QSaveFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// Thrown through the block reader when the tab went away while events were processed.
struct TabClosed
{
};

} // namespace

FilesTab::FilesTab(ShellContext &shell, FilesEnvironment env, QWidget *parent)
    : ShellTab(shell, MainTab::Dosyalar, parent)
    , m_env(std::move(env))
{
    setObjectName(u"filesTab"_s);
    m_env.completeWithDefaults();

    GridOptions options;
    options.headerHeight = 40;
    options.rowHeight = 58;
    options.headerFilters = false;
    const std::vector<GridColumn> columns = fileColumns();
    m_grid = new DataGrid(columns, options, this);
    m_grid->setObjectName(u"dosyaGrid"_s);
    m_grid->attach(&m_dosyatable);
    connect(
        m_grid, &DataGrid::buttonClicked, this, [this](int, int sourceRow) { downloadRequested(sourceRow); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_view = std::make_unique<GridLoadView>(m_grid, &m_dosyatable);
    m_load = std::make_unique<BackgroundLoad>(shell.messages());
    m_load->addView(m_view.get());
}

FilesTab::~FilesTab()
{
    m_load.reset();
}

QString FilesTab::caption() const
{
    return filestexts::tabCaption();
}

void FilesTab::tabShown()
{
    if (!m_indirmeyapiliyormu && !m_listOpen)
        startListLoad();
}

void FilesTab::startListLoad()
{
    m_load->setBusyIndicator(shell().busyIndicator(BusySlot::Files));
    RecordSet *dosyatable = &m_dosyatable;
    startRemoteLoad(
        *m_load, shell(),
        [dosyatable](TServerMethods1Client &proxy) {
            dosyatable->fillFrom(proxy.DosyaListesi2());
            if (!files::markFileTypes(*dosyatable))
                throw std::runtime_error("the document list lacks DOSYAYOL, TUR or ILERI");
        },
        [this](bool succeeded) {
            m_listOpen = succeeded;
            if (succeeded)
                shell().setTabBadge(MainTab::Dosyalar, m_dosyatable.rowCount());
            Q_EMIT listLoaded(succeeded);
        });
}

void FilesTab::downloadRequested(int sourceRow)
{
    if (m_indirmeyapiliyormu || m_load->isRunning() || sourceRow < 0 || sourceRow >= m_dosyatable.rowCount())
        return;
    const qint32 sirano = m_dosyatable.int32(sourceRow, m_dosyatable.fieldIndex(u"SIRANO"));
    const QString aciklama = m_dosyatable.text(sourceRow, m_dosyatable.fieldIndex(u"ACIKLAMA"));
    if (askYesNo(shell().messages(), filestexts::downloadQuestion(aciklama)))
        downloadDocument(sirano);
}

void FilesTab::downloadDocument(qint32 sirano)
{
    if (m_indirmeyapiliyormu || m_load->isRunning())
        return;
    m_indirmeyapiliyormu = true;
    setProgress(sirano, 0);

    QPointer<FilesTab> alive(this);
    QString adi;
    std::optional<QByteArray> bytes;
    std::optional<files::FailureReport> failure;
    bool closed = false;
    // A connection that cannot be opened shows the connection-failure message; what fails once
    // the call runs is reported here with its kind.
    runRemoteAction(shell(), [&](TServerMethods1Client &proxy) {
        try {
            qint64 size = 0;
            const std::shared_ptr<WireStream> stream = proxy.BelgeIndir(sirano, size, adi);
            bytes = readStreamResult(stream.get(), size, [&](qint64 held, qint64 announced) {
                const int percent = files::downloadPercent(held, announced);
                setProgress(sirano, percent);
                Q_EMIT blockRead(sirano, held, percent);
                // The window stays responsive while the document arrives.
                QCoreApplication::processEvents();
                if (!alive)
                    throw TabClosed();
            });
        } catch (const TabClosed &) {
            closed = true;
        } catch (const std::exception &error) {
            failure = files::describeFailure(error);
        }
    });
    if (closed)
        return;
    m_indirmeyapiliyormu = false;
    QString savedPath;
    if (failure)
        showError(shell().messages(), filestexts::downloadError(failure->kind, failure->message));
    else if (bytes)
        savedPath = save(sirano, adi, *bytes);
    if (!savedPath.isEmpty()) {
        m_env.informationSound();
        m_env.openDocument(savedPath);
    }
    Q_EMIT downloadFinished(sirano, savedPath);
}

QString FilesTab::save(qint32 sirano, const QString &serverName, const QByteArray &bytes)
{
    const QString path = QDir(m_env.desktopFolder()).filePath(files::plainFileName(serverName, sirano));
    QSaveFile file(path);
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
    if (row < 0 || column < 0 || m_dosyatable.int32(row, column) == percent)
        return;
    m_dosyatable.setInt32(row, column, percent);
    m_grid->rowChanged(row);
}

} // namespace morvex
