#pragma once

#include <QString>

#include <chrono>
#include <exception>

namespace morvex {

// One executed (or refused) request of a DataSnap client.
struct CallReport
{
    QString peer;
    // The method's name; for a refused request the command text or request kind.
    QString method;
    std::chrono::microseconds elapsed {};
    // Empty when the call succeeded; otherwise the error text the client was sent.
    QString error;
    // What the method threw, when it threw (lets the operator's log tell the kinds apart).
    std::exception_ptr exception;
    // True when the request was refused before any method ran (unknown method, bad parameters).
    bool refused = false;
};

// What a DataSnap server tells its operator about. Called on each connection's own thread, so
// an implementation must be thread-safe, and it must not throw. Never given parameter values.
class ServerEvents
{
public:
    virtual ~ServerEvents() = default;
    virtual void connectionOpened(const QString &peer) = 0;
    virtual void connectionClosed(const QString &peer, std::chrono::milliseconds duration, int calls) = 0;
    // The connect check (DataSnapServerOptions::onConnect) refused the client.
    virtual void connectRefused(const QString &peer, const QString &error) = 0;
    // A connection from `address` was closed to keep the caps on connections: refused as it was
    // accepted, or one that never authenticated closed to admit a newer client (`detail` says).
    virtual void connectionLimited(const QString &address, const QString &detail) = 0;
    virtual void callFinished(const CallReport &call) = 0;
};

} // namespace morvex
