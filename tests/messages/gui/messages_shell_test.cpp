/*
 * Runs the messages windows through the main window TForm1 against a reference server. One test
 * starts an unregistered computer at the login, then fills and sends the request form that opens.
 * It checks that startUp fails, that the exit is recorded with code 0, and that the request
 * reaches the server's outbox. The other test opens the mail window and the password request from
 * the general menu and checks their captions and prefilled fields. whenOpen answers modal windows
 * from a timer, because the calls that show them block until they close.
 */
#include "../../shell/ShellTestSupport.h"

#include "core/records/TSonucBilgisi.h"
#include "gui/messages/Tkullanicikayit.h"
#include "gui/messages/Tmailform.h"
#include "gui/shell/TForm1.h"
#include "server/storage/StorageFactory.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// Runs `answer` on the modal window of type W once it is open.
template <typename W> void whenOpen(QObject *context, std::function<void(W *)> answer)
{
    // Polls every 20 ms until the active modal widget is a W, then runs answer once. It
    // reschedules without limit. Qt drops the timer if context is destroyed.
    QTimer::singleShot(20, context, [context, answer] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()))
            answer(w);
        else
            whenOpen<W>(context, answer);
    });
}

} // namespace

// The windows as the program's environment wires them: the login and the general menu open them.
class MessagesShellTest : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;

private Q_SLOTS:
    // Only MENU-KIMLIK is bound. The first test uses an unbound identity, which is what makes
    // login open the request form.
    void initTestCase()
    {
        QVERIFY(m_server.create());
        QVERIFY(m_server.bind(u"MENU-KIMLIK"_s, u"BAYI0"_s));
        QVERIFY(m_server.start());
    }

    void anUnregisteredComputerAsksForAnAccountAndTheProgramEnds()
    {
        TestEnvironment t;
        t.identity = u"KAYITSIZ-BILGISAYAR-1"_s;
        TForm1 w(t.make(u"127.0.0.1"_s, m_server.portText()));
        QString caption;
        QString computerId;
        // The request form's handler is set up before giris is clicked, so polling is already
        // running when that click opens the form.
        whenOpen<Tgirisform>(&w, [&](Tgirisform *login) {
            login->adi()->setText(u"YENI"_s);
            login->sifre()->setText(u"1234"_s);
            whenOpen<Tkullanicikayit>(&w, [&](Tkullanicikayit *form) {
                caption = form->windowTitle();
                computerId = form->computerId()->text();
                for (int i = 0; i < kRequestFieldCount; ++i)
                    form->field(RequestField(i))->setText(u"Yeni bayi %1"_s.arg(i));
                // Sends with every field filled, then closes the form so startUp can continue.
                form->gonder()->click();
                form->kapat()->click();
            });
            login->giris()->click();
        });
        // startUp returns false. The program's exit is recorded in t.exits, with code 0 first,
        // instead of ending the test.
        QVERIFY(!w.startUp());
        QCOMPARE(caption, u"B2B İstek Formu"_s);
        QCOMPARE(computerId, u"Bilgisayar ID: KAYITSIZ-BILGISAYAR-1"_s);
        QCOMPARE(t.boxes.texts(), QStringList { u"İsteğiniz Gönderildi!"_s });
        QVERIFY(!t.exits.codes.isEmpty());
        QCOMPARE(t.exits.codes.front(), 0);

        // Reads the outbox directly from the server's database to see what the request carried.
        const auto mails
            = server::makeStorageProvider({ m_server.databasePath() })->open()->messages().outbox();
        QVERIFY(!mails.empty());
        QCOMPARE(mails.back().request.idsi, u"KAYITSIZ-BILGISAYAR-1"_s);
        QCOMPARE(mails.back().request.baslik, u"B2B Yeni Kullanıcı İstek"_s);
        QCOMPARE(mails.back().request.firmaadi, u"Yeni bayi 0"_s);
    }

    void theGeneralMenuOpensTheMailWindowAndThePasswordRequest()
    {
        TestEnvironment t;
        t.identity = u"MENU-KIMLIK"_s;
        TForm1 w(t.make(u"127.0.0.1"_s, m_server.portText()));
        // The session and main connection are set by hand, as a finished login would leave them.
        w.session().setADI(u"BAYI0"_s);
        w.session().setCariAdi(u"YILDIZ OTO"_s);
        w.mainConnection().setHostName(u"127.0.0.1"_s);
        w.mainConnection().setPort(m_server.portText());
        w.mainConnection().setCredentials(u"BAYI0"_s, kDemoPassword);
        w.show();

        QString mailCaption;
        whenOpen<Tmailform>(&w, [&](Tmailform *mail) {
            mailCaption = mail->windowTitle();
            mail->kapat()->click();
        });
        // Each menu caption is checked before its action is triggered, so a reordered menu fails
        // on the caption rather than on an unexpected window.
        QCOMPARE(w.generalMenu()->actions().at(0)->text(), u"Mail Gönder"_s);
        w.generalMenu()->actions().at(0)->trigger();
        QCOMPARE(mailCaption, u"Mail Gönder"_s);

        QString requestCaption;
        QStringList prefilled;
        whenOpen<Tkullanicikayit>(&w, [&](Tkullanicikayit *form) {
            requestCaption = form->windowTitle();
            for (RequestField f :
                { RequestField::firmaadi, RequestField::kullaniciadi, RequestField::adres1 })
                prefilled.append(form->field(f)->text());
            form->close();
        });
        QCOMPARE(w.generalMenu()->actions().at(2)->text(), u"Şifre Değiştirme İsteği"_s);
        w.generalMenu()->actions().at(2)->trigger();
        QCOMPARE(requestCaption, u"Şifre Değiştirme İsteği"_s);
        // Firm name and user name come from the session. adres1 comes from the server's account
        // record, so only non-emptiness is checked.
        QCOMPARE(prefilled.size(), 3);
        QCOMPARE(prefilled[0], u"YILDIZ OTO"_s);
        QCOMPARE(prefilled[1], u"BAYI0"_s);
        QVERIFY(!prefilled[2].isEmpty());
        QVERIFY(t.boxes.shown.isEmpty());
    }
};

QTEST_MAIN(MessagesShellTest)
#include "messages_shell_test.moc"
