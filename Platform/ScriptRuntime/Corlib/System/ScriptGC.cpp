/*
 * Passes collection requests and heap queries from script code on to the runtime's collector.
 */
#include "Platform/ScriptRuntime/Corlib/System/ScriptGC.h"

#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"

void ScriptGC::Collect()
{
    ScriptRuntime::CollectGarbageFromScript();
}

int32_t ScriptGC::CollectionCount(int32_t generation)
{
    // Only the sign is tested: any generation from 0 up gets the same count.
    if (generation < 0)
        Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8("The generation must be 0 or more."), String::NewFromUTF8("generation")));
    return static_cast<int32_t>(ScriptRuntime::GetCollectionCount());
}

int64_t ScriptGC::GetTotalMemory(bool forceFullCollection)
{
    if (forceFullCollection)
        Collect();
    return static_cast<int64_t>(ScriptRuntime::GetBytesInUse());
}
