// bench_wire [rows=100000] [runs=7]
// Moves a stock-list shaped table from DataSnapServer over loopback into a RecordSet with the
// client (prepare once, execute per run: every batch pulled with next), and in the same run
// pushes the same number of bytes through a bare loopback socket: the floor. Prints medians,
// their ratio and the server's batch size, also as "sample <key> <value> <unit>" lines.

#include "StockTable.h"

#include "core/data/RecordSet.h"
#include "core/wire/DataSnapConnection.h"
#include "core/wire/DataSnapServer.h"
#include "core/wire/ServerMethodCommand.h"
#include "core/wire/ServerMethodRegistry.h"
#include "core/wire/TableCodec.h"
#include "core/wire/WireChoices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <future>
#include <sys/resource.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace morvex;

namespace {

// Times a stock-shaped table served by DataSnapServer and read by a client, against the same byte
// count through a bare socket. main first runs the codec alone, encoding the table into batches
// and decoding them into a fresh RecordSet, to learn the payload size and batch count. It then
// serves the same shared table through StockRegistry, whose single method returns it whatever the
// input. Each run executes the prepared ServerMethodCommand and then calls loopbackFloorMs with
// that payload and the server's batch threshold as the piece size. Medians of wall-clock time and
// process CPU time feed both the prose lines and the sample lines.
class StockRegistry : public ServerMethodRegistry
{
public:
    explicit StockRegistry(std::shared_ptr<RecordSet> table)
        : m_table(std::move(table))
    {
        // Index 0 is the kod input and index 1 is the Return slot that invoke fills; find hands
        // out a pointer to this member, so the registry must outlive the server.
        m_signature = { u"TServerMethods1.StokAraOrvex"_s,
            { { u"kod"_s, DataType::WideString, 0, Direction::In },
                { kReturnParameterName, DataType::Table, 0, Direction::Return } } };
    }
    const MethodSignature *find(QStringView name) const override
    {
        // Only this one name is served, compared ignoring case; any other name yields nullptr.
        return name.compare(m_signature.name, Qt::CaseInsensitive) == 0 ? &m_signature : nullptr;
    }
    void invoke(const MethodSignature &, std::vector<WireValue> &params) const override
    {
        // kod at index 0 is never read, so every call answers with the same table.
        params[1] = WireValue::table(m_table);
    }

private:
    std::shared_ptr<RecordSet> m_table;
    MethodSignature m_signature;
};

// CPU time of the whole process (every thread) in ms: steadier than the clock on a busy machine.
double processCpuMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds of user and system time are summed separately and then scaled to
    // ms: 1 s user plus 250,000 µs system gives 1000 + 250 = 1250 ms.
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // The argument is a copy, so sorting leaves the caller's samples in order. With 7 runs this is
    // index 3, the fourth smallest; with an even count it is the upper of the two middle values.
    return v[v.size() / 2];
}

// The same bytes through a bare socket: the peer writes `total` bytes in batch-sized pieces as
// soon as it gets a one-byte request; the clock runs from the request to the last byte read.
double loopbackFloorMs(qint64 total, int piece, double &cpuMs)
{
    // The peer sends its ephemeral port through the promise, and port.get() blocks the client
    // until listen has happened.
    std::promise<quint16> listening;
    auto port = listening.get_future();
    std::thread peer([&] {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        listening.set_value(server.serverPort());
        server.waitForNewConnection(10'000);
        std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Nothing is sent before the one-byte request, so the client's timer, started just before
        // that request, covers every byte.
        while (s->bytesAvailable() == 0)
            s->waitForReadyRead(10'000);
        s->readAll();
        const QByteArray chunk(piece, 'x');
        for (qint64 sent = 0; sent < total;) {
            // The last piece is trimmed: total 2500 with piece 1000 writes 1000, 1000, then 500.
            const qint64 n = std::min<qint64>(piece, total - sent);
            s->write(chunk.constData(), n);
            sent += n;
            // Flushing once more than four pieces are queued keeps the peer from buffering the
            // whole payload in memory before the socket takes it.
            if (s->bytesToWrite() > 4 * piece)
                s->waitForBytesWritten(10'000);
        }
        // Drain everything before waiting for the close, or the closing wait could cut off unsent
        // bytes.
        while (s->bytesToWrite() > 0)
            s->waitForBytesWritten(10'000);
        s->waitForReadyRead(10'000); // until the reader closes
    });
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port.get());
    client.waitForConnected(10'000);
    client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QElapsedTimer timer;
    timer.start();
    // The timer and CPU baseline start after connecting, so connection setup is left out.
    const double cpu0 = processCpuMs();
    client.write("x", 1);
    client.waitForBytesWritten(10'000);
    qint64 got = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (got < total) {
        if (client.bytesAvailable() == 0)
            client.waitForReadyRead(10'000);
        // Only the byte count is checked, not the content; the 64 KiB buffer is reused for every
        // read.
        got += client.read(buffer.data(), buffer.size());
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Process-wide CPU, so this includes the peer thread's writing as well as this thread's
    // reading.
    cpuMs = processCpuMs() - cpu0;
    client.close();
    // Closing first lets the peer's final waitForReadyRead return, so the join does not hang.
    peer.join();
    return ms;
}

void sample(const char *key, double value, const char *unit)
{
    std::printf("sample %s %.3f %s\n", key, value, unit);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for a non-numeric argument.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;

    auto table = test::makeStockTable(rows);
    DataSnapServerOptions options;
    // One threshold is used as the encoder's batch size, the server's option and the floor's piece
    // size, so all three move pieces of the same size.
    const int threshold = options.effectiveBatchThreshold();

    // What the table weighs on the wire, and the codec alone on each side.
    qint64 payload = 0;
    int batches = 0;
    std::vector<QByteArray> encoded;
    std::vector<double> encodeMs, decodeMs;
    for (int run = 0; run < runs; ++run) {
        double cpu = processCpuMs();
        wire::TableEncoder encoder(
            *table, threshold, [&](qsizetype offset) { return options.inlineCapacity(offset); });
        std::vector<wire::TableEncoder::PendingCell> pending;
        // Cleared every run, so after the loop it holds only the last run's batches.
        encoded.clear();
        while (!encoder.atEnd())
            encoded.push_back(encoder.nextBatch(pending));
        encodeMs.push_back(processCpuMs() - cpu);
        cpu = processCpuMs();
        RecordSet set;
        // The decoder gets the encoder's column list, so both sides agree on the layout without a
        // wire announcement.
        wire::TableDecoder decoder(encoder.columns(), set);
        for (const QByteArray &b : encoded)
            decoder.decodeBatch(b.constData(), b.size(), {});
        decodeMs.push_back(processCpuMs() - cpu);
    }
    // Payload and batch count come from the last codec run.
    for (const QByteArray &b : encoded)
        payload += b.size();
    batches = int(encoded.size());

    StockRegistry registry(table);
    // The server gets the same options, so its batches match the threshold measured above.
    DataSnapServer server(registry, options);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    DataSnapConnection connection;
    connection.setHostName(u"127.0.0.1"_s);
    connection.setPort(QString::number(server.serverPort()));
    connection.open();
    ServerMethodCommand command(connection, u"TServerMethods1.StokAraOrvex"_s);
    // Prepared once outside the loop, so each timed run is execute plus reading the result.
    command.prepare();

    std::vector<double> wireMs, floorMs, wireCpu, floorCpu;
    std::size_t storage = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = processCpuMs();
        // The argument only fills kod; StockRegistry ignores it.
        command.execute({ WireValue::text(u"FREN"_s) });
        const auto &set = command.value(1).toTable();
        wireMs.push_back(double(t.nsecsElapsed()) / 1e6);
        wireCpu.push_back(processCpuMs() - cpu0);
        // 32 is the column count of the table that makeStockTable builds; a short or wrong result
        // stops the run before timings are reported.
        if (set->rowCount() != rows || set->fieldCount() != 32) {
            std::fprintf(stderr, "wrong table: %d rows\n", set->rowCount());
            return 1;
        }
        storage = set->storageBytes();
        double cpu = 0;
        // A floor run follows each wire run, so both see the same machine load.
        floorMs.push_back(loopbackFloorMs(payload, threshold, cpu));
        floorCpu.push_back(cpu);
    }
    connection.close();

    // For example, a wire median of 120 ms against a floor of 30 ms gives a ratio of 4.0.
    const double wire = median(wireMs), floor = median(floorMs);
    std::printf(
        "table: %d rows x 32 columns, %lld payload bytes in %d batches of ~%d bytes (batch threshold)\n",
        rows, static_cast<long long>(payload), batches, threshold);
    std::printf("wire transfer into a RecordSet: %.1f ms (median of %d)\n", wire, runs);
    std::printf("raw loopback floor, same bytes: %.1f ms\n", floor);
    std::printf("ratio wire / floor: %.1f\n", wire / floor);
    std::printf("process CPU time (all threads): wire %.1f ms, floor %.1f ms, ratio %.1f\n", median(wireCpu),
        median(floorCpu), median(wireCpu) / median(floorCpu));
    std::printf("codec alone (CPU): server encode %.1f ms, client decode into RecordSet %.1f ms\n",
        median(encodeMs), median(decodeMs));
    std::printf("record set storage: %.1f MB for %.1f MB on the wire\n", double(storage) / 1e6,
        double(payload) / 1e6);
    sample("wire.table_ms", wire, "ms");
    sample("wire.floor_ms", floor, "ms");
    sample("wire.ratio", wire / floor, "x");
    sample("wire.table_cpu_ms", median(wireCpu), "ms");
    sample("wire.floor_cpu_ms", median(floorCpu), "ms");
    sample("wire.batch_threshold", threshold, "bytes");
    sample("wire.payload_bytes", double(payload), "bytes");
    sample("wire.encode_ms", median(encodeMs), "ms");
    sample("wire.decode_ms", median(decodeMs), "ms");
    return 0;
}
