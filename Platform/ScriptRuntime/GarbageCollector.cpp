/*
 * Runs a collection as one fixed sequence on the main thread: take the safepoint lock, mark from
 * the roots, clear weak handles, queue finalizers, sweep, release the lock, then run the
 * finalizers. The public entry points differ in when they collect and whether the main thread's
 * stack counts as a root. A busy flag spans collections, finalizers and exclusive work, so a
 * collection asked for meanwhile is only recorded, and the end-of-frame safepoint picks it up.
 */
#include "Platform/ScriptRuntime/GarbageCollector.h"

#include <atomic>
#include <exception>
#include <cstdlib>
#include <cstring>
#include "Platform/ScriptRuntime/HeapVerifier.h"
#include "Platform/ScriptRuntime/SafepointLock.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptHandles.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptMarking.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
    constexpr size_t kMinimumTrigger = 8 * 1024 * 1024;

    struct CollectorState
    {
        dynamic_array<ScriptObject*> finalizerQueue{ kMemGarbageCollector };
        std::atomic<uint64_t> collectionCount{ 0 };
        std::atomic<bool> requested{ false };
        size_t liveBytes = 0;
        bool busy = false; // collecting, sweeping or finalizing
    };

    // Only the exact value "1" turns stress mode on; an unset variable or a value such as "true"
    // leaves it off.
    bool StressModeFromEnvironment()
    {
        const char* stress = getenv("TARVO_SCRIPT_GC_STRESS");
        return stress != nullptr && strcmp(stress, "1") == 0;
    }

    CollectorState& Collector()
    {
        // Made on first use and never deleted here, so it stays valid for callers that run during
        // static construction or destruction.
        static CollectorState* s_State = NewWithLabel<CollectorState>(kMemGarbageCollector);
        return *s_State;
    }

    void MarkRoot(ScriptObject* object, void* context)
    {
        static_cast<ScriptMarker*>(context)->MarkAndPush(object);
    }

    void ScanRange(const char* low, const char* high, void* context)
    {
        static_cast<ScriptMarker*>(context)->ScanConservatively(low, high);
    }

    void MarkRoots(ScriptMarker& marker, bool scanStack)
    {
        ScriptHandleTable::ForEachStrongTarget(&MarkRoot, &marker);
        ScriptRoots::ForEachStatic(&MarkRoot, &marker);
        ScriptRoots::ForEachPin(&MarkRoot, &marker);
        ScriptThreads::ForEachExceptionInFlight(&MarkRoot, &marker);
        for (ScriptObject* object : Collector().finalizerQueue)
            marker.MarkAndPush(object);
        // Kept stacks are scanned even when scanStack is false; an exact collection leaves out
        // only the current stack.
        ScriptThreads::ForEachKeptStack(&ScanRange, &marker);
        if (scanStack)
            ScriptThreads::VisitCurrentStack(&ScanRange, &marker);
        marker.Drain();
    }

    bool IsMarked(const ScriptObject* object) { return ScriptHeap::IsMarked(object); }

    void QueueForFinalization(ScriptObject* object, void* context)
    {
        static_cast<dynamic_array<ScriptObject*>*>(context)->push_back(object);
    }

    // Unreachable finalizable objects survive this collection, with all they
    // reach, and are queued for their one finalizer run.
    void QueueFinalizers(ScriptMarker& marker, dynamic_array<ScriptObject*>& queue)
    {
        // Entries before this index were already in the queue; only the new ones are marked and
        // flagged below.
        const size_t first = queue.size();
        ScriptHeap::ForEachUnmarkedToFinalize(&QueueForFinalization, &queue);
        // Listing ends before marking starts. If unreachable A refers to unreachable B and both
        // need finalizing, both are queued now; marking from A during the listing could hide B.
        for (size_t i = first; i < queue.size(); ++i)
        {
            ScriptHeap::SetFinalizationDone(queue[i]);
            marker.MarkAndPush(queue[i]);
        }
        marker.Drain();
    }

    // Called by the sweep, with the write lock still held. A class with nothing to destroy has a
    // null destroy.
    void DestroySwept(ScriptObject* object)
    {
        if (object->GetClass()->destroy != nullptr)
            object->GetClass()->destroy(object);
    }

    // Whatever a finalizer throws is logged and goes no further: the other
    // finalizers still run and the collector stays usable.
    void RunFinalizer(ScriptObject* object)
    {
        try
        {
            object->Finalize();
        }
        catch (ScriptObject* exception)
        {
            ErrorString(DescribeScriptException(exception).c_str());
        }
        catch (const std::exception& exception)
        {
            const core::string text = core::string("A finalizer of ") + object->GetClass()->name + " threw: " + exception.what();
            ErrorString(text.c_str());
        }
        catch (...)
        {
            const core::string text = core::string("A finalizer of ") + object->GetClass()->name + " threw something that is no exception";
            ErrorString(text.c_str());
        }
        // The exception in flight is a root, so leaving it set would keep a caught exception alive
        // through later collections.
        ScriptRuntime::SetExceptionInFlight(nullptr);
    }

    void RunFinalizers(CollectorState& collector)
    {
        dynamic_array<ScriptObject*>& queue = collector.finalizerQueue;
        // The queue cannot change under this loop: busy is still set, so a finalizer that asks for
        // a collection only sets the request flag.
        for (size_t i = 0; i < queue.size(); ++i)
            RunFinalizer(queue[i]);
        queue.clear();
    }

    void Collect(bool scanStack)
    {
        CollectorState& collector = Collector();
        // The thread test comes first, so other threads never read busy, which is not atomic.
        if (!CurrentThreadIsMainThread() || collector.busy)
        {
            collector.requested = true;
            return;
        }
        collector.busy = true;
        {
            // Waits until the access scopes open on other threads have closed.
            ScopedWriteLock safepoint(ScriptSafepoint::Lock());
            ScriptMarker marker;
            MarkRoots(marker, scanStack);
            ScriptHeapVerifier::VerifyMarkedObjects();
            // Weak handles do not track resurrection: they read null before
            // the finalizer of their target runs.
            ScriptHandleTable::ClearWeakHandles(&IsMarked);
            QueueFinalizers(marker, collector.finalizerQueue);
            // Frees whatever is still unmarked, so it must follow the marking of the queued
            // objects, whose finalizers have yet to run.
            ScriptHeap::Sweep(&DestroySwept);
            collector.liveBytes = ScriptHeap::GetBytesInUse();
            // Cleared before the finalizers run, so a request one of them makes lasts until the
            // next safepoint.
            collector.requested = false;
            collector.collectionCount.fetch_add(1);
        }
        // The lock is released by now, so other threads can use script objects while finalizers
        // run.
        RunFinalizers(collector);
        collector.busy = false;
    }
}

namespace ScriptRuntime
{
    // Every invocation reads it: a plain flag, apart from the collector's
    // state, so that the read is one load.
    bool g_StressMode = StressModeFromEnvironment();

    void FullGarbageCollect() { Collect(true); }
    void FullGarbageCollectExact() { Collect(ScriptFrameScope::IsOpenOnCurrentThread()); }
    void CollectGarbageFromScript() { Collect(true); }

    void EndOfFrameSafepoint()
    {
        CollectorState& collector = Collector();
        // With 3 MB live the trigger is 8 MB; with 20 MB live it is 20 MB. Allocating exactly that
        // much does not yet collect.
        const size_t trigger = collector.liveBytes > kMinimumTrigger ? collector.liveBytes : kMinimumTrigger;
        if (g_StressMode || collector.requested || ScriptHeap::GetBytesAllocatedSinceSweep() > trigger)
            Collect(true);
    }

    void SetStressMode(bool enabled) { g_StressMode = enabled; }
    uint64_t GetCollectionCount() { return Collector().collectionCount.load(); }
    size_t GetBytesInUse() { return ScriptHeap::GetBytesInUse(); }
    bool IsCollectionWaiting() { return ScriptSafepoint::Lock().GetWriterCount() > 0; }
}

namespace ScriptCollector
{
    bool BeginExclusiveWork()
    {
        CollectorState& collector = Collector();
        if (!CurrentThreadIsMainThread() || collector.busy)
            return false;
        // Turns a collection asked for during the exclusive work into a request; otherwise it
        // would take the write lock again on this thread.
        collector.busy = true;
        ScriptSafepoint::Lock().WriteLock();
        return true;
    }

    // Call only after BeginExclusiveWork returned true, since it releases the lock and clears busy
    // without checking.
    void EndExclusiveWork()
    {
        ScriptSafepoint::Lock().WriteUnlock();
        Collector().busy = false;
    }
}
