/*
 * Serves one TCP connection of the DataSnap-style protocol. serveConnection adopts the socket,
 * answers an optional filter query, then reads one JSON message at a time under connect, idle and
 * read time-outs and passes each to a Session. Session dispatches by method name and keeps a
 * CommandTable of open commands; each command holds its last results, meaning pending long values
 * and table cursors, until they are fetched or closed. Those held results count against a budget
 * shared by the server, and what the budget revokes is dropped before each message and while idle.
 * A ProtocolError is answered within the connection, a LimitError ends it after an error reply,
 * and any other exception ends it silently.
 */
#include "core/wire/ServerSession.h"

#include "core/data/RecordSet.h"
#include "core/wire/ByteReader.h"
#include "core/wire/DatabaseMetaData.h"
#include "core/wire/IncomingLongValue.h"
#include "core/wire/Message.h"
#include "core/wire/ParameterCodec.h"
#include "core/wire/RowCodec.h"
#include "core/wire/ServerCommandTable.h"
#include "core/wire/ServerConnection.h"
#include "core/wire/ServerEvents.h"
#include "core/wire/ServerMethodRegistry.h"
#include "core/wire/SocketSource.h"
#include "core/wire/TableCodec.h"
#include "core/wire/ValueCodec.h"
#include "core/wire/WireError.h"
#include "core/wire/WireStream.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace morvex::wire {

namespace {

// Bytes a connection reads ahead of the request it serves.
constexpr qint64 kReadWindow = 64 * 1024;
// How often an idle connection looks for results the server's budget took back.
constexpr std::chrono::milliseconds kIdleSlice { 200 };

// The message is prefixed with "Remote error: ", and name and code are written as given in the
// Failure.
QByteArray errorReply(const Failure &f)
{
    MessageWriter w;
    // The outer object stays open: a DataSnap client stops reading after the inner brace.
    w.raw("{\"error\":{\"name\":")
        .string(f.name)
        .raw(",\"code\":")
        .integer(f.code)
        .raw(",\"message\":")
        .string(QString(u"Remote error: "_s + f.message))
        .raw("}");
    return w.take();
}

// The peer's address without its port; an IPv4 peer on a dual-stack socket in its IPv4 form, so
// that per-address limits see one address for one host.
QString peerAddressOf(const QTcpSocket &socket)
{
    // Only the address is used; the port is left out.
    return addressText(socket.peerAddress());
}

// Narrows a protocol integer to int and raises a ProtocolError naming the field when it does not
// fit.
int intOf(const Node &node, const char *what)
{
    const qint64 v = node.asInteger(what);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw ProtocolError(u"%1 out of range"_s.arg(QLatin1StringView(what)));
    return int(v);
}

// Per-connection protocol state. The options, socket, source, reader and connection state are
// borrowed from serveConnection and outlive it.
class Session
{
public:
    // The command table is bounded by the per-connection command and held-result limits and
    // reports to the shared budget.
    Session(const ServerMethodRegistry &registry, const DataSnapServerOptions &options, QTcpSocket &socket,
        SocketSource &source, ByteReader &reader, QString peer, ConnectionState &state,
        HeldResultsBudget *budget)
        : m_registry(registry)
        , m_options(options)
        , m_socket(socket)
        , m_source(source)
        , m_reader(reader)
        , m_peer(std::move(peer))
        , m_state(state)
        , m_table(options.maxCommands, options.maxHeldResults, budget)
    {
        m_connection.peerAddress = peerAddressOf(socket);
    }

    int calls() const { return m_calls; }
    // Whether a connect request was answered with a result.
    bool connected() const { return m_connected; }
    // Drops what the server's budget took back from this connection.
    void dropRevoked() { m_table.dropRevoked(); }

    enum class Outcome { Request, NotARequest, Goodbye };

    // Handles one message: a request of the protocol, anything else (skipped), or goodbye.
    Outcome handle(const Node &message)
    {
        // Revoked results are dropped first so that this request sees only results still held.
        m_table.dropRevoked();
        const Node *methodNode = message.member(u"method");
        const Node *paramsNode = message.member(u"params");
        if (!methodNode || methodNode->kind != Node::Kind::String)
            return Outcome::NotARequest; // nothing to answer
        // A missing or non-array params member is treated as an empty array, so handlers index
        // into that instead.
        static const Node noParams = [] {
            Node n;
            n.kind = Node::Kind::Array;
            return n;
        }();
        const Node &params = paramsNode && paramsNode->isArray() ? *paramsNode : noParams;
        const QString &method = methodNode->string;
        try {
            if (method == u"connect")
                connect(params);
            else if (method == u"prepare")
                prepare(params);
            else if (method == u"execute")
                execute(params);
            else if (method == u"next")
                next(params);
            else if (method == u"more_blob")
                moreBlob(params);
            else if (method == u"reader_close")
                readerClose(params);
            else if (method == u"command_close")
                commandClose(params);
            else if (method == u"disconnect")
                return Outcome::Goodbye;
            else if (method == u"vendor_property")
                send(QByteArray("{\"result\":[\"\"]}"));
            else if (method == u"next_result")
                send(QByteArray("{\"result\":[false,0,false,-1]}"));
            else if (method == u"txbegin" || method == u"txend")
                sendError(genericFailure(u"This server has no database connection for transactions"_s));
            else
                return Outcome::NotARequest; // skipped without an answer
        } catch (const LimitError &) {
            throw; // the stream is out of step: the connection ends
        } catch (const ProtocolError &e) {
            // The request was read whole, so the stream is still in step: answer with the fault.
            report(method, {}, e.message(), nullptr, true);
            // Close requests and disconnect are never answered, so a fault in them is only
            // reported.
            if (expectsAnswer(method))
                sendError(genericFailure(e.message()));
        }
        return Outcome::Request;
    }

private:
    static bool expectsAnswer(const QString &method)
    {
        // These three methods are the ones the client sends without waiting for a reply.
        return method != u"reader_close" && method != u"command_close" && method != u"disconnect";
    }

    // Writes are bounded by the read time-out and stop early when the connection is told to stop.
    void send(const QByteArray &bytes) { writeAll(m_socket, bytes, m_options.readTimeout, &m_state.stop); }

    void report(const QString &method, std::chrono::microseconds elapsed, const QString &error,
        std::exception_ptr exception, bool refused)
    {
        // Reporting is optional; without an events sink, calls are not recorded.
        if (m_options.events)
            m_options.events->callFinished({ m_peer, method, elapsed, error, std::move(exception), refused });
    }

    // Answers a request refused before its method ran.
    void refuse(const QString &method, const Failure &f)
    {
        report(method, {}, f.message, nullptr, true);
        sendError(f);
    }

    void sendError(const Failure &f) { send(errorReply(f)); }

    // Builds the connect request from the first params object. Numbers and booleans are turned
    // into text, and other kinds become empty text. A refusal from onConnect leaves m_connected
    // false, so the connect deadline still governs the connection.
    void connect(const Node &params)
    {
        ConnectRequest request { m_connection.peerAddress, {} };
        std::vector<std::pair<QString, QString>> &properties = request.properties;
        if (!params.items.empty() && params.items[0].isObject()) {
            const Node &object = params.items[0];
            for (size_t i = 0; i < object.keys.size(); ++i) {
                const QString &key = object.keys[i];
                const Node &value = object.values[i];
                QString text;
                if (value.kind == Node::Kind::String)
                    text = value.string;
                else if (value.kind == Node::Kind::Number)
                    text = QString::number(value.number);
                else if (value.kind == Node::Kind::Boolean)
                    text = value.boolean ? u"true"_s : u"false"_s;
                properties.emplace_back(key, text);
            }
        }
        if (m_options.onConnect) {
            std::optional<Failure> refusal;
            try {
                m_connection.binding = m_options.onConnect(request);
            } catch (const ServerMethodError &e) {
                refusal = Failure { e.name(), e.code(), e.message() };
            } catch (const std::exception &e) {
                refusal = genericFailure(QString::fromUtf8(e.what()));
            }
            if (refusal) {
                if (m_options.events)
                    m_options.events->connectRefused(m_peer, refusal->message);
                sendError(*refusal);
                return;
            }
        }
        m_connected = true;
        // Without an authenticated callback every answered connect counts as authenticated.
        m_state.authenticated = !m_options.authenticated || m_options.authenticated(m_connection.binding);
        MessageWriter w;
        w.raw("{\"result\":[")
            .integer(kConnectionHandle)
            .raw(",")
            .string(QString(kProductName))
            .raw(",")
            .integer(kProtocolVersion)
            .raw("]}");
        send(w.take());
    }

    const MethodSignature *findMethod(const QString &type, const QString &text)
    {
        // Metadata commands are matched first, whatever the type, so the type check below applies
        // only to other text.
        if (const MethodSignature *metaData = metaDataCommand(type, text))
            return metaData;
        if (type.compare(QString(kServerMethodCommandType), Qt::CaseInsensitive) != 0) {
            refuse(text, genericFailure(u"Unsupported command type \"%1\""_s.arg(type)));
            return nullptr;
        }
        // Text such as "Class.Method(1,abc)" carries literal arguments this server does not take.
        const MethodSignature *method = m_registry.find(text);
        // Every null return has already sent a refusal, so callers only need to return.
        if (!method)
            refuse(text,
                { u"TDBXError"_s, kMethodNotFoundCode,
                    text + u" method not found in the server method list"_s });
        return method;
    }

    // A new command, or -1 after an error reply when the connection holds its most.
    int allocate(const MethodSignature *method, bool unprepared)
    {
        // A negative handle means the table is full; the client gets the limit in the error.
        const int handle = m_table.open(method, unprepared);
        if (handle < 0)
            sendError(genericFailure(u"A connection may hold at most %1 open commands; close one first"_s.arg(
                m_table.maxCommands())));
        return handle;
    }

    void prepare(const Node &params)
    {
        // Only the handle (index 0), type (index 2) and text (index 3) are read; index 1 is
        // ignored.
        const int existing = intOf(params.item(0, "prepare command handle"), "prepare command handle");
        const QString &type = params.item(2, "prepare command type").asString("prepare command type");
        const QString &text = params.item(3, "prepare command text").asString("prepare command text");
        const MethodSignature *method = findMethod(type, text);
        if (!method)
            return;
        int handle = existing;
        // Preparing an open handle again reuses it: its held results are dropped and it is bound
        // to the new method.
        if (ServerCommand *cmd = m_table.find(existing)) {
            m_table.dropResults(existing);
            cmd->method = method;
            cmd->unprepared = false;
        } else {
            handle = allocate(method, false);
            if (handle < 0)
                return;
        }
        MessageWriter w;
        // The reply always carries the handle and a fields part of [0,false]; the parameter list
        // is appended only when the method has parameters.
        w.raw("{\"result\":[{\"handle\":[").integer(handle).raw("]},{\"fields\":[0,false]}");
        if (!method->params.empty()) {
            w.raw(",");
            writeParameters(w, method->params);
        }
        w.raw("]}");
        send(w.take());
    }

    // The whole of an input value the client could not fit in its row, `bytes` being the part
    // that came inline; nullopt after an error reply. A chunk larger than the value's cap allows
    // is an oversized message (error reply, connection closed: the rest of it is never read).
    std::optional<QByteArray> pullInput(
        int handle, const MethodSignature &method, size_t ordinal, QByteArray bytes)
    {
        IncomingLongValue value(m_registry, method, ordinal, m_options.maxInputValueBytes, std::move(bytes));
        // Each round first checks for a refusal, for example a value over its cap, then returns
        // the value once the last chunk has arrived. Otherwise it requests another chunk with a
        // fresh blob handle.
        for (bool last = false;;) {
            if (const std::optional<Failure> refusal = value.refusal()) {
                refuse(method.name, *refusal);
                return std::nullopt;
            }
            if (last)
                return value.take();
            MessageWriter w;
            w.raw("{\"more_blob\":[")
                .integer(handle)
                .raw(",")
                .integer(m_blobHandle++)
                .raw(",0,")
                .integer(int(ordinal))
                .raw(",0]}");
            send(w.take());
            // The chunk answer is read as a message of its own, with a size cap narrowed to what
            // the value may still take.
            m_source.startMessage();
            MessageLimits chunkLimits = m_options.messageLimits;
            chunkLimits.maxBytes = value.chunkMessageCap(chunkLimits.maxBytes);
            const Node answer = readMessage(m_reader, chunkLimits);
            const Node *data = answer.member(u"data");
            if (!data)
                throw ProtocolError(
                    u"Expected a data block for an input value, got \"%1\""_s.arg(answer.firstKey()));
            const RawBlock block = rawBlockOf(*data, "input value chunk");
            value.append(block.bytes);
            // A count of zero or less marks the final chunk.
            last = block.count <= 0;
        }
    }

    void execute(const Node &params)
    {
        QElapsedTimer timer;
        timer.start();
        const Node &first = params.item(0, "execute command");
        int handle = -1;
        // The prepared form names a handle. The fields form opens a new command on the spot,
        // marked unprepared. A first item with neither leaves the handle at -1, which the lookup
        // below refuses.
        if (const Node *h = first.member(u"handle")) {
            handle = intOf(h->item(0, "execute handle"), "execute handle");
        } else if (const Node *f = first.member(u"fields")) {
            // Unprepared form: a new command whose handle the client never learns.
            const MethodSignature *method
                = findMethod(f->item(2, "execute command type").asString("execute command type"),
                    f->item(3, "execute command text").asString("execute command text"));
            if (!method)
                return;
            handle = allocate(method, true);
            if (handle < 0)
                return;
        }
        ServerCommand *cmd = m_table.find(handle);
        if (!cmd) {
            refuse(u"execute"_s,
                { u"TDBXError"_s, kGenericErrorCode, u"Command handle %1 is not open"_s.arg(handle) });
            return;
        }
        // Earlier results of this command are dropped before it runs again, whatever the outcome.
        m_table.dropResults(handle);
        const MethodSignature &method = *cmd->method;
        // Calls are counted once the handle is known to be open, including calls later refused for
        // their parameters.
        ++m_calls;
        std::vector<WireValue> values(method.params.size());

        const Node *rowNode = nullptr;
        bool inputTables = false;
        // Only the first data part is taken as the parameter row; any table part refuses the call.
        for (size_t i = 1; i < params.items.size(); ++i) {
            if (const Node *d = params.items[i].member(u"data"); d && !rowNode && !inputTables)
                rowNode = d;
            else if (params.items[i].member(u"table"))
                inputTables = true;
        }
        if (inputTables) {
            refuse(method.name, genericFailure(u"Table parameters are not supported"_s));
            return;
        }
        if (rowNode) {
            const RawBlock block = rawBlockOf(*rowNode, "parameter row");
            RowReader reader(block.bytes);
            for (size_t i = 0; i < method.params.size(); ++i) {
                const ParamSpec &spec = method.params[i];
                if (reader.atEnd()) {
                    refuse(method.name,
                        genericFailure(
                            u"The parameter row of %1 ends after %2 of its %3 values"_s.arg(method.name)
                                .arg(i)
                                .arg(method.params.size())));
                    return;
                }
                DecodedParam d = decodeValue(reader.next(), spec);
                // A long input is pulled in full before its type is checked; a null result means a
                // refusal was already sent.
                if (d.more) {
                    std::optional<QByteArray> whole = pullInput(handle, method, i, std::move(d.partial));
                    if (!whole)
                        return;
                    d.value = finishText(spec, *whole);
                }
                if (d.table) {
                    refuse(method.name, genericFailure(u"Table parameters are not supported"_s));
                    return;
                }
                // Only input positions keep their decoded value; outputs reach the handler as
                // null.
                if (sendsValue(spec.direction))
                    values[i] = std::move(d.value);
            }
            if (!reader.atEnd()) {
                refuse(method.name,
                    genericFailure(
                        u"The parameter row of %1 has more values than its %2 parameters"_s.arg(method.name)
                            .arg(method.params.size())));
                return;
            }
        }
        // Without a row (the unprepared form) every input is null.

        const auto fail = [&](const Failure &f) {
            report(method.name, elapsedSince(timer), f.message, std::current_exception(), false);
            sendError(f);
        };
        try {
            // The database metadata command is answered here and places a table in the last
            // position.
            if (&method == metaDataCommand(u"Dbx.MetaData", u"GetDatabase"))
                values.back() = WireValue::table(databaseMetaData(m_options.maxCommands));
            else {
                // The connection object is made current for the span of invoke through this scoped
                // guard.
                const CurrentServerConnection current(m_connection);
                m_registry.invoke(method, values);
            }
        } catch (const ServerMethodError &e) {
            fail({ e.name(), e.code(), e.message() });
            return;
        } catch (const std::exception &e) {
            fail(genericFailure(QString::fromUtf8(e.what())));
            return;
        } catch (...) {
            fail(genericFailure(u"Unknown failure"_s));
            return;
        }
        // Restores one value per parameter in case the handler resized the vector.
        values.resize(method.params.size());

        QByteArray reply;
        try {
            // Encoding may already have stored long values or cursors on the command, so they are
            // dropped when it fails.
            reply = executeReply(handle, *cmd, method, values);
        } catch (const std::exception &e) {
            m_table.dropResults(handle);
            fail(genericFailure(QString::fromUtf8(e.what())));
            return;
        }
        // Values and the held state are kept only after the reply was built; hold counts the
        // command's results against the budget.
        cmd->params = std::move(values);
        m_table.hold(handle);
        report(method.name, elapsedSince(timer), {}, nullptr, false);
        send(reply);
    }

    QByteArray executeReply(
        int handle, ServerCommand &cmd, const MethodSignature &method, std::vector<WireValue> &values)
    {
        // The row is written only when some position receives a value. Long parts are stored under
        // key {0,0,ordinal} for later more_blob requests.
        const qsizetype chunk = m_options.effectiveBlobChunk();
        MessageWriter w;
        w.raw("{\"result\":[");
        if (kWriteRowsCount)
            w.raw("{\"rows\":[0]}");
        bool receives = false;
        for (const ParamSpec &spec : method.params)
            receives = receives || receivesValue(spec.direction);
        std::vector<int> tableSlots;
        if (receives) {
            RowWriter row;
            for (size_t i = 0; i < method.params.size(); ++i) {
                const ParamSpec &spec = method.params[i];
                if (!receivesValue(spec.direction)) {
                    row.writeNull();
                    continue;
                }
                auto rest = encodeValue(row, spec, values[i], m_options.inlineCapacity(row.size()), chunk);
                if (rest)
                    cmd.blobs.emplace(BlobKey { 0, 0, int(i) }, std::move(rest));
                if (spec.type == DataType::Table && !values[i].isNull())
                    tableSlots.push_back(int(i));
            }
            if (kWriteRowsCount)
                w.raw(",");
            w.dataBlock(row.size(), row.bytes().constData(), row.size());
        }
        // Each returned table gets a cursor with row handles counting up from kFirstRowHandle. Its
        // metadata goes in the result object, and its first batch follows the closing brace in the
        // same message, in the same order.
        int rowHandle = kFirstRowHandle;
        std::vector<int> handles;
        for (const int slot : tableSlots) {
            TableCursor cursor;
            cursor.set = values[size_t(slot)].toTable();
            cursor.encoder = std::make_unique<TableEncoder>(*cursor.set, m_options.effectiveBatchThreshold(),
                [this](qsizetype offset) { return m_options.inlineCapacity(offset); });
            TableMeta meta;
            meta.commandHandle = handle;
            meta.rowHandle = rowHandle;
            meta.columns = cursor.encoder->columns();
            w.raw(",");
            writeTableMeta(w, meta);
            cmd.cursors.emplace(rowHandle, std::move(cursor));
            handles.push_back(rowHandle++);
        }
        w.raw("]}");
        bool firstBatch = true;
        for (const int h : handles) {
            if (!firstBatch)
                w.raw(",");
            firstBatch = false;
            writeBatch(w, cmd, h);
        }
        return w.take();
    }

    void writeBatch(MessageWriter &w, ServerCommand &cmd, int rowHandle)
    {
        // Cells too long for the batch are stored under {rowHandle,row,column}. The count is
        // negative when the encoder has reached the end, which tells the client no next follows.
        TableCursor &cursor = cmd.cursors.at(rowHandle);
        std::vector<TableEncoder::PendingCell> pending;
        const QByteArray batch = cursor.encoder->nextBatch(pending);
        for (auto &p : pending)
            cmd.blobs.emplace(BlobKey { rowHandle, p.row, p.column },
                std::make_unique<OutgoingBlob>(std::move(p.rest), nullptr));
        const qint64 count = cursor.encoder->atEnd() ? -batch.size() : batch.size();
        w.dataBlock(count, batch.constData(), batch.size());
    }

    void next(const Node &params)
    {
        // The position the client sends at index 1 is not read; the cursor's own place decides
        // which batch comes next.
        const int rowHandle = intOf(params.item(0, "next row handle"), "next row handle");
        const int handle = intOf(params.item(2, "next command handle"), "next command handle");
        ServerCommand *cmd = m_table.find(handle);
        if (!cmd || !cmd->cursors.count(rowHandle)) {
            sendError({ u"TDBXError"_s, kGenericErrorCode,
                u"No open reader %1 on command %2"_s.arg(rowHandle).arg(handle) });
            return;
        }
        MessageWriter w;
        writeBatch(w, *cmd, rowHandle);
        send(w.take());
    }

    void moreBlob(const Node &params)
    {
        const int handle = intOf(params.item(0, "more_blob command handle"), "more_blob command handle");
        const int row = intOf(params.item(2, "more_blob row"), "more_blob row");
        const int ordinal = intOf(params.item(3, "more_blob ordinal"), "more_blob ordinal");
        // The kind flag picks the key: a parameter value is keyed {0,0,ordinal}, a table cell
        // {rowHandle,row,ordinal}.
        const bool isParam = params.item(4, "more_blob kind").asBoolean("more_blob kind");
        const int rowHandle = intOf(params.item(5, "more_blob row handle"), "more_blob row handle");
        ServerCommand *cmd = m_table.find(handle);
        const BlobKey key = isParam ? BlobKey { 0, 0, ordinal } : BlobKey { rowHandle, row, ordinal };
        // When the command is missing the default iterator is never compared, because the test
        // below checks !cmd first.
        auto it = cmd ? cmd->blobs.find(key) : decltype(cmd->blobs.end()) {};
        if (!cmd || it == cmd->blobs.end()) {
            sendError({ u"TDBXError"_s, kGenericErrorCode,
                u"No pending value at ordinal %1 on command %2"_s.arg(ordinal).arg(handle) });
            return;
        }
        bool last = false;
        const QByteArray chunk = it->second->nextChunk(m_options.effectiveBlobChunk(), last);
        // After the final chunk the value is removed and the table can settle its count of held
        // results.
        if (last) {
            cmd->blobs.erase(it);
            m_table.settle(handle);
        }
        MessageWriter w;
        w.raw("{\"result\":[");
        w.dataBlock(last ? -chunk.size() : chunk.size(), chunk.constData(), chunk.size(), true);
        w.raw("]}");
        send(w.take());
    }

    // Sends no reply. An unknown command is ignored, and closing a reader also drops every pending
    // cell under its row handle.
    void readerClose(const Node &params)
    {
        const int rowHandle = intOf(params.item(0, "reader_close row handle"), "reader_close row handle");
        const int handle
            = intOf(params.item(1, "reader_close command handle"), "reader_close command handle");
        if (ServerCommand *cmd = m_table.find(handle)) {
            cmd->cursors.erase(rowHandle);
            std::erase_if(
                cmd->blobs, [&](const auto &entry) { return std::get<0>(entry.first) == rowHandle; });
            m_table.settle(handle);
        }
    }

    void commandClose(const Node &params)
    {
        const int handle = intOf(params.item(0, "command_close handle"), "command_close handle");
        // No reply is sent for command_close.
        m_table.close(handle);
    }

    static std::chrono::microseconds elapsedSince(const QElapsedTimer &timer)
    {
        // Nanoseconds are truncated to whole microseconds.
        return std::chrono::microseconds(timer.nsecsElapsed() / 1000);
    }

    const ServerMethodRegistry &m_registry;
    const DataSnapServerOptions &m_options;
    QTcpSocket &m_socket;
    SocketSource &m_source;
    ByteReader &m_reader;
    const QString m_peer;
    ConnectionState &m_state;
    ServerConnection m_connection;
    CommandTable m_table;
    int m_blobHandle = 1;
    int m_calls = 0;
    bool m_connected = false;
};

// IPv4 peers, including those on a dual-stack socket, appear as address:port; true IPv6 peers
// appear bracketed, as [address]:port.
QString peerOf(const QTcpSocket &socket)
{
    const QHostAddress address = socket.peerAddress();
    if (address.protocol() == QAbstractSocket::IPv6Protocol && !address.toIPv4Address())
        return u"[%1]:%2"_s.arg(address.toString()).arg(socket.peerPort());
    return u"%1:%2"_s.arg(QHostAddress(address.toIPv4Address()).toString()).arg(socket.peerPort());
}

// A time-out of zero or less waits without limit.
QDeadlineTimer deadlineAfter(std::chrono::milliseconds timeout)
{
    // A zero or negative time-out means an endless deadline.
    return timeout.count() > 0 ? QDeadlineTimer(timeout) : QDeadlineTimer(QDeadlineTimer::Forever);
}

// Waits for the next request's first byte while nothing is buffered: until `deadline`, the peer
// closing or the connection being stopped (false then). Waits in slices so that results the
// server's budget took back are dropped while the connection is idle.
bool awaitRequest(SocketSource &source, QTcpSocket &socket, Session &session, const ConnectionState &state,
    const QDeadlineTimer &deadline)
{
    for (;;) {
        session.dropRevoked();
        if (deadline.hasExpired() || state.stop.load())
            return false;
        // An endless deadline waits in full 200 ms slices. A finite one waits for the smaller of
        // what remains and 200 ms, and at least 1 ms: 150 ms left gives a 150 ms slice, 5 s left
        // gives 200 ms.
        const auto slice = deadline.isForever()
            ? kIdleSlice
            : std::chrono::milliseconds(std::clamp<qint64>(deadline.remainingTime(), 1, kIdleSlice.count()));
        if (source.waitIdle(slice))
            return true;
        if (socket.state() != QAbstractSocket::ConnectedState)
            return false;
    }
}

} // namespace

// Owns the socket for the connection's whole life and reports its opening and closing to the
// events sink. A descriptor the socket cannot adopt returns at once, unreported.
void serveConnection(const ServerMethodRegistry &registry, const DataSnapServerOptions &options,
    qintptr descriptor, ConnectionState &state, HeldResultsBudget *budget)
{
    QTcpSocket socket;
    if (!socket.setSocketDescriptor(descriptor))
        return;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Qt stops taking bytes from the system once this many wait unread, so a peer sending
    // requests faster than it reads the replies is held back by TCP instead of growing our
    // buffers: unread input stays within one message (the reader's own buffer) and this window.
    socket.setReadBufferSize(kReadWindow);
    const QString peer = peerOf(socket);
    QElapsedTimer open;
    open.start();
    if (options.events)
        options.events->connectionOpened(peer);
    SocketSource source(socket, options.readTimeout, &state.stop);
    ByteReader reader(source);
    Session session(registry, options, socket, source, reader, peer, state, budget);
    // Until a connect is answered, everything must arrive within the connect time-out; after it
    // only complete requests restart the idle time-out (a byte now and then does not).
    const QDeadlineTimer connectDeadline = deadlineAfter(options.connectTimeout);
    QDeadlineTimer idle = deadlineAfter(options.idleTimeout);
    // Before an answered connect the earlier of the idle and connect deadlines applies; afterwards
    // only the idle deadline does.
    const auto nextDeadline = [&] { return session.connected() ? idle : std::min(idle, connectDeadline); };
    const auto startMessage = [&] {
        // Before connect, each message may take no longer than what is left of the connect
        // deadline: with 800 ms left and a 5000 ms read time-out it gets 800 ms, and never less
        // than 1 ms.
        if (!session.connected() && !connectDeadline.isForever())
            source.setTimeout(std::chrono::milliseconds(
                std::clamp<qint64>(connectDeadline.remainingTime(), 1, options.readTimeout.count())));
        else
            source.setTimeout(options.readTimeout);
        source.startMessage();
    };
    try {
        if (awaitRequest(source, socket, session, state, nextDeadline())) {
            // A client that asks for filters gets "none"; one that starts with JSON is served as is.
            startMessage();
            const char *start = reader.ensure(sizeof kFilterQuery);
            // Without the filter query the bytes stay buffered and are read below as the first
            // JSON message.
            if (std::memcmp(start, kFilterQuery, sizeof kFilterQuery) == 0) {
                reader.skip(sizeof kFilterQuery);
                writeAll(socket, QByteArray(kNoFilterReply, sizeof kNoFilterReply), options.readTimeout,
                    &state.stop);
            }
            for (;;) {
                // Waiting happens only with nothing buffered, so requests that arrived together
                // are served back to back.
                if (!reader.hasBuffered() && !awaitRequest(source, socket, session, state, nextDeadline()))
                    break;
                startMessage();
                const Session::Outcome outcome = session.handle(readMessage(reader, options.messageLimits));
                if (outcome == Session::Outcome::Goodbye)
                    break;
                // Skipped messages do not restart the idle deadline; only requests the session
                // handled do.
                if (outcome == Session::Outcome::Request)
                    idle = deadlineAfter(options.idleTimeout);
            }
        }
    } catch (const LimitError &e) {
        // Say why before closing; the rest of the oversized message is never read.
        try {
            // The write is best effort: a failure here only means the client is already gone.
            writeAll(socket, errorReply(genericFailure(e.message())), options.readTimeout, &state.stop);
        } catch (const std::exception &) {
        }
    } catch (const std::exception &) {
        // A broken request or a vanished client ends this connection only.
    }
    socket.disconnectFromHost();
    // Waits up to one second for the peer to close, but not when the connection is being stopped.
    if (socket.state() != QAbstractSocket::UnconnectedState && !state.stop.load())
        socket.waitForDisconnected(1000);
    if (options.events)
        options.events->connectionClosed(peer, std::chrono::milliseconds(open.elapsed()), session.calls());
}

} // namespace morvex::wire
