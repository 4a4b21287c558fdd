/*
 * Keeps a connection's commands in vector slots, giving out the lowest free slot from a min-heap
 * and, once the cap is reached with no free slot, taking the slot of the unprepared command spent
 * longest ago. Commands holding results sit in `m_held` in the order they were held. `hold`
 * appends a command, reserves its bytes with the budget, evicts from the front past the cap and
 * then drops revoked results. `dropResults` and `settle` keep that list, the budget share and the
 * spent clock in step with what a command still holds.
 */
#include "core/wire/ServerCommandTable.h"

#include "core/data/RecordSet.h"

#include <algorithm>
#include <functional>

namespace morvex::wire {

// Sums set storage, buffered blob bytes, two bytes per QChar of text parameters and the size of
// JSON parameters; other parameter kinds count nothing.
qint64 heldBytes(const ServerCommand &command)
{
    qint64 bytes = 0;
    for (const auto &[rowHandle, cursor] : command.cursors)
        bytes += cursor.set ? qint64(cursor.set->storageBytes()) : 0;
    for (const auto &[key, blob] : command.blobs)
        bytes += blob->bufferedBytes();
    for (const WireValue &value : command.params) {
        if (value.kind() == WireValue::Kind::Text)
            bytes += value.toText().size() * qint64(sizeof(QChar));
        else if (value.kind() == WireValue::Kind::Json)
            bytes += value.toJson().size();
    }
    return bytes;
}

CommandTable::CommandTable(int maxCommands, int maxHeldResults, HeldResultsBudget *budget)
    : m_maxCommands(std::max(maxCommands, 1))
    , m_maxHeldResults(std::max(maxHeldResults, 1))
    , m_budget(budget)
{
}

CommandTable::~CommandTable() = default;

int CommandTable::open(const MethodSignature *method, bool unprepared)
{
    int slot = int(m_commands.size());
    if (!m_freeSlots.empty()) {
        // With `std::greater` the smallest free handle moves to the back, so freeing 3 and then 1
        // makes the next open return 1.
        std::pop_heap(m_freeSlots.begin(), m_freeSlots.end(), std::greater<> {});
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else if (m_commands.size() >= size_t(m_maxCommands)) {
        // The reclaimed slot is reset in place and reused directly, never passing through the free
        // list.
        slot = reclaimSpent();
        if (slot < 0)
            return -1;
    } else {
        m_commands.emplace_back();
    }
    m_commands[size_t(slot)] = std::make_unique<ServerCommand>();
    m_commands[size_t(slot)]->method = method;
    m_commands[size_t(slot)]->unprepared = unprepared;
    return slot;
}

ServerCommand *CommandTable::find(int handle)
{
    if (handle < 0 || size_t(handle) >= m_commands.size())
        return nullptr;
    return m_commands[size_t(handle)].get();
}

void CommandTable::close(int handle)
{
    if (find(handle))
        free(handle);
}

void CommandTable::dropResults(int handle)
{
    ServerCommand *cmd = find(handle);
    if (!cmd)
        return;
    cmd->cursors.clear();
    cmd->blobs.clear();
    cmd->params.clear();
    // Clearing first makes `settle` take the command out of `m_held` and mark an unprepared one
    // spent.
    settle(handle);
}

void CommandTable::settle(int handle)
{
    ServerCommand *cmd = find(handle);
    if (!cmd || cmd->holdsResults())
        return;
    if (cmd->held) {
        m_held.erase(*cmd->held);
        cmd->held.reset();
    }
    cmd->share.reset();
    // Inputs are kept only for the tables and streams they own.
    cmd->params.clear();
    // Stamped only the first time, so repeated settles keep its place in the reclaim order.
    if (cmd->unprepared && cmd->spentAt == 0)
        cmd->spentAt = ++m_clock;
}

void CommandTable::hold(int handle)
{
    ServerCommand *cmd = find(handle);
    if (!cmd)
        return;
    if (cmd->held) {
        m_held.erase(*cmd->held);
        cmd->held.reset();
    }
    cmd->share.reset();
    // A command holding results again must not be reclaimed as spent.
    cmd->spentAt = 0;
    if (!cmd->holdsResults()) {
        settle(handle);
        return;
    }
    // The stored iterator lets `settle` and `hold` erase the entry in constant time.
    cmd->held = m_held.insert(m_held.end(), handle);
    if (m_budget)
        cmd->share = m_budget->hold(heldBytes(*cmd), m_revoked);
    // `evict` reaches `settle` through `dropResults`, which erases the front entry, so each pass
    // shrinks the list.
    while (m_held.size() > size_t(m_maxHeldResults))
        evict(m_held.front());
    dropRevoked();
}

void CommandTable::dropRevoked()
{
    // Clearing the flag before the scan means a revoke raised during it is seen by the next call.
    if (!m_revoked.exchange(false, std::memory_order_acq_rel))
        return;
    // Handles are collected first because `evict` erases from `m_held` while it is being walked.
    std::vector<int> revoked;
    for (const int handle : m_held) {
        const ServerCommand &cmd = *m_commands[size_t(handle)];
        if (cmd.share && cmd.share->revoked())
            revoked.push_back(handle);
    }
    for (const int handle : revoked)
        evict(handle);
}

int CommandTable::openCount() const
{
    return int(m_commands.size() - m_freeSlots.size());
}

void CommandTable::free(int handle)
{
    dropResults(handle);
    m_commands[size_t(handle)].reset();
    m_freeSlots.push_back(handle);
    std::push_heap(m_freeSlots.begin(), m_freeSlots.end(), std::greater<> {});
}

void CommandTable::evict(int handle)
{
    dropResults(handle);
    // A prepared command keeps its handle; only its results go.
    if (m_commands[size_t(handle)]->unprepared)
        free(handle);
}

int CommandTable::reclaimSpent()
{
    int oldest = -1;
    for (size_t i = 0; i < m_commands.size(); ++i) {
        const ServerCommand *cmd = m_commands[i].get();
        // A `spentAt` of 0 means not spent; on equal stamps the lower index wins.
        if (cmd && cmd->unprepared && cmd->spentAt != 0
            && (oldest < 0 || cmd->spentAt < m_commands[size_t(oldest)]->spentAt))
            oldest = int(i);
    }
    if (oldest >= 0)
        m_commands[size_t(oldest)].reset();
    return oldest;
}

} // namespace morvex::wire
