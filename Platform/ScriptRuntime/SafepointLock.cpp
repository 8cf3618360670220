/*
 * Makes the one process-wide lock on first use and never deletes it, so static destructors cannot
 * take it away.
 */
#include "Platform/ScriptRuntime/SafepointLock.h"

#include "Runtime/Core/Memory/Memory.h"

namespace ScriptSafepoint
{
    ReadWriteLock& Lock()
    {
        static ReadWriteLock* s_Lock = NewWithLabel<ReadWriteLock>(kMemGarbageCollector);
        return *s_Lock;
    }
}
