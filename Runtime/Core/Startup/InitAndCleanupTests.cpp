/*
 * Exercises the callback table and the lazily created globals on local tables, so that one test's
 * registrations do not reach another. The table tests compare a recorded trace of callback calls
 * with the expected order, while the pointer tests count constructions and destructions. Only the
 * death test fills the process-wide table, and it does so in a child process.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Startup/InitAndCleanup.h"

namespace
{
// Each callback appends "<i|c><id>" to the shared trace.
struct Recorder
{
    std::vector<std::string> trace;
};

// Serves as the callbacks' userData. The table keeps its address, so an Entry must stay in place
// as long as a walk may call it.
struct Entry
{
    Recorder* recorder;
    std::string id;
    InitAndCleanupTable* table;
    Entry* registersOnInit;
    int32_t order;
};

void RecordInit(void* data)
{
    Entry* entry = static_cast<Entry*>(data);
    entry->recorder->trace.push_back("i" + entry->id);
    if (Entry* added = entry->registersOnInit)
        entry->table->Add(&RecordInit, nullptr, added->order, added);
}

void RecordCleanup(void* data)
{
    Entry* entry = static_cast<Entry*>(data);
    entry->recorder->trace.push_back("c" + entry->id);
}

class InitAndCleanupTest : public testing::Test
{
protected:
    Entry* Register(const std::string& id, int32_t order, bool withInit = true, bool withCleanup = true)
    {
        entries.push_back(Entry{ &recorder, id, &table, nullptr, order });
        table.Add(withInit ? &RecordInit : nullptr, withCleanup ? &RecordCleanup : nullptr, order, &entries.back());
        return &entries.back();
    }

    // Empties the trace as well, so each check sees only the calls made since the last one.
    std::vector<std::string> TakeTrace() { return std::exchange(recorder.trace, {}); }

    Recorder recorder;
    InitAndCleanupTable table;
    std::vector<Entry> entries = std::vector<Entry>();

    // Register hands out addresses of elements, and a growing vector would move them. A test may
    // therefore register up to 16 entries this way.
    void SetUp() override { entries.reserve(16); }
};

typedef std::vector<std::string> Trace;

TEST_F(InitAndCleanupTest, InitsRunByAscendingOrderAndCleanupsInReverse)
{
    Register("a", 5);
    Register("b", -1);
    Register("c", 5);
    Register("noInit", 0, false, true);
    Register("noCleanup", 7, true, false);
    table.ExecuteInit();
    const Trace inits = TakeTrace();
    // Five entries are registered, but "noInit" has nothing to run. The assertion also guards the
    // indexing below.
    ASSERT_EQ(4u, inits.size());
    EXPECT_EQ("ib", inits[0]);
    // Equal orders may run either way round.
    EXPECT_TRUE((inits[1] == "ia" && inits[2] == "ic") || (inits[1] == "ic" && inits[2] == "ia"));
    EXPECT_EQ("inoCleanup", inits[3]);

    // Reverse table order, entries without a cleanup skipped.
    table.ExecuteCleanup();
    // Derives the expected cleanups from the inits seen, so the test holds whichever of "a" and
    // "c" ran first.
    auto cleanupOf = [](const std::string& init) { return "c" + init.substr(1); };
    EXPECT_EQ((Trace{ cleanupOf(inits[2]), cleanupOf(inits[1]), "cnoInit", "cb" }), TakeTrace());
}

TEST_F(InitAndCleanupTest, AnEntryRegisteredByAnInitRunsInTheSameWalkAndOnlyOnce)
{
    Entry late = { &recorder, "late", &table, nullptr, -10 };
    // Setting the field after registration is enough, because the table holds a pointer to the
    // Entry and not a copy.
    Register("first", 0)->registersOnInit = &late;
    Register("second", 1);
    table.ExecuteInit();
    // Appended after the sorted entries although its order is lower.
    EXPECT_EQ((Trace{ "ifirst", "isecond", "ilate" }), TakeTrace());

    // This walk sorts "late" to the front, but the done flag moves with its entry, so nothing runs
    // twice.
    table.ExecuteInit();
    EXPECT_EQ(Trace{}, TakeTrace());

    Register("added", 0);
    table.ExecuteInit();
    EXPECT_EQ((Trace{ "iadded" }), TakeTrace());
}

// The counters are static and outlive a test, so they are reset before each use. The value 42
// shows that the constructor really ran on the allocated memory.
struct Counted
{
    static int constructed;
    static int destroyed;
    Counted() { ++constructed; }
    ~Counted() { ++destroyed; }
    int value = 42;
};
int Counted::constructed = 0;
int Counted::destroyed = 0;

class LazyStaticPointerTest : public testing::Test
{
protected:
    void SetUp() override { Counted::constructed = Counted::destroyed = 0; }

    InitAndCleanupTable table;
    LazyStaticPointer<Counted> pointer{ kMemUtility };
};

TEST_F(LazyStaticPointerTest, NotAtStartupExistsAtOnceAndCleanupDestroysIt)
{
    pointer.Register("Counted", "Tests", false, 0, table);
    EXPECT_TRUE(pointer.IsCreated());
    EXPECT_EQ(42, pointer->value);
    // Registration without createAtStartup stores a null init, so this walk must not construct a
    // second object.
    table.ExecuteInit();
    EXPECT_EQ(1, Counted::constructed);
    table.ExecuteCleanup();
    EXPECT_FALSE(pointer.IsCreated());
    EXPECT_EQ(1, Counted::destroyed);
}

TEST_F(LazyStaticPointerTest, AtStartupIsMadeByTheInitWalkUnlessUsedBefore)
{
    for (bool usedBefore : { false, true })
    {
        InitAndCleanupTable localTable;
        LazyStaticPointer<Counted> local(kMemUtility);
        Counted::constructed = Counted::destroyed = 0;
        local.Register("Counted", "Tests", true, 0, localTable);
        EXPECT_FALSE(local.IsCreated());
        if (usedBefore)
        {
            // The arrow operator creates the object; the init walk then finds the pointer set and
            // leaves it alone, so the count is 1 in both passes.
            EXPECT_EQ(42, local->value);
        }
        localTable.ExecuteInit();
        EXPECT_TRUE(local.IsCreated());
        EXPECT_EQ(1, Counted::constructed);
        localTable.ExecuteCleanup();
        EXPECT_EQ(1, Counted::destroyed);
        EXPECT_FALSE(local.IsCreated());
    }
}

TEST_F(LazyStaticPointerTest, NamesAreCutTo31Characters)
{
    pointer.Register("An object name well over thirty-one characters", nullptr, false, 0, table);
    EXPECT_STREQ("An object name well over thirty", pointer.GetObjectName());
    EXPECT_STREQ("", pointer.GetAreaName());
    // Registration created the object at once, and the pointer has no destructor to release it.
    table.ExecuteCleanup();
}

void Nothing(void*) {}

TEST(InitAndCleanupDeathTest, The401stRegistrationSaysWhyAndExits)
{
    // This style runs the statement in a freshly started process, so the parent's table is not
    // filled.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The loop tops up whatever is registered already. An exit status keeps only its low 8 bits,
    // so -1 arrives as 255.
    EXPECT_EXIT(
        {
            while (GetInitAndCleanupTable().GetCount() < InitAndCleanupTable::kMaxEntries)
                AddInitAndCleanupCallbacks(&Nothing, &Nothing);
            AddInitAndCleanupCallbacks(&Nothing, &Nothing);
        },
        testing::ExitedWithCode(-1 & 0xFF), "limit is 400 ");
}
}
