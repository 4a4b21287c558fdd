/*
 * Tests how the card payment tab opens its page after login. With the embedded web engine it shows
 * the page in place. Otherwise it runs an installed browser, and with neither it warns the user.
 * When no balance can be fetched, it returns to the stock list. A loopback HTTP server serves the
 * page and records each request's address, so the tests check the query values the tab sent.
 * initTestCase reads the dealer's record from the reference server once, and every test's main
 * window starts from that session.
 */
#include "ShellTestSupport.h"

#include "core/local/BrowserHelpers.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/shell/BadgeTabWidget.h"
#include "gui/shell/CardPaymentTab.h"
#include "gui/shell/TForm1.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// Expected message box texts; they are compared whole, so the tab's wording and these must match
// exactly, line breaks included.
const QString kConnectionError = u"Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"_s;
const QString kNotSecure
    = u"Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz"_s;
// An account name that cuts an address whose values are not encoded.
const QString kAccountName = u"Şahin & Oğulları #1 %50"_s;

// The payment page, served on loopback: it shows the values its address carried.
class LoopbackPaymentPage : public QObject
{
public:
    // Port 0 lets the system pick a free loopback port; address() reads it back, so each test gets
    // its own page.
    LoopbackPaymentPage()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending socket, because one newConnection signal can stand for several
            // connections.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    QString address() const { return u"http://127.0.0.1:%1/velunkart.html"_s.arg(m_server.serverPort()); }
    QList<QUrl> requests;

private:
    // Runs on every readyRead and waits until a whole request line is there. It answers once and
    // disconnects, so the rest of the headers is never read.
    void answer(QTcpSocket *socket)
    {
        if (!socket->canReadLine())
            return;
        // A request line such as "GET /velunkart.html?a=b HTTP/1.1" splits into method, target and
        // version. value(1) is the target, or empty on a malformed line. Prefixing the host turns
        // it into a full URL whose path and query parse.
        const QList<QByteArray> requestLine = socket->readLine().split(' ');
        const QUrl url(u"http://127.0.0.1"_s + QString::fromLatin1(requestLine.value(1)));
        QByteArray body;
        // Only the page path is recorded and given a body; any other path, such as a favicon
        // request, leaves the body empty and gets 404.
        if (url.path() == u"/velunkart.html"_s) {
            requests.append(url);
            // The values as the page's title too, which the view tells without the engine's
            // headers (the test, as the program, leaves the engine to its module).
            QStringList values;
            // Decodes fully, then HTML-escapes, so the title the view reports reads back as the
            // value sent. For example, kAccountName shows as "firmasi=Şahin & Oğulları #1 %50".
            for (const auto &[name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
                values.append(name + u"="_s + value.toHtmlEscaped());
            body = (u"<html><head><title>"_s + values.join(u"; "_s) + u"</title></head><body><p>"_s
                + values.join(u"</p><p>"_s) + u"</p></body></html>"_s)
                       .toUtf8();
        }
        // The empty body marks the 404 case; Content-Length and "Connection: close" let the client
        // finish the response without waiting for more.
        socket->write("HTTP/1.1 " + QByteArray(body.isEmpty() ? "404 Not Found" : "200 OK")
            + "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

} // namespace

class CardPaymentTest : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;
    TSonucBilgisi m_session; // the demo dealer's, as the login leaves it

    // A main window after the login, its connection on `port`.
    std::unique_ptr<TForm1> mainWindow(TestEnvironment &t, CardPaymentSettings settings, const QString &port)
    {
        // The environment comes from the test environment with this host and port, and the card
        // payment settings replace its defaults.
        ShellEnvironment env = t.make(u"127.0.0.1"_s, port);
        env.cardPayment = std::move(settings);
        auto form = std::make_unique<TForm1>(std::move(env));
        // Copies the session and points the main connection at the same port with the session's
        // user and password, as a completed login would leave them.
        form->session().Kopyala(m_session);
        form->mainConnection().setHostName(u"127.0.0.1"_s);
        form->mainConnection().setPort(port);
        form->mainConnection().setCredentials(m_session.ADI(), m_session.SIFRE());
        return form;
    }
    static CardPaymentTab *paymentTab(TForm1 &form)
    {
        // The static_cast relies on the SanalPos tab being a CardPaymentTab.
        return static_cast<CardPaymentTab *>(form.tab(MainTab::SanalPos));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.create());
        // Binds the identity ODEME-TEST to the dealer BAYI0, so the direct lookup below finds that
        // dealer's record.
        QVERIFY(m_server.bind(u"ODEME-TEST"_s, u"BAYI0"_s));
        QVERIFY(m_server.start());
        DataSnapConnection direct;
        direct.setHostName(u"127.0.0.1"_s);
        direct.setPort(m_server.portText());
        direct.setCredentials(u"BAYI0"_s, kDemoPassword);
        direct.open();
        TServerMethods1Client proxy(direct);
        const auto record = proxy.BuyukGetir(u"ODEME-TEST"_s);
        QVERIFY(record);
        // The session is copied once for all tests; its account name is then replaced so every
        // test checks how those characters are encoded in the address.
        m_session.Kopyala(*record);
        m_session.setCariAdi(kAccountName);
        direct.close();
    }

    void embeddedEngineShowsThePageWithTheValues()
    {
#ifndef MORVEX_WITH_WEBENGINE
        QSKIP("built without the embedded web engine");
#else
        QVERIFY(embeddedEngineVersion() >= 50);
        LoopbackPaymentPage page;
        TestEnvironment t;
        CardPaymentSettings settings;
        settings.pageAddress = page.address();
        // No browser path resolves and starting one aborts with qFatal, so any fallback to a
        // browser fails the whole run instead of passing silently.
        settings.findBrowser = [] { return u"/yok/chromium"_s; };
        settings.startBrowser = [](const QString &, const QStringList &) {
            qFatal("the embedded page is preferred to a browser");
            return false;
        };
        const auto form = mainWindow(t, settings, m_server.portText());
        form->resize(1200, 800);
        form->show();
        form->showTab(MainTab::SanalPos);
        QWidget *view = paymentTab(*form)->view();
        QVERIFY(view);
        QCOMPARE(view->metaObject()->className(), "QWebEngineView");
        // The first argument of the first loadFinished emission is the success flag, checked
        // below.
        QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.front().front().toBool(), true);
        QVERIFY(t.boxes.shown.isEmpty());
        QCOMPARE(form->currentTab(), MainTab::SanalPos);

        // Exactly one request means the page was loaded once, with the values of this session.
        QCOMPARE(page.requests.size(), 1);
        const QUrlQuery query(page.requests.front());
        QCOMPARE(query.queryItemValue(u"carino"_s), QString::number(m_session.CARINO()));
        QCOMPARE(query.queryItemValue(u"sube"_s), u"ZERDAL"_s);
        // FullyDecoded is needed because the name's "&", "#" and "%" travel percent-encoded.
        QCOMPARE(query.queryItemValue(u"firmasi"_s, QUrl::FullyDecoded), kAccountName);
        const QString balance = query.queryItemValue(u"bakiye"_s, QUrl::FullyDecoded);
        QVERIFY(!balance.isEmpty());

        const auto shown = [view] { return view->property("title").toString(); };
        // Polls the view's title for up to 10 s, since the title is set after loadFinished may
        // already have been seen.
        QTRY_VERIFY2_WITH_TIMEOUT(shown().contains(u"firmasi="_s + kAccountName), qPrintable(shown()), 10000);
        QVERIFY(shown().contains(u"bakiye="_s + balance));
#endif
    }

    void withoutTheEngineAnInstalledBrowserOpensThePage()
    {
        QTemporaryDir bin;
        const QString argsFile = bin.filePath(u"args.txt"_s);
        // The script appends each argument it gets on its own line to args.txt.
        QFile script(bin.filePath(u"chromium"_s));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + argsFile.toUtf8() + "'\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // PATH is replaced by the script's directory alone, so looking for an installed browser
        // can only find the script; the old PATH is restored once the file appears.
        qputenv("PATH", bin.path().toUtf8());

        LoopbackPaymentPage page;
        TestEnvironment t;
        CardPaymentSettings settings;
        settings.pageAddress = page.address();
        // An engine version of 11 sends the tab down the browser path, as the missing view at the
        // end confirms.
        settings.engineVersion = [] { return 11; };
        const auto form = mainWindow(t, settings, m_server.portText());
        form->showTab(MainTab::SanalPos);
        // The browser is started as a separate process, so the test polls for its output file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argsFile), 10000);
        qputenv("PATH", path);

        QFile args(argsFile);
        QVERIFY(args.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Two lines, the "--start-maximized" flag and the address; more lines would mean the
        // address was split into several arguments.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], u"--start-maximized"_s);
        // StrictMode rejects characters that should have been encoded, so this passes only if the
        // tab percent-encoded the account name's "&", "#" and "%".
        const QUrl url(lines[1], QUrl::StrictMode);
        QVERIFY(url.isValid());
        // Removing the query compares the base with the page's address, leaving the values to the
        // checks below.
        QCOMPARE(url.toString(QUrl::RemoveQuery), page.address());
        QCOMPARE(QUrlQuery(url).queryItemValue(u"firmasi"_s, QUrl::FullyDecoded), kAccountName);
        QCOMPARE(QUrlQuery(url).queryItemValue(u"carino"_s), QString::number(m_session.CARINO()));
        QVERIFY(t.boxes.shown.isEmpty());
        QCOMPARE(form->currentTab(), MainTab::SanalPos);
        QVERIFY(!paymentTab(*form)->view());
    }

    void withNeitherTheUserIsWarned()
    {
        QTemporaryDir empty;
        TestEnvironment t;
        CardPaymentSettings settings;
        settings.engineVersion = [] { return 0; };
        // An empty directory given to findInstalledBrowser, with engine version 0, means neither
        // way is available.
        settings.findBrowser
            = [&empty] { return findInstalledBrowser({ empty.path() }, SystemRoot(empty.path())); };
        const auto form = mainWindow(t, settings, m_server.portText());
        form->showTab(MainTab::SanalPos);
        // A single warning is shown, the payment tab stays selected, and no view is made.
        QCOMPARE(t.boxes.texts(), QStringList { kNotSecure });
        QCOMPARE(t.boxes.shown.front().kind, MessageKind::Warning);
        QCOMPARE(form->currentTab(), MainTab::SanalPos);
        QVERIFY(!paymentTab(*form)->view());
    }

    void withoutABalanceTheStockListComesBack_data()
    {
        // Two causes of a missing balance: a dead port, where the connection opener retries, or a
        // live server with an account number that has no balance.
        QTest::addColumn<bool>("serverStopped");
        QTest::newRow("server stopped") << true;
        QTest::newRow("no balance for the account") << false;
    }
    void withoutABalanceTheStockListComesBack()
    {
        QFETCH(bool, serverStopped);
        TestEnvironment t;
        CardPaymentSettings settings;
        settings.findBrowser = [] { return u"/yok/chromium"_s; };
        settings.startBrowser = [](const QString &, const QStringList &) {
            qFatal("no page without a balance");
            return false;
        };
        const auto form
            = mainWindow(t, settings, serverStopped ? QString::number(deadPort()) : m_server.portText());
        // 987654 is an account number this row expects the reference server to have no balance
        // for.
        if (!serverStopped)
            form->session().setCARINO(987654);
        form->showTab(MainTab::SanalPos);
        QCOMPARE(t.boxes.texts(), QStringList { kConnectionError });
        QCOMPARE(t.boxes.shown.front().kind, MessageKind::Error);
        // Without a balance the main window switches back to the stock list tab.
        QCOMPARE(form->currentTab(), MainTab::StokListesi);
        // Only the dead port exhausts the opener's attempts; the live server answers on the first
        // one, so no pause is taken.
        QCOMPARE(t.pauses->count.load(), serverStopped ? kOpenerAttempts : 0);
        QVERIFY(!paymentTab(*form)->view());
    }
};

QTEST_MAIN(CardPaymentTest)
#include "shell_card_payment_test.moc"
