/*
 * Runs a remote operation over a clone of a connection, as a background load or as a synchronous
 * UI-thread action; the shell overloads only supply the shell's main connection and opener pause.
 * A background load captures a shared clone in the worker lambda, a synchronous action keeps its
 * clone on the stack, and reportOnUiThread builds the reporter a worker uses to show the
 * connection-failure message.
 */
#include "gui/common/RemoteCalls.h"

#include "core/wire/DataSnapConnection.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/ShellContext.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>

namespace morvex {

bool startRemoteLoad(
    BackgroundLoad &load, ShellContext &shell, ProxyCall call, BackgroundLoad::Continuation continuation)
{
    return startRemoteLoad(
        load, shell.mainConnection(), shell.openerPause(), std::move(call), std::move(continuation));
}

bool startRemoteLoad(BackgroundLoad &load, const DataSnapConnection &connection, PauseFunction pause,
    ProxyCall call, BackgroundLoad::Continuation continuation)
{
    // Checked first, so a refused start makes no clone of the connection.
    if (load.isRunning())
        return false;
    auto clone = std::make_shared<RemoteClone>(connection, std::move(pause));
    return load.start([clone, call = std::move(call)] { return clone->run(call); }, std::move(continuation));
}

bool runRemoteAction(ShellContext &shell, const ProxyCall &call)
{
    return runRemoteAction(shell.mainConnection(), shell.messages(), shell.openerPause(), call);
}

bool runRemoteAction(const DataSnapConnection &connection, MessageBoxes &messages, const PauseFunction &pause,
    const ProxyCall &call)
{
    RemoteClone clone(connection, pause);
    try {
        return clone.run(call, [&messages] { showConnectionFailure(messages); });
    } catch (...) {
        // An error reply or a broken reply ends like a connection that could not be opened.
        showConnectionFailure(messages);
        return false;
    }
}

FailureReporter reportOnUiThread(QObject *context, MessageBoxes &messages)
{
    QPointer<QObject> guard(context);
    return [guard, &messages] {
        if (!guard)
            return;
        // A blocking queued call into the caller's own thread would wait on itself forever, so on
        // the context's thread the message is shown directly.
        if (QThread::currentThread() == guard->thread()) {
            showConnectionFailure(messages);
            return;
        }
        QMetaObject::invokeMethod(
            guard.data(), [&messages] { showConnectionFailure(messages); }, Qt::BlockingQueuedConnection);
    };
}

} // namespace morvex
