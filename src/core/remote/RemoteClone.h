#pragma once

#include "core/local/RetryingOpener.h"

#include <functional>
#include <memory>

namespace morvex {

class DataSnapConnection;
class TServerMethods1Client;

// One remote operation: what a screen asks of the server, given the proxy.
using ProxyCall = std::function<void(TServerMethods1Client &proxy)>;

// The one way a remote operation runs: opens `connection` with the retrying opener (silent, or
// reporting through `report` when one is given; `pause` stands in for the 500 ms sleep), makes
// a proxy on it, runs `call`, then closes the connection on every path. False when the
// connection could not be opened (`call` did not run). Whatever `call` raises passes through,
// after the connection has been closed.
bool callWithProxy(DataSnapConnection &connection, const ProxyCall &call, const PauseFunction &pause = {},
    const FailureReporter &report = {});

// A clone of a main connection, taken where the main connection lives (the UI thread) and used
// on one other thread for one remote operation.
class RemoteClone
{
public:
    explicit RemoteClone(const DataSnapConnection &mainConnection, PauseFunction pause = {});
    ~RemoteClone();
    RemoteClone(RemoteClone &&) noexcept;
    RemoteClone &operator=(RemoteClone &&) noexcept;

    // callWithProxy over the clone.
    bool run(const ProxyCall &call, const FailureReporter &report = {});

private:
    std::unique_ptr<DataSnapConnection> m_clone;
    PauseFunction m_pause;
};

} // namespace morvex
