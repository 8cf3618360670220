#pragma once
// "System.GC": what script code may ask of the collector. Every collection is
// a full one, so every generation counts every collection.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptAllocation.h"

class ScriptGC : public ScriptObject
{
    TARVO_CLASS_NAMED(ScriptGC, ScriptObject, "GC", "System", kCorlibImageName)
public:
    // Collects now, also scanning the caller's stack; off the main thread a
    // request for the next safepoint.
    static void Collect();
    // A negative generation raises ArgumentOutOfRangeException.
    static int32_t CollectionCount(int32_t generation);
    // Bytes the heap holds; with forceFullCollection, after a collection.
    static int64_t GetTotalMemory(bool forceFullCollection);
};
