/*
 * Shared fixtures for the documents-tab and update-window tests. testDocuments and addDocuments
 * put six extra documents into the reference server's SQLite database, between creating that
 * server and starting it. FilesWindow builds the main window against the server with its file
 * hooks pointed into a temporary folder, and it records the files the window opens and the sounds
 * it plays. LocalHttpServer runs a Python HTTP server for update downloads and reads back the
 * requests it logged.
 */
#pragma once

#include "../../shell/ShellTestSupport.h"
#include "support/TamperingServer.h"

#include "core/wire/WireError.h"
#include "gui/files/FilesTab.h"
#include "gui/shell/TForm1.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace morvex::test {

// The documents the tests download, added to the reference server's database.
struct TestDocument
{
    // The key the tests use to find a document's row, through the SIRANO column.
    qint32 sirano;
    QString aciklama;
    QString dosyayol;
    QByteArray content;
};

// Filler whose byte i is (i*7 + i/1024) & 0xff. The i/1024 term shifts each 1024-byte block: byte
// 0 is 0, but byte 1024 is 7169 & 0xff = 1. A block saved out of place or twice therefore fails a
// content comparison.
inline QByteArray patternBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 1024) & 0xff);
    return bytes;
}

inline const QList<TestDocument> &testDocuments()
{
    // The sizes cover several cases: 5000, 2000 and 100 bytes, 3 MB for a long run of blocks,
    // exactly 1024 bytes for one full block, and an empty document.
    static const QList<TestDocument> documents {
        { 101, u"Fiyat Listesi (Yeni)"_s, u"D:\\Belgeler\\Fiyat_Listesi.Xlsx"_s, patternBytes(5000) },
        { 102, u"Arşiv"_s, u"arsiv.tar.gz"_s, patternBytes(2000) },
        { 103, u"Beni Oku"_s, u"BENIOKU"_s, patternBytes(100) },
        { 104, u"Büyük Katalog"_s, u"buyuk_katalog.pdf"_s, patternBytes(3 * 1024 * 1024) },
        { 105, u"Tam Bir Blok"_s, u"blok.bin"_s, patternBytes(1024) },
        { 106, u"Boş Belge"_s, u"bos.txt"_s, QByteArray() },
    };
    return documents;
}

inline bool addDocuments(const QString &databasePath, const QList<TestDocument> &documents)
{
    sqlite3 *db = nullptr;
    // sqlite3_open can hand back a handle even when it fails, so the handle is closed here too.
    if (sqlite3_open(QFile::encodeName(databasePath).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt *insert = nullptr;
    // One statement is prepared once and reused for every row, with a reset after each step; a
    // failed prepare skips the loop and the function returns false.
    bool ok
        = sqlite3_prepare_v2(db, "INSERT INTO dosya (sirano, aciklama, dosyayol, icerik) VALUES (?, ?, ?, ?)",
              -1, &insert, nullptr)
        == SQLITE_OK;
    for (const TestDocument &d : documents) {
        if (!ok)
            break;
        const QByteArray aciklama = d.aciklama.toUtf8();
        const QByteArray dosyayol = d.dosyayol.toUtf8();
        sqlite3_bind_int(insert, 1, d.sirano);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since these arrays end with each
        // iteration.
        sqlite3_bind_text(insert, 2, aciklama.constData(), int(aciklama.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, dosyayol.constData(), int(dosyayol.size()), SQLITE_TRANSIENT);
        // An empty document is bound as a zero-length blob instead of through a pointer to no
        // data.
        if (d.content.isEmpty())
            sqlite3_bind_zeroblob(insert, 4, 0);
        else
            sqlite3_bind_blob(insert, 4, d.content.constData(), int(d.content.size()), SQLITE_TRANSIENT);
        // The first failing row stops the loop; rows inserted before it stay, since no transaction
        // wraps them.
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    // Finalize and close run on every path once the open has succeeded.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

// The main window on a server, without the login, with the documents tab's folders in a
// temporary folder and what it opens recorded.
struct FilesWindow
{
    explicit FilesWindow(const QString &port)
    {
        // The desktop folder is made before the window exists, so a download has somewhere to
        // land.
        QDir(dir.path()).mkpath(u"Masaustu"_s);
        ShellEnvironment env = t.make(u"127.0.0.1"_s, port);
        // The hooks capture this. window is the last member, so it is destroyed first and no hook
        // outlives the fields it points at.
        env.files.desktopFolder = [this] { return desktop(); };
        env.files.documentsFolder = [this] { return dir.path(); };
        env.files.openDocument = [this](const QString &path) { opened.append(path); };
        env.files.informationSound = [this] { ++sounds; };
        window = std::make_unique<TForm1>(std::move(env));
        window->mainConnection().setHostName(u"127.0.0.1"_s);
        window->mainConnection().setPort(port);
        // Logged in as the demo dealer, as the program's connection is after the login: the
        // documents are for logged-in users.
        window->mainConnection().setCredentials(u"BAYI0"_s, kDemoPassword);
    }

    QString desktop() const { return dir.filePath(u"Masaustu"_s); }
    FilesTab *tab() const { return static_cast<FilesTab *>(window->tab(MainTab::Dosyalar)); }
    ScriptedMessageBoxes &boxes() { return t.boxes; }

    // Shows the tab and waits for its list.
    bool showAndLoad()
    {
        QSignalSpy loaded(tab(), &FilesTab::listLoaded);
        window->showTab(MainTab::Dosyalar);
        // listLoaded may already have fired inside showTab, so the count is checked before
        // waiting.
        const bool done = loaded.count() > 0 || loaded.wait(30000);
        // The first argument of listLoaded is taken as success. On failure the message-box texts
        // are logged to explain why.
        if (!done || !loaded.last().at(0).toBool())
            qWarning("list not loaded: %s", qPrintable(t.boxes.texts().join(u'|')));
        return done && loaded.last().at(0).toBool();
    }
    // A linear search on SIRANO; it returns -1 when the document is not listed.
    int rowOf(qint32 sirano) const
    {
        const RecordSet &set = tab()->dosyatable();
        for (int row = 0; row < set.rowCount(); ++row) {
            if (set.int32(row, set.fieldIndex(u"SIRANO")) == sirano)
                return row;
        }
        return -1;
    }
    int cell(qint32 sirano, QStringView field) const
    {
        const RecordSet &set = tab()->dosyatable();
        // Assumes the document is listed: rowOf's result goes straight into the lookup.
        return set.int32(rowOf(sirano), set.fieldIndex(field));
    }

    TestEnvironment t;
    QTemporaryDir dir;
    QStringList opened;
    int sounds = 0;
    std::unique_ptr<TForm1> window;
};

// Python's HTTP file server on a free loopback port, serving `directory`; every request's
// headers are logged, and /eski/<name> redirects to /program/<name>.
class LocalHttpServer
{
public:
    // Kills the server if it still runs, then waits up to 5 s for it to exit.
    ~LocalHttpServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start(const QString &directory)
    {
        // deadPort gives a port nothing listens on at that moment, and the server then takes it.
        m_port = QString::number(deadPort());
        m_process.start(u"python3"_s,
            { QStringLiteral(MORVEX_TEST_DATA_DIR) + u"/http_server.py"_s, u"--port"_s, m_port,
                u"--directory"_s, directory, u"--log"_s, logPath() });
        if (!m_process.waitForStarted(10000))
            return false;
        // The script's first line of output must be "ready". Ten seconds without output, or any
        // other line, fails the start. No test can therefore send a request before the server
        // listens.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        return m_process.readLine().trimmed() == "ready";
    }
    QString host() const { return u"127.0.0.1:"_s + m_port; }
    QString logPath() const { return m_dir.filePath(u"istekler.log"_s); }
    // path must begin with a slash, because it is appended right after the host.
    QUrl url(const QString &path) const { return QUrl(u"http://"_s + host() + path); }

    // The requests so far: {"path": ..., "headers": {...}}.
    QList<QJsonObject> requests()
    {
        QList<QJsonObject> list;
        QFile log(logPath());
        if (log.open(QIODevice::ReadOnly)) {
            while (!log.atEnd())
                list.append(QJsonDocument::fromJson(log.readLine()).object());
        }
        return list;
    }

private:
    QProcess m_process;
    QString m_port;
    // Holds the request log, which is removed together with this object.
    QTemporaryDir m_dir;
};

} // namespace morvex::test
