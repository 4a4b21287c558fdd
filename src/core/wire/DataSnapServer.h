#pragma once

#include "core/wire/Message.h"
#include "core/wire/WireChoices.h"

#include <QHostAddress>
#include <QString>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace morvex {

class ServerEvents;
class ServerMethodRegistry;

// A client's connect request: where it comes from and its properties, in the order sent.
struct ConnectRequest
{
    QString peerAddress;
    std::vector<std::pair<QString, QString>> properties;
};

struct DataSnapServerOptions
{
    // The write buffer the sizes below derive from when they are 0.
    int bufferBytes = wire::kDefaultBufferBytes;
    // A table batch is closed once it reaches this many bytes (default: buffer - 2 KiB).
    int batchThreshold = 0;
    // Most bytes of a string or stream written inline in a row before more_blob takes over
    // (default: the buffer-position rule, at most 65 535).
    int inlineLimit = 0;
    // Bytes per more_blob chunk (default: buffer - 32).
    int blobChunk = 0;
    // Time a whole request may take to arrive once its first byte has (a peer sending a byte now
    // and then cannot stretch it), and time-out of every write.
    std::chrono::milliseconds readTimeout = wire::kReadTimeout;
    // A connection that sends no complete request for this long is closed (clients open one per
    // call); bytes of a request still arriving do not count.
    std::chrono::milliseconds idleTimeout = std::chrono::minutes(10);
    // A connection whose connect request has not been answered this long after it was accepted
    // is closed (a client sends it at once).
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(5);
    // Connections served at once. The last tenth of the places goes only to addresses that hold
    // no connection yet, so that a flood from a few addresses leaves room for a new client. When
    // every place is taken, a new connection from an address that may still connect takes the
    // place of the oldest connection that never authenticated; otherwise it is closed as soon as
    // it is accepted.
    int maxConnections = 512;
    // Connections one address may hold at once; one past it is closed as soon as it is accepted.
    int maxConnectionsPerAddress = 64;
    // Most bytes of one input value pulled in more_blob chunks (the longest text a method takes
    // is a few thousand characters); a longer one is refused with an error reply at once. Texts
    // are also refused as soon as they pass their parameter's own limit
    // (ServerMethodRegistry::checkTextLength).
    qint64 maxInputValueBytes = 1024 * 1024;
    // Most commands a connection may hold open; a prepare or unprepared execute past it gets an
    // error reply (the client closes one and goes on).
    int maxCommands = 256;
    // Most commands of a connection holding results (tables and values still to fetch); executing
    // one more drops the results of the one executed longest ago, whose next or more_blob then
    // gets an error reply. An unprepared command goes with its results.
    int maxHeldResults = 16;
    // Bytes of results all connections may hold together; past it the results held longest go,
    // whichever connection holds them, as if the cap above had dropped them. Zero: no budget.
    qint64 maxHeldResultBytes = qint64(192) * 1024 * 1024;
    // Caps on one request; past them the client gets an error reply and the connection closes.
    wire::MessageLimits messageLimits;
    // Called with each connect request; throw ServerMethodError to refuse it. What it returns is
    // bound to the connection: its methods read it through wire::currentServerConnection().
    std::function<std::any(const ConnectRequest &request)> onConnect;
    // Whether what onConnect bound is a logged-in user. A connection that never was one is the
    // first to give its place up when the server is full. Unset: every answered connect counts.
    std::function<bool(const std::any &binding)> authenticated;
    // Told about connections and calls (not owned; outlives the server). Null: nobody is told.
    ServerEvents *events = nullptr;

    int effectiveBatchThreshold() const;
    int effectiveBlobChunk() const;
    // Inline bytes allowed for a field starting at `offset` in the row buffer.
    int inlineCapacity(qsizetype offset) const;
};

// A DataSnap TCP/IP server: accepts on its own thread and serves each connection on a thread of
// its own with blocking reads, so one slow or stuck client never stalls the others.
class DataSnapServer
{
public:
    DataSnapServer(const ServerMethodRegistry &registry, DataSnapServerOptions options = {});
    ~DataSnapServer(); // stops
    DataSnapServer(const DataSnapServer &) = delete;
    DataSnapServer &operator=(const DataSnapServer &) = delete;

    // Starts listening (port 0 = any free port). Returns false with errorString() set on failure.
    bool listen(const QHostAddress &address, quint16 port);
    quint16 serverPort() const;
    QString errorString() const;
    // Stops accepting, ends every connection and waits for their threads.
    void stop();
    // Connections currently served.
    int connectionCount() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace morvex
