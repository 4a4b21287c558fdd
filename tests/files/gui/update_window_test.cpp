/*
 * Tests the program-update window Tdosyaindir against a local Python HTTP server. The server
 * serves a 600 kB shell script as the setup file, including through a /yavas/ path that delivers
 * it in steps and a redirecting /eski/ path. A Run records each test's message boxes and exit
 * codes instead of quitting. It also supplies a temporary documents folder, where the setup is
 * saved and where the script, once started, writes its arguments. The tests share the server and
 * its request log, so each one counts only requests made after it begins.
 */
#include "FilesTestSupport.h"

#include "core/files/UpdateRules.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/files/Tdosyaindir.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace morvex::test {

// The program-update window against Python's HTTP server on loopback. The "setup program" is a
// harmless shell script that writes the arguments it was started with beside itself.
class UpdateWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_site;
    LocalHttpServer m_http;
    // The setup file's bytes, compared with what each test saves.
    QByteArray m_setup;

    // Per-test capture that stands in for the real message boxes, process exit and documents
    // folder.
    struct Run
    {
        QTemporaryDir documents;
        ScriptedMessageBoxes boxes;
        QList<int> exits;

        UpdateSettings settings(const QUrl &url)
        {
            UpdateSettings s;
            s.url = url;
            s.messages = &boxes;
            // Exit codes are recorded instead of ending the test process.
            s.exitProcess = [this](int code) { exits.append(code); };
            s.files.documentsFolder = [this] { return documents.path(); };
            return s;
        }
        QString setupPath() const { return documents.filePath(update::setupFileName()); }
        QString startedWith() const
        {
            // The script writes this file beside itself with one argument per line; it is empty
            // until the script has run.
            QFile marker(documents.filePath(u"kuruldu.txt"_s));
            return marker.open(QIODevice::ReadOnly) ? QString::fromUtf8(marker.readAll()).trimmed()
                                                    : QString();
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // A setup program of about 600 kB, so that the body arrives in several blocks.
        m_setup = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/kuruldu.txt\"\nexit 0\n";
        // Each filler line is 111 bytes: "# ", eight digits, 100 x characters and a newline. Lines
        // are added until the script reaches 600 × 1024 = 614400 bytes.
        for (int i = 0; m_setup.size() < 600 * 1024; ++i)
            m_setup += "# " + QByteArray::number(i).rightJustified(8, '0') + QByteArray(100, 'x') + '\n';
        QVERIFY(QDir(m_site.path()).mkpath(u"program"_s));
        QFile setup(m_site.filePath(u"program/"_s + update::setupFileName()));
        QVERIFY(setup.open(QIODevice::WriteOnly));
        setup.write(m_setup);
        setup.close();
        QVERIFY(m_http.start(m_site.path()));
    }

    void windowLayout()
    {
        Run run;
        DataSnapConnection bag;
        // Version 16 and an address that is never requested, since the window is only inspected.
        Tdosyaindir window(16, bag, run.settings(m_http.url(u"/"_s)));
        QCOMPARE(window.windowTitle(), u"Dosya İndir"_s);
        // The window has a fixed 543 by 309 size and is a tool window.
        QCOMPARE(window.size(), QSize(543, 309));
        QVERIFY(window.windowFlags() & Qt::Tool);
        QVERIFY(window.message()->text().endsWith(u"\nVersion: 16-15"_s));
        QCOMPARE(window.bilgi()->text(), u"bilgi"_s);
        // basladi is false before startDownload.
        QVERIFY(!window.basladi());
    }

    // The login's way in: the shell's programUpdate slot, filled with the real window and the
    // address built from the web-site host.
    void downloadsSavesAndStartsTheSetup()
    {
        Run run;
        ShellEnvironment env;
        env.messages = &run.boxes;
        env.exitProcess = [&run](int code) { run.exits.append(code); };
        env.webSiteHost = m_http.host();
        env.files.documentsFolder = [&run] { return run.documents.path(); };
        env.completeWithDefaults();
        const qsizetype before = m_http.requests().size();
        DataSnapConnection bag;
        // The call returns after the whole update, so the exit code is already recorded on the
        // next line.
        env.windows.programUpdate(nullptr, 16, bag);

        QCOMPARE(run.exits, QList<int> { 0 });
        QVERIFY(run.boxes.shown.isEmpty());
        QFile saved(run.setupPath());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll() == m_setup);
        // The script runs as a separate process, so its marker is polled for up to 10 s. It must
        // have been started with /silent only.
        QTRY_COMPARE_WITH_TIMEOUT(run.startedWith(), u"/silent"_s, 10000);

        // Only this test's requests count: exactly one, for the setup under /program/.
        const QList<QJsonObject> requests = m_http.requests().mid(before);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0][u"path"_s].toString(), u"/program/MOrvexOtomotivSetup.exe"_s);
        const QJsonObject headers = requests[0][u"headers"_s].toObject();
        // The request carries fixed browser-like Accept, Accept-Language and User-Agent headers,
        // and no Cookie.
        QCOMPARE(headers[u"Accept"_s].toString(),
            u"text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8"_s);
        QCOMPARE(headers[u"Accept-Language"_s].toString(), u"en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4"_s);
        QCOMPARE(headers[u"User-Agent"_s].toString(),
            u"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            u"Chrome/60.0.3112.32 Safari/537.36"_s);
        // Qt's own list, which it unpacks itself: "gzip, deflate" and what else this Qt can unpack.
        QVERIFY(headers[u"Accept-Encoding"_s].toString().endsWith(u"gzip, deflate"_s));
        QVERIFY(!headers.contains(u"Cookie"_s));
    }

    void requestErrors_data()
    {
        QTest::addColumn<QString>("where"); // path on the test server, or "refused"
        QTest::addColumn<QString>("message"); // empty: saved and started
        QTest::newRow("redirect followed") << u"/eski/MOrvexOtomotivSetup.exe"_s << QString();
        QTest::newRow("404") << u"/program/YOK.exe"_s
                             << u"Hata Oluştu !\r\nHata: Kurulum dosyası sunucuda bulunamadı (HTTP 404)"_s;
        QTest::newRow("connection refused")
            << u"refused"_s << u"Hata Oluştu !\r\nHata: Sunucu bağlantıyı reddetti"_s;
    }
    void requestErrors()
    {
        QFETCH(QString, where);
        QFETCH(QString, message);
        Run run;
        // The "refused" row uses a port nothing listens on.
        const QUrl url = where == u"refused"_s
            ? QUrl(u"http://127.0.0.1:"_s + QString::number(deadPort()) + u"/program/a.exe"_s)
            : m_http.url(where);
        DataSnapConnection bag;
        runProgramUpdate(nullptr, 16, bag, run.settings(url));

        // Every row exits with 0, whether it failed or not.
        QCOMPARE(run.exits, QList<int> { 0 });
        if (message.isEmpty()) {
            QVERIFY(run.boxes.shown.isEmpty());
            // Without a startProgram hook the downloaded script really runs, including after the
            // redirect.
            QTRY_COMPARE_WITH_TIMEOUT(run.startedWith(), u"/silent"_s, 10000);
            return;
        }
        QCOMPARE(run.boxes.texts(), QStringList { message });
        QCOMPARE(run.boxes.shown[0].kind, MessageKind::Error);
        // A failed request leaves no setup file behind and starts nothing.
        QVERIFY(!QFile::exists(run.setupPath()));
        QVERIFY(run.startedWith().isEmpty());
    }

    // A window that goes away mid-download says nothing and ends nothing.
    void closedDuringTheDownload()
    {
        Run run;
        DataSnapConnection bag;
        const qsizetype before = m_http.requests().size();
        {
            // The window lives only in this block, so it is destroyed as soon as the server has
            // the request, partway through the body.
            Tdosyaindir window(16, bag, run.settings(m_http.url(u"/yavas/"_s + update::setupFileName())));
            window.show();
            window.startDownload();
            QTRY_COMPARE_WITH_TIMEOUT(m_http.requests().size() - before, 1, 10000);
        }
        // Lets late network callbacks run; none of them may show a box, exit or save a file.
        QTest::qWait(100);
        QVERIFY(run.boxes.shown.isEmpty());
        QVERIFY(run.exits.isEmpty());
        QVERIFY(!QFile::exists(run.setupPath()));
    }

    // Focus lost and regained during the download: still one request. The body arrives in
    // steps, and the label and the bar follow it.
    void secondActivationStartsNothing()
    {
        Run run;
        DataSnapConnection bag;
        QStringList started;
        UpdateSettings settings = run.settings(m_http.url(u"/yavas/"_s + update::setupFileName()));
        settings.files.startProgram = [&started](const QString &program, const QStringList &arguments) {
            started.append(program + u' ' + arguments.join(u' '));
            return true;
        };
        Tdosyaindir window(16, bag, settings);
        QSignalSpy ended(&window, &Tdosyaindir::ended);
        const qsizetype before = m_http.requests().size();
        QStringList texts;
        connect(window.progress(), &QProgressBar::valueChanged, this,
            [&] { texts.append(window.bilgi()->text()); });
        window.show();
        window.startDownload();
        QVERIFY(window.basladi());
        QEvent activation(QEvent::ActivationChange);
        // A synthetic activation change, as when focus comes back. Neither it nor the second
        // startDownload may send another request.
        QCoreApplication::sendEvent(&window, &activation);
        window.startDownload();
        QVERIFY(ended.wait(30000));
        QCOMPARE(m_http.requests().size() - before, 1);
        QCOMPARE(started, QStringList { run.setupPath() + u" /silent"_s });
        QCOMPARE(window.progress()->value(), window.progress()->maximum());
        // The bar's maximum is the setup's byte count.
        QCOMPARE(window.progress()->maximum(), int(m_setup.size()));
        QVERIFY(window.bilgi()->text().startsWith(u"Bilgi: %100,00  İndirilen: "_s));
        // At least three updates show that the body arrived in steps.
        QVERIFY2(texts.size() >= 3, qPrintable(texts.join(u'|')));
        // The file is under 1 MB, so both figures begin with 0, and the Turkish locale writes them
        // with commas.
        static const QRegularExpression shape(u"^Bilgi: %\\d+,\\d\\d  İndirilen: 0,\\d\\d/0,\\d\\d Mb$"_s);
        for (const QString &text : texts)
            QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
    }
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::UpdateWindowTest)
#include "update_window_test.moc"
