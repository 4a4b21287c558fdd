#pragma once

#include "core/wire/HeldResultsBudget.h"
#include "core/wire/TableCodec.h"
#include "core/wire/ValueCodec.h"
#include "core/wire/WireTypes.h"
#include "core/wire/WireValue.h"

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace morvex {
class RecordSet;
}

namespace morvex::wire {

struct TableCursor
{
    std::shared_ptr<RecordSet> set;
    std::unique_ptr<TableEncoder> encoder;
};

// (rowHandle, row, ordinal); parameters use (0, 0, ordinal).
using BlobKey = std::tuple<int, int, int>;

struct ServerCommand
{
    const MethodSignature *method = nullptr;
    std::vector<WireValue> params; // the last execution's values: they own its tables and streams
    std::map<int, TableCursor> cursors;
    std::map<BlobKey, std::unique_ptr<OutgoingBlob>> blobs;
    bool unprepared = false; // created by an unprepared execute

    bool holdsResults() const { return !cursors.empty() || !blobs.empty(); }

private:
    friend class CommandTable;
    std::optional<std::list<int>::iterator> held; // its place among the commands holding results
    std::unique_ptr<HeldResultsBudget::Share> share; // its results' part of the server's budget
    quint64 spentAt = 0; // when an unprepared command was left without results
};

// Bytes a command's results keep in memory: its tables, the values still to send and the inputs
// kept with them.
qint64 heldBytes(const ServerCommand &command);

// The commands one connection holds open, by handle, and the caps on them: at most maxCommands
// open (the lowest free handle is given out), at most maxHeldResults of them holding results,
// and the server-wide budget of held bytes when one is given. Past a cap on results, the results
// of the command executed longest ago go, and an unprepared command with them.
//
// An unprepared command keeps its handle after its results are read until command_close, as
// stock servers do (a stock client's metadata command, then reader_close: the next prepare gets
// handle 1). Its client may never close it, so when every place is taken the one spent longest
// ago gives its place up to a new command instead of a refusal.
class CommandTable
{
public:
    CommandTable(int maxCommands, int maxHeldResults, HeldResultsBudget *budget = nullptr);
    ~CommandTable();
    CommandTable(const CommandTable &) = delete;
    CommandTable &operator=(const CommandTable &) = delete;

    // A new command; -1 when the connection holds its most commands.
    int open(const MethodSignature *method, bool unprepared);
    // nullptr when `handle` is not open.
    ServerCommand *find(int handle);
    // command_close: the command and its results go; an unknown handle is ignored.
    void close(int handle);
    // Forgets a command's results: its tables, the values still to fetch and what they came from.
    void dropResults(int handle);
    // After a reader or a pending value of `handle` went: keeps its place among the commands
    // holding results in step with what it holds.
    void settle(int handle);
    // A command just executed becomes the newest holding results, if it holds any; the caps apply.
    void hold(int handle);
    // Drops the results the server-wide budget revoked since the last call; cheap when none was.
    void dropRevoked();

    int maxCommands() const { return m_maxCommands; }
    int openCount() const;
    int heldCount() const { return int(m_held.size()); }

private:
    void free(int handle);
    // Drops the results of a command the caps took them from; an unprepared one goes with them.
    void evict(int handle);
    int reclaimSpent();

    const int m_maxCommands;
    const int m_maxHeldResults;
    HeldResultsBudget *const m_budget;
    std::atomic<bool> m_revoked { false }; // raised by the budget; outlives every share below
    std::vector<std::unique_ptr<ServerCommand>> m_commands;
    std::vector<int> m_freeSlots; // min-heap of empty slots in m_commands
    std::list<int> m_held; // handles of the commands holding results, the longest held first
    quint64 m_clock = 0;
};

} // namespace morvex::wire
