/*
 * Tests the login window against a reference server process. It covers layout, tab order, checks
 * on Enter, cancel, connection failures, the ordered login decision, reading the computer identity
 * off the window's thread, and the credentials kept in ayar.ini. Login bundles a test environment,
 * a connection, a session record and a HostStub. open() shows the window with a chosen identity,
 * and enter() and attempt() type the credentials, press Enter and wait for attemptFinished.
 * HostStub records the program update, new account request and customer selection calls the window
 * makes, and answers the selection as the test sets.
 */
#include "ShellTestSupport.h"

#include "core/inifile/IniFile.h"
#include "core/records/TSonucBilgisi.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/common/BusyIndicator.h"
#include "gui/shell/Tgirisform.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// Expected box texts, compared whole with what the window shows.
const QString kWrong
    = u"Kullan\u0131c\u0131 Ad\u0131 ve \u015eifre Hatal\u0131 L\u00fctfen Tekrar Deneyiniz !"_s;
const QString kFetchFailed = u"Ba\u011flant\u0131 Kurulamad\u0131 !"_s;

struct HostStub : LoginHost
{
    QList<int> updates;
    int requests = 0;
    int selections = 0;
    // nullopt answers as if the selection window were missing; the decision rows map -1 to it.
    std::optional<bool> selectionAnswer = true;
    bool openProgramUpdate(QWidget *, int version) override
    {
        updates.append(version);
        return true;
    }
    bool openNewAccountRequest(QWidget *) override
    {
        ++requests;
        return true;
    }
    std::optional<bool> selectCustomerAfterLogin(QWidget *) override
    {
        ++selections;
        return selectionAnswer;
    }
};

// Types one character at a time (QTest::keyClicks cannot send Turkish letters).
void type(QWidget *box, const QString &text)
{
    // Each character goes as a key event with Key_unknown and the character as text, so the box
    // inserts it through its normal input handling, including upper-casing.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

struct Login
{
    TestEnvironment t;
    DataSnapConnection bagc;
    TSonucBilgisi bilgi;
    HostStub host;
    std::unique_ptr<Tgirisform> form;
    std::function<QString()> readIdentity; // empty: the test environment's fixed identity

    void open(const QString &identity, const QString &portalHost = u"127.0.0.1"_s,
        const QString &port = u"9"_s, const QString &settingsPath = {})
    {
        t.identity = identity;
        bagc.setPort(port);
        ShellEnvironment env = t.make(portalHost, port);
        if (!settingsPath.isEmpty())
            env.settingsPath = settingsPath;
        // Overrides the identity reader only when a test sets one; otherwise the environment's
        // fixed identity is used.
        if (readIdentity)
            env.local.computerIdentity = readIdentity;
        form = std::make_unique<Tgirisform>(bagc, bilgi, host, env);
        form->show();
        // Waits until the window is active so the key events that follow reach it.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void enter(const QString &adi, const QString &sifre)
    {
        // Both boxes are cleared because type() appends to what is there.
        form->adi()->clear();
        form->sifre()->clear();
        type(form->adi(), adi);
        type(form->sifre(), sifre);
    }
    // Presses Enter in the password box and waits for the attempt to come to rest.
    bool attempt()
    {
        // The spy is made before Enter so a quick attemptFinished is not missed; 30 s leaves room
        // for the opener's retries.
        QSignalSpy finished(form.get(), &Tgirisform::attemptFinished);
        QTest::keyClick(form->sifre(), Qt::Key_Return);
        return finished.wait(30000);
    }
};

} // namespace

class LoginTest : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(ReferenceServer::program()), "morvex-server is built with the tests");
        QVERIFY(m_server.create());
        // Six identities are bound to users; KIMLIK-YOK is left unbound, which the "unregistered
        // computer" row relies on.
        const std::pair<QString, QString> bindings[] = {
            { u"KIMLIK-PASIF"_s, u"PASIF"_s },
            { u"KIMLIK-ESKI"_s, u"ESKI"_s },
            { u"KIMLIK-PERSONEL1"_s, u"PERSONEL1"_s },
            { u"KIMLIK-PERSONEL2"_s, u"PERSONEL2"_s },
            { u"KIMLIK-BOLGE"_s, u"BOLGE"_s },
            { u"KIMLIK-BAYI4"_s, u"BAYI4"_s },
        };
        for (const auto &[identity, user] : bindings)
            QVERIFY(m_server.bind(identity, user));
        QVERIFY(m_server.start());
    }
    void cleanupTestCase() { m_server.stop(); }

    void windowLayout()
    {
        Login l;
        l.open(u"X"_s);
        Tgirisform &f = *l.form;
        QCOMPARE(f.windowTitle(), u"Giri\u015f"_s);
        QCOMPARE(f.size(), QSize(368, 579));
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!f.parentWidget());
        QCOMPARE(f.giris()->text(), u"Giri\u015f"_s);
        QCOMPARE(f.vazgec()->text(), u"Vazge\u00e7"_s);
        QCOMPARE(f.hatirla()->text(), u"Beni hat\u0131rla"_s);
        QVERIFY(f.hatirla()->isChecked()); // no ayar.ini yet
        QVERIFY(f.adi()->text().isEmpty());
        QCOMPARE(f.sifre()->echoMode(), QLineEdit::Password);
        QVERIFY(!f.busy()->isVisible());
        QCOMPARE(f.busy()->size(), QSize(50, 50));
        QCOMPARE(QApplication::focusWidget(), f.adi());
        // The outline comes from the picture: its corners are outside the window.
        QVERIFY(!f.mask().contains(QPoint(1, 1)));
        // (184, 290) is the window's middle, half of 368 × 579, so it must lie inside the
        // picture's outline.
        QVERIFY(f.mask().contains(QPoint(184, 290)));

        // Tab order: user name, "Vazgeç", "Beni hatırla", password, "Giriş".
        QList<QWidget *> order;
        QWidget *w = f.adi();
        // Walks the focus chain from the user name box, skipping widgets that take no focus, and
        // collects the first five stops.
        for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) {
            while (w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            order.append(w);
        }
        QCOMPARE(order, (QList<QWidget *> { f.adi(), f.vazgec(), f.hatirla(), f.sifre(), f.giris() }));

        // Upper-case input by the language-neutral rules: "i" and "ı" both become "I", other
        // Turkish letters keep their own upper case.
        type(f.adi(), u"bay\u0131 i\u015f"_s);
        // "bayı iş" becomes "BAYI IŞ": both "ı" and "i" turn into "I".
        QCOMPARE(f.adi()->text(), u"BAYI I\u015e"_s);
    }

    void enterKeysCheckForEmptyBoxes()
    {
        Login l;
        l.open(u"X"_s);
        Tgirisform &f = *l.form;
        type(f.adi(), u"  "_s);
        // A name of blanks only counts as empty: a beep, a warning, and focus back on the name
        // with its text selected.
        QTest::keyClick(f.adi(), Qt::Key_Return);
        QCOMPARE(l.t.boxes.beeps, 1);
        QCOMPARE(l.t.boxes.texts(),
            QStringList { u"L\u00fctfen kullan\u0131c\u0131 ad\u0131n\u0131 giriniz !"_s });
        QCOMPARE(l.t.boxes.shown[0].kind, MessageKind::Warning);
        QCOMPARE(QApplication::focusWidget(), f.adi());
        QCOMPARE(f.adi()->selectedText(), u"  "_s);

        type(f.adi(), u"AL\u0130"_s);
        type(f.sifre(), u"S"_s);
        // Enter in a filled name box starts no attempt; it moves focus to the password and selects
        // its text.
        QTest::keyClick(f.adi(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.sifre());
        QCOMPARE(f.sifre()->selectedText(), u"S"_s);

        f.sifre()->setText(u" "_s);
        QTest::keyClick(f.sifre(), Qt::Key_Return);
        QCOMPARE(l.t.boxes.beeps, 2);
        QCOMPARE(l.t.boxes.texts().last(), u"L\u00fctfen kullan\u0131c\u0131 \u015fifresini giriniz !"_s);
        QCOMPARE(QApplication::focusWidget(), f.sifre());
        // An empty password starts no attempt, so the button keeps its plain label.
        QVERIFY(!f.isAttemptRunning());
        QCOMPARE(f.giris()->text(), u"Giri\u015f"_s);
    }

    void vazgecEndsTheProcess()
    {
        Login l;
        l.open(u"X"_s);
        QTest::mouseClick(l.form->vazgec(), Qt::LeftButton);
        // The window's exit is recorded in t.exits with code 0 instead of ending the test process.
        QCOMPARE(l.t.exits.codes, QList<int> { 0 });
        QVERIFY(l.form->result() != QDialog::Accepted);
    }

    void noAddressStopsBeforeTheServer()
    {
        Login l;
        // A blank portal host is caught before any connection is tried, so no pause is taken.
        l.open(u"X"_s, u"  "_s);
        l.enter(u"A"_s, u"B"_s);
        QVERIFY(l.attempt());
        QCOMPARE(l.t.boxes.texts(),
            QStringList { u"Ba\u011flant\u0131 Kurulam\u0131yor L\u00fctfen Tekrar Deneyiniz !"_s });
        QCOMPARE(l.t.boxes.shown[0].kind, MessageKind::Error);
        QVERIFY(l.form->giris()->isEnabled());
        // After a failed attempt the button reads "Giriş!" and is enabled again.
        QCOMPARE(l.form->giris()->text(), u"Giri\u015f!"_s);
        QVERIFY(!l.form->busy()->isVisible());
        QCOMPARE(l.t.pauses->count.load(), 0);
    }

    // A dead server: the opener's 11 attempts, then "Bağlantı Kurulamadı !"; a second Enter while
    // the attempt runs starts nothing.
    void deadServerAndOneAttemptAtATime()
    {
        Login l;
        l.open(u"X"_s, u"127.0.0.1"_s, QString::number(deadPort()));
        l.enter(u"BAYI0"_s, u"1234"_s);
        QSignalSpy finished(l.form.get(), &Tgirisform::attemptFinished);
        QTest::keyClick(l.form->sifre(), Qt::Key_Return);
        QVERIFY(l.form->isAttemptRunning());
        QVERIFY(!l.form->giris()->isEnabled());
        QVERIFY(l.form->busy()->isVisible());
        // Both the second Enter and a direct startAttempt come while the first attempt runs, and
        // neither may start another.
        QTest::keyClick(l.form->sifre(), Qt::Key_Return);
        l.form->startAttempt();
        QVERIFY(finished.wait(30000));
        // The extra 100 ms gives any second attempt time to finish, so the count of 1 is
        // meaningful.
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
        // 11 pauses are the opener's retries on the dead port; they are counted, not slept.
        QCOMPARE(l.t.pauses->count.load(), 11);
        QCOMPARE(l.t.boxes.texts(), QStringList { kFetchFailed });
        QCOMPARE(l.t.boxes.shown[0].kind, MessageKind::Error);
        QCOMPARE(l.form->giris()->text(), u"Giri\u015f!"_s);
        QVERIFY(l.form->giris()->isEnabled());
        QVERIFY(!l.form->busy()->isVisible());
        QCOMPARE(QApplication::focusWidget(), l.form->adi());
        // On failure the session stays empty and no ayar.ini is written.
        QCOMPARE(l.bilgi.ADI(), QString()); // nothing half-filled
        QVERIFY(!QFile::exists(l.t.dir.filePath(u"ayar.ini"_s)));
    }

    // The decision against the reference server, in its order: version, registration, the
    // comparison, the saved credentials, the active mark, the staff customer selection.
    void decision_data()
    {
        QTest::addColumn<QString>("identity"); // empty: this machine's own (BAYI0)
        QTest::addColumn<QString>("adi");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<int>("selectionAnswer"); // -1 missing window, 0 no, 1 yes
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("saved");

        // Typing lower case is still accepted because the box upper-cases it. A leading blank is
        // not trimmed, so it counts as a wrong name.
        QTest::newRow("dealer") << QString() << u"BAYI0"_s << u"1234"_s << 1 << u"accepted"_s << true;
        QTest::newRow("dealer typed in lower case")
            << QString() << u"bayi0"_s << u"1234"_s << 1 << u"accepted"_s << true;
        QTest::newRow("wrong password") << QString() << u"BAYI0"_s << u"12345"_s << 1 << u"wrong"_s << false;
        QTest::newRow("blank before the name")
            << QString() << u" BAYI0"_s << u"1234"_s << 1 << u"wrong"_s << false;
        // The credentials are saved before the active mark is checked, so an inactive user is
        // refused yet ayar.ini exists.
        QTest::newRow("inactive, credentials saved")
            << u"KIMLIK-PASIF"_s << u"PASIF"_s << u"1234"_s << 1 << u"wrong"_s << true;
        // The version check comes before the password, so a wrong password still ends in the
        // update with version 16.
        QTest::newRow("version 16 before the password")
            << u"KIMLIK-ESKI"_s << u"ESKI"_s << u"YANLIS"_s << 1 << u"update"_s << false;
        QTest::newRow("unregistered computer")
            << u"KIMLIK-YOK"_s << u"BAYI0"_s << u"1234"_s << 1 << u"request"_s << false;
        QTest::newRow("staff type 1 chooses")
            << u"KIMLIK-PERSONEL1"_s << u"PERSONEL1"_s << u"1234"_s << 1 << u"accepted, selection"_s << true;
        QTest::newRow("staff type 2 declines")
            << u"KIMLIK-PERSONEL2"_s << u"PERSONEL2"_s << u"1234"_s << 0 << u"ended, selection"_s << true;
        QTest::newRow("staff, selection window missing")
            << u"KIMLIK-PERSONEL1"_s << u"PERSONEL1"_s << u"1234"_s << -1 << u"idle, selection"_s << true;
        // Only staff types 1 and 2 are asked for a customer; type 3 is accepted without a
        // selection.
        QTest::newRow("BDM code, type 3: no selection")
            << u"KIMLIK-BOLGE"_s << u"BOLGE"_s << u"1234"_s << 1 << u"accepted"_s << true;
    }
    void decision()
    {
        QFETCH(QString, identity);
        QFETCH(QString, adi);
        QFETCH(QString, sifre);
        QFETCH(int, selectionAnswer);
        QFETCH(QString, outcome);
        QFETCH(bool, saved);

        Login l;
        // Maps the column to the stub's answer: -1 to nullopt, 0 to false, 1 to true.
        l.host.selectionAnswer
            = selectionAnswer < 0 ? std::nullopt : std::optional<bool>(selectionAnswer == 1);
        // An empty identity column means the dealer's identity, which the reference server knows
        // as BAYI0.
        const QString id = identity.isEmpty() ? identityOf(DemoUser::Dealer) : identity;
        l.open(id, u"127.0.0.1"_s, m_server.portText());
        l.enter(adi, sifre);
        QVERIFY(l.attempt());

        // Rows ending in ", selection" expect the selection call exactly once; all others expect
        // none.
        const bool selectionAsked = outcome.endsWith(u", selection"_s);
        QCOMPARE(l.host.selections, selectionAsked ? 1 : 0);
        QCOMPARE(QFile::exists(l.t.dir.filePath(u"ayar.ini"_s)), saved);
        // No pauses: the reference server answers the first connection attempt.
        QCOMPARE(l.t.pauses->count.load(), 0);
        if (outcome.startsWith(u"accepted"_s)) {
            QCOMPARE(l.form->result(), int(QDialog::Accepted));
            QVERIFY(l.t.boxes.shown.isEmpty());
            // The session holds the upper-cased name, so "bayi0" is stored as "BAYI0".
            QCOMPARE(l.bilgi.ADI(), adi.toUpper());
            QVERIFY(l.bilgi.CARINO() > 0);
            QCOMPARE(l.bilgi.Disip(), u"127.0.0.1"_s);
            QCOMPARE(l.bilgi.BILGISAYARID(), id);
            QCOMPARE(l.bilgi.BilgiSayarAdi(), u"BILGISAYAR1"_s);
            QCOMPARE(l.bilgi.BilgisayarKullanici(), u"kullanici1"_s);
            QCOMPARE(l.bilgi.Icip(), u"10.0.0.5"_s);
            QCOMPARE(l.bagc.hostName(), u"127.0.0.1"_s);
            QVERIFY(l.t.exits.codes.isEmpty());
        } else if (outcome == u"wrong"_s || outcome.startsWith(u"idle"_s)) {
            if (outcome == u"wrong"_s)
                QCOMPARE(l.t.boxes.texts(), QStringList { kWrong });
            QCOMPARE(l.form->giris()->text(), u"Giri\u015f!"_s);
            QVERIFY(l.form->giris()->isEnabled());
            QVERIFY(l.form->isVisible());
            QCOMPARE(QApplication::focusWidget(), l.form->adi());
            QVERIFY(l.t.exits.codes.isEmpty());
        } else if (outcome == u"update"_s) {
            QCOMPARE(l.host.updates, QList<int> { 16 });
            QVERIFY(l.t.boxes.shown.isEmpty());
            QVERIFY(l.t.exits.codes.isEmpty());
        } else if (outcome == u"request"_s) {
            QCOMPARE(l.host.requests, 1);
            QCOMPARE(l.t.exits.codes, QList<int> { 0 });
            // A new account request ends with exit 0 and leaves the session unfilled.
            QVERIFY(!l.bilgi.Varmi());
        } else if (outcome.startsWith(u"ended"_s)) {
            QCOMPARE(l.t.exits.codes, QList<int> { 0 });
        } else {
            QFAIL("unknown outcome");
        }
        // Every row except "update" must leave openProgramUpdate uncalled.
        if (outcome != u"update"_s)
            QVERIFY(l.host.updates.isEmpty());
        if (saved) {
            IniFile ini;
            QVERIFY(ini.load(l.t.dir.filePath(u"ayar.ini"_s)));
            // The saved name is upper case and the password is stored as typed; "hatırla" is "1"
            // because the check box stays on in these rows.
            QCOMPARE(ini.value(u"kullanici", u"isim"), adi.toUpper());
            QCOMPARE(ini.value(u"kullanici", u"sifre"), sifre);
            QCOMPARE(ini.value(u"kullanici", u"hat\u0131rla"), u"1"_s);
        }
    }

    // The identity is read once, on a worker, while the window is on screen; an attempt made
    // before it is there waits for it without holding up the window, and the next attempt
    // reuses it.
    void identityReadOnceOffTheWindowsThread()
    {
        const QString id = identityOf(DemoUser::Dealer);
        QSemaphore gate;
        std::atomic<int> reads = 0;
        std::atomic<bool> readOnWindowThread = false;
        QThread *const windowThread = QThread::currentThread();
        Login l;
        // The reader blocks on the gate, so the first attempt has to wait for the identity.
        l.readIdentity = [&] {
            ++reads;
            readOnWindowThread = readOnWindowThread || QThread::currentThread() == windowThread;
            gate.tryAcquire(1, 30000); // never hang a broken test for long
            return id;
        };
        l.open(id, u"127.0.0.1"_s, m_server.portText());
        l.enter(u"BAYI0"_s, u"12345"_s);
        QSignalSpy finished(l.form.get(), &Tgirisform::attemptFinished);
        QTest::keyClick(l.form->sifre(), Qt::Key_Return);
        // The spy's wait runs the event loop, so 200 ms without a finish shows that the attempt is
        // pending while the window still processes events.
        QVERIFY(!finished.wait(200)); // the window's events ran meanwhile
        QVERIFY(l.form->isAttemptRunning());
        QVERIFY(l.form->busy()->isVisible());
        gate.release();
        // The signal may already have come while gate.release() returned, so the count is checked
        // before waiting.
        QVERIFY(finished.count() == 1 || finished.wait(30000));
        QCOMPARE(l.t.boxes.texts(), QStringList { kWrong });

        l.enter(u"BAYI0"_s, u"1234"_s);
        QVERIFY(l.attempt());
        QCOMPARE(l.form->result(), int(QDialog::Accepted));
        QCOMPARE(l.bilgi.BILGISAYARID(), id);
        QCOMPARE(l.bilgi.Icip(), u"10.0.0.5"_s);
        // One read over two attempts shows that the second reused the identity, and the flag shows
        // that no read ran on the window's thread.
        QCOMPARE(reads.load(), 1);
        QVERIFY(!readOnWindowThread);
    }

    // "Beni hatırla" off: the user name and the check box are written and the password is not
    // (an old file's password is emptied); next time only the check box comes back. With it on,
    // all three are written and both boxes are filled.
    void rememberedCredentialsNextTime()
    {
        QTemporaryDir shared;
        const QString ayar = shared.filePath(u"ayar.ini"_s);
        {
            // Written by an earlier version, which kept the password whatever the check box said.
            IniFile old;
            // The old file keeps a password with "hatırla" off. The first round checks that this
            // password is neither shown nor kept.
            old.setValue(u"kullanici", u"isim", u"BAYI0"_s);
            old.setValue(u"kullanici", u"sifre", u"1234"_s);
            old.setBool(u"kullanici", u"hat\u0131rla", false);
            QVERIFY(old.save(ayar));
        }
        // False runs first, so the true round also starts from a file marked "not remembered",
        // this time the one the first login wrote.
        for (const bool remember : { false, true }) {
            Login l;
            l.open(identityOf(DemoUser::Dealer), u"127.0.0.1"_s, m_server.portText(), ayar);
            // Both times the file says "not remembered" (the old one, then the first login's).
            QVERIFY(!l.form->hatirla()->isChecked());
            // With "hatırla" off, even the saved name is not put back into the box.
            QVERIFY(l.form->adi()->text().isEmpty() && l.form->sifre()->text().isEmpty());
            l.enter(u"BAYI0"_s, u"1234"_s);
            l.form->hatirla()->setChecked(remember);
            QVERIFY(l.attempt());
            QCOMPARE(l.form->result(), int(QDialog::Accepted));

            IniFile written;
            QVERIFY(written.load(ayar));
            QCOMPARE(written.value(u"kullanici", u"isim"), u"BAYI0"_s);
            // With the check box off, the password is written empty, which clears the old file's
            // password.
            QCOMPARE(written.value(u"kullanici", u"sifre"), remember ? u"1234"_s : QString());
            QCOMPARE(written.value(u"kullanici", u"hat\u0131rla"), remember ? u"1"_s : u"0"_s);

            Login next;
            next.open(identityOf(DemoUser::Dealer), u"127.0.0.1"_s, m_server.portText(), ayar);
            QCOMPARE(next.form->hatirla()->isChecked(), remember);
            QCOMPARE(next.form->adi()->text(), remember ? u"BAYI0"_s : QString());
            QCOMPARE(next.form->sifre()->text(), remember ? u"1234"_s : QString());
        }
    }
};

QTEST_MAIN(LoginTest)
#include "shell_login_test.moc"
