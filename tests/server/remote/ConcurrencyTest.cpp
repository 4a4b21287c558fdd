/*
 * Runs the server from ServerHarness under concurrent and misbehaving connections. Twenty threads
 * edit one basket at once, a half-written request holds one socket open, a relay drops its client
 * in the middle of a call, and one dealer probes the numbers of another account's new documents.
 * Each test drives the server through TServerMethods1Client proxies. It then reads the final state
 * straight from server.storage() or with SQL, instead of trusting the replies.
 */
#include "ServerHarness.h"

#include "core/wire/WireError.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace morvex;
using namespace morvex::test;

namespace {

// The account number passed to every basket and order call made with the DEMO-BAYI0 session; the
// storage checks read the same account.
constexpr int kDealer = 3;
constexpr int kClients = 20;
constexpr int kItemsPerClient = 5;

int col(const RecordSet &set, QStringView name)
{
    return set.fieldIndex(name);
}

} // namespace

// Twenty clients, each on its own connection, add, change and delete basket lines of one account
// at the same time; every client also adds to one shared item. Nothing may be lost or doubled.
TEST(ServerConcurrency, TwentyClientsEditOneBasketAtOnce)
{
    ServerHarness server;
    const TSonucBilgisi session = server.session(u"DEMO-BAYI0"_s);
    const int sharedItem = 7;
    std::atomic<int> failures { 0 };
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t) {
        // Each client owns a disjoint range of item numbers, 200 + t * 5 onward; for example, t =
        // 3 owns items 215 to 219.
        clients.emplace_back([&, t] {
            try {
                auto connection = server.connect();
                TServerMethods1Client proxy(*connection);
                const int first = 200 + t * kItemsPerClient;
                for (int i = 0; i < kItemsPerClient; ++i)
                    proxy.SepetEkle(copyOf(session), kDealer, first + i, {}, {}, 1, 18, 0, 0, 3, 0);
                // All twenty clients add item 7. The checks below expect a single row with
                // quantity 20, so the server must merge these adds and not lose any of them.
                proxy.SepetEkle(copyOf(session), kDealer, sharedItem, {}, {}, 1, 18, 0, 0, 3, 0);
                const RecordSet basket = proxy.SepetVer(kDealer);
                // The basket holds every client's lines, so each client acts only on rows whose
                // STOKNO falls in its own range.
                for (int r = 0; r < basket.rowCount(); ++r) {
                    const int stokno = basket.int32(r, col(basket, u"STOKNO"));
                    const int line = basket.int32(r, col(basket, u"SIRANO"));
                    // The first two items are deleted and the other three get quantity 10 + t, so
                    // every surviving line can be traced to the client that set it.
                    if (stokno == first || stokno == first + 1)
                        proxy.SepetSatirSil(copyOf(session), line, {});
                    else if (stokno >= first + 2 && stokno < first + kItemsPerClient)
                        proxy.SepetGuncelle(copyOf(session), kDealer, 0, {}, {}, 10 + t, 18, 0, 0, 3, line);
                }
            } catch (const std::exception &e) {
                // The exception is counted and reported here, because an exception escaping a
                // std::thread would call std::terminate.
                ++failures;
                ADD_FAILURE() << "client " << t << ": " << e.what();
            }
        });
    }
    for (std::thread &t : clients)
        t.join();
    // Stops before the state checks if any client failed, since partial runs would give misleading
    // counts.
    ASSERT_EQ(failures.load(), 0);

    const RecordSet basket = server.storage().basket().lines(kDealer);
    std::map<int, double> quantity;
    for (int r = 0; r < basket.rowCount(); ++r) {
        const int stokno = basket.int32(r, col(basket, u"STOKNO"));
        // A second row for the same item would mean an add that was doubled.
        EXPECT_EQ(quantity.count(stokno), 0u) << "item " << stokno << " twice";
        quantity[stokno] = basket.real(r, col(basket, u"MIKTAR"));
    }
    // 20 adds of quantity 1 each, summed into one line.
    EXPECT_DOUBLE_EQ(quantity[sharedItem], kClients) << "every client's add of the shared item counted once";
    for (int t = 0; t < kClients; ++t) {
        const int first = 200 + t * kItemsPerClient;
        EXPECT_EQ(quantity.count(first), 0u);
        EXPECT_EQ(quantity.count(first + 1), 0u);
        for (int i = 2; i < kItemsPerClient; ++i)
            EXPECT_DOUBLE_EQ(quantity[first + i], 10 + t) << "client " << t << " item " << i;
    }
}

TEST(ServerConcurrency, AStalledClientDoesNotHoldUpTheOthers)
{
    ServerHarness server;
    QTcpSocket stalled;
    stalled.connectToHost(u"127.0.0.1"_s, server.port());
    ASSERT_TRUE(stalled.waitForConnected(5000));
    // The request stops in the middle of a string and is never finished, so this socket stays
    // mid-message for the rest of the test.
    stalled.write(
        QByteArray("\x05\x05\x05\x05\x05", 5) + "{\"method\":\"prepare\",\"params\":[-1,false,\"Data");
    ASSERT_TRUE(stalled.waitForBytesWritten(5000));

    auto connection = server.connect();
    TServerMethods1Client proxy(*connection);
    // Answered while the stalled socket is still open, so the server is not blocked waiting for
    // that connection.
    EXPECT_EQ(proxy.EchoString(u"geçti"_s), u"geçti"_s);
    EXPECT_GT(proxy.SepetVer(kDealer).rowCount(), 0);
}

// The client's connection goes through this relay, which passes every byte on and hangs up on
// both sides right after forwarding the first execute request: the server gets the whole call
// but its caller is gone before the reply.
class HangUpRelay
{
public:
    // Binding to port 0 lets the kernel pick a free loopback port, which getsockname reads back.
    // The thread starts last, after m_port is set; any failure to listen throws.
    explicit HangUpRelay(quint16 serverPort)
        : m_serverPort(serverPort)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listen, 1) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("relay cannot listen");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    // The join blocks until run ends: at hang-up, at end of file on either side, or after 10 s
    // without traffic.
    ~HangUpRelay()
    {
        m_thread.join();
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }

private:
    void run()
    {
        // Exactly one client is accepted; the relay handles a single connection.
        const int client = ::accept(m_listen, nullptr, nullptr);
        const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(m_serverPort);
        // If either side cannot be set up, the relay closes both and ends, so the client's calls
        // fail.
        if (client < 0 || ::connect(upstream, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(upstream);
            return;
        }
        QByteArray seen;
        char buffer[65536];
        bool hangUp = false;
        while (!hangUp) {
            pollfd fds[] = { { client, POLLIN, 0 }, { upstream, POLLIN, 0 } };
            // Ten seconds without traffic in either direction ends the relay.
            if (::poll(fds, 2, 10000) <= 0)
                break;
            if (fds[0].revents) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                ::send(upstream, buffer, size_t(n), MSG_NOSIGNAL);
                seen.append(buffer, n);
                // The bytes are forwarded before this check, so the server holds the whole execute
                // request. A prepare request contains no "execute", so the relay keeps forwarding
                // until the execute arrives.
                hangUp = seen.contains("\"method\":\"execute\"") && seen.endsWith("]}");
            }
            if (fds[1].revents) {
                const ssize_t n = ::read(upstream, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                ::send(client, buffer, size_t(n), MSG_NOSIGNAL);
            }
        }
        ::close(client);
        ::close(upstream);
    }

    quint16 m_serverPort;
    quint16 m_port = 0;
    int m_listen = -1;
    std::thread m_thread;
};

TEST(ServerConcurrency, AClientThatVanishesMidCallLeavesTheDatabaseConsistent)
{
    ServerHarness server;
    const TSonucBilgisi session = server.session(u"DEMO-BAYI0"_s);
    // Counts the basket lines with SEC = 1 before the call; the checks below expect exactly this
    // many lines in a new order.
    const int selected = [&] {
        const RecordSet basket = server.storage().basket().lines(kDealer);
        int n = 0;
        for (int r = 0; r < basket.rowCount(); ++r)
            n += basket.int32(r, col(basket, u"SEC")) == 1;
        return n;
    }();
    const int ordersBefore = server.storage().orders().list(kDealer).rowCount();
    const int basketBefore = server.storage().basket().lines(kDealer).rowCount();
    {
        // The inner scope destroys the relay, which joins its thread, before any state is read.
        HangUpRelay relay(server.port());
        DataSnapConnection connection;
        connection.setHostName(u"127.0.0.1"_s);
        connection.setPort(QString::number(relay.port()));
        connection.setReadTimeout(10s);
        connection.open();
        TServerMethods1Client proxy(connection);
        // The call must throw, because the relay closes the connection before the reply arrives.
        EXPECT_ANY_THROW(proxy.SiparisKaydet(copyOf(session), kDealer, 2, 1, u"yarım"_s, 3, 1));
    }

    // Whether the server still runs the call or drops it with its caller, it is all or nothing:
    // one read snapshot sees either a new order holding every selected line and those lines gone
    // from the basket, or no new order and the basket as it was.
    auto &storage = server.storage();
    // BEGIN and COMMIT wrap the reads in one transaction, so the order list and the basket count
    // come from the same snapshot even if the server is still finishing the call.
    storage.database().exec("BEGIN");
    const RecordSet orders = storage.orders().list(kDealer);
    const int basketLines = storage.basket().lines(kDealer).rowCount();
    if (orders.rowCount() > ordersBefore) {
        ASSERT_EQ(orders.rowCount(), ordersBefore + 1);
        // Reads row 0 as the new order, so this relies on list returning the newest order first.
        EXPECT_EQ(orders.text(0, col(orders, u"VERENINNOTU")), u"yarım"_s);
        EXPECT_EQ(
            storage.orders().orderLines(kDealer, orders.int32(0, col(orders, u"IDNO"))).rowCount(), selected);
        EXPECT_EQ(basketLines, basketBefore - selected);
    } else {
        EXPECT_EQ(basketLines, basketBefore);
    }
    storage.database().exec("COMMIT");
    auto &db = server.storage().database();
    // Counts two things in one query: orders that have no lines, and order lines whose sepetsirano
    // still matches a basket row.
    server::SqliteStatement &orphans
        = db.prepare("SELECT (SELECT count(*) FROM siparis o WHERE NOT EXISTS (SELECT 1 FROM siparis_satir l "
                     "WHERE l.idno = o.idno)), "
                     "(SELECT count(*) FROM siparis_satir l JOIN sepet b ON b.sirano = l.sepetsirano)");
    ASSERT_TRUE(orphans.step());
    EXPECT_EQ(orphans.int32(0), 0) << "an order without lines";
    EXPECT_EQ(orphans.int32(1), 0) << "a line both ordered and still in the basket";
    // Resets the statement that prepare returned by reference, so it can be run again.
    orphans.reset();
}

// A dealer guesses the numbers of the orders and basket lines another account is about to
// create and reads their footers and deselects them as fast as it can. The account is part of
// the statement that reads or writes, so however the calls interleave nothing of the other
// account is read or changed.
TEST(ServerConcurrency, GuessedNumbersOfAnotherAccountsNewDocumentsReachNothing)
{
    constexpr int kOther = 4; // BAYI3
    constexpr int kOrders = 40;
    // k / 2 tries each order number twice per pass. For k = 0 to 87 this covers orders nextOrder
    // to nextOrder + 43 and basket lines nextLine to nextLine + 87.
    constexpr int kGuesses = 2 * kOrders + 8;
    ServerHarness server;
    const TSonucBilgisi other = server.session(u"DEMO-BAYI3"_s);
    const auto scalar = [&](const char *sql) {
        server::SqliteStatement &s = server.storage().database().prepare(sql);
        const int value = s.step() ? s.int32(0) : -1;
        s.reset();
        return value;
    };
    const int nextOrder = scalar("SELECT max(idno) + 1 FROM siparis");
    // Reads the autoincrement counter of the basket table; scalar gives -1 when there is no such
    // row, which the assert rejects.
    const int nextLine = scalar("SELECT seq + 1 FROM sqlite_sequence WHERE name = 'sepet'");
    ASSERT_GT(nextLine, 0);

    std::atomic<bool> done { false };
    std::atomic<int> footersRead { 0 }, attempts { 0 };
    std::thread dealer([&] {
        auto connection = server.connect(u"BAYI0"_s);
        TServerMethods1Client proxy(*connection);
        while (!done) {
            for (int k = 0; k < kGuesses && !done; ++k) {
                try {
                    // A non-null footer counts as 1; an error reply is caught, since refusing the
                    // request is an acceptable outcome.
                    footersRead += proxy.SiparisAytintisiDip(0, nextOrder + k / 2) != nullptr;
                } catch (const RemoteError &) {
                }
                try {
                    proxy.SepetSecimGuncelle(nextLine + k, 0);
                } catch (const RemoteError &) {
                }
                ++attempts;
            }
        }
    });
    auto connection = server.connect(u"BAYI3"_s);
    TServerMethods1Client proxy(*connection);
    // Emptying the basket first means each order holds exactly the two lines added just before it.
    proxy.SepetHepsiniSil(copyOf(other));
    for (int i = 0; i < kOrders; ++i) {
        proxy.SepetEkle(copyOf(other), kOther, 100 + 2 * i, {}, {}, 1, 18, 0, 0, 4, 0);
        proxy.SepetEkle(copyOf(other), kOther, 101 + 2 * i, {}, {}, 1, 18, 0, 0, 4, 0);
        proxy.SiparisKaydet(copyOf(other), kOther, 2, 1, {}, 4, 1);
    }
    // Stops the dealer only after all 40 orders are saved, so its guesses overlap every creation.
    done = true;
    dealer.join();

    EXPECT_GT(attempts.load(), 0);
    EXPECT_EQ(footersRead.load(), 0) << "footers of the other account's orders read";
    // A line of account 4 left with sec = 0 would show that the dealer's deselect reached it.
    EXPECT_EQ(scalar("SELECT count(*) FROM sepet WHERE carino = 4 AND sec = 0"), 0)
        << "the other account's new lines deselected";
    server::SqliteStatement &lines = server.storage().database().prepare(
        "SELECT count(*) FROM siparis_satir WHERE carino = 4 AND idno >= ?1");
    lines.bind(1, nextOrder);
    // 40 orders of two lines each make 80. A line deselected by the dealer would have stayed out
    // of its order and lowered this count.
    EXPECT_EQ(lines.step() ? lines.int32(0) : -1, 2 * kOrders)
        << "every line of the other account went into its order";
    lines.reset();
}
