/*
 * Runs whole systems through the public calls and checks what the mixer promises its callers:
 * clock arithmetic, which outputs may be stepped by hand, releasing a unit while it is being read,
 * and memory accounting. The release test has a slow read callback and the main thread watch each
 * other through the atomics of a shared SlowUnit. The memory test routes the kit's allocations
 * into a ledger reached through a global pointer, so the pointer must be set before the callbacks
 * are installed and cleared only after they are replaced. Waits poll against a deadline, so a
 * stalled mixer fails the test instead of hanging it.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTestSupport.h"
#include "Platform/AudioKit/Mixer/Mixer.h"

namespace AudioKit
{
    // Puts the DSP clock where a test needs it, so it can cross the low
    // word's boundary without mixing four billion frames.
    struct SystemTestAccess
    {
        static void SetClock(System& system, uint64_t clock) { system.m_Mixer->m_Clock.store(clock); }
    };
}

namespace
{
    using namespace AudioKit;
    using Clock = std::chrono::steady_clock;

    // Each case starts the clock at a chosen 64-bit value, mixes some blocks and compares the two
    // halves. The second starts 2048 frames below the boundary and mixes 5 * 1024 = 5120, so it
    // ends 3072 past it: hi 1, lo 3072. The third lands exactly on 0x200000000, so lo must be 0
    // and hi 2.
    TEST(MixerTest, TheDSPClockAdvancesByTheBlockLengthAcrossTheLowWordsBoundary)
    {
        const struct
        {
            uint64_t start;
            int blocks;
            unsigned int hi;
            unsigned int lo;
        } cases[] = {
            { 0, 7, 0, 7 * 1024 },
            { 0x100000000ull - 2 * 1024, 5, 1, 3 * 1024 },
            { 0x1FFFFFFFFull - 1023, 1, 2, 0 },
        };
        for (const auto& c : cases)
        {
            ScopedSystem system;
            // The clock is set before the first MixBlocks, when no block of this system is being
            // mixed by hand.
            SystemTestAccess::SetClock(system.Get(), c.start);
            ASSERT_EQ(OK, system->MixBlocks(c.blocks, nullptr));
            unsigned int hi = 0;
            unsigned int lo = 0;
            system->getDSPClock(&hi, &lo);
            EXPECT_EQ(c.hi, hi) << c.start;
            EXPECT_EQ(c.lo, lo) << c.start;
        }
    }

    TEST(MixerTest, MixBlocksIsTheManualStepOutputsOnly)
    {
        ScopedSystem silent(OUTPUTTYPE_NOSOUND);
        ASSERT_EQ(OK, silent.InitResult());
        EXPECT_EQ(ERR_UNSUPPORTED, silent->MixBlocks(1, nullptr));
        System* system = nullptr;
        ASSERT_EQ(OK, System_Create(&system));
        // Created but not initialized, so the error differs from the one for an output that cannot
        // be stepped.
        EXPECT_EQ(ERR_UNINITIALIZED, system->MixBlocks(1, nullptr));
        system->release();
    }

    // A unit whose every read takes a while, so a release finds it running.
    struct SlowUnit
    {
        // True for the duration of one read, which lets the main thread time its release to fall
        // inside a block.
        std::atomic<bool> inside{ false };
        std::atomic<int> reads{ 0 };
        std::atomic<bool> released{ false };
    };

    Result SlowRead(DSPState* state, float*, float* out, unsigned int length, int, int outChannels)
    {
        void* userData = nullptr;
        state->instance->getUserData(&userData);
        SlowUnit& unit = *static_cast<SlowUnit*>(userData);
        unit.inside.store(true);
        // Runs on the mixing thread; the flag is set only after release has returned, so seeing it
        // here means the unit was read too late.
        EXPECT_FALSE(unit.released.load()) << "read after release returned";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::fill_n(out, size_t(length) * outChannels, 0.25f);
        // Counted before inside is cleared, so whoever sees inside false also sees this read in
        // the count.
        unit.reads.fetch_add(1);
        unit.inside.store(false);
        return OK;
    }

    template<class Condition>
    bool WaitFor(Condition condition)
    {
        // Ten seconds is only the limit for failure; a condition that holds is noticed at the next
        // poll.
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (!condition())
        {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    // The manual-step output mixed by a second thread, and the no-sound
    // output's own mixer thread: release returns only once the block that
    // ran the unit is over, and the unit is never read again.
    TEST(MixerTest, ReleasingAUnitTheMixerIsRunningReturnsAfterThatBlock)
    {
        for (OutputType output : { OUTPUTTYPE_MANUALSTEP, OUTPUTTYPE_NOSOUND })
        {
            SCOPED_TRACE(output);
            ScopedSystem system(output);
            ASSERT_EQ(OK, system.InitResult());
            std::atomic<bool> stop{ false };
            std::thread stepper;
            // Only the manual-step output needs a thread of its own here, since nothing else would
            // mix its blocks.
            if (output == OUTPUTTYPE_MANUALSTEP)
                stepper = std::thread([&] {
                    while (!stop.load())
                        system->MixBlocks(1, nullptr);
                });
            for (int round = 0; round < 3; ++round)
            {
                auto unit = std::make_unique<SlowUnit>();
                const DSPDescription description = TestDescription("slow", SlowRead, nullptr);
                DSP* dsp = nullptr;
                ASSERT_EQ(OK, system->createDSP(&description, &dsp));
                dsp->setUserData(unit.get());
                ASSERT_EQ(OK, ScopedSystem::Head(system.Master())->addInput(dsp, nullptr));
                // Release must overlap a read to prove anything, so the test waits until the
                // callback is inside.
                ASSERT_TRUE(WaitFor([&] { return unit->inside.load(); })) << "the mixer never ran the unit";
                ASSERT_EQ(OK, dsp->release());
                EXPECT_FALSE(unit->inside.load()) << "release returned inside the block";
                unit->released.store(true);
                // The count is taken after release and compared once the clock has moved three
                // blocks of 1024 frames; a unit still in the graph would have been read again by
                // then. The SlowUnit is freed at the end of the round, so it depends on this too.
                const int reads = unit->reads.load();
                const uint64_t clock = DSPClock(system);
                ASSERT_TRUE(WaitFor([&] { return DSPClock(system) >= clock + 3 * 1024; }));
                EXPECT_EQ(reads, unit->reads.load());
                system->update();
            }
            // The stepper uses system and stop by reference and loops until told otherwise, so it
            // is stopped and joined before either goes out of scope.
            stop.store(true);
            if (stepper.joinable())
                stepper.join();
        }
    }

    // Counts what the kit allocates, by type, and what it gives back.
    struct MemoryLedger
    {
        std::mutex mutex;
        // Maps each block not yet given back to its size and the type it was allocated with.
        std::map<void*, std::pair<size_t, MemoryType>> live;
        unsigned int typesSeen = 0;
        int allocations = 0;
        int mismatchedFrees = 0;
    };
    // The callbacks have no user data parameter, so they find the ledger through this global.
    MemoryLedger* g_Ledger = nullptr;

    void* LedgerAlloc(unsigned int size, MemoryType type, const char*)
    {
        void* memory = std::malloc(size);
        std::lock_guard<std::mutex> lock(g_Ledger->mutex);
        g_Ledger->live[memory] = { size, type };
        g_Ledger->typesSeen |= 1u << type;
        ++g_Ledger->allocations;
        return memory;
    }

    void* LedgerRealloc(void*, unsigned int, MemoryType, const char*)
    {
        ADD_FAILURE() << "the kit resized a block";
        return nullptr;
    }

    void LedgerFree(void* memory, MemoryType type, const char*)
    {
        {
            std::lock_guard<std::mutex> lock(g_Ledger->mutex);
            auto found = g_Ledger->live.find(memory);
            // An unknown address and a type other than the allocation's both count as mismatches;
            // in the second case the entry also stays in live, so the emptiness check fails as
            // well.
            if (found == g_Ledger->live.end() || found->second.second != type)
                ++g_Ledger->mismatchedFrees;
            else
                g_Ledger->live.erase(found);
        }
        std::free(memory);
    }

    TEST(MixerTest, EveryKitAllocationPassesTheMemoryCallbacksWithItsTypeAndReleaseReturnsItAll)
    {
        MemoryLedger ledger;
        g_Ledger = &ledger;
        // Both calls must be refused, the first for passing a pool and the second for leaving out
        // the resize callback, before the complete set is accepted.
        ASSERT_EQ(ERR_INVALID_PARAM, Memory_Initialize(&ledger, 64, LedgerAlloc, LedgerRealloc, LedgerFree, MEMORY_ALL)) << "no pools";
        ASSERT_EQ(ERR_INVALID_PARAM, Memory_Initialize(nullptr, 0, LedgerAlloc, nullptr, LedgerFree, MEMORY_ALL));
        ASSERT_EQ(OK, Memory_Initialize(nullptr, 0, LedgerAlloc, LedgerRealloc, LedgerFree, MEMORY_ALL));
        for (OutputType output : { OUTPUTTYPE_MANUALSTEP, OUTPUTTYPE_NOSOUND })
        {
            ScopedSystem system(output);
            ASSERT_EQ(OK, system.InitResult());
            EXPECT_EQ(ERR_INITIALIZED, Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, MEMORY_ALL)) << "a system exists";
            ChannelGroup* group = nullptr;
            ASSERT_EQ(OK, system->createChannelGroup("group", &group));
            TestUnitState constant;
            DSP* kept = system.MakeUnit("kept", GenerateRead, &constant);
            DSP* released = system.MakeUnit("released", DoubleRead, nullptr);
            // Builds the chain kept, released, group head, so releasing the middle unit takes it
            // out while it has a neighbour on both sides.
            ScopedSystem::Head(group)->addInput(released, nullptr);
            released->addInput(kept, nullptr);
            if (output == OUTPUTTYPE_MANUALSTEP)
                system.Mix(2);
            released->release();
            // The system's release frees the group and the unit left alive.
        }
        // Succeeds only because both systems have gone out of scope; with the ledger's callbacks
        // replaced, the global can be cleared.
        EXPECT_EQ(OK, Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, MEMORY_ALL));
        g_Ledger = nullptr;
        EXPECT_TRUE(ledger.live.empty()) << ledger.live.size() << " blocks kept";
        EXPECT_EQ(0, ledger.mismatchedFrees);
        EXPECT_GT(ledger.allocations, 10);
        // Exact equality: a type missing from the set fails just as an unexpected extra one does.
        EXPECT_EQ(1u << MEMORY_NORMAL | 1u << MEMORY_DSP_BUFFER, ledger.typesSeen) << "objects and unit buffers";
    }
}
