// Renders the mail window, the two request forms, their result boxes and the card-payment tab
// against the reference server to PNG files, for a look at what a dealer sees.
#include "../../shell/ShellTestSupport.h"
#include "support/Screenshots.h"

#include "core/records/TSonucBilgisi.h"
#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/common/MessageDialog.h"
#include "gui/messages/MessagesTexts.h"
#include "gui/messages/Tkullanicikayit.h"
#include "gui/messages/Tmailform.h"
#include "gui/shell/CardPaymentTab.h"
#include "gui/shell/MainWindowTexts.h"
#include "gui/shell/TForm1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// The server binds this identity, the session lookup uses it, and the environment reports it as
// the computer identity.
const QString kIdentity = u"EKRAN-KIMLIK"_s;

// <build>/screens/messages
QString outputFolder()
{
    // Computed once. An empty result makes main return 1 before anything is drawn.
    static const QString folder = screensFolder(u"messages"_s);
    return folder;
}

bool save(QWidget *w, const QString &file)
{
    return saveScreenshot(w, outputFolder(), file);
}

// A stand-in for the portal's payment page: a plain page that lists the values it was given.
class PaymentPage : public QObject
{
public:
    // Listens on a free loopback port and answers each request with an HTML table of the decoded
    // query items, then closes the connection.
    PaymentPage()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [socket] {
                    // The second space-separated word of the first request line is the target path
                    // with its query. Only this first line is read.
                    const QByteArray target = socket->readLine().split(' ').value(1);
                    QString html = u"<html><body style='font-family: DejaVu Sans; margin: 40px'>"
                                   "<h2>Kredi Kartı ile Ödeme</h2><table cellpadding=6>"_s;
                    // A dummy scheme and host are prefixed so QUrl parses the target as a full
                    // URL. Values are HTML-escaped; names are not.
                    for (const auto &[name, value] :
                        QUrlQuery(QUrl(u"http://h"_s + QString::fromLatin1(target)))
                            .queryItems(QUrl::FullyDecoded))
                        html += u"<tr><td><b>"_s + name + u"</b></td><td>"_s + value.toHtmlEscaped()
                            + u"</td></tr>"_s;
                    const QByteArray body = (html + u"</table></body></html>"_s).toUtf8();
                    // Content-Length and Connection: close tell the client where the page ends
                    // before the socket is closed.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: "
                                  "close\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
        });
    }
    QString address() const { return u"http://127.0.0.1:%1/velunkart.html"_s.arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

// Opens the main window on the SanalPos tab with a copy of the server's session. The card-payment
// page points at the local PaymentPage, so the embedded view renders known values. page is a local
// here, so it outlives the screenshot.
bool paymentTab(ReferenceServer &server, const TSonucBilgisi &session, const QString &file)
{
    PaymentPage page;
    TestEnvironment t;
    ShellEnvironment env = t.make(u"127.0.0.1"_s, server.portText());
    env.cardPayment.pageAddress = page.address();
    TForm1 w(env);
    w.session().Kopyala(session);
    w.mainConnection().setHostName(u"127.0.0.1"_s);
    w.mainConnection().setPort(server.portText());
    w.mainConnection().setCredentials(session.ADI(), kDemoPassword);
    w.setSellerLabels();
    w.resize(1366, 768);
    w.show();
    w.showTab(MainTab::SanalPos);
    // view() may be null, and then no load is awaited. Otherwise the shot waits up to 30 s for
    // loadFinished, plus 500 ms more.
    if (QWidget *view = static_cast<CardPaymentTab *>(w.tab(MainTab::SanalPos))->view()) {
        QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
        loaded.wait(30000);
        QTest::qWait(500);
    }
    return save(&w, file);
}

// Shows a MessageDialog with only an Ok button and saves it without running it modally.
bool messageBox(const QString &text, MessageKind kind, const QString &file)
{
    MessageDialog box(text, kind, MessageButton::Ok, MessageButton::Ok);
    box.show();
    return save(&box, file);
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is built, so windows render without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    if (outputFolder().isEmpty())
        return 1;

    ReferenceServer server;
    // Each step must succeed in order. Any failure ends the program with code 1.
    if (!server.create() || !server.bind(kIdentity, u"BAYI0"_s) || !server.start())
        return 1;
    DataSnapConnection bagc;
    bagc.setHostName(u"127.0.0.1"_s);
    bagc.setPort(server.portText());
    bagc.setCredentials(u"BAYI0"_s, kDemoPassword);
    TSonucBilgisi session;
    {
        bagc.open();
        TServerMethods1Client proxy(bagc);
        if (const auto record = proxy.BuyukGetir(kIdentity))
            session.Kopyala(*record);
        bagc.close();
    }
    ScriptedMessageBoxes boxes;
    // The pause does nothing and the identity is fixed, so opener retries never sleep and the
    // forms show kIdentity.
    const MessagesEnvironment env { &boxes, [](std::chrono::milliseconds) {}, [] { return kIdentity; } };

    bool ok = true;
    {
        Tmailform mail(nullptr, bagc, env);
        mail.baslik()->setText(u"Sipariş teslimatı hakkında"_s);
        mail.konu()->setPlainText(u"Merhaba,\n\n12.06 tarihli siparişimizdeki fren balatası eksik geldi.\n"
                                  "Yardımcı olursanız seviniriz.\n\nİyi çalışmalar."_s);
        mail.show();
        ok &= save(&mail, u"mail.png"_s);
    }
    // Ac may return null, and then this screenshot counts as failed.
    if (const auto change = Tkullanicikayit::Ac(nullptr, session, bagc, env)) {
        change->show();
        ok &= save(change.get(), u"password-change.png"_s);
    } else {
        ok = false;
    }
    {
        const auto request = Tkullanicikayit::Yeni(nullptr, session, bagc, env);
        request->field(RequestField::firmaadi)->setText(u"Güneş Oto Yedek Parça Ltd. Şti."_s);
        request->show();
        ok &= save(request.get(), u"new-user.png"_s);
    }
    ok &= messageBox(messagestexts::mailFailed(), MessageKind::Error, u"mail-failed.png"_s);
    ok &= messageBox(messagestexts::requestFieldMissing(RequestField::kullaniciadi), MessageKind::Warning,
        u"request-missing.png"_s);
    ok &= messageBox(MainWindowTexts::paymentConnectionError(), MessageKind::Error, u"payment-error.png"_s);
    ok &= messageBox(MainWindowTexts::paymentNotSecure(), MessageKind::Warning, u"payment-not-secure.png"_s);
    // A firm name containing & and # shows that the payment page receives special characters
    // whole.
    session.setCariAdi(u"Şahin & Oğulları #1"_s);
    ok &= paymentTab(server, session, u"payment-tab.png"_s);
    // Exit code 0 only when every screenshot was saved.
    return ok ? 0 : 1;
}
