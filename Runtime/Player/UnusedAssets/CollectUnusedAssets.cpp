/*
 * Has a collector find the live objects, map the loaded ones and mark, in that order, then deletes
 * by instance ID what stayed unmarked and prints counts and timings. Scripts hear of their
 * unmarked behaviours before the deletion.
 */
#include "Runtime/Player/UnusedAssets/CollectUnusedAssets.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/AbsoluteTime.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"

namespace
{
    int32_t LoadedObjectCount()
    {
        // Held until the return, so the size is read under the lock.
        InstanceIDMapLock lock;
        const InstanceIDMap* map = GetInstanceIDMap();
        return map != nullptr ? static_cast<int32_t>(map->size()) : 0;
    }

    float MillisecondsBetween(uint64_t startTicks, uint64_t endTicks)
    {
        // The difference is unsigned, so the start must not be later than the end. 2,500,000 ns
        // give 2.5 ms.
        return static_cast<float>(MachTicksToNanoseconds(endTicks - startTicks)) / 1000000.0f;
    }
}

void CollectUnusedAssets(bool includeScriptReferences)
{
    const uint64_t start = GetAbsoluteTicks();
    const int32_t objectsBefore = LoadedObjectCount();
    GenericSlowGarbageCollector collector(includeScriptReferences);

    collector.FindLiveObjects();
    const uint64_t foundLive = GetAbsoluteTicks();
    collector.CreateObjectMapping();
    const uint64_t mapped = GetAbsoluteTicks();
    collector.MarkObjects();
    const uint64_t marked = GetAbsoluteTicks();

    // Compared before the deletion, which changes the count itself. A mismatch is logged and the
    // run goes on.
    if (LoadedObjectCount() != objectsBefore)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");
    // A fresh reading keeps the check above out of the deletion time; it still counts in the
    // total.
    const uint64_t deleteStart = GetAbsoluteTicks();

    dynamic_array<int32_t> unmarked(kMemTempAlloc);
    dynamic_array<int32_t> unmarkedBehaviours(kMemTempAlloc);
    collector.CollectUnmarked(unmarked, unmarkedBehaviours);
    if (ScriptingBridge* bridge = GetScriptingBridge())
        for (int32_t instanceID : unmarkedBehaviours)
            if (Object* behaviour = FindObjectInMemory(instanceID))
                bridge->NotifyBehaviourWillUnload(*behaviour);
    DeleteObjectsByInstanceID(unmarked.data(), static_cast<uint32_t>(unmarked.size()));
    const uint64_t deleted = GetAbsoluteTicks();

    // The printed number is the drop in loaded objects, not the length of the unmarked list.
    const int32_t objectsAfter = LoadedObjectCount();
    PrintToConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", objectsBefore - objectsAfter, objectsAfter);
    PrintToConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
        MillisecondsBetween(start, deleted), MillisecondsBetween(start, foundLive), MillisecondsBetween(foundLive, mapped),
        MillisecondsBetween(mapped, marked), MillisecondsBetween(deleteStart, deleted));
}
