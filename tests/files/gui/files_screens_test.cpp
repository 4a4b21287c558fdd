/*
 * Saves screenshots for visual checks: the documents tab partway through a 3 MB download, and the
 * update window before and during a download that arrives in steps. Each grab is taken inside a
 * signal handler at a chosen point of progress, so the picture shows the window at that moment. A
 * test fails if its grab was never saved.
 */
#include "FilesTestSupport.h"
#include "support/Screenshots.h"

#include "core/files/UpdateRules.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/files/Tdosyaindir.h"
#include "gui/grid/DataGrid.h"

#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace morvex::test {

// Pictures of the documents tab during a download and of the update window while it downloads,
// written to <build>/screens/files for a person to look at.
class FilesScreens : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;
    QString m_folder;

    bool save(QWidget *widget, const QString &file) { return saveScreenshot(widget, m_folder, file); }

private Q_SLOTS:
    void initTestCase()
    {
        // A Turkish default locale, so the progress texts in the pictures use decimal commas.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_folder = screensFolder(u"files"_s);
        QVERIFY(!m_folder.isEmpty());
        QVERIFY(m_server.create());
        QVERIFY(addDocuments(m_server.databasePath(), testDocuments()));
        QVERIFY(m_server.start());
    }
    void cleanupTestCase() { m_server.stop(); }

    void tabDuringADownload()
    {
        FilesWindow w(m_server.portText());
        w.window->resize(1366, 768);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.showAndLoad());
        QSignalSpy finished(w.tab(), &FilesTab::downloadFinished);
        // Document 105 is downloaded first so that its row shows as finished in the picture.
        w.tab()->downloadRequested(w.rowOf(105)); // one finished download in the list
        QVERIFY(finished.wait(30000));
        bool saved = false;
        // Connected only after the first download has ended, so only the 3 MB document's blocks
        // reach this handler; the saved flag limits it to one grab.
        connect(w.tab(), &FilesTab::blockRead, this, [&](qint32, qint64, int percent) {
            if (percent == 45 && !saved) {
                w.tab()->grid()->focusRow(w.rowOf(104));
                // Grabbed at once: waiting would let the blocks queued behind this one through.
                saved = writeScreenshot(w.window->grab().toImage(), m_folder, u"dosyalar-indirme.png"_s);
            }
        });
        w.tab()->downloadRequested(w.rowOf(104));
        QVERIFY(finished.wait(30000));
        QVERIFY(saved);
    }

    void updateWindowDuringTheDownload()
    {
        QTemporaryDir site;
        QVERIFY(QDir(site.path()).mkpath(u"program"_s));
        QFile setup(site.filePath(u"program/"_s + update::setupFileName()));
        QVERIFY(setup.open(QIODevice::WriteOnly));
        // A 1 MB setup file, so the progress bar passes through several values.
        setup.write(patternBytes(1024 * 1024));
        setup.close();
        LocalHttpServer http;
        QVERIFY(http.start(site.path()));

        QTemporaryDir documents;
        ScriptedMessageBoxes boxes;
        UpdateSettings settings;
        settings.url = http.url(u"/yavas/"_s + update::setupFileName()); // in steps
        settings.messages = &boxes;
        // Exit and program start are replaced by no-ops, so the test process neither quits nor
        // runs the downloaded file.
        settings.exitProcess = [](int) {};
        settings.files.documentsFolder = [&documents] { return documents.path(); };
        settings.files.startProgram = [](const QString &, const QStringList &) { return true; };
        DataSnapConnection bag;
        Tdosyaindir window(16, bag, settings);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(save(&window, u"program-guncelleme-baslangic.png"_s));
        bool saved = false;
        connect(window.progress(), &QProgressBar::valueChanged, this, [&](int value) {
            // The grab is taken once the bar passes 40% of its maximum.
            if (!saved && value > window.progress()->maximum() * 4 / 10)
                saved = save(&window, u"program-guncelleme.png"_s);
        });
        QSignalSpy ended(&window, &Tdosyaindir::ended);
        window.startDownload();
        QVERIFY(ended.wait(30000));
        QVERIFY(saved);
        // No message box means the download ended without an error.
        QVERIFY(boxes.shown.isEmpty());
    }
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::FilesScreens)
#include "files_screens_test.moc"
