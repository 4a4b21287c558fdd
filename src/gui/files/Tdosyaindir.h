#pragma once

#include "gui/files/FilesEnvironment.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>

#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;

namespace morvex {

class DataSnapConnection;
class MessageBoxes;

// What the update window needs beyond the server's version.
struct UpdateSettings
{
    QUrl url; // the setup program on the web-site host
    MessageBoxes *messages = nullptr; // not owned
    std::function<void(int exitCode)> exitProcess;
    FilesEnvironment files;
};

// The program update "Dosya İndir": the first time the window becomes active it downloads the
// setup program over HTTP into the documents folder, showing its progress, starts it with
// "/silent" and ends the process. A failed request is reported, and the process ends as well.
class Tdosyaindir : public QDialog
{
    Q_OBJECT
public:
    Tdosyaindir(
        int serverVersion, DataSnapConnection &bag, UpdateSettings settings, QWidget *parent = nullptr);
    ~Tdosyaindir() override;

    // Starts the download; only the first call does anything (`basladi`).
    void startDownload();
    bool basladi() const { return m_basladi; }
    QString targetPath() const;

    QLabel *message() const { return m_message; }
    QLabel *bilgi() const { return m_bilgi; }
    QProgressBar *progress() const { return m_progress; }

Q_SIGNALS:
    // The process was told to end (tests record the exit instead of performing it).
    void ended(int exitCode);

protected:
    void changeEvent(QEvent *event) override;
    // Escape does not close it: the window ends with the process.
    void reject() override { }

private:
    void received(qint64 bytes, qint64 total);
    void replyFinished();
    void fail(const QString &error);
    void end();

    DataSnapConnection &m_bag; // the main connection; the download does not use it
    UpdateSettings m_settings;
    bool m_basladi = false;
    QLabel *m_message = nullptr;
    QLabel *m_bilgi = nullptr;
    QProgressBar *m_progress = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};

// Shows the update window modally for the version the server expects. It does not come back:
// the process ends inside (unless exitProcess is a test's recorder).
void runProgramUpdate(
    QWidget *parent, int serverVersion, DataSnapConnection &bag, const UpdateSettings &settings);

} // namespace morvex
