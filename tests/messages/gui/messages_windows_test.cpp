/*
 * Exercises Tmailform and Tkullanicikayit directly against a reference server. initTestCase binds
 * kIdentity, sets up the shared connection m_bagc and the session, and reads the account record
 * the server holds for later comparison. Each test checks the message boxes through
 * ScriptedMessageBoxes, which init empties. It checks what reached the server by counting and
 * reading the outbox in the server's database. Windows built over a connection to deadPort, where
 * nothing listens, show the connection failure messages and the retry behaviour.
 */
#include "../../shell/ShellTestSupport.h"

#include "core/records/TMobilCariBilgisi.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/messages/Tkullanicikayit.h"
#include "gui/messages/Tmailform.h"
#include "server/storage/StorageFactory.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// Bound on the server in initTestCase. environment() hands it to the windows as the computer
// identity.
const QString kIdentity = u"MESAJ-TEST-KIMLIK"_s;
// The box shown when the opener cannot connect. When sending mail over a dead connection it comes
// before the mail error.
const QString kConnectionFailure = u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s;

// Types `text` into a line edit one character at a time, as a user would (Turkish letters too).
void type(QWidget *edit, const QString &text)
{
    // Each character is sent as a key click carrying its text with Qt::Key_unknown. Letters
    // without a key code still reach the edit through normal key handling.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// An opener pause that holds the worker until the test lets it go on.
struct HeldPause
{
    // Released by the worker each time it enters a pause; the test waits on it to know the send
    // has reached a pause.
    QSemaphore entered;
    // The worker blocks here after each signal until the test grants a permit, one permit per
    // pause.
    QSemaphore release;
};

} // namespace

class MessagesWindowsTest : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;
    ScriptedMessageBoxes m_boxes;
    DataSnapConnection m_bagc;
    TSonucBilgisi m_session;
    TMobilCariBilgisi m_account; // what the server holds for kIdentity

    MessagesEnvironment environment(const QString &identity = kIdentity)
    {
        // A no-op pause keeps opener retries instant. The identity defaults to kIdentity and can
        // be changed to test an unregistered computer.
        return { &m_boxes, [](std::chrono::milliseconds) {}, [identity] { return identity; } };
    }

    std::vector<server::StoredMail> outbox()
    {
        // Opens the server's storage afresh on each call. Comparing a size taken before an action
        // with one taken after shows how many mails the action sent.
        return server::makeStorageProvider({ m_server.databasePath() })->open()->messages().outbox();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.create());
        QVERIFY(m_server.bind(kIdentity, u"BAYI0"_s));
        QVERIFY(m_server.start());
        m_bagc.setHostName(u"127.0.0.1"_s);
        m_bagc.setPort(m_server.portText());
        m_bagc.setCredentials(u"BAYI0"_s, kDemoPassword);
        m_session.setADI(u"BAYI0"_s);
        m_session.setCariAdi(u"YILDIZ OTO"_s);

        // A separate connection reads the account, so m_bagc is left as the windows expect. A
        // non-empty ADRES1 keeps the later prefill comparisons from matching two empty strings.
        DataSnapConnection direct;
        direct.setHostName(u"127.0.0.1"_s);
        direct.setPort(m_server.portText());
        direct.setCredentials(u"BAYI0"_s, kDemoPassword);
        direct.open();
        TServerMethods1Client proxy(direct);
        const auto account = proxy.MobilCariBilgisiGetir(0, kIdentity);
        QVERIFY(account);
        m_account.Kopyala(*account);
        QVERIFY(!m_account.ADRES1().isEmpty());
        direct.close();
    }

    // Each test starts with no recorded boxes.
    void init() { m_boxes = ScriptedMessageBoxes(); }

    void mailChecksSubjectThenMessage_data()
    {
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QString>("konu");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // When both fields are empty, only baslik is reported. Blanks alone count as empty in
        // either field.
        QTest::newRow("both empty") << QString() << QString() << u"Lütfen Başlık Giriniz !"_s << u"baslik"_s;
        QTest::newRow("subject of blanks")
            << u"   "_s << u"mesaj"_s << u"Lütfen Başlık Giriniz !"_s << u"baslik"_s;
        QTest::newRow("message of blank lines")
            << u"Konu"_s << u" \n\t\n "_s << u"Lütfen Konu Giriniz !"_s << u"konu"_s;
    }
    void mailChecksSubjectThenMessage()
    {
        QFETCH(QString, baslik);
        QFETCH(QString, konu);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        const auto before = outbox().size();
        Tmailform window(nullptr, m_bagc, environment());
        window.show();
        window.baslik()->setText(baslik);
        window.konu()->setPlainText(konu);
        window.gonder()->click();
        // Expects exactly one warning, focus moved to the offending field by objectName, gonder
        // still enabled and nothing sent.
        QCOMPARE(m_boxes.texts(), QStringList { message });
        QCOMPARE(m_boxes.shown.front().kind, MessageKind::Warning);
        QCOMPARE(window.focusWidget()->objectName(), focused);
        QVERIFY(window.gonder()->isEnabled());
        QCOMPARE(outbox().size(), before);
    }

    void mailReachesTheOutboxWithTheAccountsData()
    {
        auto before = outbox().size();
        Tmailform window(nullptr, m_bagc, environment());
        QCOMPARE(window.windowTitle(), u"Mail Gönder"_s);
        window.show();
        // Typed rather than set, with surrounding blanks that must reach the server unchanged.
        type(window.baslik(), u" Sipariş hk. "_s);
        window.konu()->setPlainText(u"Merhaba\nfiyat \"özel\" mi, acaba?\n"_s);
        QSignalSpy finished(&window, &Tmailform::sendFinished);
        window.gonder()->click();
        // The send runs on a worker. gonder is disabled right after the click and enabled again
        // once sendFinished fires with true.
        QVERIFY(!window.gonder()->isEnabled());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.front().front().toBool(), true);
        QCOMPARE(m_boxes.texts(), QStringList { u"Mail Gönderildi !"_s });
        QCOMPARE(m_boxes.shown.front().kind, MessageKind::Information);
        QVERIFY(window.gonder()->isEnabled());
        QCOMPARE(window.baslik()->text(), u" Sipariş hk. "_s);

        auto mails = outbox();
        QCOMPARE(mails.size(), before + 1);
        const server::MailRequest &m = mails.back().request;
        // The mail window uses method MailGonserCariNormal; the request forms use MailGonserCari.
        QCOMPARE(m.method, u"MailGonserCariNormal"_s);
        QCOMPARE(m.idsi, kIdentity);
        QCOMPARE(m.baslik, u" Sipariş hk. "_s);
        // Every account field must match what the server holds for kIdentity. telefon comes from
        // TEL1 and fax from FAX1, and kargoambar stays empty.
        QCOMPARE(m.firmaadi, m_account.CARIADI());
        QCOMPARE(m.adres1, m_account.ADRES1());
        QCOMPARE(m.adres2, m_account.ADRES2());
        QCOMPARE(m.ilce, m_account.ILCE());
        QCOMPARE(m.sehir, m_account.SEHIR());
        QCOMPARE(m.telefon, m_account.TEL1());
        QCOMPARE(m.fax, m_account.FAX1());
        QCOMPARE(m.vd, m_account.VERGIDAIRESI());
        QCOMPARE(m.vn, m_account.VERGINO());
        QCOMPARE(m.yetkili, m_account.YETKILI());
        QCOMPARE(m.kullaniciadi, m_account.KULLANICIADI());
        QCOMPARE(m.sifre, m_account.SIFRE());
        QCOMPARE(m.mail, m_account.MAIL());
        QCOMPARE(m.kargoambar, QString());
        // konu goes through memoLines and commaText: the trailing newline is dropped, and the
        // second line is quoted with its inner quotes doubled.
        QCOMPARE(m.konu, u"Merhaba,\"fiyat \"\"özel\"\" mi, acaba?\""_s);

        // A second send over the same window goes out as well.
        before = mails.size();
        window.gonder()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(outbox().size(), before + 1);
    }

    void mailForAnUnregisteredComputerFails()
    {
        const auto before = outbox().size();
        // An identity the server does not know makes the send fail with one error box and no
        // stored mail.
        Tmailform window(nullptr, m_bagc, environment(u"KAYITSIZ-BILGISAYAR"_s));
        window.baslik()->setText(u"Konu"_s);
        window.konu()->setPlainText(u"Mesaj"_s);
        QSignalSpy finished(&window, &Tmailform::sendFinished);
        window.gonder()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(m_boxes.texts(), QStringList { u"Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"_s });
        QCOMPARE(m_boxes.shown.front().kind, MessageKind::Error);
        QCOMPARE(outbox().size(), before);
    }

    void closeIsRefusedWhileSending()
    {
        DataSnapConnection dead;
        dead.setHostName(u"127.0.0.1"_s);
        dead.setPort(QString::number(deadPort()));
        // Shared so the pause lambda, copied into the environment and run on the worker, keeps the
        // semaphores alive.
        auto held = std::make_shared<HeldPause>();
        MessagesEnvironment env = environment();
        // Every pause signals entered and then blocks for a permit, which freezes the send in the
        // middle of its retries.
        env.openerPause = [held](std::chrono::milliseconds) {
            held->entered.release();
            held->release.acquire();
        };
        Tmailform window(nullptr, dead, env);
        window.show();
        window.baslik()->setText(u"Konu"_s);
        window.konu()->setPlainText(u"Mesaj"_s);
        QSignalSpy finished(&window, &Tmailform::sendFinished);
        window.gonder()->click();
        // Waits until the first failed attempt reaches its pause, so the send is certainly
        // running.
        QVERIFY(held->entered.tryAcquire(1, 10000));

        // While the send runs, kapat, close() and Escape each leave the window open.
        window.kapat()->click();
        QVERIFY(window.isVisible());
        window.close();
        QVERIFY(window.isVisible());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QVERIFY(!window.gonder()->isEnabled());

        // One permit per possible pause lets every remaining retry run without blocking.
        held->release.release(kOpenerAttempts);
        QVERIFY(finished.wait(10000));
        // The opener's connection failure box comes first, then the mail error.
        QCOMPARE(m_boxes.texts(),
            QStringList({ kConnectionFailure, u"Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"_s }));
        QVERIFY(window.gonder()->isEnabled());
        // Once the send has finished, kapat closes the window normally.
        window.kapat()->click();
        QVERIFY(!window.isVisible());
    }

    void passwordChangeIsPrefilled()
    {
        // Ac may return null; here it must succeed and prefill from the session and from the
        // server's account.
        const auto window = Tkullanicikayit::Ac(nullptr, m_session, m_bagc, environment());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u"Şifre Değiştirme İsteği"_s);
        QCOMPARE(window->computerId()->text(), u"Bilgisayar ID: "_s + kIdentity);
        // firmaadi and kullaniciadi come from the session. The address, phone, fax and tax fields
        // come from the account record. yetkili, sifre, mail and kargoambar start empty.
        const QString expected[kRequestFieldCount]
            = { u"YILDIZ OTO"_s, m_account.ADRES1(), m_account.ADRES2(), m_account.ILCE(), m_account.SEHIR(),
                  m_account.TEL1(), m_account.FAX1(), m_account.VERGIDAIRESI(), m_account.VERGINO(),
                  QString(), u"BAYI0"_s, QString(), QString(), QString() };
        for (int i = 0; i < kRequestFieldCount; ++i)
            QCOMPARE(window->field(RequestField(i))->text(), expected[i]);
        // sifre is shown in clear text, not masked.
        QCOMPARE(window->field(RequestField::sifre)->echoMode(), QLineEdit::Normal);
        QVERIFY(m_boxes.shown.isEmpty());
    }

    void newUserFormStartsEmpty()
    {
        const auto window = Tkullanicikayit::Yeni(nullptr, m_session, m_bagc, environment());
        QCOMPARE(window->windowTitle(), u"B2B İstek Formu"_s);
        QCOMPARE(window->computerId()->text(), u"Bilgisayar ID: "_s + kIdentity);
        for (int i = 0; i < kRequestFieldCount; ++i)
            QVERIFY(window->field(RequestField(i))->text().isEmpty());
    }

    void requestChecksTheMandatoryFieldsInOrder()
    {
        // Mandatory fields in the order the form checks them, with their exact warning texts,
        // double spaces included.
        const std::pair<RequestField, QString> order[] = {
            { RequestField::firmaadi, u"Firma Adı boş olamaz !"_s },
            { RequestField::adres1, u"Adres boş olamaz !"_s },
            { RequestField::ilce, u"İlçe Adı boş olamaz !"_s },
            { RequestField::sehir, u"Şehir Adı boş olamaz !"_s },
            { RequestField::telefon, u"Telefon  boş olamaz !"_s },
            { RequestField::yetkili, u"Yetkili  boş olamaz !"_s },
            { RequestField::kullaniciadi, u"Kullanıcı  boş olamaz !"_s },
            { RequestField::sifre, u"Şifre  boş olamaz !"_s },
            { RequestField::mail, u"Mail  boş olamaz !"_s },
        };
        const auto before = outbox().size();
        const auto window = Tkullanicikayit::Yeni(nullptr, m_session, m_bagc, environment());
        window->show();
        // An empty form names firmaadi first.
        window->gonder()->click();
        QCOMPARE(m_boxes.texts(), QStringList { order[0].second });

        for (int i = 0; i < kRequestFieldCount; ++i)
            window->field(RequestField(i))->setText(u"dolu"_s);
        // Blanking the mandatory fields from the last one backwards, each press names the first.
        for (auto it = std::rbegin(order); it != std::rend(order); ++it) {
            // Boxes are cleared every round so only this press's warning is compared.
            m_boxes = ScriptedMessageBoxes();
            QLineEdit *edit = window->field(it->first);
            edit->setText(u"  "_s);
            // Deselecting first means the selectedText check proves that the form itself selected
            // the offending field's text.
            edit->deselect();
            window->gonder()->click();
            QCOMPARE(m_boxes.texts(), QStringList { it->second });
            QCOMPARE(m_boxes.shown.front().kind, MessageKind::Warning);
            QCOMPARE(window->focusWidget(), edit);
            QCOMPARE(edit->selectedText(), u"  "_s);
        }
        // No press reached the server.
        QCOMPARE(outbox().size(), before);
    }

    void requestsReachTheOutboxAsTyped_data()
    {
        QTest::addColumn<bool>("passwordChange");
        QTest::addColumn<QString>("subject");
        QTest::newRow("teski") << true << u"Şifre Değiştirme İsteği"_s;
        QTest::newRow("tyeni") << false << u"B2B Yeni Kullanıcı İstek"_s;
    }
    void requestsReachTheOutboxAsTyped()
    {
        QFETCH(bool, passwordChange);
        QFETCH(QString, subject);
        // Ac starts prefilled and Yeni starts empty. Every field is cleared before typing, so both
        // send the same texts.
        const auto window = passwordChange ? Tkullanicikayit::Ac(nullptr, m_session, m_bagc, environment())
                                           : Tkullanicikayit::Yeni(nullptr, m_session, m_bagc, environment());
        QVERIFY(window);
        window->show();
        // Optional fields empty, mandatory ones with surrounding blanks: sent as they are.
        const std::pair<RequestField, QString> typed[] = {
            { RequestField::firmaadi, u" Öztürk & Oğulları "_s },
            { RequestField::adres1, u"Sanayi Cd. 5"_s },
            { RequestField::adres2, QString() },
            { RequestField::ilce, u"Çankaya"_s },
            { RequestField::sehir, u"Ankara "_s },
            { RequestField::telefon, u"0312 000 00 00"_s },
            { RequestField::fax, QString() },
            { RequestField::vd, QString() },
            { RequestField::vn, QString() },
            { RequestField::yetkili, u"Şükrü Işık"_s },
            { RequestField::kullaniciadi, u"BAYI0"_s },
            { RequestField::sifre, u" yeni şifre "_s },
            { RequestField::mail, u"sukru@example.com"_s },
            { RequestField::kargoambar, QString() },
        };
        for (const auto &[field, text] : typed) {
            window->field(field)->clear();
            type(window->field(field), text);
        }
        const auto before = outbox().size();
        window->gonder()->click();
        QCOMPARE(m_boxes.texts(), QStringList { u"İsteğiniz Gönderildi!"_s });
        QCOMPARE(m_boxes.shown.front().kind, MessageKind::Information);
        // The request window stays open after a successful send.
        QVERIFY(window->isVisible());

        auto mails = outbox();
        QCOMPARE(mails.size(), before + 1);
        const server::MailRequest &m = mails.back().request;
        QCOMPARE(m.method, u"MailGonserCari"_s);
        QCOMPARE(m.idsi, kIdentity);
        QCOMPARE(m.baslik, subject);
        const QString sent[] = { m.firmaadi, m.adres1, m.adres2, m.ilce, m.sehir, m.telefon, m.fax, m.vd,
            m.vn, m.yetkili, m.kullaniciadi, m.sifre, m.mail, m.kargoambar };
        for (const auto &[field, text] : typed)
            QCOMPARE(sent[int(field)], text);
        // Requests carry no konu.
        QCOMPARE(m.konu, QString());

        // Fields are kept; a second press sends again.
        window->gonder()->click();
        QCOMPARE(outbox().size(), before + 2);
    }

    void requestWithTheServerStopped()
    {
        DataSnapConnection dead;
        dead.setHostName(u"127.0.0.1"_s);
        dead.setPort(QString::number(deadPort()));
        // Ac over a dead connection still returns a window. It shows the connection failure and
        // prefills only what the session gives, firmaadi.
        const auto window = Tkullanicikayit::Ac(nullptr, m_session, dead, environment());
        QVERIFY(window);
        QCOMPARE(m_boxes.texts(), QStringList { kConnectionFailure });
        QCOMPARE(window->field(RequestField::firmaadi)->text(), u"YILDIZ OTO"_s);
        QVERIFY(window->field(RequestField::adres1)->text().isEmpty());

        for (int i = 0; i < kRequestFieldCount; ++i)
            window->field(RequestField(i))->setText(u"dolu"_s);
        m_boxes = ScriptedMessageBoxes();
        // Sending over the dead connection shows only the connection failure box.
        window->gonder()->click();
        QCOMPARE(m_boxes.texts(), QStringList { kConnectionFailure });
    }
};

QTEST_MAIN(MessagesWindowsTest)
#include "messages_windows_test.moc"
