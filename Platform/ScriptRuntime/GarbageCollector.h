#pragma once
// The collector: precise, non-moving mark-sweep on the main thread at
// safepoints only. Roots are strong handles, StaticRefs, pins, each thread's
// exception in flight and the finalizer queue, and the main thread's stack
// and registers, scanned conservatively (engine code may hold a Ref local
// across a collection). An allocation never collects.
#include <cstddef>
#include <cstdint>

namespace ScriptRuntime
{
    // Collects now (the engine's request after a scene load). Off the main
    // thread, or inside a finalizer or sweep, it is a request for the next
    // safepoint.
    void FullGarbageCollect();
    // For tests that probe reachability with weak handles: the main thread's
    // stack is not scanned unless a ScriptFrameScope is open on it.
    void FullGarbageCollectExact();
    // A collection script code asked for.
    void CollectGarbageFromScript();
    // The end-of-frame safepoint: collects when the bytes allocated since the
    // last collection exceed max(8 MB, live bytes), when a collection was
    // requested, and always in stress mode.
    void EndOfFrameSafepoint();

    // Stress mode: every safepoint collects. The environment variable
    // TARVO_SCRIPT_GC_STRESS=1 turns it on at start.
    void SetStressMode(bool enabled);
    // Inline: every invocation asks.
    extern bool g_StressMode;
    inline bool IsStressMode() { return g_StressMode; }

    uint64_t GetCollectionCount();
    size_t GetBytesInUse();
    // True while a collection waits for access scopes to close.
    bool IsCollectionWaiting();
}

// For work that must see the heap still, like a collection (the liveness
// walk): main thread only, never inside a collection or finalizer. Begin
// returns false when that is not possible.
namespace ScriptCollector
{
    bool BeginExclusiveWork();
    void EndExclusiveWork();
}
