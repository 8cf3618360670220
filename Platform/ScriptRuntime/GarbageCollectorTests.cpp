#include <algorithm>
#include <atomic>
#include <sched.h>
#include <vector>
#include "Platform/ScriptRuntime/FreedMemoryTraps.h"
#include "Platform/ScriptRuntime/HeapVerifier.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ScriptRuntime;

    ScriptHandle Root(const Ref<ScriptObject>& object) { return NewStrongHandle(object.GetObject()); }

    StaticRef<ScriptObject> s_Kept;

    // Each scenario roots the probe in one way, collects exactly, reports
    // whether the probe survived and drops its roots again.
    struct ReachabilityCase
    {
        const char* name;
        void (*hold)(const Ref<Node>& probe, ScriptHandle weak, bool* aliveAfterCollection);
        bool expectAlive;
    };

    void CollectAndProbe(ScriptHandle weak, bool* alive)
    {
        FullGarbageCollectExact();
        *alive = IsAlive(weak);
    }

    void WithRoot(const Ref<ScriptObject>& root, ScriptHandle weak, bool* alive)
    {
        const ScriptHandle handle = Root(root);
        CollectAndProbe(weak, alive);
        FreeHandle(handle);
    }

    const ReachabilityCase kReachabilityCases[] = {
        { "strong handle", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) { WithRoot(probe, weak, alive); }, true },
        { "StaticRef", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) {
              s_Kept = probe;
              CollectAndProbe(weak, alive);
              s_Kept = nullptr;
          }, true },
        { "pin", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) {
              ScriptPin pin(probe);
              CollectAndProbe(weak, alive);
          }, true },
        { "field chain", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) {
              Ref<Node> head = New<Node>();
              head->m_Next = New<Node>();
              head->m_Next->m_Next = probe;
              WithRoot(head, weak, alive);
          }, true },
        { "array element", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) {
              Ref<Array<Ref<Node>>> array = Array<Ref<Node>>::New(3);
              array->Set(2, probe);
              WithRoot(array, weak, alive);
          }, true },
        { "reference in a struct in an array", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) {
              Ref<Array<Pair>> array = Array<Pair>::New(3);
              (*array)[1].object = probe;
              WithRoot(array, weak, alive);
          }, true },
        { "boxed struct", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) {
              WithRoot(Box<Pair>::New(Pair{ 1, probe }), weak, alive);
          }, true },
        { "interface-typed field", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) {
              Ref<ThingHolder> holder = New<ThingHolder>();
              holder->m_Thing = probe;
              WithRoot(holder, weak, alive);
          }, true },
        { "opaque block, interior pointer", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) {
              Ref<OpaqueBlock> block = OpaqueBlock::New(64);
              static_cast<char**>(block->GetData())[3] = reinterpret_cast<char*>(probe.GetObject()) + 8;
              WithRoot(block, weak, alive);
          }, true },
        { "unrooted cycle", [](const Ref<Node>& probe, ScriptHandle weak, bool* alive) {
              Ref<Node> other = New<Node>();
              other->m_Next = probe;
              probe->m_Next = other;
              CollectAndProbe(weak, alive);
          }, false },
        { "only weakly held", [](const Ref<Node>&, ScriptHandle weak, bool* alive) { CollectAndProbe(weak, alive); }, false },
    };

    TEST_F(ScriptRuntimeTest, Reachability_AtAnExactSafepoint)
    {
        for (const ReachabilityCase& c : kReachabilityCases)
        {
            const Ref<Node> probe = New<Node>();
            const ScriptHandle weak = WeakProbe(probe);
            bool alive = false;
            c.hold(probe, weak, &alive);
            EXPECT_EQ(c.expectAlive, alive) << c.name;
            FullGarbageCollectExact();
            EXPECT_FALSE(IsAlive(weak)) << c.name << ": reclaimed once unrooted";
            FreeHandle(weak);
        }
    }

    TEST_F(ScriptRuntimeTest, Collection_ReturnsTheBytes)
    {
        const size_t before = GetBytesInUse();
        const ScriptHandle weak = WeakProbe(Array<uint8_t>::New(100000));
        EXPECT_GE(GetBytesInUse(), before + 100000);
        FullGarbageCollectExact();
        EXPECT_FALSE(IsAlive(weak));
        EXPECT_EQ(before, GetBytesInUse());
        FreeHandle(weak);
    }

    // Conservative scanning and the collector find objects by any address
    // inside them, through every 64 KB page a large object spans.
    TEST_F(ScriptRuntimeTest, Heap_FindsTheObjectHoldingAnAddress)
    {
        Ref<Array<uint8_t>> large = Array<uint8_t>::New(300000);
        Ref<Node> small = New<Node>();
        const char* base = reinterpret_cast<const char*>(large.GetObject());
        const size_t slotSize = ScriptHeap::GetSlotSize(large.GetObject());
        ASSERT_GE(slotSize, 300000u);
        for (size_t offset : { size_t(0), size_t(70000), size_t(200000), slotSize - 1 })
            EXPECT_EQ(large.GetObject(), ScriptHeap::FindObject(base + offset)) << offset;
        EXPECT_NE(large.GetObject(), ScriptHeap::FindObject(base + slotSize));
        EXPECT_EQ(small.GetObject(), ScriptHeap::FindObject(reinterpret_cast<const char*>(small.GetObject()) + 8));
        EXPECT_EQ(nullptr, ScriptHeap::FindObject(&slotSize));

        const ScriptHandle weak = WeakProbe(large);
        large = nullptr;
        FullGarbageCollectExact();
        ASSERT_FALSE(IsAlive(weak));
        // A quarantined slot (stress and debug builds) stays one more sweep.
        FullGarbageCollectExact();
        EXPECT_FALSE(ScriptHeap::IsInHeap(base + 200000));
        FreeHandle(weak);
    }

    // New memory is zero whether its page is fresh from the system or one a
    // sweep emptied (cached, or past the cache retired; cleared when taken
    // again): twice, more small arrays than the cache holds are made,
    // checked and dirtied, then freed. Freed slots are reused at once here
    // (no traps), so emptied pages hold the dirt until they are taken again.
    TEST_F(ScriptRuntimeTest, Heap_NewMemoryIsZeroOnKeptAndFreshPages)
    {
        const bool traps = AreFreedMemoryTrapsEnabled();
        SetFreedMemoryTraps(false);
        constexpr int kElements = 16;
        constexpr int kArrays = 24 * 1024 * 1024 / (32 + kElements);
        for (int round = 0; round < 2; ++round)
        {
            int dirty = 0;
            for (int i = 0; i < kArrays; ++i)
            {
                Ref<Array<uint8_t>> bytes = Array<uint8_t>::New(kElements);
                for (int j = 0; j < kElements; ++j)
                {
                    dirty += (*bytes)[j] != 0;
                    (*bytes)[j] = 0xFF;
                }
            }
            EXPECT_EQ(0, dirty) << "round " << round;
            FullGarbageCollectExact();
        }
        SetFreedMemoryTraps(traps);
    }

    // A byte array of the length with every byte set.
    Ref<Array<uint8_t>> DirtyBytes(int64_t length)
    {
        Ref<Array<uint8_t>> bytes = Array<uint8_t>::New(length);
        for (int64_t j = 0; j < length; ++j)
            (*bytes)[j] = 0xFF;
        return bytes;
    }

    // A reused page is cleared as far as its last run wrote, so each case
    // dirties one kind of run that then empties: part of a small page, a
    // slot that survived one sweep and went in the next (its run's cursor
    // was reset in between), and a large object of one page. More small
    // arrays than the cache holds pages are then made and checked.
    TEST_F(ScriptRuntimeTest, Heap_AReusedPageIsZeroWhereverItsLastRunWrote)
    {
        const bool traps = AreFreedMemoryTrapsEnabled();
        SetFreedMemoryTraps(false);
        struct Case
        {
            const char* name;
            void (*dirtyAndFree)();
        };
        const Case cases[] = {
            { "part of a small page", [] {
                  // 3,072-byte slots: 5 of a page's 21.
                  for (int i = 0; i < 5; ++i)
                      DirtyBytes(3000);
                  FullGarbageCollectExact();
              } },
            { "a slot freed a sweep after its neighbours", [] {
                  for (int i = 0; i < 4; ++i)
                      DirtyBytes(3000);
                  const ScriptHandle survivor = Root(DirtyBytes(3000));
                  FullGarbageCollectExact();
                  FreeHandle(survivor);
                  FullGarbageCollectExact();
              } },
            { "a large object of one page", [] {
                  DirtyBytes(60000);
                  FullGarbageCollectExact();
              } },
        };
        constexpr int kElements = 16;
        constexpr int kArrays = 17 * 1024 * 1024 / (32 + kElements);
        for (const Case& c : cases)
        {
            c.dirtyAndFree();
            int dirtyBytes = 0;
            for (int i = 0; i < kArrays; ++i)
            {
                Ref<Array<uint8_t>> bytes = Array<uint8_t>::New(kElements);
                for (int j = 0; j < kElements; ++j)
                    dirtyBytes += (*bytes)[j] != 0;
            }
            EXPECT_EQ(0, dirtyBytes) << c.name;
            FullGarbageCollectExact();
        }
        SetFreedMemoryTraps(traps);
    }

    // A slot that a sweep freed on a page that survivors keep reads zero all
    // through when it is handed out again, in a size class of the smallest
    // slots and one of several kilobytes, whether it was freed plainly or
    // held the trap pattern for a sweep first. The freed objects fill their
    // slots exactly and the new ones are shorter, so the slots' tails (which
    // a conservative scan reads) are checked too. Every other object
    // survives, so no page empties.
    TEST_F(ScriptRuntimeTest, Heap_AFreedSlotHandedOutAgainReadsZero)
    {
        const bool traps = AreFreedMemoryTrapsEnabled();
        struct Case
        {
            const char* name;
            int64_t dirtyLength; // fills its slot
            int64_t newLength;   // the same slot, shorter
            bool traps;
        };
        const Case cases[] = {
            { "a 48-byte slot", 16, 10, false },
            { "a 48-byte slot, after quarantine", 16, 10, true },
            { "a 3,072-byte slot", 3040, 2900, false },
            { "a 3,072-byte slot, after quarantine", 3040, 2900, true },
        };
        for (const Case& c : cases)
        {
            SetFreedMemoryTraps(c.traps);
            std::vector<ScriptHandle> survivors;
            std::vector<const void*> freed;
            for (int i = 0; i < 41; ++i)
            {
                Ref<Array<uint8_t>> bytes = DirtyBytes(c.dirtyLength);
                if (i % 2 == 0)
                    survivors.push_back(Root(bytes));
                else
                    freed.push_back(bytes.GetObject());
            }
            FullGarbageCollectExact();
            // A quarantined slot is free again after the next sweep.
            FullGarbageCollectExact();
            int reused = 0;
            int dirtyBytes = 0;
            for (int i = 0; i < 1000 && reused == 0; ++i)
            {
                Ref<Array<uint8_t>> bytes = Array<uint8_t>::New(c.newLength);
                const char* object = reinterpret_cast<const char*>(bytes.GetObject());
                const size_t slotSize = ScriptHeap::GetSlotSize(bytes.GetObject());
                for (size_t offset = 32; offset < slotSize; ++offset)
                    dirtyBytes += object[offset] != 0;
                reused += std::find(freed.begin(), freed.end(), object) != freed.end();
            }
            EXPECT_EQ(1, reused) << c.name;
            EXPECT_EQ(0, dirtyBytes) << c.name;
            for (ScriptHandle handle : survivors)
                FreeHandle(handle);
            FullGarbageCollectExact();
        }
        SetFreedMemoryTraps(traps);
    }

    // Arrays of this length take 1,280-byte slots, 51 to a fresh page.
    constexpr size_t kLength = 1200;
    constexpr size_t kSlotsPerPage = ScriptHeap::kPageSize / 1280;

    // Fills the size class's pages (rooting each array in kept) until a
    // fresh one is started, and returns the root of that page's first
    // object: every object from then on has the slot its allocation order
    // gives it.
    ScriptHandle RootOnAFreshPage(std::vector<ScriptHandle>& kept)
    {
        const size_t pagesBefore = ScriptHeap::GetPageCount();
        while (ScriptHeap::GetPageCount() == pagesBefore)
            kept.push_back(Root(Array<uint8_t>::New(kLength)));
        const ScriptHandle first = kept.back();
        kept.pop_back();
        return first;
    }

    // After a sweep, allocation takes exactly the freed slots of the pages
    // the survivors keep before any fresh memory. Three fresh pages of 51
    // slots (1,280 bytes each) are filled, and slots are freed at both ends
    // of eight-slot words, in the middle of one, and in the last three slots
    // that no whole word covers.
    TEST_F(ScriptRuntimeTest, Heap_AfterASweepFreedSlotsAreTakenBeforeFreshMemory)
    {
        const bool traps = AreFreedMemoryTrapsEnabled();
        SetFreedMemoryTraps(false);
        std::vector<ScriptHandle> kept;
        std::vector<ScriptHandle> fresh = { RootOnAFreshPage(kept) };
        ASSERT_EQ(1280u, ScriptHeap::GetSlotSize(GetHandleTarget(fresh[0])));
        while (fresh.size() < 3 * kSlotsPerPage)
            fresh.push_back(Root(Array<uint8_t>::New(kLength)));
        std::vector<const void*> freed;
        for (size_t i = 0; i < fresh.size(); ++i)
        {
            const size_t slot = i % kSlotsPerPage;
            if (slot == 0 || slot == 7 || slot == 8 || slot == 20 || slot == 47 || slot == 48 || slot == kSlotsPerPage - 1)
            {
                freed.push_back(GetHandleTarget(fresh[i]));
                FreeHandle(fresh[i]);
                fresh[i] = kNoScriptHandle;
            }
        }
        FullGarbageCollectExact();
        const size_t pagesAfterSweep = ScriptHeap::GetPageCount();
        std::vector<const void*> taken;
        for (size_t i = 0; i < freed.size(); ++i)
        {
            const ScriptHandle handle = Root(Array<uint8_t>::New(kLength));
            taken.push_back(GetHandleTarget(handle));
            kept.push_back(handle);
        }
        EXPECT_EQ(pagesAfterSweep, ScriptHeap::GetPageCount());
        std::sort(freed.begin(), freed.end());
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(freed, taken);
        for (ScriptHandle handle : kept)
            FreeHandle(handle);
        for (ScriptHandle handle : fresh)
            if (handle != kNoScriptHandle)
                FreeHandle(handle);
        SetFreedMemoryTraps(traps);
    }

    // A page whose last slot survives a sweep is refilled up to the survivor,
    // and the next allocation looks past it and finds the page full: the
    // survivor is not counted again, so the bytes in use stay exact.
    TEST_F(ScriptRuntimeTest, Heap_ARunFilledUpToASurvivorCountsOnlyWhatItGave)
    {
        const bool traps = AreFreedMemoryTrapsEnabled();
        SetFreedMemoryTraps(false);
        std::vector<ScriptHandle> kept;
        std::vector<ScriptHandle> page = { RootOnAFreshPage(kept) };
        while (page.size() < kSlotsPerPage)
            page.push_back(Root(Array<uint8_t>::New(kLength)));
        for (size_t i = 0; i + 1 < page.size(); ++i)
            FreeHandle(page[i]);
        page = { page.back() };
        FullGarbageCollectExact();

        const size_t before = GetBytesInUse();
        const size_t pagesAfterSweep = ScriptHeap::GetPageCount();
        for (size_t i = 0; i < kSlotsPerPage; ++i)
            page.push_back(Root(Array<uint8_t>::New(kLength)));
        EXPECT_EQ(pagesAfterSweep + 1, ScriptHeap::GetPageCount()) << "the last allocation starts a fresh page";
        EXPECT_EQ(before + kSlotsPerPage * 1280, GetBytesInUse());

        for (ScriptHandle handle : page)
            FreeHandle(handle);
        for (ScriptHandle handle : kept)
            FreeHandle(handle);
        SetFreedMemoryTraps(traps);
    }

    struct FinalizeRecord
    {
        int calls;
        int destructions;
        bool onMainThread;
        bool weakWasNull;
        uint64_t collectionsAtCall;
        ScriptHandle weak;
    };
    FinalizeRecord s_Record;
    StaticRef<ScriptObject> s_Resurrected;

    class Finalizable : public ScriptObject
    {
        TARVO_CLASS(Finalizable, ScriptObject)
    public:
        void Finalize() override
        {
            ++s_Record.calls;
            s_Record.onMainThread = CurrentThreadIsMainThread();
            s_Record.weakWasNull = GetHandleTarget(s_Record.weak) == nullptr;
            s_Record.collectionsAtCall = GetCollectionCount();
            if (m_Resurrect)
                s_Resurrected = RefTo(this);
            if (m_Throw)
                RaiseInvalidCastException();
        }

        bool m_Resurrect = false;
        bool m_Throw = false;
    };

    class WithDestructor : public ScriptObject
    {
        TARVO_CLASS(WithDestructor, ScriptObject)
        TARVO_DESTRUCTIBLE
    public:
        ~WithDestructor() { ++s_Record.destructions; }
    };

    class FinalizerTest : public ScriptRuntimeTest
    {
    protected:
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            s_Record = FinalizeRecord{ 0, 0, false, false, 0, kNoScriptHandle };
        }
        void TearDown() override
        {
            s_Resurrected = nullptr;
            FreeHandle(s_Record.weak);
        }

        static void MakeGarbage(bool resurrect, bool raise)
        {
            Ref<Finalizable> object = New<Finalizable>();
            object->m_Resurrect = resurrect;
            object->m_Throw = raise;
            s_Record.weak = WeakProbe(object);
        }
    };

    TEST_F(FinalizerTest, RunsOnceOnTheMainThreadAfterTheCollection)
    {
        MakeGarbage(false, false);
        const uint64_t before = GetCollectionCount();
        FullGarbageCollectExact();
        EXPECT_EQ(1, s_Record.calls);
        EXPECT_TRUE(s_Record.onMainThread);
        EXPECT_TRUE(s_Record.weakWasNull) << "weak handles clear before finalizers run";
        EXPECT_EQ(before + 1, s_Record.collectionsAtCall) << "after the collection";
        FullGarbageCollectExact();
        EXPECT_EQ(1, s_Record.calls);
    }

    TEST_F(FinalizerTest, ResurrectedObjectSurvivesWithoutASecondCall)
    {
        MakeGarbage(true, false);
        FullGarbageCollectExact();
        ASSERT_EQ(1, s_Record.calls);
        const ScriptHandle weak = WeakProbe(s_Resurrected.Get());
        FullGarbageCollectExact();
        EXPECT_TRUE(IsAlive(weak));
        s_Resurrected = nullptr;
        FullGarbageCollectExact();
        EXPECT_FALSE(IsAlive(weak));
        EXPECT_EQ(1, s_Record.calls);
        FreeHandle(weak);
    }

    TEST_F(FinalizerTest, ThrowingFinalizerIsLoggedAndTheOthersRun)
    {
        LogCapture capture;
        MakeGarbage(false, false);
        FreeHandle(s_Record.weak);
        MakeGarbage(false, true);
        FreeHandle(s_Record.weak);
        MakeGarbage(false, false);
        FullGarbageCollectExact();
        EXPECT_EQ(3, s_Record.calls);
        capture.ExpectMessage("InvalidCastException: Specified cast is not valid.", kLogTypeError);
    }

    TEST_F(FinalizerTest, SweepRunsOptedOutDestructors)
    {
        const ScriptHandle weak = WeakProbe(New<WithDestructor>());
        const int before = s_Record.destructions; // describing the class ran phase 1 once in scratch
        FullGarbageCollectExact();
        EXPECT_FALSE(IsAlive(weak));
        FreeHandle(weak);
        EXPECT_EQ(before + 1, s_Record.destructions);
        EXPECT_EQ(0, s_Record.calls);
    }

    TEST_F(ScriptRuntimeTest, FrameScope_KeepsObjectsHeldOnlyByALocal)
    {
        ScriptFrameScope frame;
        Ref<Node> local = New<Node>(9);
        const ScriptHandle weak = WeakProbe(local);
        FullGarbageCollectExact();
        EXPECT_TRUE(IsAlive(weak));
        EXPECT_EQ(9, local->m_Value);
        FreeHandle(weak);
    }

    TEST_F(ScriptRuntimeTest, Safepoints_AllocationNeverCollects)
    {
        const uint64_t before = GetCollectionCount();
        for (int i = 0; i < 64 * 1024; ++i)
            Array<uint8_t>::New(1000);
        EXPECT_EQ(before, GetCollectionCount()) << "64 MB of garbage, no safepoint";
        EndOfFrameSafepoint();
        EXPECT_EQ(before + 1, GetCollectionCount());
        if (!IsStressMode())
        {
            EndOfFrameSafepoint();
            EXPECT_EQ(before + 1, GetCollectionCount()) << "below the trigger";
        }
    }

    struct ThreadContext
    {
        Semaphore entered;
        std::atomic<uint64_t> collectionsSeenInScope{ 0 };
        uint64_t collectionsAfterRequest = 0;
    };

    TEST_F(ScriptRuntimeTest, AccessScope_HoldsOffACollectionUntilItCloses)
    {
        ThreadContext context;
        Thread thread;
        thread.Run([](void* data) -> void* {
            ThreadContext& c = *static_cast<ThreadContext*>(data);
            AttachCurrentThread();
            {
                ScriptAccessScope scope;
                c.entered.Signal();
                while (!IsCollectionWaiting())
                    sched_yield();
                ScriptAccessScope nested; // must not queue behind the waiting collection
                c.collectionsSeenInScope = GetCollectionCount();
            }
            DetachCurrentThread();
            return nullptr;
        }, &context);
        context.entered.WaitForSignal();
        const uint64_t before = GetCollectionCount();
        FullGarbageCollectExact();
        thread.WaitForExit(false);
        EXPECT_EQ(before, context.collectionsSeenInScope.load()) << "the collection waited";
        EXPECT_EQ(before + 1, GetCollectionCount());
    }

    TEST_F(ScriptRuntimeTest, Safepoints_RequestsFromOtherThreadsWaitForTheNext)
    {
        ThreadContext context;
        Thread thread;
        thread.Run([](void* data) -> void* {
            ThreadContext& c = *static_cast<ThreadContext*>(data);
            const uint64_t before = GetCollectionCount();
            FullGarbageCollectExact();
            c.collectionsAfterRequest = GetCollectionCount() - before;
            return nullptr;
        }, &context);
        thread.WaitForExit(false);
        EXPECT_EQ(0u, context.collectionsAfterRequest);
        const uint64_t before = GetCollectionCount();
        EndOfFrameSafepoint();
        EXPECT_EQ(before + 1, GetCollectionCount());
    }

    TEST_F(ScriptRuntimeTest, Threads_AttachAndDetach)
    {
        struct Observed
        {
            bool beforeAttach, afterAttach, afterDetach;
        } observed{};
        Thread thread;
        thread.Run([](void* data) -> void* {
            Observed& o = *static_cast<Observed*>(data);
            o.beforeAttach = GetCurrentThread() != nullptr;
            o.afterAttach = AttachCurrentThread() == GetCurrentThread() && IsCurrentThreadAttached();
            DetachCurrentThread();
            o.afterDetach = GetCurrentThread() != nullptr;
            return nullptr;
        }, &observed);
        thread.WaitForExit(false);
        EXPECT_FALSE(observed.beforeAttach);
        EXPECT_TRUE(observed.afterAttach);
        EXPECT_FALSE(observed.afterDetach);
        EXPECT_NE(nullptr, GetCurrentThread()) << "the main thread is attached at start-up";
    }

    TEST_F(ScriptRuntimeTest, ExceptionInFlightIsARoot)
    {
        ScriptHandle weak = kNoScriptHandle;
        try
        {
            Ref<Exception> exception = New<Exception>(String::NewFromUTF8("kept"));
            weak = WeakProbe(exception);
            Raise(exception);
        }
        catch (Exception*)
        {
            FullGarbageCollectExact();
            EXPECT_TRUE(IsAlive(weak));
        }
        SetExceptionInFlight(nullptr);
        FullGarbageCollectExact();
        EXPECT_FALSE(IsAlive(weak));
        FreeHandle(weak);
    }

    class RawHolder : public ScriptObject
    {
        TARVO_CLASS(RawHolder, ScriptObject)
    public:
        ScriptObject* m_Raw = nullptr; // the breach the verifier reports
        Ref<ScriptObject> m_Kept;
    };

    TEST_F(ScriptRuntimeTest, HeapVerifier_ReportsRawPointersOutsideRefs)
    {
        Ref<RawHolder> holder = New<RawHolder>();
        holder->m_Kept = New<Node>();
        const ScriptHandle root = Root(holder);
        const bool wasEnabled = IsHeapVerificationEnabled();
        SetHeapVerification(true);
        {
            LogCapture capture;
            FullGarbageCollectExact();
            EXPECT_TRUE(capture.GetMessages().empty()) << "Refs are fine";
            holder->m_Raw = New<Node>().GetObject();
            FullGarbageCollectExact();
            capture.ExpectMessage("A RawHolder holds a pointer to a script object at offset 16 outside any Ref: the collector does not see it", kLogTypeError);
        }
        SetHeapVerification(wasEnabled);
        FreeHandle(root);
    }

#if defined(__SANITIZE_ADDRESS__)
    TEST(ScriptRuntimeDeathTest, ReadingASweptObjectIsReported)
    {
        EXPECT_DEATH(
            {
                ScriptRuntime::Initialize("Tests");
                Node* swept = static_cast<Node*>(New<Node>().GetObject());
                FullGarbageCollectExact();
                volatile int value = swept->m_Value;
                (void)value;
            },
            "use-after-poison");
    }
#endif
}
