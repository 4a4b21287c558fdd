#pragma once

#include "core/local/RetryingOpener.h"
#include "gui/files/FilesEnvironment.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace morvex {

class DataSnapConnection;
class ExportDialogs;
class MessageBoxes;
class ShellContext;
class StartupNotices;
class TForm1;
class TSonucBilgisi;

// What the computer says about itself (the session record's local part). Each may be called
// from a worker thread.
struct LocalInfo
{
    std::function<QString()> computerIdentity;
    std::function<QString()> computerName;
    std::function<QString()> userName;
    std::function<QString()> ipv4Address;
};

// Windows that other parts of the program provide. The composition root (CompositionRoot.cpp)
// fills every slot a test has left empty.
struct ShellWindows
{
    // Program update (Tdosyaindir): installs `version` and ends the process.
    std::function<void(QWidget *parent, int version, DataSnapConnection &bagc)> programUpdate;
    // Account request form (Tkullanicikayit) in its new-account and password-change modes.
    std::function<void(QWidget *parent, TSonucBilgisi &session, DataSnapConnection &bagc)> newAccountRequest;
    std::function<void(QWidget *parent, TSonucBilgisi &session, DataSnapConnection &bagc)>
        passwordChangeRequest;
    // Customer selection (Tseccari) over the shell's session and main connection: true when it
    // closed with a chosen account. `afterLogin` is true when the login opens it (the choice is
    // then mandatory).
    std::function<bool(ShellContext &shell, QWidget *parent, bool afterLogin)> customerSelection;
    // Mail to the distributor (Tmailform).
    std::function<void(QWidget *parent, TSonucBilgisi &session, DataSnapConnection &bagc)> mail;
    // The start-up notices, made for the main window once it exists.
    std::function<std::unique_ptr<StartupNotices>(TForm1 &mainWindow)> startupNotices;
};

// Where the card-payment page is and how it is shown. Empty functions take the real ones.
struct CardPaymentSettings
{
    // The page on the portal's web host; the account's values follow as its query.
    QString pageAddress = QStringLiteral("https://www.orvex.com.tr/velunkart.html");
    // Major version of the embedded web engine; 0 when the client was built without one.
    std::function<int()> engineVersion;
    // An installed browser's program, or empty.
    std::function<QString()> findBrowser;
    // Starts `program` with `arguments` on its own; false when it could not be started.
    std::function<bool(const QString &program, const QStringList &arguments)> startBrowser;
};

// Everything the shell takes from outside. Tests replace the clock, the message boxes, the
// process exit, the opener's pause and the settings file.
struct ShellEnvironment
{
    MessageBoxes *messages = nullptr; // not owned; the application's real boxes when null
    ExportDialogs *exportDialogs = nullptr; // not owned; the real save dialog when null
    // Ends the process at once. The application's version flushes output and exits without
    // running destructors (workers may still be running).
    std::function<void(int exitCode)> exitProcess;
    std::function<QDate()> today;
    PauseFunction openerPause; // empty: the opener's real 500 ms pause
    QString portalHost;
    QString portalPort = QStringLiteral("9090");
    QString webSiteHost = QStringLiteral("www.orvex.com.tr");
    QUrl webSiteUrl = QUrl(QStringLiteral("http://www.orvex.com.tr/"));
    std::function<void(const QUrl &)> openUrl;
    QString settingsPath; // ayar.ini; empty: the per-user data folder's ayar.ini
    FilesEnvironment files; // folders downloads are saved to, opening and starting them
    LocalInfo local;
    ShellWindows windows;
    CardPaymentSettings cardPayment;

    // Fills every empty member with the application's real implementation; the windows come
    // from the composition root.
    void completeWithDefaults();
};

} // namespace morvex
