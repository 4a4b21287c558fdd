/*
 * Opens a clone of the main connection with the retrying opener, hands a TServerMethods1Client
 * over it to a caller's function and closes it afterwards. RemoteWork clones in its constructor,
 * on the constructing thread, so run can then happen on a worker; startRemoteLoad wraps it in a
 * background load and reportOnUiThread supplies a reporter that shows failures on the UI thread.
 */
#include "gui/common/RemoteWork.h"

#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/ShellContext.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace morvex {

namespace {

struct CloseOnExit
{
    DataSnapConnection &connection;
    ~CloseOnExit() { connection.close(); }
};

} // namespace

RemoteWork::RemoteWork(const DataSnapConnection &mainConnection, PauseFunction pause)
    : m_clone(mainConnection.clone())
    , m_pause(std::move(pause))
{
}

RemoteWork::~RemoteWork() = default;
RemoteWork::RemoteWork(RemoteWork &&) noexcept = default;
RemoteWork &RemoteWork::operator=(RemoteWork &&) noexcept = default;

bool RemoteWork::run(const Call &call)
{
    return run(call, {});
}

bool RemoteWork::run(const Call &call, const FailureReporter &report)
{
    // An empty reporter means the opener runs silently.
    const OpenerMode mode = report ? OpenerMode::Reporting : OpenerMode::Silent;
    if (!openWithRetries(*m_clone, mode, report, m_pause))
        return false;
    // Made only after a successful open, so the clone is closed whether `call` returns or throws,
    // and never when it was not opened.
    CloseOnExit closer { *m_clone };
    // Declared after the closer, so the proxy is destroyed before the connection is closed.
    TServerMethods1Client proxy(*m_clone);
    call(proxy);
    return true;
}

bool startRemoteLoad(BackgroundLoad &load, ShellContext &shell, RemoteWork::Call call,
    BackgroundLoad::Continuation continuation)
{
    if (load.isRunning())
        return false;
    auto work = std::make_shared<RemoteWork>(shell.mainConnection(), shell.openerPause());
    return load.start([work, call = std::move(call)] { return work->run(call); }, std::move(continuation));
}

FailureReporter reportOnUiThread(QObject *context, MessageBoxes &messages)
{
    QPointer<QObject> guard(context);
    return [guard, &messages] {
        if (!guard)
            return;
        if (QThread::currentThread() == guard->thread()) {
            showConnectionFailure(messages);
            return;
        }
        QMetaObject::invokeMethod(
            guard.data(), [&messages] { showConnectionFailure(messages); }, Qt::BlockingQueuedConnection);
    };
}

} // namespace morvex
