#pragma once
// The script heap: size-class pages of 64 KB and page runs for large objects,
// mapped from the system (ScriptHeapPages.h); its records come from the
// memory manager under the GarbageCollector label. Memory is
// handed out zeroed and 16-byte aligned; a page map finds the object that
// holds any address. Only the collector frees. Each thread takes small slots
// from pages of its own without the heap's lock: callers allocate only where
// no collection can run beside them (the main thread, or inside an access
// scope), and the sweep hands every thread's pages back.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptHeapSizeClasses.h"

class ScriptObject;

namespace ScriptHeap
{
    constexpr size_t kPageSize = 64 * 1024;

    // What the sweep does for an object besides freeing it: run its class's
    // destroy (kSweepDestroy) or queue its finalizer (kSweepFinalize). Objects
    // with neither are freed without being read.
    enum SweepWork : uint8_t
    {
        kSweepDestroy = 1,
        kSweepFinalize = 2
    };

    // Null when the memory manager has no more to give.
    void* Allocate(size_t size, uint8_t sweepWork);
    // Allocate(size, 0) for a size whose class the caller has looked up once
    // (SmallSizeClassOf): the same slot, without the size's test and look-up.
    void* AllocateSmallWithoutSweepWork(int32_t sizeClass);

    // The allocated object whose memory holds the address (interior
    // addresses included), or null.
    ScriptObject* FindObject(const void* address);
    bool IsInHeap(const void* address);
    // The bytes the object occupies in the heap (its slot).
    size_t GetSlotSize(const ScriptObject* object);

    // Collector state of an allocated object. Callers hold the collector.
    bool Mark(const ScriptObject* object); // true when newly marked
    bool IsMarked(const ScriptObject* object);
    void SetFinalizationDone(const ScriptObject* object);

    // Clears every mark without freeing anything (after a liveness walk).
    void ClearMarks();
    // Calls visit for every unmarked object allocated with kSweepFinalize
    // whose finalization is not done (every marked object).
    void ForEachUnmarkedToFinalize(void (*visit)(ScriptObject* object, void* context), void* context);
    void ForEachMarked(void (*visit)(ScriptObject* object, void* context), void* context);
    // Frees every unmarked object (after onFree for those allocated with
    // kSweepDestroy), clears the marks and gives empty pages back.
    void Sweep(void (*onFree)(ScriptObject* object));
    // Frees everything (after onFree for each object allocated with
    // kSweepDestroy) and returns every page.
    void ReleaseAll(void (*onFree)(ScriptObject* object));

    // With a fill function, a slot the sweep frees is filled by it and kept
    // out of use until the next sweep (freed-memory traps); with null, freed
    // slots are zeroed and reused at once.
    void SetQuarantine(void (*fillFreed)(void* memory, size_t size));

    size_t GetBytesInUse();
    size_t GetBytesAllocatedSinceSweep();
    size_t GetPageCount();
}
