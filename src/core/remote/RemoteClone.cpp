/*
 * Runs one remote operation over a connection: it opens the connection with the retrying opener,
 * builds the proxy, makes the call, and closes the connection when the scope ends, even if the
 * call throws. RemoteClone keeps its own connection clone and pause function, so this same path
 * runs off the main connection.
 */
#include "core/remote/RemoteClone.h"

#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"

namespace morvex {

namespace {

class ClosesOnExit
{
public:
    explicit ClosesOnExit(DataSnapConnection &connection)
        : m_connection(connection)
    {
    }
    ~ClosesOnExit() { m_connection.close(); }
    ClosesOnExit(const ClosesOnExit &) = delete;
    ClosesOnExit &operator=(const ClosesOnExit &) = delete;

private:
    DataSnapConnection &m_connection;
};

} // namespace

bool callWithProxy(DataSnapConnection &connection, const ProxyCall &call, const PauseFunction &pause,
    const FailureReporter &report)
{
    // A non-empty reporter switches the opener to reporting mode; an empty one keeps it silent.
    const OpenerMode mode = report ? OpenerMode::Reporting : OpenerMode::Silent;
    if (!openWithRetries(connection, mode, report, pause))
        return false;
    // Declared before the proxy: the proxy goes first, then the connection closes.
    ClosesOnExit closes(connection);
    TServerMethods1Client proxy(connection);
    call(proxy);
    return true;
}

RemoteClone::RemoteClone(const DataSnapConnection &mainConnection, PauseFunction pause)
    : m_clone(mainConnection.clone())
    , m_pause(std::move(pause))
{
}

// Defined here, where DataSnapConnection is a complete type, which the unique_ptr member needs.
RemoteClone::~RemoteClone() = default;
RemoteClone::RemoteClone(RemoteClone &&) noexcept = default;
RemoteClone &RemoteClone::operator=(RemoteClone &&) noexcept = default;

bool RemoteClone::run(const ProxyCall &call, const FailureReporter &report)
{
    return callWithProxy(*m_clone, call, m_pause, report);
}

} // namespace morvex
