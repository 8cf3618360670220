#pragma once
// The collector: precise, non-moving mark-sweep on the main thread at
// safepoints only. Roots are strong handles, StaticRefs, pins, each thread's
// exception in flight and the finalizer queue. With a ScriptFrameScope open
// on the main thread, or for a request from script code, the main thread's
// stack and registers are scanned conservatively too; otherwise the
// collection is exact. An allocation never collects.
#include <cstddef>
#include <cstdint>

namespace ScriptRuntime
{
    // Collects now (the engine's request after a scene load). Off the main
    // thread, or inside a finalizer or sweep, it is a request for the next
    // safepoint.
    void FullGarbageCollect();
    // A collection script code asked for: also scans the caller's stack.
    void CollectGarbageFromScript();
    // The end-of-frame safepoint: collects when the bytes allocated since the
    // last collection exceed max(8 MB, live bytes), when a collection was
    // requested, and always in stress mode.
    void EndOfFrameSafepoint();

    // Stress mode: every safepoint collects. The environment variable
    // TARVO_SCRIPT_GC_STRESS=1 turns it on at start.
    void SetStressMode(bool enabled);
    bool IsStressMode();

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
