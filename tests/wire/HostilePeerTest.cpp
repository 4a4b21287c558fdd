// The server against peers that try to exhaust it: requests pipelined and never read, held
// results past the server's budget, connections that never say connect or never send a whole
// request, and a full server asked for one more place.

#include "StockTable.h"
#include "TestPeer.h"
#include "TestRegistry.h"

#include "core/data/RecordSet.h"
#include "core/wire/DataSnapServer.h"
#include "core/wire/ServerEvents.h"
#include "core/wire/WireChoices.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

const QByteArray kConnect = "{\"method\":\"connect\",\"params\":[{}]}";

// Bytes a peer manages to send on a non-blocking socket before the server stops taking them
// (nothing accepted for half a second), at most `limit`. The peer never reads.
qint64 bytesAcceptedWithoutReading(quint16 port, const QByteArray &request, qint64 limit)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray burst;
    while (burst.size() < 64 * 1024)
        burst += request;
    qint64 sent = 0;
    qsizetype offset = 0;
    while (sent < limit) {
        const ssize_t n = ::send(fd, burst.constData() + offset, size_t(burst.size() - offset), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            offset = (offset + n) % burst.size();
            continue;
        }
        pollfd p { fd, POLLOUT, 0 };
        if (::poll(&p, 1, 500) <= 0 || (p.revents & (POLLERR | POLLHUP)))
            break;
    }
    ::close(fd);
    return sent;
}

// A peer pipelining requests whose replies it never reads is held back by TCP: the server stops
// reading while its replies wait, instead of buffering the requests.
TEST(WireHostilePeer, PipelinedRequestsWhoseRepliesAreNeverReadAreHeldBack)
{
    TestRegistry registry;
    DataSnapServer server(registry);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // The metadata command: a reply of a kilobyte for a request of 85 bytes.
    const QByteArray metaData = "{\"method\":\"execute\",\"params\":[{\"fields\":[-1,false,\"Dbx.MetaData\","
                                "\"GetDatabase\"]}]}";
    const qint64 limit = 512LL * 1024 * 1024;
    const qint64 sent = bytesAcceptedWithoutReading(server.serverPort(), kConnect + metaData, limit);
    // The system's socket buffers on both sides, a few megabytes; without back-pressure the
    // server takes all it is sent.
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, 64LL * 1024 * 1024);

    RawClient other(server.serverPort());
    other.peer().write(kConnect);
    EXPECT_EQ(other.peer().readMessage().firstKey(), u"result"_s) << "others are served meanwhile";
}

TEST(WireHostilePeer, ConnectionWithoutConnectIsClosedAfterTheConnectTimeout)
{
    TestRegistry registry;
    DataSnapServerOptions options;
    options.connectTimeout = std::chrono::milliseconds(300);
    DataSnapServer server(registry, options);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    RawClient bare(server.serverPort());
    bare.peer().write(QByteArray(wire::kFilterQuery, 5));
    EXPECT_TRUE(bare.closedWithin(3000)) << "a bare handshake holds no place";

    // Requests other than connect do not make up for it.
    RawClient chatty(server.serverPort());
    chatty.peer().write("{\"method\":\"vendor_property\",\"params\":[\"x\"]}");
    EXPECT_EQ(chatty.peer().readMessage().firstKey(), u"result"_s);
    EXPECT_TRUE(chatty.closedWithin(3000));

    RawClient client(server.serverPort());
    client.peer().write(kConnect);
    EXPECT_EQ(client.peer().readMessage().firstKey(), u"result"_s);
    EXPECT_FALSE(client.closedWithin(900)) << "a connected client stays until its idle time-out";
}

TEST(WireHostilePeer, OnlyCompleteRequestsKeepAConnectionFromItsIdleTimeout)
{
    TestRegistry registry;
    DataSnapServerOptions options;
    options.idleTimeout = std::chrono::milliseconds(400);
    DataSnapServer server(registry, options);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    // Messages that are no request, and requests the server skips, every 100 ms.
    for (const QByteArray &filler :
        { QByteArray("{}"), QByteArray("{\"method\":\"frobnicate\",\"params\":[]}") }) {
        RawClient peer(server.serverPort());
        peer.peer().write(kConnect);
        peer.peer().readMessage();
        bool closed = false;
        for (int i = 0; i < 30 && !closed; ++i) {
            peer.peer().write(filler);
            closed = peer.closedWithin(100);
        }
        EXPECT_TRUE(closed) << filler.toStdString();
    }

    // A real request every 100 ms keeps it open past the idle time-out.
    RawClient client(server.serverPort());
    client.peer().write(kConnect);
    client.peer().readMessage();
    for (int i = 0; i < 10; ++i) {
        client.peer().write("{\"method\":\"vendor_property\",\"params\":[\"x\"]}");
        ASSERT_EQ(client.peer().readMessage().firstKey(), u"result"_s) << i;
        QThread::msleep(100);
    }
}

class RecordedEvents : public ServerEvents
{
public:
    void connectionOpened(const QString &) override { }
    void connectionClosed(const QString &, std::chrono::milliseconds, int) override { }
    void connectRefused(const QString &, const QString &) override { ++refused; }
    void connectionLimited(const QString &, const QString &) override { ++limited; }
    void callFinished(const CallReport &) override { }

    std::atomic<int> refused { 0 };
    std::atomic<int> limited { 0 };
};

std::unique_ptr<QTcpSocket> socketFrom(const QString &from, quint16 port)
{
    auto s = std::make_unique<QTcpSocket>();
    s->bind(QHostAddress(from));
    s->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(s->waitForConnected(5000));
    return s;
}

// Connects as a client and answers whether the server said yes.
bool connectAs(QTcpSocket &socket, const QByteArray &user)
{
    socket.write("{\"method\":\"connect\",\"params\":[{\"DSAuthenticationUser\":\"" + user + "\"}]}");
    QByteArray reply;
    while (!reply.contains('}') && socket.waitForReadyRead(5000))
        reply += socket.readAll();
    return reply.startsWith("{\"result\"");
}

bool closedWithin(QTcpSocket &socket, int ms)
{
    QDeadlineTimer deadline(ms);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        socket.readAll();
    }
    return socket.state() != QAbstractSocket::ConnectedState;
}

// When every place is taken, a new client takes the place of the oldest connection that never
// authenticated; when none is left, it is refused at once, and the log says it was the cap.
TEST(WireHostilePeer, FullServerGivesTheOldestUnauthenticatedPlaceToANewClient)
{
    TestRegistry registry;
    RecordedEvents events;
    DataSnapServerOptions options;
    options.maxConnections = 4;
    options.events = &events;
    options.onConnect = [](const ConnectRequest &request) -> std::any {
        for (const auto &[key, value] : request.properties)
            if (key == u"DSAuthenticationUser")
                return value;
        return QString();
    };
    options.authenticated
        = [](const std::any &binding) { return !std::any_cast<QString>(binding).isEmpty(); };
    DataSnapServer server(registry, options);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();

    auto user = socketFrom(u"127.0.0.2"_s, port);
    ASSERT_TRUE(connectAs(*user, "BAYI0"));
    auto bare = socketFrom(u"127.0.0.3"_s, port); // never says connect
    QThread::msleep(50);
    auto anonymous = socketFrom(u"127.0.0.4"_s, port);
    ASSERT_TRUE(connectAs(*anonymous, "")); // answered, but no user
    auto second = socketFrom(u"127.0.0.5"_s, port);
    ASSERT_TRUE(connectAs(*second, "BAYI3"));
    EXPECT_EQ(server.connectionCount(), 4);

    auto newcomer = socketFrom(u"127.0.0.6"_s, port);
    EXPECT_TRUE(closedWithin(*bare, 2000)) << "the oldest that never authenticated";
    EXPECT_TRUE(connectAs(*newcomer, "BAYI4"));
    auto next = socketFrom(u"127.0.0.7"_s, port);
    EXPECT_TRUE(closedWithin(*anonymous, 2000));
    EXPECT_TRUE(connectAs(*next, "BAYI5"));
    EXPECT_EQ(user->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(second->state(), QAbstractSocket::ConnectedState);

    // Everyone holding a place has logged in: the next one is closed without a word.
    auto late = socketFrom(u"127.0.0.8"_s, port);
    EXPECT_TRUE(closedWithin(*late, 2000));
    EXPECT_EQ(events.refused.load(), 0) << "no connect check refused anyone";
    // The server records a refusal after it has closed the socket, so the count may trail the close.
    QDeadlineTimer recorded(2000);
    while (events.limited.load() < 2 && !recorded.hasExpired())
        QThread::msleep(10);
    EXPECT_GE(events.limited.load(), 2);
}

// Raw client requests for a table of `rows` rows whose batches are left on the server.
int executeStockAndLeaveIt(RawClient &client, int rows)
{
    client.peer().write("{\"method\":\"prepare\",\"params\":[-1,false,\"DataSnap.ServerMethod\","
                        "\"TServerMethods1.Stock\"]}");
    const wire::Node prepared = client.peer().readMessage();
    const int handle = int(prepared.firstValue().items.at(0).member(u"handle")->items.at(0).number);
    const char row[] = { '\x62', char(rows >> 8), char(rows & 0xFF), '\xC0' };
    client.peer().write("{\"method\":\"execute\",\"params\":[{\"handle\":[" + QByteArray::number(handle)
        + "]},{\"data\":[4," + QByteArray(row, 4) + "]}]}");
    EXPECT_EQ(client.peer().readMessage().firstKey(), u"result"_s);
    client.peer().readMessage(); // the first batch
    return handle;
}

bool nextAnswers(RawClient &client, int handle)
{
    client.peer().write("{\"method\":\"next\",\"params\":[1,0," + QByteArray::number(handle) + "]}");
    return client.peer().readMessage().firstKey() == u"data"_s;
}

// Results held by different connections share the server's budget: past it the oldest go,
// whichever connection holds them, even while that connection sends nothing.
TEST(WireHostilePeer, HeldResultsOfAllConnectionsShareTheBudget)
{
    const qint64 oneResult = qint64(makeStockTable(3000)->storageBytes());
    TestRegistry registry;
    DataSnapServerOptions options;
    options.maxHeldResultBytes = oneResult * 5 / 2; // two results fit, three do not
    DataSnapServer server(registry, options);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    RawClient a(server.serverPort());
    RawClient b(server.serverPort());
    a.peer().write(kConnect);
    a.peer().readMessage();
    b.peer().write(kConnect);
    b.peer().readMessage();

    const int first = executeStockAndLeaveIt(a, 3000);
    const int second = executeStockAndLeaveIt(b, 3000);
    const int third = executeStockAndLeaveIt(b, 3000);
    EXPECT_FALSE(nextAnswers(a, first)) << "the oldest result went";
    EXPECT_TRUE(nextAnswers(b, second));
    EXPECT_TRUE(nextAnswers(b, third));
}

} // namespace
