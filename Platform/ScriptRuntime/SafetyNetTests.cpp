// The runtime's safety nets: finalizers that throw, engine-code Refs across a
// collection, freed-memory traps, the worker-thread rule and raising by the
// object's own class.
#include <stdexcept>
#include <thread>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/FreedMemoryTraps.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ScriptRuntime;

    enum class FinalizerFault
    {
        kNone,
        kScriptException,
        kNativeException,
        kForeignObject
    };

    // Garbage whose finalizer fails in the way m_Fault selects. The field starts as kNone, so an
    // object is harmless until a test sets it.
    class FaultyFinalizable : public ScriptObject
    {
        TARVO_CLASS(FaultyFinalizable, ScriptObject)
    public:
        void Finalize() override
        {
            switch (m_Fault)
            {
            case FinalizerFault::kScriptException:
                // The raise does not return, so control never falls into the next case.
                RaiseInvalidCastException();
            case FinalizerFault::kNativeException:
                throw std::runtime_error("native failure");
            case FinalizerFault::kForeignObject:
                // An int has no common base with the exception classes, so only a catch-all
                // handler can stop it.
                throw 7;
            case FinalizerFault::kNone:
                break;
            }
        }

        FinalizerFault m_Fault = FinalizerFault::kNone;
    };

    void MakeFaultyGarbage(FinalizerFault fault)
    {
        // The only Ref is a temporary that dies with this statement, so the object is garbage when
        // the function returns.
        New<FaultyFinalizable>()->m_Fault = fault;
    }

    struct FinalizerFaultCase
    {
        FinalizerFault fault;
        const char* logged;
    };

    // Runs one collection per kind of fault and then a second one, to show that the first left
    // neither a pending exception nor a stuck collector behind.
    TEST_F(ScriptRuntimeTest, AnyThrowingFinalizerIsLoggedAndCollectionsGoOn)
    {
        const FinalizerFaultCase cases[] = {
            { FinalizerFault::kScriptException, "InvalidCastException: Specified cast is not valid." },
            { FinalizerFault::kNativeException, "A finalizer of FaultyFinalizable threw: native failure" },
            { FinalizerFault::kForeignObject, "A finalizer of FaultyFinalizable threw something that is no exception" },
        };
        for (const FinalizerFaultCase& c : cases)
        {
            // Must exist before the collection, because the finalizer's failure is logged while
            // that runs.
            LogCapture capture;
            MakeFaultyGarbage(c.fault);
            FullGarbageCollectExact();
            EXPECT_TRUE(capture.ExpectMessage(c.logged, kLogTypeError));
            EXPECT_EQ(nullptr, GetCurrentThread()->exceptionInFlight);

            // Read after the faulty collection, so the exact rise by one counts only the next
            // collection.
            const uint64_t before = GetCollectionCount();
            // A weak handle does not keep the node alive, so it tells whether the collection freed
            // it.
            const ScriptHandle weak = WeakProbe(New<Node>());
            FullGarbageCollectExact();
            EXPECT_EQ(before + 1, GetCollectionCount()) << c.logged << ": the next collection runs";
            EXPECT_FALSE(IsAlive(weak)) << c.logged << ": and frees garbage";
            FreeHandle(weak);
        }
    }

    // Checks that a plain local Ref is a root by itself: one node is held by the local, a second
    // only through the first one's field.
    TEST_F(ScriptRuntimeTest, EngineRefLocalSurvivesACollectionOutsideAnyFrameScope)
    {
        // Stress mode collects conservatively anyway: the rule must hold without it.
        const bool stress = IsStressMode();
        SetStressMode(false);
        ASSERT_FALSE(ScriptFrameScope::IsOpenOnCurrentThread());
        Ref<Node> kept = New<Node>(1234);
        kept->m_Next = New<Node>(5);
        // The collection that scans this stack. The exact one does not, and would not see the
        // local.
        FullGarbageCollect();
        // New nodes of the same size would be handed the freed slots if the collection had missed
        // the first two. Then the addresses would match or the values 1234 and 5 would be
        // overwritten.
        Ref<Node> other = New<Node>(99);
        Ref<Node> another = New<Node>(98);
        EXPECT_NE(kept.GetObject(), other.GetObject());
        EXPECT_NE(kept.GetObject(), another.GetObject());
        EXPECT_EQ(1234, kept->m_Value);
        EXPECT_EQ(5, kept->m_Next->m_Value);
        SetStressMode(stress);
    }

    // A class of its own size class (1024), so the test sees every free slot.
    class Sized : public ScriptObject
    {
        TARVO_CLASS(Sized, ScriptObject)
    public:
        // With the 16 bytes of the object header this makes 1016 bytes, which round up to the 1024
        // class.
        char m_Bytes[1000] = {};
    };

    // XOR with the mask turns an address into a word that points to no object, and a second XOR
    // restores it: 0x1000 becomes 0x5A5A5A5A5A5A4A5A and then 0x1000 again.
    constexpr uintptr_t kHidden = 0x5A5A5A5A5A5A5A5Aull;

    // The address of a new object no Ref keeps: hidden from the stack scan.
    template<class T>
    __attribute__((noinline)) uintptr_t NewGarbageAddress()
    {
        // The Ref is gone when the function returns. Being kept out of line, it leaves the plain
        // address in its own finished frame and gives the caller only the masked word.
        return reinterpret_cast<uintptr_t>(New<T>().GetObject()) ^ kHidden;
    }

    // Whether the next allocations of its size (enough to use every free slot
    // of the class's pages) hand out the slot of an object just collected.
    bool FreedSlotIsReusedAtOnce()
    {
        // The plain address is held across the collection, which does not matter here: an exact
        // collection does not scan this stack.
        const uintptr_t freed = NewGarbageAddress<Sized>() ^ kHidden;
        FullGarbageCollectExact();
        bool reused = false;
        // Once a match is found, the short circuit skips the remaining allocations.
        for (int i = 0; i < 1000; ++i)
            reused = reused || reinterpret_cast<uintptr_t>(New<Sized>().GetObject()) == freed;
        // Frees the probes, so that the next call does not start with their slots taken.
        FullGarbageCollectExact();
        return reused;
    }

    // Runs the same probe with traps off and on. The off case proves that the probe can see reuse
    // at all; without it the second expectation could pass for the wrong reason.
    TEST_F(ScriptRuntimeTest, FreedSlotsAreQuarantinedWhileTrapsAreOn)
    {
        const bool traps = AreFreedMemoryTrapsEnabled();
        SetFreedMemoryTraps(false);
        EXPECT_TRUE(FreedSlotIsReusedAtOnce()) << "release builds reuse freed slots at once";
        SetFreedMemoryTraps(true);
        EXPECT_FALSE(FreedSlotIsReusedAtOnce());
        FullGarbageCollectExact();
        // The setting is global to the process, so later tests need the earlier value back.
        SetFreedMemoryTraps(traps);
    }

    // Each way a stale pointer to a freed object is used stops at the trap.
    void UseStaleNode(int use)
    {
        // The death tests use no fixture, so the runtime is started here, in the process that is
        // meant to die.
        Initialize("Tests");
        SetFreedMemoryTraps(true);
        const uintptr_t hidden = NewGarbageAddress<Node>();
        FullGarbageCollectExact();
        // Unmasked only after the collection, so no plain pointer to the node is kept in a local
        // while it runs.
        Node* stale = reinterpret_cast<Node*>(hidden ^ kHidden);
        // Each use feeds a log call, so the compiler cannot drop the stale read as unused. The
        // process should stop before anything is logged.
        switch (use)
        {
        case 0:
            if (RefTo(stale))
                LogString("not reached");
            break;
        case 1:
            LogString(stale->GetThingValue() == 0 ? "not" : "reached");
            break;
        case 2:
            LogString(Is<Node>(RefTo(stale)) ? "not" : "reached");
            break;
        default:
            // The Ref access check of debug and sanitizer builds.
            LogString(RefTo(stale)->m_Value == 0 ? "not" : "reached");
            break;
        }
    }

    TEST(ScriptRuntimeDeathTest, AStaleRawPointerToAFreedObjectStopsAtTheTrap)
    {
        // Use 3 relies on the freed check in Ref access, which is compiled in only when the macro
        // is 1; other builds try uses 0 to 2.
        const int uses = TARVO_REF_ACCESS_CHECKS_FREED ? 4 : 3;
        for (int use = 0; use < uses; ++use)
            EXPECT_DEATH(UseStaleNode(use), "(A freed script object was used|use-after-poison)") << "use " << use;
    }

    // Covers three ways to break the rule: allocating without attaching, reading while attached
    // but outside a scope, and opening a scope without attaching. The expected text tells the
    // first and third from the second.
    TEST(ScriptRuntimeDeathTest, WorkerThreadsObeyTheAccessRule)
    {
        EXPECT_DEATH(
            {
                Initialize("Tests");
                std::thread worker([] { New<Node>(); });
                worker.join();
            },
            "not attached to the script runtime");
        EXPECT_DEATH(
            {
                Initialize("Tests");
                const ScriptHandle handle = NewStrongHandle(New<Node>().GetObject());
                std::thread worker([handle] {
                    // Attaching alone does not grant access; the thread also has to open a scope,
                    // which this one leaves out.
                    AttachCurrentThread();
                    Ref<Node> node = Ref<Node>::FromObject(GetHandleTarget(handle));
                    // Both results are the same text: the comparison is there only to make the
                    // field read happen.
                    LogString(node->m_Value == 7 ? "read" : "read");
                });
                worker.join();
            },
            "outside a ScriptAccessScope");
        EXPECT_DEATH(
            {
                Initialize("Tests");
                std::thread worker([] { ScriptAccessScope scope; });
                worker.join();
            },
            "not attached to the script runtime");
    }

    // The permitted counterpart of the death tests: attach, open a scope, work, close the scope,
    // detach.
    TEST_F(ScriptRuntimeTest, AnAttachedWorkerInsideAScopeAllocatesAndReads)
    {
        // The strong handle keeps the node alive while no Ref holds it, and through m_Next it
        // keeps the worker's node too.
        const ScriptHandle handle = NewStrongHandle(New<Node>(3).GetObject());
        int32_t read = 0;
        std::thread worker([handle, &read] {
            AttachCurrentThread();
            {
                // The inner block closes the scope before the thread detaches.
                ScriptAccessScope scope;
                Ref<Node> node = Ref<Node>::FromObject(GetHandleTarget(handle));
                node->m_Next = New<Node>(4);
                read = node->m_Value + node->m_Next->m_Value;
            }
            DetachCurrentThread();
        });
        // The join orders the worker's write before the read below, so the plain int needs no
        // lock. The sum is 3 + 4 = 7.
        worker.join();
        EXPECT_EQ(7, read);
        FreeHandle(handle);
    }

    // A worker's Ref, made in one access scope and read in a later one, while
    // the main thread collects in between and hands the freed slots out
    // again: the collection keeps the object (no stack scan of the main
    // thread, which never saw it), and the read finds it. With detaching, the
    // worker leaves the runtime between the scopes and attaches again: the
    // words its stack held at its last scope stay roots while it is detached.
    void ExpectAWorkersRefOutlivesACollectionBetweenItsScopes(bool detachBetween)
    {
        // Ten seconds: a lost signal then fails the test instead of hanging it.
        constexpr uint32_t kWaitMicroseconds = 10 * 1000 * 1000;
        // Lives in the main thread's frame while the worker uses it by pointer, so this function
        // must not return before the worker ends.
        struct Shared
        {
            Semaphore made;
            Semaphore collected;
            ScriptHandle weak = kNoScriptHandle;
            int32_t read = 0;
            bool detachBetween = false;
        } shared;
        shared.detachBetween = detachBetween;
        Thread worker;
        worker.Run([](void* data) -> void* {
            Shared& s = *static_cast<Shared*>(data);
            AttachCurrentThread();
            // Declared outside both scopes, so the same stack slot holds the object between them.
            // It is the only strong reference to the node.
            Ref<Node> node;
            {
                ScriptAccessScope scope;
                node = New<Node>(11);
                // Lets the main thread see whether the node survived without keeping it alive
                // itself.
                s.weak = NewWeakHandle(node.GetObject());
            }
            if (s.detachBetween)
                DetachCurrentThread();
            // Signalled only after the scope has closed. A collection needs the exclusive side of
            // the safepoint lock, and a worker waiting inside a scope would still hold the shared
            // side.
            s.made.Signal();
            s.collected.WaitForSignal(kWaitMicroseconds);
            if (s.detachBetween)
                AttachCurrentThread();
            {
                ScriptAccessScope scope;
                s.read = node->m_Value;
            }
            DetachCurrentThread();
            return nullptr;
        }, &shared);
        const bool made = shared.made.WaitForSignal(kWaitMicroseconds);
        FullGarbageCollectExact();
        // An expectation rather than an assertion: an early return would leave the worker running
        // with a pointer into this frame.
        EXPECT_TRUE(made);
        EXPECT_NE(nullptr, GetHandleTarget(shared.weak)) << "the worker's Ref kept its object";
        // Enough nodes to take up freed slots. Had the worker's node been freed, its slot could
        // now hold 99 instead of 11.
        for (int i = 0; i < 1000; ++i)
            New<Node>(99);
        shared.collected.Signal();
        // Ends the worker's use of shared and makes its read value visible here.
        worker.WaitForExit(false);
        EXPECT_EQ(11, shared.read);
        FreeHandle(shared.weak);
    }

    TEST_F(ScriptRuntimeTest, AWorkersRefOnItsStackOutlivesACollectionBetweenItsScopes)
    {
        ExpectAWorkersRefOutlivesACollectionBetweenItsScopes(false);
    }

    TEST_F(ScriptRuntimeTest, AWorkersRefOutlivesACollectionWhileTheWorkerIsDetached)
    {
        ExpectAWorkersRefOutlivesACollectionBetweenItsScopes(true);
    }

    // The maker returns a Ref<Exception>, so the static type hides the real class and the throw
    // has to find it from the object.
    struct RaiseCase
    {
        const char* name;
        Ref<Exception> (*make)();
        bool viaRaiseException;
    };

    // Each exception must reach the ArgumentException handler although it is held as a plain
    // Exception. The null variant must arrive there as well, as a derived class.
    TEST_F(ScriptRuntimeTest, RaiseThrowsByTheObjectsOwnClass)
    {
        const RaiseCase cases[] = {
            { "ArgumentException in a Ref<Exception>", [] { return Ref<Exception>(New<ArgumentException>(String::NewFromUTF8("bad"), String::NewFromUTF8("p"))); }, false },
            { "ArgumentNullException in a Ref<Exception>", [] { return Ref<Exception>(New<ArgumentNullException>(String::NewFromUTF8("null"), String::NewFromUTF8("p"))); }, false },
            { "ArgumentException by RaiseException", [] { return Ref<Exception>(New<ArgumentException>(String::NewFromUTF8("bad"), String::NewFromUTF8("p"))); }, true },
        };
        for (const RaiseCase& c : cases)
        {
            bool caught = false;
            try
            {
                Ref<Exception> held = c.make();
                if (c.viaRaiseException)
                    RaiseException(held);
                // Reached only by the cases that do not use RaiseException, which itself throws.
                Raise(held);
            }
            catch (ArgumentException*)
            {
                // Clears the thread's exception in flight when the handler ends, which the check
                // after the try block relies on.
                HandledScriptException handled;
                caught = true;
            }
            catch (Exception*)
            {
                // Takes an exception thrown by the wrong class, so the case is reported as a
                // failure instead of escaping the test.
                HandledScriptException handled;
            }
            EXPECT_TRUE(caught) << c.name;
            EXPECT_EQ(nullptr, GetCurrentThread()->exceptionInFlight) << c.name << ": cleared by the handled scope";
        }
    }
}
