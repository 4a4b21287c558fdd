#pragma once

// Window-side test support (header only: it needs the GUI libraries the test links anyway).

#include "core/records/TSonucBilgisi.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/catalogue/GenuinePricesTab.h"
#include "gui/catalogue/StockTab.h"
#include "gui/shell/ShellEnvironment.h"
#include "gui/shell/TForm1.h"
#include "support/ReferenceServer.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessageBoxes.h"

#include <QDate>
#include <QLineEdit>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

namespace morvex::test {

// The retrying opener's pause in tests: counted and instant, or held until the test lets it go
// (to keep a load running while the test acts).
struct OpenerPauses
{
    std::atomic<int> count = 0;
    std::atomic<bool> held = false;
    QSemaphore gate;

    void pause()
    {
        ++count;
        if (held)
            gate.tryAcquire(1, 30000); // never hang a broken test for long
    }
    void hold() { held = true; }
    void release()
    {
        held = false;
        gate.release(1000);
    }
};

// The process exit, recorded instead of performed.
struct ExitRecorder
{
    QList<int> codes;
};

// A shell environment for tests: scripted message boxes, a recorded exit, a fixed date, an
// instant counted opener pause, an ayar.ini in a temporary folder and a fixed computer whose
// identity is `identity` (the demo dealer's unless changed).
struct TestEnvironment
{
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs; // "Excel Kaydet"
    ExitRecorder exits;
    std::shared_ptr<OpenerPauses> pauses = std::make_shared<OpenerPauses>();
    QString identity = identityOf(DemoUser::Dealer);

    ~TestEnvironment() { pauses->release(); }

    ShellEnvironment make(const QString &host = QStringLiteral("127.0.0.1"),
        const QString &port = QStringLiteral("9"), QDate today = QDate(2026, 6, 15))
    {
        ShellEnvironment env;
        env.messages = &boxes;
        env.exportDialogs = &dialogs;
        env.exitProcess = [this](int code) { exits.codes.append(code); };
        env.today = [today] { return today; };
        env.openerPause = [p = pauses](std::chrono::milliseconds) { p->pause(); };
        env.portalHost = host;
        env.portalPort = port;
        env.openUrl = [](const QUrl &) {};
        env.settingsPath = dir.filePath(QStringLiteral("ayar.ini"));
        const QString id = identity;
        env.local.computerIdentity = [id] { return id; };
        env.local.computerName = [] { return QStringLiteral("BILGISAYAR1"); };
        env.local.userName = [] { return QStringLiteral("kullanici1"); };
        env.local.ipv4Address = [] { return QStringLiteral("10.0.0.5"); };
        return env;
    }
};

// The main window as the program builds it, without the login window: the test environment,
// the main connection on `port`, and a session put in by logIn / logInAs.
class MainWindowFixture
{
public:
    explicit MainWindowFixture(quint16 port, QDate today = QDate(2026, 6, 15))
    {
        window
            = std::make_unique<TForm1>(env.make(QStringLiteral("127.0.0.1"), QString::number(port), today));
        window->mainConnection().setHostName(QStringLiteral("127.0.0.1"));
        window->mainConnection().setPort(QString::number(port));
    }
    ~MainWindowFixture()
    {
        env.pauses->release();
        window.reset();
    }
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    // Works as the account of `record`, with the role adjustment the login makes.
    void logIn(const TSonucBilgisi &record)
    {
        window->session().Kopyala(record);
        // The login sends the typed name and password with every connection from then on.
        window->mainConnection().setCredentials(record.ADI(), record.SIFRE());
        window->adjustToRole();
    }
    // Logged in as a demo user, with the session the login fetches for that user's computer.
    bool logInAs(const ReferenceServer &server, DemoUser user)
    {
        const std::unique_ptr<TSonucBilgisi> record = server.sessionOf(user);
        if (!record)
            return false;
        logIn(*record);
        return true;
    }

    StockTab *stock() const { return window->stockTab(); }
    GenuinePricesTab *genuine() const
    {
        return static_cast<GenuinePricesTab *>(window->tab(MainTab::OrjinalFiyatlar));
    }
    QLineEdit *araedit() const { return window->searchBox(); }

    void pointAt(quint16 port) { window->mainConnection().setPort(QString::number(port)); }

    // Presses Enter in the search box and waits for the stock search's continuation.
    bool searchAndWait(const QString &text)
    {
        araedit()->setText(text);
        QSignalSpy finished(stock(), &StockTab::searchFinished);
        QTest::keyClick(araedit(), Qt::Key_Return);
        return finished.count() > 0 || finished.wait(60000);
    }

    TestEnvironment env;
    ScriptedMessageBoxes &boxes = env.boxes;
    std::shared_ptr<OpenerPauses> &pauses = env.pauses;
    std::unique_ptr<TForm1> window;
};

} // namespace morvex::test
