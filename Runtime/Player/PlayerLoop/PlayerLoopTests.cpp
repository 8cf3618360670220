// The frame order of the player loop's slots, its fixed phase, the refusal of
// re-entry, the per-frame flags and the absence of allocation.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Player/PlayerAllocationTestSupport.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // What the steps ran, in a fixed buffer: recording must not allocate.
    struct StepLog
    {
        // Large enough for the longest frame tested: with three fixed steps it records 34 + 3 × 13
        // + 62 = 135 slots.
        std::array<int, 2048> slots;
        size_t count = 0;

        void Record(int slot)
        {
            // A full buffer drops further records, so the write stays in bounds.
            if (count < slots.size())
                slots[count++] = slot;
        }
        // Allocates, so it is called after the loop has returned; the allocation test reads the
        // count instead.
        std::vector<int> ToVector() const { return std::vector<int>(slots.begin(), slots.begin() + count); }
    };
    StepLog s_Log;

    // A step function takes no argument, so the slot number is built in as a template argument,
    // giving a separate function for each slot.
    template<int Slot>
    void RecordSlot() { s_Log.Record(Slot); }

    template<size_t... Slots>
    constexpr std::array<PlayerLoopFunction, sizeof...(Slots)> MakeRecorders(std::index_sequence<Slots...>)
    {
        // Expands to the addresses of RecordSlot<0>, RecordSlot<1> and so on, so element n records
        // n.
        return { &RecordSlot<int(Slots)>... };
    }
    constexpr std::array<PlayerLoopFunction, kPlayerLoopStepSlotCount> kRecorders =
        MakeRecorders(std::make_index_sequence<kPlayerLoopStepSlotCount>());

    // The table's slots in step order.
    const std::vector<int> kFrameSteps = {
        0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33 };
    const std::vector<int> kFixedSteps = { 34, 46, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45 };
    const std::vector<int> kAfterFixedSteps = {
        47, 48, 49, 50, 55, 51, 52, 53, 54, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 74, 75, 108, 76,
        70, 71, 72, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 73, 87, 88, 89, 109, 90, 91, 92, 93, 94, 95, 107, 97, 98,
        99, 100, 101, 102, 103, 104, 105, 106 };

    // Joins the three phases, repeating the middle one: 34 + 62 = 96 slots without a fixed step,
    // 109 with one.
    std::vector<int> ExpectedFrame(int fixedSteps, int withoutSlot = -1)
    {
        std::vector<int> frame = kFrameSteps;
        for (int i = 0; i < fixedSteps; ++i)
            frame.insert(frame.end(), kFixedSteps.begin(), kFixedSteps.end());
        frame.insert(frame.end(), kAfterFixedSteps.begin(), kAfterFixedSteps.end());
        // Removes every occurrence, so a slot of the fixed phase goes from each repetition. The
        // default -1 matches no slot and removes nothing.
        std::erase(frame, withoutSlot);
        return frame;
    }

    // Every step slot holds a recorder; the record and slot 7 are restored
    // afterwards, and the loop runs without a time manager unless a test
    // places one.
    class PlayerLoopTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Copied before any slot is overwritten, so that TearDown can put the whole record
            // back.
            m_SavedCallbacks = GetPlayerLoopCallbacks();
            m_SavedTimeManager = GetGlobalManager(kTimeManagerSlot);
            // Without a manager the loop's fixed-time test answers false at once, and the fixed
            // phase is skipped.
            SetManager(kTimeManagerSlot, nullptr);
            FillRecorders();
        }
        void TearDown() override
        {
            GetPlayerLoopCallbacks() = m_SavedCallbacks;
            SetManager(kTimeManagerSlot, m_SavedTimeManager);
        }

        static void FillRecorders()
        {
            // Slot 96 gets a recorder too, so a loop that called it would show an extra entry.
            for (int slot = 0; slot < kPlayerLoopStepSlotCount; ++slot)
                GetPlayerLoopCallbacks().steps[slot] = kRecorders[slot];
        }

        std::vector<int> RunFrame()
        {
            // Resetting the count is enough: entries beyond it are never read.
            s_Log.count = 0;
            PlayerLoop();
            return s_Log.ToVector();
        }

        PlayerLoopCallbacks m_SavedCallbacks;
        Object* m_SavedTimeManager;
    };

    TEST_F(PlayerLoopTest, StepsRunInTableOrderWithTheFixedPhaseOncePerGrantedStep)
    {
        EXPECT_EQ(ExpectedFrame(0), RunFrame()) << "no time manager: no fixed step";

        const struct
        {
            // At scale 3 the frame advances 0.02 s × 3 = 0.06 s, which grants three fixed steps;
            // at scale 0 time stands still and grants none.
            float timeScale;
            int fixedSteps;
        } cases[] = { { 0.0f, 0 }, { 1.0f, 1 }, { 3.0f, 3 } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.fixedSteps);
            // Clock and manager are made anew for each case, so no time or scale carries over from
            // the one before.
            ManualClock clock;
            ScopedTimeManager time;
            // A fresh manager grants one step in its first frame.
            EXPECT_EQ(ExpectedFrame(1), RunFrame());
            // The frame after the first advances 0.02 s times the scale.
            time->SetTimeScale(c.timeScale);
            time->Update();
            clock.Set(1.0);
            time->Update();
            EXPECT_EQ(ExpectedFrame(c.fixedSteps), RunFrame());
        }

        // The 109 steps take every slot once, except slot 96, which belongs
        // to no step.
        std::vector<int> slots = ExpectedFrame(1);
        // Sorting leaves only which slots occur. With the fixed phase taken once, a missing or
        // doubled slot makes the two lists differ.
        std::sort(slots.begin(), slots.end());
        std::vector<int> expectedSlots;
        for (int slot = 0; slot < kPlayerLoopStepSlotCount; ++slot)
            if (slot != 96)
                expectedSlots.push_back(slot);
        EXPECT_EQ(expectedSlots, slots);
    }

    TEST_F(PlayerLoopTest, AClearedSlotDisappearsFromTheNextFrame)
    {
        // Covers the first step (0), one whose place differs from its number (2), one in the fixed
        // phase (46), one after it (56) and the last step (106).
        for (int slot : { 0, 2, 46, 56, 106 })
        {
            SCOPED_TRACE(slot);
            ManualClock clock;
            ScopedTimeManager time;
            // Puts back the slot cleared in the round before; otherwise the gaps would add up.
            FillRecorders();
            GetPlayerLoopCallbacks().steps[slot] = nullptr;
            // The fresh manager grants one fixed step, without which clearing slot 46 would change
            // nothing.
            EXPECT_EQ(ExpectedFrame(1, slot), RunFrame());
        }
    }

    int s_NestedCalls = 0;
    // Records -1, which is no slot number, before the nested call, so the log shows where it ran
    // even though that call is refused.
    void StepThatReentersTheLoop()
    {
        ++s_NestedCalls;
        s_Log.Record(-1);
        PlayerLoop();
    }

    TEST_F(PlayerLoopTest, ReentryIsRefusedOncePerNestedCallAndNoStepRunsTwice)
    {
        // Two steps re-enter in one frame. The refused call returns before the scope that clears
        // the running flag exists; if it cleared the flag, the second nested call would start a
        // frame of its own.
        GetPlayerLoopCallbacks().steps[kPlayerLoopBehaviourUpdateSlot] = &StepThatReentersTheLoop;
        GetPlayerLoopCallbacks().steps[kPlayerLoopRenderFrameSlot] = &StepThatReentersTheLoop;
        s_NestedCalls = 0;
        LogCapture capture;
        std::vector<int> frame = RunFrame();
        EXPECT_EQ(2, s_NestedCalls);
        const char* const message = "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. "
            "Please contact Customer Support with a sample project so that we can reproduce the problem and troubleshoot it.";
        capture.ExpectMessage(message, kLogTypeError);
        capture.ExpectMessage(message, kLogTypeError);
        // The total rules out a third message beyond one for each nested call.
        EXPECT_EQ(2u, capture.GetMessages().size());

        std::vector<int> expected = ExpectedFrame(0);
        // The two replaced steps logged -1 in their own places; all other steps must still run
        // once and in order.
        for (int& slot : expected)
            if (slot == kPlayerLoopBehaviourUpdateSlot || slot == kPlayerLoopRenderFrameSlot)
                slot = -1;
        EXPECT_EQ(expected, frame);
    }

    void StepThatThrows()
    {
        throw 17;
    }

    TEST_F(PlayerLoopTest, AStepThatThrowsLeavesTheLoopFreeToRunAgain)
    {
        GetPlayerLoopCallbacks().steps[kPlayerLoopLateBehaviourUpdateSlot] = &StepThatThrows;
        // The exception leaves through PlayerLoop, whose scope object clears the running flag
        // while the stack unwinds. If the flag stayed set, the next frame would be refused and its
        // log would be empty.
        EXPECT_ANY_THROW(PlayerLoop());
        // Emptied so that the second frame can finish, which is why the expected frame lacks this
        // slot.
        GetPlayerLoopCallbacks().steps[kPlayerLoopLateBehaviourUpdateSlot] = nullptr;
        LogCapture capture;
        EXPECT_EQ(ExpectedFrame(0, kPlayerLoopLateBehaviourUpdateSlot), RunFrame());
    }

    struct FlagsSeen
    {
        bool batch;
        bool rendering;
        bool playing;
    };
    // A step returns nothing, so it hands what it saw in mid-frame to the test through this
    // static.
    FlagsSeen s_FlagsSeen;
    void StepThatReadsTheFlags()
    {
        s_FlagsSeen = { IsBatchMode(), IsRenderingThisFrame(), IsGameWorldRunningThisFrame() };
    }

    TEST_F(PlayerLoopTest, TheFrameEntryStoresBatchModeAndItsNegationAsRendering)
    {
        const bool batchBefore = IsBatchMode();
        GetPlayerLoopCallbacks().steps[kPlayerLoopTimeUpdateSlot] = &StepThatReadsTheFlags;
        // The last round passes false, which leaves the rendering flag at true, its initial value.
        // Batch mode is put back separately below.
        for (bool renderWithoutScreen : { true, false })
        {
            SCOPED_TRACE(renderWithoutScreen);
            // Seeded with the opposite of each expected value, so the checks fail if the step
            // never runs.
            s_FlagsSeen = { !renderWithoutScreen, renderWithoutScreen, false };
            PlayerLoopFrame(renderWithoutScreen);
            EXPECT_EQ(renderWithoutScreen, s_FlagsSeen.batch);
            EXPECT_EQ(!renderWithoutScreen, s_FlagsSeen.rendering);
            EXPECT_TRUE(s_FlagsSeen.playing);
        }
        SetBatchMode(batchBefore);
    }

    // Points to the clock of the running test, as a step takes no argument; null outside that
    // test.
    ManualClock* s_FrameClock = nullptr;
    // Needs s_FrameClock set and a time manager in place. It stands in for the recorder of its
    // slot, so it also records that slot to keep the count complete.
    void StepThatAdvancesTime()
    {
        s_FrameClock->Advance(1.0 / 60.0);
        GetTimeManager()->Update();
        s_Log.Record(kPlayerLoopTimeUpdateSlot);
    }

    TEST_F(PlayerLoopTest, FramesAllocateNothing)
    {
        ManualClock clock;
        ScopedTimeManager time;
        s_FrameClock = &clock;
        GetPlayerLoopCallbacks().steps[kPlayerLoopTimeUpdateSlot] = &StepThatAdvancesTime;
        // An unmeasured frame first, so that anything allocated once on first use comes before the
        // snapshot.
        PlayerLoop();
        // Must precede the first snapshot: a deletion thread still freeing blocks would change the
        // totals between the two snapshots. It restarts when the test's scope ends.
        DeletionThreadPause pause;
        const AllocationSnapshot before = TakeAllocationSnapshot();
        size_t stepsRun = 0;
        for (int frame = 0; frame < 10; ++frame)
        {
            s_Log.count = 0;
            PlayerLoop();
            // Added up frame by frame, because the count is reset before each one.
            stepsRun += s_Log.count;
        }
        EXPECT_TRUE(TakeAllocationSnapshot() == before);
        // Ten frames without a fixed step would record exactly 10 × 96 = 960 slots, so a larger
        // sum shows that the fixed phase was measured too.
        EXPECT_GT(stepsRun, 10 * ExpectedFrame(0).size()) << "fixed steps ran too";
        s_FrameClock = nullptr;
    }

    // In a process of its own: start-up and shutdown of the script runtime.
    TEST(PlayerLoopDeathTest, TheScriptRuntimeOwnsTheSafepointSlot)
    {
        // This style runs the test binary again for the child process instead of continuing from a
        // plain fork, which matters when other threads exist.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child can report only through its exit code: 0 if the slot held the safepoint after
        // Initialize and null after Shutdown. The first answer is taken before Shutdown changes
        // the slot.
        EXPECT_EXIT(
            {
                PlayerLoopFunction* slot = &GetPlayerLoopCallbacks().steps[kPlayerLoopScriptSafepointSlot];
                ScriptRuntime::Initialize("Tests");
                const bool stored = *slot == &ScriptRuntime::EndOfFrameSafepoint;
                ScriptRuntime::Shutdown();
                std::exit(stored && *slot == nullptr ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
