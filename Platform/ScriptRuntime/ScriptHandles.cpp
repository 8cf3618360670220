/*
 * Keeps one process-wide table that turns ids into script objects, under a single mutex taken by
 * each operation. The allocator decides which ids are live, and the index part of an id selects
 * its entry in slots. Strong and weak handles share this path and differ only in a flag, which the
 * collector's two walks read straight from the slots without asking the allocator.
 */
#include "Platform/ScriptRuntime/ScriptHandles.h"

#include "Runtime/Core/Containers/HandleAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    struct HandleSlot
    {
        ScriptObject* target;
        bool strong;
    };

    struct HandleTable
    {
        Mutex mutex;
        HandleAllocator ids{ kMemGarbageCollector };
        dynamic_array<HandleSlot> slots{ kMemGarbageCollector };
    };

    HandleTable& Table()
    {
        // Created on the first call and never destroyed here, so handles still resolve during
        // static destruction.
        static HandleTable* s_Table = NewWithLabel<HandleTable>(kMemGarbageCollector);
        return *s_Table;
    }

    // The allocator's generation has 8 bits. A slot whose generation is at
    // its last value is never given back, so an id can never come round
    // again and a stale id never reads a newer object; for the same reason
    // the all-ones id (which means none) is never handed out.
    bool IsLastGeneration(uint32_t id) { return HandleAllocator::GetGeneration(id) == 0xFF; }

    ScriptHandle NewHandle(ScriptObject* object, bool strong)
    {
        if (object == nullptr)
            return kNoScriptHandle;
        HandleTable& table = Table();
        ScopedMutexLock lock(table.mutex);
        uint32_t id = table.ids.Allocate();
        // The skipped id is not given back, so the allocator does not offer it again straight
        // away.
        while (id == kNoScriptHandle)
            id = table.ids.Allocate();
        if (id == HandleAllocator::kInvalidHandle)
            return kNoScriptHandle;
        const uint32_t index = HandleAllocator::GetIndex(id);
        if (index >= table.slots.size())
        {
            table.slots.resize_initialized(index + 1, HandleSlot{ nullptr, false });
            // A size still too small means the growth failed; the id goes back so that no live id
            // lacks a slot.
            if (index >= table.slots.size())
            {
                table.ids.Free(id);
                return kNoScriptHandle;
            }
        }
        table.slots[index] = HandleSlot{ object, strong };
        return id;
    }
}

namespace ScriptRuntime
{
    ScriptHandle NewStrongHandle(ScriptObject* object) { return NewHandle(object, true); }
    ScriptHandle NewWeakHandle(ScriptObject* object) { return NewHandle(object, false); }

    ScriptObject* GetHandleTarget(ScriptHandle handle)
    {
        HandleTable& table = Table();
        ScopedMutexLock lock(table.mutex);
        if (handle == kNoScriptHandle || !table.ids.IsValid(handle))
            return nullptr;
        return table.slots[HandleAllocator::GetIndex(handle)].target;
    }

    void FreeHandle(ScriptHandle handle)
    {
        HandleTable& table = Table();
        ScopedMutexLock lock(table.mutex);
        if (handle == kNoScriptHandle || !table.ids.IsValid(handle))
            return;
        // Cleared even when the slot is retired: the walks would otherwise still visit a strong
        // target. A retired id, generation 0xFF, also stays valid to the allocator, so a later
        // look-up gets its null from here.
        table.slots[HandleAllocator::GetIndex(handle)] = HandleSlot{ nullptr, false };
        if (!IsLastGeneration(handle))
            table.ids.Free(handle); // otherwise the slot stays retired
    }
}

namespace ScriptHandleTable
{
    void ForEachStrongTarget(void (*visit)(ScriptObject* object, void* context), void* context)
    {
        HandleTable& table = Table();
        ScopedMutexLock lock(table.mutex);
        // The mutex is held while visit runs, so visit must not call back into the handle
        // functions.
        for (size_t i = 0; i < table.slots.size(); ++i)
            if (table.slots[i].strong && table.slots[i].target != nullptr)
                visit(table.slots[i].target, context);
    }

    void ClearWeakHandles(bool (*isLive)(const ScriptObject* object))
    {
        HandleTable& table = Table();
        ScopedMutexLock lock(table.mutex);
        for (size_t i = 0; i < table.slots.size(); ++i)
            if (!table.slots[i].strong && table.slots[i].target != nullptr && !isLive(table.slots[i].target))
                table.slots[i].target = nullptr;
    }

    void FreeAll()
    {
        HandleTable& table = Table();
        ScopedMutexLock lock(table.mutex);
        table.ids.FreeAll();
        table.slots.clear();
    }
}
