/*
 * Runs one server method from the client side, in two steps. Prepare sends the command text and
 * stores the handle and parameter list from the answer. Execute then encodes the inputs into one
 * row and, until the result arrives, answers the server's callback, more_blob and next requests.
 * It then decodes the output row, pulls long values by more_blob, and reads each returned table
 * batch by batch into a RecordSet. All of this lives in a shared CommandState. Its serial rises on
 * every prepare and execute, so a RemoteBlobReader still holding a weak reference can tell when
 * its results are gone. The channel generation stored with the handle makes isPrepared false after
 * the channel moves to another generation.
 */
#include "core/wire/ServerMethodCommand.h"

#include "core/data/RecordSet.h"
#include "core/wire/ClientChannel.h"
#include "core/wire/DataSnapConnection.h"
#include "core/wire/ParameterCodec.h"
#include "core/wire/RowCodec.h"
#include "core/wire/TableCodec.h"
#include "core/wire/ValueCodec.h"
#include "core/wire/WireChoices.h"
#include "core/wire/WireStream.h"

#include <cstring>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;

namespace morvex::wire {

// Owned by the command through a shared_ptr; RemoteBlobReader holds it only weakly, so a reader
// never keeps a destroyed command's state alive.
struct CommandState
{
    QString text;
    // A negative handle means no prepare has succeeded since the last reset.
    int handle = -1;
    // The channel generation the handle was obtained on; isPrepared compares it with the channel's
    // current generation.
    quint64 generation = 0;
    std::vector<ParamSpec> params;
    std::vector<WireValue> values;
    // Counts executions; results of an earlier one are no longer valid.
    quint64 serial = 0;
};

namespace {

// A stream result read lazily: the part that came inline, then more_blob chunks as the reader
// asks for them.
class RemoteBlobReader : public WireStream
{
public:
    // Captures serial, generation and handle at creation so that fetch can later detect that they
    // changed. One blob handle is taken from the channel here and reused for every chunk of this
    // value.
    RemoteBlobReader(std::shared_ptr<ClientChannel> channel, const std::shared_ptr<CommandState> &state,
        int ordinal, QByteArray first, bool more)
        : m_channel(std::move(channel))
        , m_state(state)
        , m_serial(state->serial)
        , m_generation(state->generation)
        , m_handle(state->handle)
        , m_ordinal(ordinal)
        , m_blobHandle(m_channel->nextBlobHandle())
        , m_buffer(std::move(first))
        , m_more(more)
    {
    }

    // Drains the buffered chunk first and fetches another only when it is empty and more was
    // announced. A 10-byte buffer read with maxSize 25 copies 10 bytes, fetches, then copies up to
    // 15 more. A short count therefore means the value ended, and 0 means nothing is left.
    qint64 read(char *data, qint64 maxSize) override
    {
        qint64 total = 0;
        while (total < maxSize) {
            if (m_pos < m_buffer.size()) {
                const qint64 n = std::min<qint64>(maxSize - total, m_buffer.size() - m_pos);
                std::memcpy(data + total, m_buffer.constData() + m_pos, size_t(n));
                m_pos += qsizetype(n);
                total += n;
                continue;
            }
            if (!m_more)
                break;
            fetch();
        }
        return total;
    }

private:
    // Refuses to fetch when the command was destroyed, executed or prepared again (serial
    // changed), or the channel moved to a new generation, because the server's handle would then
    // name other results.
    void fetch()
    {
        const auto state = m_state.lock();
        if (!state || state->serial != m_serial || m_channel->generation() != m_generation)
            throw WireError(u"The stream is no longer available: its command was executed again or closed"_s);
        bool last = false;
        // Requests the next chunk of a parameter value (row 0, parameter kind true, row handle 0)
        // at this ordinal. The buffer is replaced rather than appended, so read's position
        // restarts at 0.
        m_buffer = m_channel->guarded(
            [&] { return pullBlobChunk(*m_channel, m_handle, m_blobHandle, 0, m_ordinal, true, 0, last); });
        m_pos = 0;
        m_more = !last;
    }

    std::shared_ptr<ClientChannel> m_channel;
    std::weak_ptr<CommandState> m_state;
    quint64 m_serial;
    quint64 m_generation;
    int m_handle;
    int m_ordinal;
    int m_blobHandle;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_more;
};

// Narrows a protocol integer to int; for example 3000000000 exceeds the int range and raises a
// ProtocolError naming the field.
int intOf(const Node &node, const char *what)
{
    const qint64 v = node.asInteger(what);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw ProtocolError(u"%1 out of range"_s.arg(QLatin1StringView(what)));
    return int(v);
}

} // namespace

} // namespace morvex::wire

namespace morvex {

using namespace wire;

// Only stores the text; nothing is sent until prepare.
ServerMethodCommand::ServerMethodCommand(DataSnapConnection &connection, QString text)
    : m_channel(connection.channel())
    , m_state(std::make_shared<CommandState>())
{
    m_state->text = std::move(text);
}

// Sends command_close only for a handle still valid on the current channel generation. Any failure
// is absorbed so the destructor never throws, and the channel is abandoned instead.
ServerMethodCommand::~ServerMethodCommand()
{
    if (!isPrepared())
        return;
    try {
        m_channel->send(request("command_close", QByteArray::number(m_state->handle)));
        m_channel->commandClosed(m_state->handle);
    } catch (...) {
        // The connection is gone; so is the command on the server.
        m_channel->abandon();
    }
}

const QString &ServerMethodCommand::text() const
{
    return m_state->text;
}

bool ServerMethodCommand::isPrepared() const
{
    // All three must hold: a handle exists, it came from the channel's current generation, and the
    // channel is open.
    return m_state->handle >= 0 && m_state->generation == m_channel->generation() && m_channel->isOpen();
}

int ServerMethodCommand::handle() const
{
    // A stored handle from an earlier generation is reported as -1.
    return isPrepared() ? m_state->handle : -1;
}

const std::vector<ParamSpec> &ServerMethodCommand::parameters() const
{
    return m_state->params;
}

// Does nothing when already prepared. Otherwise it clears the handle, parameters and values and
// bumps the serial first, so a failed prepare leaves the command unprepared and earlier stream
// readers invalid.
void ServerMethodCommand::prepare()
{
    CommandState &s = *m_state;
    if (isPrepared())
        return;
    s.handle = -1;
    s.params.clear();
    s.values.clear();
    ++s.serial;
    MessageWriter w;
    // The prepare request's leading fields are the handle -1 and false, followed by the command
    // type and the text.
    w.beginRequest("prepare")
        .raw("-1,false,")
        .string(QString(kServerMethodCommandType))
        .raw(",")
        .string(s.text)
        .endRequest();
    const QByteArray message = w.take();
    m_channel->guarded([&] {
        m_channel->send(message);
        const Node answer = m_channel->receive();
        if (answer.firstKey() == u"error")
            throwRemoteError(answer);
        const Node *result = answer.member(u"result");
        if (!result || !result->isArray())
            throw ProtocolError(u"Unexpected answer to prepare: \"%1\""_s.arg(answer.firstKey()));
        int handle = -1;
        std::vector<ParamSpec> params;
        // The result array's parts may arrive in any order; a repeated handle or parameters part
        // replaces the earlier one.
        for (const Node &part : result->items) {
            if (const Node *h = part.member(u"handle"))
                handle = intOf(h->item(0, "command handle"), "command handle");
            else if (const Node *p = part.member(u"parameters"))
                params = parseParameters(*p);
        }
        // State is committed only after a usable handle is known, so an answer without one leaves
        // the command unprepared.
        if (handle < 0)
            throw ProtocolError(u"The answer to prepare carries no command handle"_s);
        s.handle = handle;
        s.params = std::move(params);
        s.generation = m_channel->generation();
        m_channel->commandOpened(handle);
    });
}

const WireValue &ServerMethodCommand::value(int position) const
{
    // Valid positions run from 0 to valueCount() - 1. With three values, position 3 throws.
    if (position < 0 || position >= int(m_state->values.size()))
        throw WireError(u"No value at position %1 of %2 (%3 values)"_s.arg(position)
                            .arg(m_state->text)
                            .arg(m_state->values.size()));
    return m_state->values[size_t(position)];
}

int ServerMethodCommand::valueCount() const
{
    return int(m_state->values.size());
}

void ServerMethodCommand::execute(const std::vector<WireValue> &values)
{
    // Execute needs a live prepared handle; it does not prepare on its own.
    if (!isPrepared())
        throw WireError(u"The command %1 is not prepared on an open connection"_s.arg(m_state->text));
    // A local shared_ptr copy is handed to the stream readers created below and keeps the state
    // alive for this call.
    const std::shared_ptr<CommandState> state = m_state;
    CommandState &s = *state;
    // Fewer values than parameters is allowed; the missing trailing inputs go as null at the check
    // below.
    if (values.size() > s.params.size())
        throw WireError(
            u"%1 takes %2 parameters, %3 given"_s.arg(s.text).arg(s.params.size()).arg(values.size()));

    // The earlier results go now, whatever happens to this execution.
    s.values.clear();
    // Clearing and bumping the serial before sending makes any stream reader from the previous
    // execution fail even if this one throws.
    ++s.serial;

    // Chunks are kept a reserve smaller than the buffer, presumably to leave room for the data
    // block framing around them.
    const int chunkSize = kDefaultBufferBytes - kChunkReserve;
    // Input values too long for the row, keyed by parameter ordinal; their remainder is sent as
    // the server asks with more_blob.
    std::map<int, std::unique_ptr<OutgoingBlob>> outgoing;
    RowWriter row;
    for (size_t i = 0; i < s.params.size(); ++i) {
        const ParamSpec &spec = s.params[i];
        // Outputs and missing inputs are written as null so that the row has exactly one cell per
        // parameter.
        if (!sendsValue(spec.direction) || i >= values.size()) {
            row.writeNull();
            continue;
        }
        if (spec.type == DataType::Table && !values[i].isNull())
            throw WireError(u"Parameter \"%1\": sending tables is not supported"_s.arg(spec.name));
        // The inline room shrinks as the row grows, so later long values are more likely to need
        // more_blob.
        auto rest
            = encodeValue(row, spec, values[i], inlineCapacity(row.size(), kDefaultBufferBytes), chunkSize);
        if (rest)
            outgoing.emplace(int(i), std::move(rest));
    }
    MessageWriter w;
    w.beginRequest("execute").raw("{\"handle\":[").integer(s.handle).raw("]}");
    // The parameter row is sent only when the method has parameters.
    if (!s.params.empty())
        w.raw(",").dataBlock(row.size(), row.bytes().constData(), row.size());
    w.endRequest();
    const QByteArray message = w.take();

    std::vector<TableMeta> tables;
    try {
        std::vector<WireValue> results = m_channel->guarded([&] {
            m_channel->send(message);
            Node answer;
            for (;;) {
                answer = m_channel->receive();
                const QString key = answer.firstKey();
                if (key == u"result")
                    break;
                if (key == u"error")
                    throwRemoteError(answer);
                // The loop answers server requests until a result or an error arrives; a remote
                // error is thrown from inside the guarded call.
                if (key == u"callback") {
                    // No callback of this client does anything; an empty answer lets the server go on.
                    m_channel->send(MessageWriter().dataBlock(4, "null", 4).take());
                } else if (key == u"more_blob") {
                    // The ordinal sits at index 3 of the more_blob array, the same place the
                    // server writes it when pulling an input.
                    const int ordinal
                        = intOf(answer.firstValue().item(3, "more_blob ordinal"), "more_blob ordinal");
                    bool last = true;
                    QByteArray chunk;
                    // An ordinal with no pending value leaves last true and the chunk empty, so a
                    // final empty block is sent.
                    if (auto it = outgoing.find(ordinal); it != outgoing.end())
                        chunk = it->second->nextChunk(chunkSize, last);
                    // A negative count marks the final chunk: a 500-byte last chunk goes with
                    // count -500, a middle one with 500.
                    const qint64 count = last ? -chunk.size() : chunk.size();
                    m_channel->send(
                        MessageWriter().dataBlock(count, chunk.constData(), chunk.size(), true).take());
                } else if (key == u"next") {
                    // next is answered with an empty data block.
                    m_channel->send(MessageWriter().dataBlock(0, nullptr, 0).take());
                }
                // metadata and anything unknown: read and dropped.
            }

            const Node &result = answer.firstValue();
            if (!result.isArray())
                throw ProtocolError(u"An execute result that is not an array"_s);
            // Only the last data part is kept as the output row. Table parts are collected in
            // order, and that order later pairs them with table cells.
            const Node *outRow = nullptr;
            for (const Node &part : result.items) {
                if (const Node *d = part.member(u"data"))
                    outRow = d;
                else if (const Node *t = part.member(u"table"))
                    tables.push_back(parseTableMeta(*t));
                else if (const Node *p = part.member(u"parameters")) {
                    std::vector<ParamSpec> changed = parseParameters(*p);
                    // The server may resend the parameter list, but only with the same count; the
                    // old list is replaced.
                    if (changed.size() != s.params.size())
                        throw ProtocolError(
                            u"The server changed the number of parameters of %1"_s.arg(s.text));
                    s.params = std::move(changed);
                }
            }
            // Every table's first batch follows the result; read them all before asking for more.
            std::vector<RawBlock> firstBatches;
            // The server writes each table's first batch right after the result, in table order,
            // so all of them must be read before any next or more_blob.
            for (size_t t = 0; t < tables.size(); ++t) {
                const Node batch = m_channel->receive();
                if (batch.firstKey() == u"error")
                    throwRemoteError(batch);
                if (batch.firstKey() != u"data")
                    throw ProtocolError(
                        u"Expected the first batch of a table, got \"%1\""_s.arg(batch.firstKey()));
                firstBatches.push_back(rawBlockOf(batch.firstValue(), "table batch"));
            }

            // Positions that receive nothing stay null.
            std::vector<WireValue> received(s.params.size());
            std::vector<int> tableSlots;
            bool receives = false;
            for (const ParamSpec &spec : s.params)
                receives = receives || receivesValue(spec.direction);
            // A method with outputs must send a row; a method with none may omit it.
            if (receives && !outRow)
                throw ProtocolError(u"The result of %1 carries no values"_s.arg(s.text));
            if (outRow) {
                const RawBlock block = rawBlockOf(*outRow, "result row");
                RowReader reader(block.bytes);
                for (size_t i = 0; i < s.params.size(); ++i) {
                    const ParamSpec &spec = s.params[i];
                    if (reader.atEnd())
                        throw ProtocolError(
                            u"The result row of %1 ends after %2 of its %3 values"_s.arg(s.text).arg(i).arg(
                                s.params.size()));
                    // Every cell is decoded, including those of input-only positions.
                    DecodedParam d = decodeValue(reader.next(), spec);
                    if (d.table) {
                        tableSlots.push_back(int(i));
                    } else if (d.more && formOf(spec) == ValueForm::Stream) {
                        received[i] = WireValue::stream(std::make_shared<RemoteBlobReader>(
                            m_channel, state, int(i), std::move(d.partial), true));
                    } else if (d.more) {
                        QByteArray bytes = std::move(d.partial);
                        const int blobHandle = m_channel->nextBlobHandle();
                        for (bool last = false; !last;)
                            bytes
                                += pullBlobChunk(*m_channel, s.handle, blobHandle, 0, int(i), true, 0, last);
                        received[i] = finishText(spec, bytes);
                    } else {
                        received[i] = std::move(d.value);
                    }
                }
                if (!reader.atEnd())
                    throw ProtocolError(
                        u"The result row of %1 has more values than its %2 parameters"_s.arg(s.text).arg(
                            s.params.size()));
            }
            // Table cells in the row and table announcements must match one to one; tables[t]
            // fills the t-th table cell by position.
            if (tableSlots.size() != tables.size())
                throw ProtocolError(u"The result of %1 announces %2 tables for %3 table values"_s.arg(s.text)
                                        .arg(tables.size())
                                        .arg(tableSlots.size()));

            for (size_t t = 0; t < tables.size(); ++t) {
                const TableMeta &meta = tables[t];
                auto set = std::make_shared<RecordSet>();
                TableDecoder decoder(meta.columns, *set);
                // Fetches the rest of a long table cell at row r and column. It uses table kind
                // (false) and this reader's row handle, loops until the last chunk, and takes a
                // new blob handle per cell.
                const TableDecoder::FetchRest fetchRest = [&](int r, int column) {
                    QByteArray rest;
                    const int blobHandle = m_channel->nextBlobHandle();
                    for (bool last = false; !last;)
                        rest += pullBlobChunk(
                            *m_channel, s.handle, blobHandle, r, column, false, meta.rowHandle, last);
                    return rest;
                };
                RawBlock batch = std::move(firstBatches[t]);
                // Asks for the batch that starts at row `position` of this reader.
                const auto sendNext = [&](int position) {
                    MessageWriter next;
                    next.beginRequest("next")
                        .integer(meta.rowHandle)
                        .raw(",")
                        .integer(position)
                        .raw(",")
                        .integer(s.handle)
                        .endRequest();
                    m_channel->send(next.take());
                };
                for (;;) {
                    // Ask for the next batch before decoding this one, so that the server
                    // encodes while the client decodes; not when a cell here still needs
                    // more_blob, whose answer must come first.
                    bool continued = false;
                    const int rows
                        = decoder.scanBatch(batch.bytes.constData(), batch.bytes.size(), continued);
                    // Early requests go out only when more batches follow (count > 0) and no cell
                    // of this batch awaits more_blob.
                    const bool early = batch.count > 0 && !continued;
                    if (early)
                        sendNext(decoder.rowCount() + rows);
                    decoder.decodeBatch(batch.bytes.constData(), batch.bytes.size(), fetchRest);
                    // The server sends the final batch with a count of zero or less, so no further
                    // next is sent after it.
                    if (batch.count <= 0)
                        break;
                    if (!early)
                        sendNext(decoder.rowCount());
                    const Node reply = m_channel->receive();
                    if (reply.firstKey() == u"error")
                        throwRemoteError(reply);
                    if (reply.firstKey() != u"data")
                        throw ProtocolError(u"Expected a table batch, got \"%1\""_s.arg(reply.firstKey()));
                    // Each later batch replaces the previous one and is handled by the same loop.
                    batch = rawBlockOf(reply.firstValue(), "table batch");
                }
                received[size_t(tableSlots[t])] = WireValue::table(std::move(set));
            }
            return received;
        });
        // Values are stored only when the whole result, tables included, was read.
        s.values = std::move(results);
    } catch (...) {
        s.values.clear();
        ++s.serial;
        closeReaders(tables);
        throw;
    }
    closeReaders(tables);
}

// Queues one reader_close per table for the channel to send later, and queues nothing when the
// channel is no longer open.
void ServerMethodCommand::closeReaders(const std::vector<wire::TableMeta> &tables)
{
    // A DataSnap client sends reader_close with its next request.
    if (!m_channel->isOpen())
        return;
    for (const TableMeta &meta : tables)
        m_channel->defer(request(
            "reader_close", QByteArray::number(meta.rowHandle) + ',' + QByteArray::number(m_state->handle)));
}

} // namespace morvex
