/*
 * Checks the name table through its public functions: queued static names, fixed builtin ids,
 * repeated interning, lookup by hash and interning from several threads. The tests share one table
 * that lives as long as the process, so names left by one test are still there in the next. That
 * is why they compare ids with each other instead of expecting fixed numbers for ordinary names,
 * and why each uses names of its own.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

using Varnith::FastPropertyName;
using Varnith::MakeFastPropertyName;

namespace
{
// Named by static initialisers, before the table exists: they wait in the
// queue and get their ids when the engine starts, in this order.
FastPropertyName s_StaticNameA;
FastPropertyName s_StaticNameB;
// The comma operator runs the two calls from left to right, which fixes the queue order; the bool
// merely gives them a static initialiser to run in.
const bool s_StaticNamesQueued = (s_StaticNameA.Init("_StaticTestNameA"), s_StaticNameB.Init("_StaticTestNameB"), true);

// Returns a std::string so that comparisons look at the text, not at the pointers.
std::string NameOf(int32_t id)
{
    return FastPropertyName(id).GetName();
}

TEST(FastPropertyName, StaticNamesGetConsecutiveIdsAfterTheEmptyName)
{
    ASSERT_TRUE(s_StaticNamesQueued);
    EXPECT_GT(s_StaticNameA.index, 0);
    // Holds only while the queue is drained in order and nothing else is interned between the two
    // names.
    EXPECT_EQ(s_StaticNameA.index + 1, s_StaticNameB.index);
    EXPECT_EQ("_StaticTestNameA", NameOf(s_StaticNameA.index));
    // Naming the same text after start must find the entry made from the queue.
    EXPECT_EQ(s_StaticNameB.index, MakeFastPropertyName("_StaticTestNameB"));
}

struct InternCase
{
    const char* text;
    // Unsigned, so that ids with the top bit set can be written in hex; the test casts them to the
    // signed id.
    uint32_t id;
    const char* readBack;
};

// Old names share an id with the current one, so reading back gives the current name: both
// spellings of light position 2 are vector 10, 0x4000000A. The low bits of 0xC0000016 are texture
// 22.
TEST(FastPropertyName, BuiltinAndSpecialNamesInternToFixedIds)
{
    const InternCase cases[] = {
        { "", 0u, "" },
        { "<noninit>", 0xFFFFFFFFu, "<noninit>" },
        { "glstate_light2_position", 0x4000000Au, "tarvo_LightPosition2" },
        { "tarvo_LightPosition2", 0x4000000Au, "tarvo_LightPosition2" },
        { "tarvo_LightPosition", 0x40000008u, "tarvo_LightPosition0" },
        { "glstate_light0_diffuse", 0x40000000u, "tarvo_LightColor0" },
        { "_World2Shadow", 0x80000006u, "tarvo_WorldToShadow0" },
        { "white", 0xC0000000u, "white" },
        { "tarvo_ProbeVolumeSH", 0xC0000016u, "tarvo_ProbeVolumeSH" },
    };
    for (const InternCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const int32_t id = MakeFastPropertyName(c.text);
        EXPECT_EQ(static_cast<int32_t>(c.id), id);
        EXPECT_EQ(c.readBack, NameOf(id));
    }
    // Builtin indices past their tables and ordinary ids never assigned.
    for (uint32_t id : { 0x40000072u, 0xC0000017u, 0x80000013u, 0x3FFFFFF0u })
        EXPECT_EQ("<noninit>", NameOf(static_cast<int32_t>(id))) << std::hex << id;
}

TEST(FastPropertyName, InterningTwiceAddsOneEntry)
{
    const int32_t first = MakeFastPropertyName("_InternTwiceFirst");
    EXPECT_EQ(first, MakeFastPropertyName("_InternTwiceFirst"));
    // Had the second call added an entry, the next name would skip an id.
    EXPECT_EQ(first + 1, MakeFastPropertyName("_InternTwiceSecond"));
    // "<noninit>" adds nothing either.
    EXPECT_EQ(-1, MakeFastPropertyName("<noninit>"));
    // first + 2 shows that the reserved name took no id in between.
    EXPECT_EQ(first + 2, MakeFastPropertyName("_InternTwiceThird"));
    FastPropertyName slot;
    // The reserved name never enters the map, so its hash finds nothing.
    slot.FindByHash(FastPropertyName::HashName("<noninit>"));
    EXPECT_EQ(-1, slot.index);
}

TEST(FastPropertyName, HashIsZlibCrcMaskedTo28BitsAndFindsInternedNamesOnly)
{
    for (const char* text : { "", "_MainTex", "tarvo_BillboardTangent", "a longer property name with blanks" })
    {
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text), static_cast<uInt>(strlen(text)));
        EXPECT_EQ(static_cast<uint32_t>(crc) & 0x0FFFFFFFu, FastPropertyName::HashName(text)) << text;
    }
    // Starts at 5 so that the -1 expected below proves the slot was reset, not merely left alone.
    FastPropertyName found(5);
    found.FindByHash(FastPropertyName::HashName("_NeverInternedName"));
    EXPECT_EQ(-1, found.index);

    // A builtin name is found once interned, under its builtin id. The
    // table lives as long as the process: the first builtin vector name not
    // interned yet (by an earlier run too) is taken.
    int32_t builtin = 0;
    for (; builtin < kBuiltinVectorParamCount; ++builtin)
    {
        // Builtin names enter the map only when interned, so -1 here means this one is still
        // unused.
        found.FindByHash(FastPropertyName::HashName(GetBuiltinVectorParamName(builtin)));
        if (found.index == -1)
            break;
    }
    ASSERT_LT(builtin, kBuiltinVectorParamCount) << "every builtin vector name is interned already";
    const int32_t builtinID = static_cast<int32_t>(0x40000000u | static_cast<uint32_t>(builtin));
    EXPECT_EQ(builtinID, MakeFastPropertyName(GetBuiltinVectorParamName(builtin)));
    found.FindByHash(FastPropertyName::HashName(GetBuiltinVectorParamName(builtin)));
    EXPECT_EQ(builtinID, found.index);

    const int32_t ordinary = MakeFastPropertyName("_HashedLater");
    found.FindByHash(FastPropertyName::HashName("_HashedLater"));
    EXPECT_EQ(ordinary, found.index);
}

// Eight threads intern the same 300 names at once. Each name must get one id, equal in all
// threads, with no index lost to a race.
TEST(FastPropertyName, ConcurrentInterningGivesOneDenseIdPerName)
{
    const int kThreads = 8;
    const int kNewNames = 300;
    std::vector<std::string> texts;
    for (int i = 0; i < kNewNames; ++i)
        texts.push_back("_Concurrent" + std::to_string(i));
    // Interned before the threads start, so its id must be below all the new ones.
    const int32_t existing = MakeFastPropertyName("_ConcurrentExisting");

    // Filled with -2, which differs from the -1 of a failed call, so an entry never written stands
    // out.
    std::vector<std::vector<int32_t>> ids(kThreads, std::vector<int32_t>(kNewNames, -2));
    std::atomic<int> ready{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            // Holds every thread until all eight have started, so that their calls really overlap.
            while (ready.load() < kThreads)
                std::this_thread::yield();
            for (int k = 0; k < kNewNames; ++k)
            {
                // Each thread walks the names from its own starting point.
                const int i = (k + t * 37) % kNewNames;
                // Each thread writes only its own row, so the results need no lock. With steps of
                // 37, thread 3 starts at name 111.
                ids[t][i] = MakeFastPropertyName(texts[i].c_str());
                // Mixes lookups of a known name in with the additions made by other threads.
                EXPECT_EQ(existing, MakeFastPropertyName("_ConcurrentExisting"));
                EXPECT_STREQ(texts[i].c_str(), FastPropertyName(ids[t][i]).GetName());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::vector<int32_t> sorted = ids[0];
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(ids[0], ids[t]) << "thread " << t;
    // Which name gets which id depends on timing, but sorted they must run without gaps: if the
    // lowest is 50, the highest is 349.
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < kNewNames; ++i)
        EXPECT_EQ(sorted[0] + i, sorted[static_cast<size_t>(i)]);
    EXPECT_GT(sorted[0], existing);
}
}
