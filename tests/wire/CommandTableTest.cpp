// The commands of one connection and their caps, without sockets: handles, the held-results cap
// per connection, the unprepared command's handle, and the server-wide budget of held bytes.

#include "core/wire/HeldResultsBudget.h"
#include "core/wire/ServerCommandTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::wire;

namespace {

const MethodSignature kMethod { u"TServerMethods1.GetParts"_s, {} };

// Gives a command `bytes` of results still to fetch and makes it the newest holder.
void execute(CommandTable &table, int handle, qint64 bytes = 100)
{
    table.dropResults(handle);
    if (bytes > 0)
        table.find(handle)->blobs.emplace(
            BlobKey { 0, 0, 0 }, std::make_unique<OutgoingBlob>(QByteArray(bytes, 'x'), nullptr));
    table.hold(handle);
}

// Reads a command's results to the end (reader_close, or the last more_blob chunk).
void finish(CommandTable &table, int handle)
{
    table.find(handle)->blobs.clear();
    table.settle(handle);
}

bool holds(CommandTable &table, int handle)
{
    const ServerCommand *cmd = table.find(handle);
    return cmd && cmd->holdsResults();
}

enum class Op { Prepare, Unprepared, Execute, Finish, Close };
struct Step
{
    Op op;
    int handle; // Execute, Finish, Close: the handle; Prepare, Unprepared: the handle expected
};

struct Script
{
    std::string name;
    int maxCommands;
    int maxHeldResults;
    std::vector<Step> steps;
    std::vector<int> open; // handles open at the end
    std::vector<int> holding; // handles holding results at the end
};

class CommandTableScripts : public testing::TestWithParam<Script>
{
};

TEST_P(CommandTableScripts, GivesHandlesAndKeepsTheCaps)
{
    const Script &script = GetParam();
    CommandTable table(script.maxCommands, script.maxHeldResults);
    int stepNo = 0;
    for (const Step &step : script.steps) {
        ++stepNo;
        switch (step.op) {
        case Op::Prepare:
        case Op::Unprepared: {
            const int handle = table.open(&kMethod, step.op == Op::Unprepared);
            ASSERT_EQ(handle, step.handle) << "step " << stepNo;
            if (handle >= 0 && step.op == Op::Unprepared)
                execute(table, handle);
            break;
        }
        case Op::Execute: execute(table, step.handle); break;
        case Op::Finish: finish(table, step.handle); break;
        case Op::Close: table.close(step.handle); break;
        }
    }
    std::vector<int> open;
    std::vector<int> holding;
    for (int h = 0; h < script.maxCommands + 2; ++h) {
        if (table.find(h))
            open.push_back(h);
        if (holds(table, h))
            holding.push_back(h);
    }
    EXPECT_EQ(open, script.open);
    EXPECT_EQ(holding, script.holding);
    EXPECT_EQ(table.heldCount(), int(holding.size()));
}

const Script kScripts[] = {
    { "lowest_free_handle_and_the_command_cap", 3, 16,
        { { Op::Prepare, 0 }, { Op::Prepare, 1 }, { Op::Prepare, 2 }, { Op::Prepare, -1 }, { Op::Close, 1 },
            { Op::Prepare, 1 }, { Op::Close, 7 } },
        { 0, 1, 2 }, {} },
    { "unprepared_keeps_its_handle_after_its_reader_closes", 8, 16,
        { { Op::Unprepared, 0 }, { Op::Finish, 0 }, { Op::Prepare, 1 }, { Op::Close, 0 },
            { Op::Prepare, 0 } },
        { 0, 1 }, {} },
    { "full_table_takes_the_place_of_the_unprepared_command_spent_longest_ago", 3, 16,
        { { Op::Unprepared, 0 }, { Op::Unprepared, 1 }, { Op::Prepare, 2 }, { Op::Finish, 1 },
            { Op::Finish, 0 }, { Op::Prepare, 1 }, { Op::Prepare, 0 }, { Op::Prepare, -1 } },
        { 0, 1, 2 }, {} },
    { "unprepared_holding_results_is_never_taken", 2, 16,
        { { Op::Unprepared, 0 }, { Op::Prepare, 1 }, { Op::Prepare, -1 } }, { 0, 1 }, { 0 } },
    { "held_results_cap_drops_the_oldest_and_an_unprepared_command_with_them", 8, 2,
        { { Op::Unprepared, 0 }, { Op::Prepare, 1 }, { Op::Execute, 1 }, { Op::Prepare, 2 },
            { Op::Execute, 2 } },
        { 1, 2 }, { 1, 2 } },
    { "executing_again_makes_a_command_the_newest", 8, 2,
        { { Op::Prepare, 0 }, { Op::Prepare, 1 }, { Op::Prepare, 2 }, { Op::Execute, 0 }, { Op::Execute, 1 },
            { Op::Execute, 0 }, { Op::Execute, 2 } },
        { 0, 1, 2 }, { 0, 2 } },
    { "read_results_leave_the_held_list", 8, 2,
        { { Op::Prepare, 0 }, { Op::Prepare, 1 }, { Op::Prepare, 2 }, { Op::Execute, 0 }, { Op::Execute, 1 },
            { Op::Finish, 0 }, { Op::Execute, 2 } },
        { 0, 1, 2 }, { 1, 2 } },
};

void PrintTo(const Script &script, std::ostream *out)
{
    *out << script.name;
}

std::string scriptName(const testing::TestParamInfo<Script> &param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Wire, CommandTableScripts, testing::ValuesIn(kScripts), scriptName);

TEST(HeldResultsBudget, RevokesTheOldestResultsOfAnyConnection)
{
    HeldResultsBudget budget(250);
    CommandTable a(8, 16, &budget);
    CommandTable b(8, 16, &budget);
    for (int i = 0; i < 2; ++i)
        execute(a, a.open(&kMethod, false));
    EXPECT_EQ(budget.heldBytes(), 200);

    // B's result passes the budget: A's oldest is revoked, but only A's own thread drops it.
    const int hb = b.open(&kMethod, false);
    execute(b, hb);
    EXPECT_EQ(budget.heldBytes(), 300);
    EXPECT_TRUE(holds(a, 0));
    a.dropRevoked();
    EXPECT_FALSE(holds(a, 0));
    EXPECT_TRUE(holds(a, 1));
    EXPECT_TRUE(holds(b, hb));
    EXPECT_EQ(budget.heldBytes(), 200);

    // Results read to the end and commands closed give their bytes back.
    finish(a, 1);
    b.close(hb);
    EXPECT_EQ(budget.heldBytes(), 0);
}

TEST(HeldResultsBudget, RevokesANewResultWhileRevokedOnesStillWait)
{
    HeldResultsBudget budget(250);
    // Connections whose threads are busy (a write the peer does not take) keep what the budget
    // revoked until they get to it; it still counts.
    CommandTable stuck(8, 16, &budget);
    CommandTable alsoStuck(8, 16, &budget);
    CommandTable busy(8, 16, &budget);
    execute(stuck, stuck.open(&kMethod, false), 200);
    execute(alsoStuck, alsoStuck.open(&kMethod, false), 200);
    EXPECT_EQ(budget.heldBytes(), 400);
    // Up to twice the budget in all; past it even the newest result goes at once.
    const int h = busy.open(&kMethod, false);
    execute(busy, h, 200);
    EXPECT_FALSE(holds(busy, h));
    EXPECT_EQ(budget.heldBytes(), 400);
    stuck.dropRevoked();
    alsoStuck.dropRevoked();
    EXPECT_EQ(budget.heldBytes(), 0);
    execute(busy, h, 200);
    EXPECT_TRUE(holds(busy, h));
}

TEST(HeldResultsBudget, CommandsWithoutResultsKeepNoInputs)
{
    CommandTable table(8, 16);
    const int h = table.open(&kMethod, false);
    table.find(h)->params = { WireValue::text(QString(1000, u'x')) };
    table.hold(h);
    EXPECT_TRUE(table.find(h)->params.empty()) << "a long input outlives its call only with results";
}

} // namespace
