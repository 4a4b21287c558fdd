/*
 * Gives every empty member of ShellEnvironment the application's real implementation:
 * function-local statics for the message boxes and export dialogs, lambdas over the process, the
 * clock, Qt's URL opener and the local host queries, and the per-user settings file. File handling
 * and the windows then complete themselves. A member is only filled when empty, so a second call
 * on an already completed environment changes nothing.
 */
#include "gui/shell/ShellEnvironment.h"

#include "core/local/ComputerIdentity.h"
#include "core/local/HostInfo.h"
#include "core/local/UserFolders.h"
#include "gui/common/MessageDialog.h"
#include "gui/grid/ExportDialogs.h"
#include "gui/shell/CompositionRoot.h"

#include <QDesktopServices>
#include <QDir>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace morvex {

void ShellEnvironment::completeWithDefaults()
{
    if (!messages) {
        // A function-local static is created on first need, shared by every environment completed
        // afterwards and lives until the program ends, so the pointer stored here never dangles.
        static DialogMessageBoxes dialogs;
        messages = &dialogs;
    }
    if (!exportDialogs) {
        static QtExportDialogs dialogs;
        exportDialogs = &dialogs;
    }
    if (!exitProcess) {
        exitProcess = [](int code) {
            // std::_Exit runs no destructors or atexit handlers, so buffered C stdio output is
            // flushed first or it would be lost.
            std::fflush(nullptr);
            std::_Exit(code);
        };
    }
    if (!today)
        today = [] { return QDate::currentDate(); };
    if (!openUrl)
        openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    // A path a test has set is kept; only an empty one becomes ayar.ini in the data folder.
    if (settingsPath.isEmpty())
        settingsPath = dataFolder() + u"/ayar.ini"_s;
    if (!local.computerIdentity)
        local.computerIdentity = [] { return computerIdentity(); };
    if (!local.computerName)
        local.computerName = [] { return computerName(); };
    if (!local.userName)
        local.userName = [] { return userName(); };
    if (!local.ipv4Address)
        local.ipv4Address = [] { return ipv4Address(); };
    files.completeWithDefaults();
    // Last, so the window factories receive an environment whose other members are already filled.
    completeWindows(*this);
}

} // namespace morvex
