#pragma once

#include <QHostAddress>
#include <QString>

#include <any>

namespace morvex::wire {

// The server side of one client connection, as its methods may need it: the peer's address and
// whatever the connect check bound to the connection (for example the user its credentials
// name). Empty `binding` when the server has no connect check or the client never sent connect.
struct ServerConnection
{
    QString peerAddress;
    std::any binding;
};

// A peer's address as per-address limits count it: an IPv4 peer on a dual-stack socket in its
// IPv4 form, so that one host is one address.
QString addressText(const QHostAddress &address);

// The connection whose request the calling thread serves, while a server method runs on it;
// null on any other thread or outside a call.
const ServerConnection *currentServerConnection();

// Makes `connection` the calling thread's current one for its lifetime.
class CurrentServerConnection
{
public:
    explicit CurrentServerConnection(const ServerConnection &connection);
    ~CurrentServerConnection();
    CurrentServerConnection(const CurrentServerConnection &) = delete;
    CurrentServerConnection &operator=(const CurrentServerConnection &) = delete;

private:
    const ServerConnection *m_previous;
};

} // namespace morvex::wire
