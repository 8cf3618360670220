/*
 * Checks how a class's command cache is filled, looked up, shared between threads and kept to one
 * depth warning. Each test makes its own MonoScriptCache, so its first request starts from an
 * empty cache pointer and builds everything anew. The fixture decides which kinds have a table,
 * and with that how many slots the built-in keys take: three here. Slot positions and the number
 * of refused keys in the tests follow from that count.
 */
#include <latch>
#include <thread>
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptObjectTransfer.h"
#include "Runtime/Scripting/ScriptTransferCache.h"
#include "Runtime/Scripting/ScriptTransferTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"

namespace
{
    using namespace ScriptTransferTests;

    class ScriptTransferCacheTest : public ScriptTransferFixture
    {
    protected:
        void SetUp() override
        {
            ScriptTransferFixture::SetUp();
            RegisterScriptTypeTransferTable(kScriptTransferStreamedRead, &m_Table);
            RegisterScriptTypeTransferTable(kScriptTransferStreamedWrite, &m_Table);
            RegisterScriptTypeTransferTable(kScriptTransferRemapPPtrs, &m_Table);
            // Kinds left without a table here; the next manager registers them again.
            RegisterScriptTypeTransferTable(kScriptTransferTypeTree, nullptr);
            RegisterScriptTypeTransferTable(kScriptTransferSafeRead, nullptr);
        }

        void TearDown() override
        {
            // Takes the pointers to m_Table out of the registry before the base fixture is torn
            // down.
            RegisterScriptTypeTransferTable(kScriptTransferStreamedRead, nullptr);
            RegisterScriptTypeTransferTable(kScriptTransferStreamedWrite, nullptr);
            RegisterScriptTypeTransferTable(kScriptTransferRemapPPtrs, nullptr);
            ScriptTransferFixture::TearDown();
        }
    };

    // Has to be set before a cache is made while the extension is registered, since
    // FillRemainingSlots dereferences it.
    ScriptTypeTransferTable* s_ExtensionTable = nullptr;
    void FillRemainingSlots(const ScriptClass* klass, ScriptTransferCache& cache, bool& reportedFlag)
    {
        // Eight keys for six free slots: after the three built-in keys, 0x201 to 0x206 fill slots
        // 3 to 8, and 0x207 and 0x208 are refused with an error each.
        for (ScriptTransferKey key = 0x201; key <= 0x208; ++key)
            BuildCachedTransferCommands(*s_ExtensionTable, key, klass, cache, reportedFlag);
    }

    TEST_F(ScriptTransferCacheTest, SlotsFollowTheKeyOrderAndOnlyRegisteredKinds)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        MonoScriptCache scriptCache(Holder::StaticClass(), 0);
        bool reported = false;
        EXPECT_EQ(nullptr, GetScriptTransferCommands(nullptr, kScriptTransferStreamedRead, reported)) << "no script cache";
        const ScriptTransferCommandList* read = GetScriptTransferCommands(&scriptCache, kScriptTransferStreamedRead, reported);
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(12u, read->commands.size());
        const ScriptTransferCache* cache = scriptCache.transferCache.load();
        ASSERT_NE(nullptr, cache);
        // Five built-in keys are tried, but type tree and safe read have no table and take no
        // slot, so the remaining three lie side by side without gaps.
        ASSERT_EQ(3, cache->count);
        EXPECT_EQ(kScriptTransferStreamedRead, cache->slots[0].key);
        EXPECT_EQ(kScriptTransferStreamedWrite, cache->slots[1].key);
        EXPECT_EQ(kScriptTransferRemapPPtrsKey, cache->slots[2].key);
        // The same class and table give 12 commands for streamed reading and 5 here: the key takes
        // part in deciding what is compiled.
        EXPECT_EQ(5u, cache->slots[2].list.commands.size());
        EXPECT_EQ(nullptr, GetScriptTransferCommands(&scriptCache, kScriptTransferRemapPPtrs, reported)) << "both key bytes must match";
        EXPECT_EQ(nullptr, GetScriptTransferCommands(&scriptCache, kScriptTransferTypeTree, reported)) << "kind without a table";
        EXPECT_EQ(nullptr, GetScriptTransferCommands(&scriptCache, kScriptTransferSwappedStreamedRead, reported)) << "never cached";
        EXPECT_EQ(cache, scriptCache.transferCache.load()) << "made once";
    }

    TEST_F(ScriptTransferCacheTest, ExtensionsRunAfterTheBuiltInKeysAndAFullCacheRefusesMore)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        s_ExtensionTable = &m_Table;
        RegisterScriptTransferCacheExtension(&FillRemainingSlots);
        // The second call finds the address already in the list and adds nothing, so the single
        // unregister below is enough to remove it.
        RegisterScriptTransferCacheExtension(&FillRemainingSlots);
        MonoScriptCache scriptCache(Inner::StaticClass(), 0);
        bool reported = false;
        // This first request builds the cache and runs the extension; 0x206 is the last key that
        // still gets a slot.
        ASSERT_NE(nullptr, GetScriptTransferCommands(&scriptCache, 0x206, reported));
        // The extension list outlives the test, so it is emptied again for later caches; the cache
        // already built keeps its slots.
        UnregisterScriptTransferCacheExtension(&FillRemainingSlots);
        const ScriptTransferCache* cache = scriptCache.transferCache.load();
        EXPECT_EQ(kScriptTransferCacheSlotCount, cache->count) << "the ninth slot is the last";
        EXPECT_EQ(0x206, cache->slots[8].key);
        EXPECT_EQ(nullptr, GetScriptTransferCommands(&scriptCache, 0x207, reported)) << "past the ninth slot: uncached";
        EXPECT_TRUE(capture.ExpectMessage("Cannot cache script transfer key 0x207 of class 'Inner': all 9 slots are taken", kLogTypeError));
    }

    TEST_F(ScriptTransferCacheTest, ConcurrentFirstRequestsInstallOneCache)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        // Only the first request on an empty pointer can race, so every round starts with a new
        // script cache.
        for (int round = 0; round < 20; ++round)
        {
            MonoScriptCache scriptCache(Holder::StaticClass(), 0);
            const ScriptTransferCommandList* seen[2] = {};
            std::latch start(2);
            auto ask = [&](int index) {
                bool reported = false;
                // Holds each thread until both have arrived, so that their requests start as close
                // together as possible.
                start.arrive_and_wait();
                seen[index] = GetScriptTransferCommands(&scriptCache, kScriptTransferStreamedWrite, reported);
            };
            std::thread other(ask, 1);
            ask(0);
            // The join makes the other thread's write to seen[1] visible here; until then each
            // thread touches only its own element.
            other.join();
            ASSERT_NE(nullptr, seen[0]);
            EXPECT_EQ(seen[0], seen[1]) << "both see the installed cache";
            // Streamed writing is the second built-in key and has a table, hence slot 1. The
            // address shows that the list belongs to the installed cache and not to a copy that
            // lost the exchange.
            EXPECT_EQ(&scriptCache.transferCache.load()->slots[1].list, seen[0]);
        }
    }

    TEST_F(ScriptTransferCacheTest, DepthWarningComesOncePerCacheButOnEveryByteSwappedRead)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        MonoScriptCache scriptCache(ChainA::StaticClass(), 0);
        Ref<ChainA> chain = New<ChainA>();
        ScriptingObjectPtr object = ToScriptingObject(chain.GetObject());
        // Counts over all messages captured so far, so the expected numbers add up: 1 after the
        // native reads, then 1 + 2 = 3 after the two swapped ones.
        auto warnings = [&] {
            int32_t count = 0;
            for (const CapturedLogMessage& message : capture.GetMessages())
                count += message.type == kLogTypeWarning && message.message.starts_with("Serialization depth limit 7 exceeded") ? 1 : 0;
            return count;
        };
        for (int read = 0; read < 2; ++read)
            ReadWith<StreamedReader>(Bytes(), [&](StreamedReader& reader) {
                TransferScriptObjectStreamedRead(reader, object, ChainA::StaticClass(), &scriptCache);
            });
        // Building the cache compiles this class for three keys, yet one warning appears, because
        // the flag is handed from key to key; the second read finds the finished list.
        EXPECT_EQ(1, warnings()) << "the cached list warned when it was made";
        for (int read = 0; read < 2; ++read)
            ReadWith<SwappedStreamedReader>(Bytes(), [&](SwappedStreamedReader& reader) {
                // The script cache is passed here too, but the swapped kind is not among the
                // built-in cached keys, so it holds no list for it.
                TransferScriptObjectSwappedRead(reader, object, ChainA::StaticClass(), &scriptCache);
            });
        EXPECT_EQ(3, warnings()) << "each byte-swapped read compiles its list anew";
    }
}
