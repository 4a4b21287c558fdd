/*
 * Blocking socket input and output for a thread that owns its QTcpSocket. SocketSource::fill
 * appends whatever bytes are readable. It is bounded by the per-read time-out, or by the earlier
 * message deadline once startMessage has run. waitIdle waits between requests and reports failure
 * by returning false instead of throwing. writeAll queues a whole buffer, then waits until the
 * socket has drained it. Each wait loop checks the stop flag, the connection state and the
 * deadline before every wait, and sliced waits let a raised stop flag be seen within about 200 ms.
 */
#include "core/wire/SocketSource.h"

#include "core/wire/WireError.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace morvex::wire {

namespace {
// Waits are cut into slices so that a server can stop its connection threads promptly.
constexpr int kSliceMs = 200;
} // namespace

SocketSource::SocketSource(
    QTcpSocket &socket, std::chrono::milliseconds timeout, const std::atomic<bool> *stop)
    : m_socket(socket)
    , m_timeout(timeout)
    , m_stop(stop)
{
}

void SocketSource::fill(QByteArray &buffer)
{
    // The deadline is the earlier of the per-read time-out and the message deadline. For example,
    // with a 30 s time-out and a message started 25 s ago, only 5 s remain.
    QDeadlineTimer deadline(m_timeout);
    if (!m_messageDeadline.isForever())
        deadline = std::min(deadline, m_messageDeadline);
    while (m_socket.bytesAvailable() == 0) {
        if (m_stop && m_stop->load())
            throw ConnectionError(u"The connection is shutting down"_s);
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            throw ConnectionError(u"The peer closed the connection"_s);
        if (deadline.hasExpired())
            throw TimeoutError(u"No answer within %1 s"_s.arg(double(m_timeout.count()) / 1000.0));
        // With a stop flag the wait is cut to 200 ms so the flag is checked again. For example,
        // 1500 ms left gives a 200 ms wait and another loop. Without a flag the whole remainder is
        // waited.
        const int wait
            = int(std::min<qint64>(deadline.remainingTime(), m_stop ? kSliceMs : deadline.remainingTime()));
        // A remaining time of 0 becomes a 1 ms wait.
        if (!m_socket.waitForReadyRead(std::max(wait, 1))) {
            const auto error = m_socket.error();
            // A slice that merely timed out loops again. Any other error ends the read only when
            // nothing arrived; bytes that arrived anyway are read below.
            if (error != QAbstractSocket::SocketTimeoutError && m_socket.bytesAvailable() == 0) {
                if (error == QAbstractSocket::RemoteHostClosedError
                    || m_socket.state() != QAbstractSocket::ConnectedState)
                    throw ConnectionError(u"The peer closed the connection"_s);
                throw ConnectionError(u"Connection failure: "_s + m_socket.errorString());
            }
        }
    }
    // Takes everything buffered, not a fixed amount. A read that returns fewer bytes, or -1,
    // leaves only what was really read appended.
    const qint64 n = m_socket.bytesAvailable();
    const qsizetype at = buffer.size();
    buffer.resize(at + qsizetype(n));
    const qint64 got = m_socket.read(buffer.data() + at, n);
    buffer.truncate(at + qsizetype(std::max<qint64>(got, 0)));
}

bool SocketSource::waitIdle(std::chrono::milliseconds idleLimit)
{
    // A zero or negative limit means waiting without limit.
    const QDeadlineTimer idle = idleLimit.count() > 0 ? QDeadlineTimer(idleLimit) : QDeadlineTimer::Forever;
    while (m_socket.bytesAvailable() == 0) {
        if (m_stop && m_stop->load())
            return false;
        if (m_socket.state() != QAbstractSocket::ConnectedState || idle.hasExpired())
            return false;
        // Without limit it waits in 200 ms slices; otherwise the wait is clamped to 1–200 ms of
        // the time left.
        const int wait
            = idle.isForever() ? kSliceMs : int(std::clamp<qint64>(idle.remainingTime(), 1, kSliceMs));
        if (!m_socket.waitForReadyRead(wait)) {
            if (m_socket.error() != QAbstractSocket::SocketTimeoutError && m_socket.bytesAvailable() == 0)
                return false;
        }
    }
    return true;
}

void writeAll(QTcpSocket &socket, const QByteArray &bytes, std::chrono::milliseconds timeout,
    const std::atomic<bool> *stop)
{
    if (socket.state() != QAbstractSocket::ConnectedState)
        throw ConnectionError(u"The connection is closed"_s);
    // The whole buffer must be accepted in one call; a short count or -1 is treated as a failure.
    if (socket.write(bytes) != bytes.size())
        throw ConnectionError(u"Connection failure: "_s + socket.errorString());
    QDeadlineTimer deadline(timeout);
    while (socket.bytesToWrite() > 0) {
        if (stop && stop->load())
            throw ConnectionError(u"The connection is shutting down"_s);
        if (deadline.hasExpired())
            throw TimeoutError(u"The peer does not take data (%1 s)"_s.arg(double(timeout.count()) / 1000.0));
        // The same 200 ms slicing applies while a stop flag exists, so a stalled peer cannot hold
        // up a stopping server.
        const qint64 wait
            = std::min<qint64>(deadline.remainingTime(), stop ? kSliceMs : deadline.remainingTime());
        if (!socket.waitForBytesWritten(int(std::max<qint64>(wait, 1)))) {
            if (socket.error() != QAbstractSocket::SocketTimeoutError)
                throw ConnectionError(u"Connection failure: "_s + socket.errorString());
        }
    }
}

} // namespace morvex::wire
