#include "gui/shell/ShellEnvironment.h"

#include "core/files/UpdateRules.h"
#include "core/local/ComputerIdentity.h"
#include "core/local/HostInfo.h"
#include "core/local/UserFolders.h"
#include "gui/account/AccountWindows.h"
#include "gui/common/MessageDialog.h"
#include "gui/files/Tdosyaindir.h"
#include "gui/messages/Tkullanicikayit.h"
#include "gui/messages/Tmailform.h"
#include "gui/staff/Tseccari.h"

#include <QDesktopServices>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;

namespace morvex {

void ShellEnvironment::completeWithDefaults()
{
    if (!messages) {
        static DialogMessageBoxes dialogs;
        messages = &dialogs;
    }
    if (!exitProcess) {
        exitProcess = [](int code) {
            std::fflush(nullptr);
            std::_Exit(code);
        };
    }
    if (!today)
        today = [] { return QDate::currentDate(); };
    if (!openUrl)
        openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    if (settingsPath.isEmpty())
        settingsPath = dataFolder() + u"/ayar.ini"_s;
    if (!windows.customerSelection) {
        windows.customerSelection = [](ShellContext &shell, QWidget *parent, bool) {
            return runCustomerSelection(
                shell, parent, [&shell](QWidget *owner, const TSonucBilgisi &session) {
                    showAccountBalances(shell, owner, session);
                });
        };
    }
    if (!local.computerIdentity)
        local.computerIdentity = [] { return computerIdentity(); };
    if (!local.computerName)
        local.computerName = [] { return computerName(); };
    if (!local.userName)
        local.userName = [] { return userName(); };
    if (!local.ipv4Address)
        local.ipv4Address = [] { return ipv4Address(); };
    files.completeWithDefaults();
    if (!windows.programUpdate) {
        const UpdateSettings update { update::setupUrl(webSiteHost), messages, exitProcess, files };
        windows.programUpdate = [update](QWidget *parent, int version, DataSnapConnection &bagc) {
            runProgramUpdate(parent, version, bagc, update);
        };
    }
    const MessagesEnvironment mailWindows { messages, openerPause, local.computerIdentity };
    if (!windows.mail)
        windows.mail = std::bind_front(openMailWindow, mailWindows);
    if (!windows.passwordChangeRequest)
        windows.passwordChangeRequest = std::bind_front(openPasswordChangeRequest, mailWindows);
    if (!windows.newAccountRequest)
        windows.newAccountRequest = std::bind_front(openNewAccountRequest, mailWindows);
}

} // namespace morvex
