#pragma once

#include "core/data/RecordSet.h"
#include "gui/common/ShellTab.h"
#include "gui/files/FilesEnvironment.h"

#include <memory>

namespace morvex {

class BackgroundLoad;
class DataGrid;
class LoadView;

// Tab "Dosyalar": the documents the server offers, loaded in the background once per run, each
// with its type icon, an "İndir" button and the progress of its download. A document downloads
// in the background, block by block (each block's progress is queued to the row), to the
// desktop folder and is then opened; only one at a time.
class FilesTab : public ShellTab
{
    Q_OBJECT
public:
    FilesTab(ShellContext &shell, FilesEnvironment env, QWidget *parent = nullptr);
    ~FilesTab() override;

    QString caption() const override;
    // Loads the list unless it is loaded already or a download runs.
    void tabShown() override;

    // "İndir" in a row: asks, then starts the download. Nothing while a download or the list
    // load runs.
    void downloadRequested(int sourceRow);
    // Starts downloading document `sirano`, which is saved and opened when it has arrived.
    // Nothing while another download runs.
    void downloadDocument(qint32 sirano);

    bool isDownloading() const { return m_indirmeyapiliyormu; }
    bool isListLoaded() const { return m_listOpen; }
    DataGrid *grid() const { return m_grid; }
    const RecordSet &dosyatable() const { return m_dosyatable; }
    BackgroundLoad *listLoad() const { return m_load.get(); }
    BackgroundLoad *download() const { return m_download.get(); }

Q_SIGNALS:
    void listLoaded(bool succeeded);
    // After every block of a download (on the UI thread): the bytes held and the row's progress.
    void blockRead(qint32 sirano, qint64 held, int percent);
    // A download ended; `savedPath` is empty when nothing was saved.
    void downloadFinished(qint32 sirano, const QString &savedPath);

private:
    struct Download;
    void startListLoad();
    void finishDownload(qint32 sirano, const Download &download);
    int rowOf(qint32 sirano) const;
    void setProgress(qint32 sirano, int percent);
    QString save(qint32 sirano, const QString &serverName, const QByteArray &bytes);

    FilesEnvironment m_env;
    RecordSet m_dosyatable;
    bool m_listOpen = false;
    bool m_indirmeyapiliyormu = false;
    DataGrid *m_grid = nullptr;
    std::unique_ptr<LoadView> m_view;
    // Declared last: their destructors wait for a running worker, which fills m_dosyatable or
    // queues progress to this tab.
    std::unique_ptr<BackgroundLoad> m_load;
    std::unique_ptr<BackgroundLoad> m_download;
};

} // namespace morvex
