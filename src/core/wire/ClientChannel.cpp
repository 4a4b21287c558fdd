/*
 * Implements the client side of one connection. open() connects a TCP socket, runs the filter
 * handshake and the connect request, and keeps the socket, a SocketSource over it and a ByteReader
 * over that source for later send() and receive() calls. Messages queued by defer() go out in
 * front of the next send(), and close() also flushes them together with a command_close for each
 * open command and a disconnect. Every failed open() and every close() ends in abandon(), which
 * drops all three objects and bumps the generation. pullBlobChunk and throwRemoteError build on
 * send() and receive().
 */
#include "core/wire/ClientChannel.h"

#include "core/wire/SocketSource.h"
#include "core/wire/WireChoices.h"

#include <QTcpSocket>

#include <cstring>

using namespace Qt::StringLiterals;

namespace morvex::wire {

namespace {
// The goodbye on close must not keep a closing window waiting long.
constexpr std::chrono::milliseconds kCloseTimeout { 2000 };
} // namespace

ClientChannel::ClientChannel() = default;

ClientChannel::~ClientChannel()
{
    close();
}

// A socket that still exists but has left ConnectedState counts as closed too, so send and receive
// refuse it.
void ClientChannel::requireOpen() const
{
    if (!isOpen())
        throw ConnectionError(u"The connection is not open"_s);
}

bool ClientChannel::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void ClientChannel::open(const QString &host, const QString &port,
    const std::vector<std::pair<QString, QString>> &properties, std::chrono::milliseconds connectTimeout,
    std::chrono::milliseconds readTimeout)
{
    // Ends any previous session first, so its commands are closed and the generation moves on
    // before a new socket replaces it.
    close();
    bool ok = false;
    // The port is trimmed, so " 9090 " parses. toUInt rejects signs and other non-digits, and 0
    // and values above 65535 are refused; for example, "70000" gives Invalid port.
    const uint portNumber = port.trimmed().toUInt(&ok);
    if (!ok || portNumber == 0 || portNumber > 65535)
        throw ConnectionError(u"Invalid port \"%1\""_s.arg(port));
    m_readTimeout = readTimeout;
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(host, quint16(portNumber));
    if (!m_socket->waitForConnected(int(connectTimeout.count()))) {
        // A timeout is reported in seconds: a 2500 ms connect timeout reads "no answer within 2.5
        // s".
        const QString why = m_socket->error() == QAbstractSocket::SocketTimeoutError
            ? u"no answer within %1 s"_s.arg(double(connectTimeout.count()) / 1000.0)
            : m_socket->errorString();
        // abandon, not close: nothing has been exchanged yet, so there is no goodbye to send.
        abandon();
        throw ConnectionError(u"Cannot connect to %1:%2: %3"_s.arg(host).arg(portNumber).arg(why));
    }
    // Requests and replies are small and strictly alternate: do not let Nagle hold them back.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_source = std::make_unique<SocketSource>(*m_socket, readTimeout);
    m_reader = std::make_unique<ByteReader>(*m_source);
    // Bumped here and again in abandon, so a generation read during one session never matches a
    // later one.
    ++m_generation;
    m_blobHandle = kFirstBlobHandle;
    try {
        writeAll(*m_socket, QByteArray(kFilterQuery, sizeof kFilterQuery), m_readTimeout);
        // Blocks until the whole fixed-size reply is buffered, or raises from the source on
        // timeout or a vanished peer. The bytes stay in the reader until skip.
        const char *reply = m_reader->ensure(sizeof kNoFilterReply);
        if (std::memcmp(reply, kNoFilterReply, sizeof kNoFilterReply) != 0) {
            throw ProtocolError(
                u"The server requires transport filters (it answered %1 to the filter query)"_s.arg(
                    QString::fromLatin1(QByteArray(reply, sizeof kNoFilterReply).toHex(' '))));
        }
        // Consumes the reply, so the connect answer is read starting at the byte after it.
        m_reader->skip(sizeof kNoFilterReply);

        MessageWriter w;
        w.beginRequest("connect").raw("{");
        // The comma goes only between pairs, so an empty property list yields "{}".
        bool first = true;
        for (const auto &[key, value] : properties) {
            if (!first)
                w.raw(",");
            first = false;
            w.string(key).raw(":").string(value);
        }
        w.raw("}").endRequest();
        send(w.take());
        const Node answer = receive();
        if (answer.firstKey() == u"error")
            throwRemoteError(answer);
        const Node *result = answer.member(u"result");
        if (!result || !result->isArray())
            throw ProtocolError(u"Unexpected answer to connect: \"%1\""_s.arg(answer.firstKey()));
        // The handle is required: item and asInteger raise when it is missing. The product name
        // and protocol version are optional and fall back to an empty string and 0 when they are
        // absent or of the wrong kind.
        m_connectionHandle = int(result->item(0, "connection handle").asInteger("connection handle"));
        m_productName = result->items.size() > 1 && result->items[1].kind == Node::Kind::String
            ? result->items[1].string
            : QString();
        m_protocolVersion = result->items.size() > 2 && result->items[2].kind == Node::Kind::Number
            ? int(result->items[2].number)
            : 0;
    } catch (...) {
        // After the TCP connect, any failure leaves the byte stream in an unknown state, so the
        // channel is dropped before the exception goes on.
        abandon();
        throw;
    }
}

void ClientChannel::send(const QByteArray &message)
{
    requireOpen();
    // Deferred messages go out in the same write, ahead of the request. They are cleared only
    // after writeAll returns, so if the write raises they stay queued.
    if (!m_deferred.isEmpty()) {
        writeAll(*m_socket, m_deferred + message, m_readTimeout);
        m_deferred.clear();
        return;
    }
    writeAll(*m_socket, message, m_readTimeout);
}

void ClientChannel::defer(QByteArray message)
{
    // Does not check that the channel is open. The message only waits for the next send or close.
    m_deferred += message;
}

Node ClientChannel::receive()
{
    requireOpen();
    return readMessage(*m_reader);
}

// The goodbye bundles the deferred messages, a command_close for each open handle and a disconnect
// into one write, using the shorter of the read timeout and 2 s. Any failure is swallowed, and
// abandon runs either way.
void ClientChannel::close() noexcept
{
    if (!m_socket)
        return;
    try {
        if (isOpen()) {
            // Moves the deferred bytes into the goodbye, so they are not sent twice.
            QByteArray goodbye = std::move(m_deferred);
            for (const int handle : m_openCommands)
                goodbye += request("command_close", QByteArray::number(handle));
            goodbye += request("disconnect", QByteArray::number(m_connectionHandle));
            writeAll(*m_socket, goodbye, std::min(m_readTimeout, kCloseTimeout));
        }
    } catch (...) {
        // The peer is gone already; closing the socket is all that is left.
    }
    abandon();
}

void ClientChannel::abandon() noexcept
{
    m_reader.reset();
    m_source.reset();
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    m_deferred.clear();
    m_openCommands.clear();
    ++m_generation;
}

// Missing or mistyped fields fall back to the name "Exception", code 0 and an empty message.
void throwRemoteError(const Node &message)
{
    const Node &error = message.firstValue();
    const Node *name = error.member(u"name");
    const Node *code = error.member(u"code");
    const Node *text = error.member(u"message");
    throw RemoteError(name && name->kind == Node::Kind::String ? name->string : u"Exception"_s,
        code && code->kind == Node::Kind::Number ? int(code->number) : 0,
        text && text->kind == Node::Kind::String ? text->string : QString());
}

// Makes one round trip per chunk. The request arguments are, in order: commandHandle, blobHandle,
// row, ordinal, isParam, rowHandle.
QByteArray pullBlobChunk(ClientChannel &channel, int commandHandle, int blobHandle, int row, int ordinal,
    bool isParam, int rowHandle, bool &last)
{
    MessageWriter w;
    w.beginRequest("more_blob")
        .integer(commandHandle)
        .raw(",")
        .integer(blobHandle)
        .raw(",")
        .integer(row)
        .raw(",")
        .integer(ordinal)
        .raw(",")
        .boolean(isParam)
        .raw(",")
        .integer(rowHandle)
        .endRequest();
    channel.send(w.take());
    const Node answer = channel.receive();
    if (answer.firstKey() == u"error")
        throwRemoteError(answer);
    const Node *result = answer.member(u"result");
    if (!result)
        throw ProtocolError(u"Unexpected answer to more_blob: \"%1\""_s.arg(answer.firstKey()));
    const Node *data = result->item(0, "more_blob chunk").member(u"data");
    if (!data)
        throw ProtocolError(u"A more_blob answer without data"_s);
    RawBlock block = rawBlockOf(*data, "more_blob chunk");
    // A block whose count is 0 or negative is the final chunk.
    last = block.count <= 0;
    return std::move(block.bytes);
}

} // namespace morvex::wire
