#pragma once

#include "core/local/RetryingOpener.h"
#include "core/remote/RemoteClone.h"
#include "gui/common/BackgroundLoad.h"

class QObject;

namespace morvex {

class DataSnapConnection;
class MessageBoxes;
class ShellContext;

// The two ways a window talks to the server. Both clone the main connection on the UI thread
// and run the remote operation through callWithProxy (retrying opener, proxy, close on every
// path); a screen writes only the lambda that calls the proxy.

// A background load: `call` runs on a worker with the proxy and fills the screen's own record
// set; `continuation` runs on the UI thread afterwards with the outcome (false when the clone
// could not be opened or `call` raised). False when the load still runs.
bool startRemoteLoad(BackgroundLoad &load, ShellContext &shell, ProxyCall call,
    BackgroundLoad::Continuation continuation = {});
// The same over any connection (the login's, before the shell exists).
bool startRemoteLoad(BackgroundLoad &load, const DataSnapConnection &connection, PauseFunction pause,
    ProxyCall call, BackgroundLoad::Continuation continuation = {});

// A synchronous action on the UI thread (basket, balances, detail and document windows): the
// opener reports, so a connection that cannot be opened, like a call that raises, shows the
// connection-failure message. True when `call` ran to its end.
bool runRemoteAction(ShellContext &shell, const ProxyCall &call);
bool runRemoteAction(const DataSnapConnection &connection, MessageBoxes &messages, const PauseFunction &pause,
    const ProxyCall &call);

// A failure reporter for worker threads: shows the connection-failure message on the UI thread
// (through `context`'s thread) and waits until it is acknowledged.
FailureReporter reportOnUiThread(QObject *context, MessageBoxes &messages);

} // namespace morvex
