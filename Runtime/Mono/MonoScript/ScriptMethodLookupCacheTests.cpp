// The cache of method lookups by name: sizes, misses, clearing, and two
// names of one hash.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoScript/ScriptMethodLookupCache.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Two names of one 32-bit hash, found once by a short search.
    constexpr const char* kCollidingA = "OnCall10399";
    constexpr const char* kCollidingB = "OnCall153404";

    // The two instance methods carry the colliding names, and the static one shows which kind of
    // method the lookup leaves out. Their bodies are empty because the tests look methods up and
    // never call them.
    class Caller : public ScriptObject
    {
        TARVO_CLASS_NAMED(Caller, ScriptObject, "Caller", "Tests", "BehaviourTests.dll")
    public:
        void OnCall10399() {}
        void OnCall153404() {}
        static void Static() {}
    };

    // The function-local static runs the registration once per process, however many tests call
    // this, and keeps its result, so each caller repeats the check without registering the class
    // again.
    void EnsureCallerRegistered()
    {
        static const bool s_Registered = [] {
            ScriptRegistration r("BehaviourTests.dll");
            r.Class<Caller>("Tests", "Caller")
                .Method<&Caller::OnCall10399>(kCollidingA)
                .Method<&Caller::OnCall153404>(kCollidingB)
                .Method<&Caller::Static>("Static");
            return r.GetErrorCount() == 0;
        }();
        ASSERT_TRUE(s_Registered);
    }

    TEST(ScriptMethodLookupCache, GrowsPastHalfFullAndCachesMisses)
    {
        EnsureCallerRegistered();
        ScriptMethodLookupCache cache;
        EXPECT_EQ(32u, cache.GetBucketCount());
        EXPECT_TRUE(cache.FindMethod(Caller::StaticClass(), "Missing").IsNull());
        // The class does have a method of this name, but a static one, so the answer is null and
        // is kept like the miss above. That makes two entries.
        EXPECT_TRUE(cache.FindMethod(Caller::StaticClass(), "Static").IsNull()) << "instance methods only";
        EXPECT_EQ(2u, cache.GetEntryCount()) << "misses are cached";
        // The loop is bounded by the entry count, not by i: two entries exist already, so fourteen
        // more names bring the table to 16 of 32 buckets, the most it holds before growing.
        for (int i = 0; cache.GetEntryCount() < 16; ++i)
            cache.FindMethod(Caller::StaticClass(), ("Name" + std::to_string(i)).c_str());
        EXPECT_EQ(32u, cache.GetBucketCount()) << "half full";
        // The 17th entry is the first past half, so the table doubles to 64.
        cache.FindMethod(Caller::StaticClass(), "OneMore");
        EXPECT_EQ(64u, cache.GetBucketCount());

        cache.Clear();
        EXPECT_EQ(0u, cache.GetEntryCount());
        EXPECT_EQ(32u, cache.GetBucketCount());
    }

    // Each growth moves every entry: afterwards each is found where the
    // probe looks, so asking again adds none, and hits keep their answers.
    TEST(ScriptMethodLookupCache, EntriesAreFoundAgainAfterEachGrowth)
    {
        EnsureCallerRegistered();
        ScriptMethodLookupCache cache;
        // The first colliding name must be asked for before the second: it then owns the entry for
        // their shared hash, and the counts below rest on that.
        ASSERT_FALSE(cache.FindMethod(Caller::StaticClass(), kCollidingA).IsNull());
        for (int i = 0; i < 200; ++i)
            cache.FindMethod(Caller::StaticClass(), ("Grown" + std::to_string(i)).c_str());
        ASSERT_FALSE(cache.FindMethod(Caller::StaticClass(), kCollidingB).IsNull());
        const size_t entries = cache.GetEntryCount();
        // One entry for the first colliding name and 200 misses make 201. Doubling at the 17th,
        // 33rd, 65th and 129th entry leads from 32 to 512 buckets, and 201 is still under half of
        // that.
        EXPECT_EQ(201u, entries) << "the second name of one hash is looked up without the cache";
        EXPECT_EQ(512u, cache.GetBucketCount());
        for (int i = 0; i < 200; ++i)
            EXPECT_TRUE(cache.FindMethod(Caller::StaticClass(), ("Grown" + std::to_string(i)).c_str()).IsNull());
        EXPECT_STREQ(kCollidingA, Scripting::GetMethodName(cache.FindMethod(Caller::StaticClass(), kCollidingA).method));
        EXPECT_STREQ(kCollidingB, Scripting::GetMethodName(cache.FindMethod(Caller::StaticClass(), kCollidingB).method));
        EXPECT_EQ(entries, cache.GetEntryCount()) << "every entry was found, none added again";
    }

    TEST(ScriptMethodLookupCache, NamesOfOneHashFindTheirOwnMethods)
    {
        EnsureCallerRegistered();
        // The test means something only while both names share a hash. If the hash function or its
        // seed changes, this stops the test until a new pair is found.
        ASSERT_EQ(ScriptMethodLookupCache::HashName(kCollidingA), ScriptMethodLookupCache::HashName(kCollidingB));
        ScriptMethodLookupCache cache;
        // In the first pass one name is stored and the other finds its hash taken; the second pass
        // asks again with the entry present, where comparing hashes alone would give the second
        // name the first one's method.
        for (int pass = 0; pass < 2; ++pass)
            for (const char* name : { kCollidingA, kCollidingB })
            {
                const ScriptingMethod found = cache.FindMethod(Caller::StaticClass(), name);
                ASSERT_FALSE(found.IsNull()) << name;
                EXPECT_STREQ(name, Scripting::GetMethodName(found.method));
            }
    }

    TEST(ScriptMethodLookupCache, TheRunningCacheIsClearedWhenScriptClassesAreRebuilt)
    {
        EnsureCallerRegistered();
        ScriptMethodLookupCache* cache = GetScriptMethodLookupCache();
        ASSERT_NE(nullptr, cache);
        // Twenty different names are more than the 16 that 32 buckets take, so the table must have
        // grown. Without that, the bucket count at the end could not tell a reset from a table
        // that never changed.
        for (int i = 0; i < 20; ++i)
            cache->FindMethod(Caller::StaticClass(), ("Rebuilt" + std::to_string(i)).c_str());
        ASSERT_GT(cache->GetBucketCount(), 32u);
        CorlibScriptClasses corlib;
        {
            // The registry names engine classes not written yet.
            LogCapture rebuilding(LogCapture::kAllowErrors);
            InitScriptClassCaches(corlib);
        }
        EXPECT_EQ(0u, cache->GetEntryCount());
        EXPECT_EQ(32u, cache->GetBucketCount());
    }
}
