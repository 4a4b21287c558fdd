#include "core/wire/DataSnapServer.h"

#include "core/wire/HeldResultsBudget.h"
#include "core/wire/ServerConnection.h"
#include "core/wire/ServerEvents.h"
#include "core/wire/ServerSession.h"

#include <QTcpServer>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace morvex {

int DataSnapServerOptions::effectiveBatchThreshold() const
{
    return batchThreshold > 0 ? batchThreshold : std::max(bufferBytes - wire::kBatchReserve, 1);
}

int DataSnapServerOptions::effectiveBlobChunk() const
{
    return blobChunk > 0 ? blobChunk : std::max(bufferBytes - wire::kChunkReserve, 1);
}

int DataSnapServerOptions::inlineCapacity(qsizetype offset) const
{
    return inlineLimit > 0 ? std::min(inlineLimit, wire::kMaxInlineBytes)
                           : wire::inlineCapacity(offset, bufferBytes);
}

namespace {

// Hands each accepted socket descriptor on instead of wrapping it in a QTcpSocket here: the
// connection's own thread creates the socket it reads from.
class Acceptor : public QTcpServer
{
public:
    explicit Acceptor(std::function<void(qintptr)> onAccept)
        : m_onAccept(std::move(onAccept))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_onAccept(descriptor); }

private:
    std::function<void(qintptr)> m_onAccept;
};

constexpr int kAcceptSliceMs = 100;

QString peerAddressOf(qintptr descriptor)
{
    sockaddr_storage peer {};
    socklen_t length = sizeof peer;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return {};
    return wire::addressText(QHostAddress(reinterpret_cast<const sockaddr *>(&peer)));
}

} // namespace

class DataSnapServer::Impl
{
public:
    Impl(const ServerMethodRegistry &registry, DataSnapServerOptions options)
        : m_registry(registry)
        , m_options(std::move(options))
        , m_budget(m_options.maxHeldResultBytes > 0
                  ? std::make_unique<wire::HeldResultsBudget>(m_options.maxHeldResultBytes)
                  : nullptr)
    {
    }

    ~Impl() { stop(); }

    bool listen(const QHostAddress &address, quint16 port)
    {
        stop();
        m_stop = false;
        std::promise<bool> started;
        std::future<bool> result = started.get_future();
        m_acceptThread = std::thread([this, address, port, &started] {
            Acceptor acceptor([this](qintptr descriptor) { spawn(descriptor); });
            if (!acceptor.listen(address, port)) {
                m_error = acceptor.errorString();
                started.set_value(false);
                return;
            }
            m_port = acceptor.serverPort();
            started.set_value(true);
            while (!m_stop.load())
                acceptor.waitForNewConnection(kAcceptSliceMs);
            acceptor.close();
        });
        const bool ok = result.get();
        if (!ok) {
            m_acceptThread.join();
            m_port = 0;
        }
        return ok;
    }

    void stop()
    {
        m_stop = true;
        if (m_acceptThread.joinable())
            m_acceptThread.join();
        std::list<std::thread> workers;
        {
            std::lock_guard lock(m_mutex);
            workers.swap(m_workers);
            for (const Pending &p : m_pending) {
                ::close(int(p.descriptor));
                release(p.slot);
            }
            m_pending.clear();
            m_ended.clear();
            for (Slot &slot : m_slots)
                slot.state.stop = true;
        }
        m_wake.notify_all();
        for (std::thread &t : workers)
            t.join();
        m_perAddress.clear();
        m_slots.clear();
        m_active = 0;
        m_leaving = 0;
        m_idle = 0;
        m_port = 0;
    }

    int connectionCount() const { return m_active.load(); }

    const ServerMethodRegistry &m_registry;
    const DataSnapServerOptions m_options;
    const std::unique_ptr<wire::HeldResultsBudget> m_budget;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_active { 0 };
    std::thread m_acceptThread;
    quint16 m_port = 0;
    QString m_error;

private:
    // Threads that finished a connection stay parked for the next one: starting a thread per
    // connection costs more than the rest of a short call, and more still on a busy machine.
    static constexpr int kMaxParked = 8;
    static constexpr auto kParkTime = std::chrono::seconds(30);

    // An accepted connection, from its acceptance until its thread is done with it.
    struct Slot
    {
        explicit Slot(QString from)
            : address(std::move(from))
        {
        }
        QString address;
        wire::ConnectionState state;
        bool leaving = false; // closed to make room; its place is already given to another
    };
    using SlotRef = std::list<Slot>::iterator;

    // A place for one more connection from `address`, when it fits the caps, possibly by closing
    // the oldest connection that never authenticated.
    std::optional<SlotRef> admit(const QString &address)
    {
        const int total = m_active.load() - m_leaving;
        const int reserve = std::max(1, m_options.maxConnections / 10);
        const auto held = m_perAddress.find(address);
        const int mine = held == m_perAddress.end() ? 0 : held->second;
        const auto fits = [&](int open) {
            return open < m_options.maxConnections && mine < m_options.maxConnectionsPerAddress
                && !(mine > 0 && open >= m_options.maxConnections - reserve);
        };
        // Only a full server makes room, and only for a client the full server alone keeps out.
        const bool full = total >= m_options.maxConnections;
        if (!fits(total) && !(full && fits(total - 1) && closeOldestUnauthenticated(address)))
            return std::nullopt;
        ++m_perAddress[address];
        ++m_active;
        return m_slots.emplace(m_slots.end(), address);
    }

    bool closeOldestUnauthenticated(const QString &newcomer)
    {
        for (Slot &slot : m_slots) {
            if (slot.leaving || slot.state.authenticated.load())
                continue;
            slot.leaving = true;
            slot.state.stop = true;
            ++m_leaving;
            if (m_options.events && m_closedForRoom++ % 100 == 0)
                m_options.events->connectionLimited(slot.address,
                    u"closed, never authenticated, to admit a connection from %1 (%2 so far)"_s.arg(newcomer)
                        .arg(m_closedForRoom));
            return true;
        }
        return false;
    }

    void release(SlotRef slot)
    {
        const auto held = m_perAddress.find(slot->address);
        if (held != m_perAddress.end() && --held->second <= 0)
            m_perAddress.erase(held);
        if (slot->leaving)
            --m_leaving;
        m_slots.erase(slot);
        --m_active;
    }

    void spawn(qintptr descriptor)
    {
        const QString address = peerAddressOf(descriptor);
        std::unique_lock lock(m_mutex);
        const std::optional<SlotRef> slot = admit(address);
        if (!slot) {
            lock.unlock();
            // Refused at once: holding it open would cost a thread and a file for nothing.
            ::close(int(descriptor));
            // A flood is told once per hundred refusals, not once per connection.
            if (m_options.events && m_refused++ % 100 == 0)
                m_options.events->connectionLimited(address,
                    u"refused: too many connections (%1 open, %2 refused so far)"_s.arg(m_active.load())
                        .arg(m_refused));
            return;
        }
        m_pending.push_back({ descriptor, *slot });
        if (m_idle >= static_cast<int>(m_pending.size())) {
            lock.unlock();
            m_wake.notify_one();
            return;
        }
        joinEnded();
        m_workers.emplace_back([this] { work(); });
    }

    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_pending.empty()) {
                const Pending next = m_pending.front();
                m_pending.pop_front();
                lock.unlock();
                wire::serveConnection(
                    m_registry, m_options, next.descriptor, next.slot->state, m_budget.get());
                lock.lock();
                release(next.slot);
                continue;
            }
            if (m_stop.load() || m_idle >= kMaxParked)
                break;
            ++m_idle;
            const bool woken
                = m_wake.wait_for(lock, kParkTime, [this] { return m_stop.load() || !m_pending.empty(); });
            --m_idle;
            if (!woken || m_stop.load())
                break;
        }
        // A thread leaving the pool is joined by the next spawn() or by stop(), so that a
        // long-running server does not collect ended threads.
        m_ended.push_back(std::this_thread::get_id());
    }

    void joinEnded()
    {
        for (const std::thread::id id : m_ended) {
            for (auto it = m_workers.begin(); it != m_workers.end(); ++it) {
                if (it->get_id() == id) {
                    it->join();
                    m_workers.erase(it);
                    break;
                }
            }
        }
        m_ended.clear();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    struct Pending
    {
        qintptr descriptor;
        SlotRef slot;
    };
    std::deque<Pending> m_pending;
    std::list<Slot> m_slots; // open and pending connections, the longest open first
    int m_leaving = 0; // of m_slots, closing to make room
    std::map<QString, int> m_perAddress; // open and pending connections by peer address
    std::atomic<int> m_refused { 0 };
    int m_closedForRoom = 0;
    std::list<std::thread> m_workers;
    std::vector<std::thread::id> m_ended;
    int m_idle = 0;
};

DataSnapServer::DataSnapServer(const ServerMethodRegistry &registry, DataSnapServerOptions options)
    : d(std::make_unique<Impl>(registry, std::move(options)))
{
}

DataSnapServer::~DataSnapServer() = default;

bool DataSnapServer::listen(const QHostAddress &address, quint16 port)
{
    return d->listen(address, port);
}

quint16 DataSnapServer::serverPort() const
{
    return d->m_port;
}

QString DataSnapServer::errorString() const
{
    return d->m_error;
}

void DataSnapServer::stop()
{
    d->stop();
}

int DataSnapServer::connectionCount() const
{
    return d->connectionCount();
}

} // namespace morvex
