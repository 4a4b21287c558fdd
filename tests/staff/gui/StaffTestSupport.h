#pragma once

#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "support/MainWindowFixture.h"
#include "support/ReferenceServer.h"
#include "support/ScriptedMessageBoxes.h"

#include "gui/grid/DataGrid.h"
#include "gui/staff/Tseccari.h"
#include "gui/staff/Ttarihsec.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

namespace morvex::test {

using namespace Qt::StringLiterals;

// The main window of a staff user as the login leaves it, with the desktop's helpers recorded:
// the process exit, the files and pages opened, and a documents folder of its own.
class StaffWindowFixture
{
public:
    StaffWindowFixture(const ReferenceServer &server, const TSonucBilgisi &staff)
    {
        ShellEnvironment env;
        env.messages = &boxes;
        env.exitProcess = [this](int code) { exits.append(code); };
        env.today = [] { return QDate(2026, 6, 15); };
        env.openerPause = [](std::chrono::milliseconds) {};
        env.openUrl = [](const QUrl &) {};
        env.files.documentsFolder = [this] { return documents.path(); };
        env.files.desktopFolder = [this] { return documents.path(); };
        env.files.openDocument = [this](const QString &path) { opened.append(path); };
        env.settingsPath = documents.filePath(u"ayar.ini"_s);
        window = std::make_unique<TForm1>(std::move(env));
        window->mainConnection().setHostName(u"127.0.0.1"_s);
        window->mainConnection().setPort(server.portText());
        window->session().Kopyala(staff);
        window->mainConnection().setCredentials(staff.ADI(), staff.SIFRE());
        window->adjustToRole();
    }

    ScriptedMessageBoxes boxes;
    QList<int> exits;
    QStringList opened; // files opened with their program
    QTemporaryDir documents;
    std::unique_ptr<TForm1> window;
};

// Runs `action` on the first modal window of type T once it shows.
template <class T> void whenModal(QObject *context, std::function<void(T &)> action)
{
    QTimer::singleShot(20, context, [context, action] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            whenModal<T>(context, action);
            return;
        }
        action(*window);
    });
}

// Searches in the customer selection as the user would: types the text and presses Enter.
inline void searchAccounts(Tseccari &w, const QString &text)
{
    w.araedit()->clear();
    QTest::keyClicks(w.araedit(), text);
    QTest::keyClick(w.araedit(), Qt::Key_Return);
}

// The values of one field down the list, in the grid's order.
inline QStringList columnTexts(const RecordSet &set, QStringView field)
{
    QStringList texts;
    for (int row = 0; row < set.rowCount(); ++row)
        texts << set.text(row, set.fieldIndex(field));
    return texts;
}

// A call of the test's own to the server (what the window is compared with).
template <class Result>
Result askServer(const ReferenceServer &server, std::function<Result(TServerMethods1Client &)> call)
{
    DataSnapConnection connection;
    connection.setHostName(u"127.0.0.1"_s);
    connection.setPort(server.portText());
    connection.setCredentials(userName(DemoUser::Staff1), kDemoPassword);
    Result result {};
    callWithProxy(connection, [&](TServerMethods1Client &proxy) { result = call(proxy); });
    return result;
}

inline std::unique_ptr<TSonucBilgisi> copyOf(const TSonucBilgisi &session)
{
    auto copy = std::make_unique<TSonucBilgisi>();
    copy->Kopyala(session);
    return copy;
}

} // namespace morvex::test
