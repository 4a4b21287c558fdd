#pragma once

#include "core/wire/ByteReader.h"

#include <QDeadlineTimer>

#include <atomic>
#include <chrono>

class QTcpSocket;

namespace morvex::wire {

// Blocking reads from a socket owned by the calling thread. Raises TimeoutError when nothing
// arrives within the time-out, ConnectionError when the peer has closed the connection.
class SocketSource : public ByteSource
{
public:
    SocketSource(
        QTcpSocket &socket, std::chrono::milliseconds timeout, const std::atomic<bool> *stop = nullptr);
    void fill(QByteArray &buffer) override;
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // From now on the time-out counts for the whole message being read, not for each read, so
    // that a peer sending a byte now and then cannot keep a read going.
    void startMessage() { m_messageDeadline = QDeadlineTimer(m_timeout); }

    // Waits until at least one byte is readable (an idle server connection between requests),
    // for at most `idleLimit` (zero: without limit). Returns false when the peer closed, `stop`
    // was raised or the limit passed.
    bool waitIdle(std::chrono::milliseconds idleLimit = {});

private:
    QTcpSocket &m_socket;
    std::chrono::milliseconds m_timeout;
    const std::atomic<bool> *m_stop;
    QDeadlineTimer m_messageDeadline { QDeadlineTimer::Forever };
};

// Writes all of `bytes` and waits until the socket has handed them to the system; raising `stop`
// ends the wait (ConnectionError).
void writeAll(QTcpSocket &socket, const QByteArray &bytes, std::chrono::milliseconds timeout,
    const std::atomic<bool> *stop = nullptr);

} // namespace morvex::wire
