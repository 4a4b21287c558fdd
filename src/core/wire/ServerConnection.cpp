#include "core/wire/ServerConnection.h"

namespace morvex::wire {

namespace {
// A connection is served on one thread and its methods run synchronously on it, so the thread
// identifies the connection.
thread_local const ServerConnection *t_current = nullptr;
} // namespace

QString addressText(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

const ServerConnection *currentServerConnection()
{
    return t_current;
}

CurrentServerConnection::CurrentServerConnection(const ServerConnection &connection)
    : m_previous(t_current)
{
    t_current = &connection;
}

CurrentServerConnection::~CurrentServerConnection()
{
    t_current = m_previous;
}

} // namespace morvex::wire
