#include "Platform/ScriptRuntime/LivenessWalk.h"

#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptMarking.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Core/Memory/Memory.h"

struct ScriptLivenessWalk
{
    static constexpr size_t kBatchSize = 256;

    ScriptLivenessWalk(const ScriptClass* filter, ScriptLivenessCallback callback, void* userData)
        : filterClass(filter), callback(callback), userData(userData), batchCount(0), marker(&Observe, this)
    {
    }

    static void Observe(ScriptObject* object, void* context)
    {
        ScriptLivenessWalk& walk = *static_cast<ScriptLivenessWalk*>(context);
        if (!IsInstanceOf(object, walk.filterClass))
            return;
        walk.batch[walk.batchCount++] = object;
        if (walk.batchCount == kBatchSize)
            walk.Flush();
    }

    void Flush()
    {
        if (batchCount != 0)
            callback(batch, batchCount, userData);
        batchCount = 0;
    }

    const ScriptClass* filterClass;
    ScriptLivenessCallback callback;
    void* userData;
    ScriptObject* batch[kBatchSize];
    size_t batchCount;
    ScriptMarker marker;
};

namespace
{
    void MarkStatic(ScriptObject* object, void* context)
    {
        static_cast<ScriptMarker*>(context)->MarkAndPush(object);
    }
}

namespace ScriptRuntime
{
    ScriptLivenessWalk* LivenessBegin(const ScriptClass* filterClass, ScriptLivenessCallback callback, void* userData)
    {
        if (filterClass == nullptr || callback == nullptr || !ScriptCollector::BeginExclusiveWork())
            return nullptr;
        ScriptLivenessWalk* walk = NewWithLabel<ScriptLivenessWalk>(kMemGarbageCollector, filterClass, callback, userData);
        if (walk == nullptr)
            ScriptCollector::EndExclusiveWork();
        return walk;
    }

    void LivenessFromStatics(ScriptLivenessWalk* walk)
    {
        if (walk == nullptr)
            return;
        ScriptRoots::ForEachStatic(&MarkStatic, &walk->marker);
        walk->marker.Drain();
    }

    void LivenessFromRoot(ScriptLivenessWalk* walk, ScriptObject* root)
    {
        if (walk == nullptr)
            return;
        walk->marker.MarkAndPush(root);
        walk->marker.Drain();
    }

    void LivenessEnd(ScriptLivenessWalk* walk)
    {
        if (walk == nullptr)
            return;
        walk->Flush();
        ScriptHeap::ClearMarks();
        DeleteWithLabel(walk, kMemGarbageCollector);
        ScriptCollector::EndExclusiveWork();
    }

    void LivenessWalk(const ScriptClass* filterClass, ScriptLivenessCallback callback, void* userData)
    {
        ScriptLivenessWalk* walk = LivenessBegin(filterClass, callback, userData);
        LivenessFromStatics(walk);
        LivenessEnd(walk);
    }
}
