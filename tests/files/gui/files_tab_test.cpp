/*
 * Drives the documents tab in a real main window against the reference server, which holds the
 * extra test documents. The tests cover the list load and its retry after a failure, the download
 * question, and block-by-block downloads with their progress. They also cover saving to the
 * desktop folder and opening the file, refusal of overlapping downloads, an unreachable server,
 * and a tampering server. That server alters the download reply's name and length, or raises an
 * error. Each test builds its own FilesWindow, so its desktop folder, message boxes and recorded
 * opens start empty.
 */
#include "FilesTestSupport.h"

#include "gui/common/BackgroundLoad.h"
#include "gui/grid/DataGrid.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace morvex::test {

// The documents tab in the real main window against the reference server, whose database holds
// the test documents besides the demo ones.
class FilesTabTest : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;

    // Returns the bytes added for a document, or empty for a sirano not among the test documents.
    static QByteArray contentOf(qint32 sirano)
    {
        for (const TestDocument &d : testDocuments()) {
            if (d.sirano == sirano)
                return d.content;
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.create());
        QVERIFY(addDocuments(m_server.databasePath(), testDocuments()));
        QVERIFY(m_server.start());
    }
    void cleanupTestCase() { m_server.stop(); }

    void listOnceWithTypeCodes()
    {
        FilesWindow w(m_server.portText());
        QVERIFY(w.showAndLoad());
        const RecordSet &set = w.tab()->dosyatable();
        // The demo documents share the list, so only a lower bound on the row count holds.
        QVERIFY(set.rowCount() >= testDocuments().size());
        // The tab's badge counts the listed rows.
        QCOMPARE(w.window->tabBadge(MainTab::Dosyalar), set.rowCount());
        QCOMPARE(w.cell(101, u"TUR"), 6); // .Xlsx
        QCOMPARE(w.cell(102, u"TUR"), 0); // .tar.gz: only the last extension counts
        QCOMPARE(w.cell(103, u"TUR"), 0); // no extension
        QCOMPARE(w.cell(104, u"TUR"), 4);
        // Nothing has been downloaded yet, so every ILERI value is 0.
        for (int row = 0; row < set.rowCount(); ++row)
            QCOMPARE(set.int32(row, set.fieldIndex(u"ILERI")), 0);
        QVERIFY(w.tab()->grid()->isEnabled());

        // Shown again: no second load.
        w.window->showTab(MainTab::StokListesi);
        w.window->showTab(MainTab::Dosyalar);
        // Showing the tab again after a successful load starts no new load.
        QVERIFY(!w.tab()->listLoad()->isRunning());
        QVERIFY(w.boxes().shown.isEmpty());
    }

    void failedListLoadsAgainOnTheNextShow()
    {
        // No server listens on this port, so the list load fails with the connection message.
        FilesWindow w(QString::number(deadPort()));
        QVERIFY(!w.showAndLoad());
        QCOMPARE(w.boxes().texts(), QStringList { QString::fromUtf16(MessageTexts::connectionFailure) });
        QVERIFY(!w.tab()->isListLoaded());
        w.window->mainConnection().setPort(m_server.portText());
        // Switching away and back shows the tab again, which loads the list now that the port
        // points at the server.
        w.window->showTab(MainTab::StokListesi);
        QVERIFY(w.showAndLoad());
    }

    // A document downloads block by block; it is saved and opened only when every announced
    // byte arrived.
    void download_data()
    {
        QTest::addColumn<int>("sirano");
        QTest::addColumn<QString>("saved"); // empty: nothing saved
        QTest::addColumn<int>("blocks");
        // 3 MB is 3072 blocks of 1024 bytes plus one final empty block, so 3073 blockRead signals
        // are expected.
        QTest::newRow("3 MB") << 104 << u"buyuk_katalog.pdf"_s << 3 * 1024 + 1;
        QTest::newRow("1024 bytes: two blocks, the second empty") << 105 << u"blok.bin"_s << 2;
        QTest::newRow("size 0: nothing read, saved or said") << 106 << QString() << 0;
    }
    void download()
    {
        QFETCH(int, sirano);
        QFETCH(QString, saved);
        QFETCH(int, blocks);
        FilesWindow w(m_server.portText());
        QVERIFY(w.showAndLoad());
        QSignalSpy read(w.tab(), &FilesTab::blockRead);
        QSignalSpy finished(w.tab(), &FilesTab::downloadFinished);

        w.tab()->downloadRequested(w.rowOf(sirano));
        // The download is still running right after the request, so it continues in the event
        // loop.
        QVERIFY(w.tab()->isDownloading());
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(read.count(), blocks);
        QVERIFY(!w.tab()->isDownloading());
        const QString question = w.boxes().shown.value(0).text;
        QVERIFY(question.startsWith(u"Belge: "_s));
        QVERIFY(question.endsWith(u"\r\nİndirmek İstiyor musunuz ?"_s));
        // Only the question was shown: no error box and no completion box.
        QCOMPARE(w.boxes().shown.size(), 1); // the question only

        const QStringList onDesktop = QDir(w.desktop()).entryList(QDir::Files);
        // The empty document ends with nothing on the desktop, nothing opened and no sound.
        if (saved.isEmpty()) {
            QVERIFY(onDesktop.isEmpty());
            QVERIFY(w.opened.isEmpty());
            QCOMPARE(w.sounds, 0);
            return;
        }
        const QString path = QDir(w.desktop()).filePath(saved);
        QCOMPARE(onDesktop, QStringList { saved });
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == contentOf(sirano));
        QCOMPARE(w.opened, QStringList { path });
        QCOMPARE(w.sounds, 1);
        // ILERI holds the row's progress, which is 100 after a complete download.
        QCOMPARE(w.cell(sirano, u"ILERI"), 100);

        // The progress moved in steps: rising, through many values, to 100.
        QList<int> percents;
        for (const QList<QVariant> &block : read)
            percents.append(block.at(2).toInt());
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE(percents.last(), 100);
        // The 3073 blocks give 101 distinct percents ending at 100, so the progress passes every
        // whole percent on the way.
        if (sirano == 104)
            QCOMPARE(QSet<int>(percents.begin(), percents.end()).size(), 101);
    }

    void answeredNoDownloadsNothing()
    {
        FilesWindow w(m_server.portText());
        QVERIFY(w.showAndLoad());
        // The scripted answer to the download question is No.
        w.boxes().answers = { ModalResult::No };
        QSignalSpy finished(w.tab(), &FilesTab::downloadFinished);
        w.tab()->downloadRequested(w.rowOf(105));
        // Declining starts nothing: the tab is not downloading and no finished signal follows.
        QVERIFY(!w.tab()->isDownloading());
        QCOMPARE(finished.count(), 0);
        QVERIFY(QDir(w.desktop()).isEmpty());
    }

    // While a document downloads, "İndir" on another row, a second "İndir" and showing the tab
    // again do nothing; the window keeps processing events meanwhile.
    void secondDownloadWhileOneRuns()
    {
        FilesWindow w(m_server.portText());
        QVERIFY(w.showAndLoad());
        QSignalSpy finished(w.tab(), &FilesTab::downloadFinished);
        int blocks = 0;
        connect(w.tab(), &FilesTab::blockRead, this, [&](qint32, qint64, int) {
            // Acts once, at the 100th block of the 3 MB document, while that download is certainly
            // still running.
            if (++blocks != 100)
                return;
            QVERIFY(w.tab()->isDownloading());
            w.tab()->downloadRequested(w.rowOf(105));
            w.tab()->downloadRequested(w.rowOf(104));
            // downloadDocument skips the question, and it too is ignored while a download runs.
            w.tab()->downloadDocument(105);
            w.window->showTab(MainTab::StokListesi);
            w.window->showTab(MainTab::Dosyalar);
            QVERIFY(!w.tab()->listLoad()->isRunning());
        });
        // The download is started from the event loop, so the question and every block are handled
        // inside finished.wait below.
        QTimer::singleShot(0, w.tab(), [&] { w.tab()->downloadRequested(w.rowOf(104)); });
        QVERIFY(finished.wait(30000));
        // A short wait lets any second download that had wrongly started show up in the counts.
        QTest::qWait(50);
        // The count is exactly the first document's 3073 blocks, so none came from document 105.
        QCOMPARE(blocks, 3 * 1024 + 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(w.boxes().shown.size(), 1); // only the first question
        QCOMPARE(QDir(w.desktop()).entryList(QDir::Files), QStringList { u"buyuk_katalog.pdf"_s });
        // Document 105 never started, so its progress stays 0.
        QCOMPARE(w.cell(105, u"ILERI"), 0);
    }

    void unreachableServerForTheDownload()
    {
        FilesWindow w(m_server.portText());
        QVERIFY(w.showAndLoad());
        // The list loaded from the server; only the download then goes to a dead port.
        w.window->mainConnection().setPort(QString::number(deadPort()));
        QSignalSpy finished(w.tab(), &FilesTab::downloadFinished);
        // Called directly, so no question comes before the failure message.
        w.tab()->downloadDocument(105);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.last().at(1).toString(), QString());
        QCOMPARE(w.boxes().texts(), QStringList { QString::fromUtf16(MessageTexts::connectionFailure) });
        QVERIFY(!w.tab()->isDownloading());
        QVERIFY(QDir(w.desktop()).isEmpty());
    }

    // A server that answers what ours never would: the name, the length, an error reply.
    void hostileOrBrokenAnswers_data()
    {
        QTest::addColumn<QString>("name"); // the name the server sends
        QTest::addColumn<qint64>("size"); // the length it announces; -1: the true one
        QTest::addColumn<bool>("raises");
        QTest::addColumn<QString>("saved"); // where the file lands under the desktop folder
        QTest::addColumn<QString>("message");
        // Names that carry folders keep only their last part, which lands on the desktop.
        QTest::newRow("../../x") << u"../../x"_s << qint64(-1) << false << u"x"_s << QString();
        QTest::newRow("absolute path")
            << u"/tmp/morvex-files-test-x"_s << qint64(-1) << false << u"morvex-files-test-x"_s << QString();
        QTest::newRow("Windows path")
            << u"..\\..\\Windows\\win.ini"_s << qint64(-1) << false << u"win.ini"_s << QString();
        // An empty name and a .. name both end up as belge105 for document 105.
        QTest::newRow("empty name") << QString() << qint64(-1) << false << u"belge105"_s << QString();
        QTest::newRow("dot dot") << u".."_s << qint64(-1) << false << u"belge105"_s << QString();
        // The server announces 4096 bytes but sends only the 1024 of blok.bin. Nothing is saved
        // and no box is shown, and the row keeps 25, which is 1024 of 4096.
        QTest::newRow("fewer bytes than announced")
            << u"blok.bin"_s << qint64(4096) << false << QString() << QString();
        QTest::newRow("error reply") << u"blok.bin"_s << qint64(-1) << true << QString()
                                     << u"Hata: Sunucu Hatası: Belge okunamadı"_s;
    }
    void hostileOrBrokenAnswers()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, raises);
        QFETCH(QString, saved);
        QFETCH(QString, message);
        // The tampering server answers from the same database and changes only BelgeIndir replies.
        // It either throws an error in their place, or puts the name into parameter 2 and any
        // given length into parameter 1.
        TamperingServer hostile(
            m_server.databasePath(), [&](const MethodSignature &m, std::vector<WireValue> &p) {
                if (!m.name.endsWith(u".BelgeIndir"_s))
                    return;
                if (raises)
                    throw ServerMethodError(u"EDatabaseError"_s, 0, u"Belge okunamadı"_s);
                p[2] = WireValue::text(name);
                if (size >= 0)
                    p[1] = WireValue::int64(size);
            });
        FilesWindow w(hostile.port());
        QVERIFY(w.showAndLoad());
        // A snapshot of the entries beside the desktop folder, taken before the download so that
        // new entries written next to it would show afterwards.
        const QStringList around = QDir(w.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QSignalSpy finished(w.tab(), &FilesTab::downloadFinished);
        w.boxes().answers = { ModalResult::Yes };
        w.tab()->downloadRequested(w.rowOf(105));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!w.tab()->isDownloading());

        // Nothing beside the desktop folder, nothing at the absolute path.
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), around);
        // The absolute-path row must not have created its file outside the temporary folder.
        QVERIFY(!QFile::exists(u"/tmp/morvex-files-test-x"_s));
        const QStringList onDesktop = QDir(w.desktop()).entryList(QDir::Files);
        QCOMPARE(onDesktop, saved.isEmpty() ? QStringList() : QStringList { saved });
        QStringList boxes = w.boxes().texts();
        // The first box is always the download question, answered Yes.
        boxes.removeFirst(); // the question
        QCOMPARE(boxes, message.isEmpty() ? QStringList() : QStringList { message });
        // Only the short-body row sets a size, so only that row checks the kept 25.
        if (size > 0) // the row keeps the last percentage
            QCOMPARE(w.cell(105, u"ILERI"), 25);
    }
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::FilesTabTest)
#include "files_tab_test.moc"
