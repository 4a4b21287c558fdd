/*
 * Provides the test-side ends of loopback TCP connections. PeerSocket reads through the protocol's
 * own socket source and byte reader, so tests parse incoming bytes the way the real code does.
 * ScriptedPeer accepts one connection on a thread of its own and, if asked, answers the filter
 * query and connect before running the script. It keeps the failures, handshake bytes and connect
 * properties under one mutex for the test thread to collect. RawClient connects to a server under
 * test and wraps its socket in a PeerSocket.
 */
#include "TestPeer.h"

#include "core/wire/WireChoices.h"
#include "core/wire/WireError.h"

#include <QDeadlineTimer>
#include <QTcpServer>

#include <future>

using namespace Qt::StringLiterals;

namespace morvex::test {

// `m_reader` reads from `m_source`, and `m_source` reads from the socket, so the source must be
// declared and built before the reader.
PeerSocket::PeerSocket(QTcpSocket &socket)
    : m_socket(socket)
    , m_source(socket, kPeerTimeout)
    , m_reader(m_source)
{
}

wire::Node PeerSocket::readMessage()
{
    return wire::readMessage(m_reader);
}

QByteArray PeerSocket::readExactly(qsizetype n)
{
    return m_reader.readRaw(n);
}

// Keeps reading until a WireError ends the loop, which happens on close or time-out, and returns
// everything gathered. Each read takes what is already buffered, or else one byte so that it
// blocks for the next arrival. The new time-out stays set on the source afterwards.
QByteArray PeerSocket::readRest(std::chrono::milliseconds timeout)
{
    QByteArray rest;
    m_source.setTimeout(timeout);
    try {
        for (;;)
            rest += m_reader.readRaw(m_reader.buffered() > 0 ? m_reader.buffered() : 1);
    } catch (const WireError &) {
    }
    return rest;
}

void PeerSocket::write(const QByteArray &bytes)
{
    wire::writeAll(m_socket, bytes, kPeerTimeout);
}

void PeerSocket::close()
{
    // Waits up to 2 s for the disconnect, and only if the socket has not already become
    // unconnected.
    m_socket.disconnectFromHost();
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.waitForDisconnected(2000);
}

// The constructor blocks until the thread reports its port. A port of 0 means listening failed, in
// which case the thread exits without running the script.
ScriptedPeer::ScriptedPeer(Script script, bool greet)
{
    std::promise<quint16> listening;
    auto port = listening.get_future();
    m_thread = std::thread([this, script = std::move(script), greet, &listening] {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            listening.set_value(0);
            return;
        }
        listening.set_value(server.serverPort());
        if (!server.waitForNewConnection(int(kPeerTimeout.count()))) {
            fail(u"no client connected"_s);
            return;
        }
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        // The server closes right after the first accept, so no second client can connect.
        server.close();
        PeerSocket peer(*socket);
        try {
            if (greet) {
                // The greeting stores the five query bytes and answers them with the no-filter
                // reply.
                const QByteArray query = peer.readExactly(5);
                {
                    std::lock_guard lock(m_mutex);
                    m_handshake = query;
                }
                peer.write(QByteArray(wire::kNoFilterReply, 5));
                const wire::Node connect = peer.readMessage();
                const wire::Node *params = connect.member(u"params");
                // Connect counts only if it has a "method" member equal to "connect" and a
                // "params" member. The keys of the first params item are recorded, with non-string
                // values replaced by a placeholder.
                if (connect.member(u"method") == nullptr || connect.member(u"method")->string != u"connect"
                    || !params)
                    fail(u"expected connect"_s);
                else if (!params->items.empty()) {
                    std::lock_guard lock(m_mutex);
                    const wire::Node &object = params->items[0];
                    for (size_t i = 0; i < object.keys.size(); ++i) {
                        const wire::Node &v = object.values[i];
                        m_properties.emplace_back(object.keys[i],
                            v.kind == wire::Node::Kind::String ? v.string : u"<not a string>"_s);
                    }
                }
                peer.write("{\"result\":[0,\"DataSnap\",2]}");
            }
            script(peer);
        } catch (const std::exception &e) {
            fail(u"peer script: "_s + QString::fromUtf8(e.what()));
        }
        peer.close();
    });
    m_port = port.get();
}

ScriptedPeer::~ScriptedPeer()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<QString> ScriptedPeer::finish()
{
    // Joining first means the failures are read only after the thread can no longer add to them.
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    return m_failures;
}

std::vector<std::pair<QString, QString>> ScriptedPeer::connectProperties()
{
    std::lock_guard lock(m_mutex);
    return m_properties;
}

QByteArray ScriptedPeer::handshakeBytes()
{
    std::lock_guard lock(m_mutex);
    return m_handshake;
}

void ScriptedPeer::fail(const QString &what)
{
    std::lock_guard lock(m_mutex);
    m_failures.push_back(what);
}

RawClient::RawClient(quint16 port)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    m_socket.waitForConnected(int(kPeerTimeout.count()));
    m_peer = std::make_unique<PeerSocket>(m_socket);
}

bool RawClient::closedWithin(int ms)
{
    QDeadlineTimer deadline(ms);
    while (m_socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        // Incoming data is read and dropped while waiting. The wait is clamped to at least 1 ms
        // because the remaining time can reach 0.
        m_socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        m_socket.readAll();
    }
    return m_socket.state() != QAbstractSocket::ConnectedState;
}

// Keeps printable ASCII other than the single quote and writes every other byte as two upper-case
// hex digits in angle brackets, so 0x0a becomes <0A>.
QString hexDump(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (u >= 0x20 && u < 0x7F && u != '\'')
            out += QChar(char16_t(u));
        else
            out += u"<%1>"_s.arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

} // namespace morvex::test
