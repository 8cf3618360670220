/*
 * Routes the kit's allocations to the host's callbacks or to malloc and free, chosen by memory
 * type. The choice is made afresh at each call from shared settings, which can change only while
 * the count of live systems is 0.
 */
#include "Platform/AudioKit/AudioKitMemory.h"
#include <atomic>
#include <cstdlib>

namespace AudioKit
{
    namespace
    {
        // Written only while no system exists, so the kit's threads read them
        // without a lock.
        MemoryAllocCallback g_Alloc = nullptr;
        MemoryFreeCallback g_Free = nullptr;
        // With a mask of 0 and callbacks set, only normal memory goes to them.
        unsigned int g_TypeMask = 0;
        std::atomic<int> g_LiveSystems{ 0 };

        bool UsesCallbacks(MemoryType type)
        {
            // Normal memory (type 0) has no bit: it always takes the callbacks.
            return g_Alloc != nullptr && (type == MEMORY_NORMAL || (g_TypeMask & type) != 0);
        }
    }

    Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free, MemoryType typeMask)
    {
        // Blocks carry no record of where they came from. A change while systems hold memory could
        // send a malloc block to the host's free callback.
        if (g_LiveSystems.load() != 0)
            return ERR_INITIALIZED;
        const bool none = alloc == nullptr && realloc == nullptr && free == nullptr;
        const bool all = alloc != nullptr && realloc != nullptr && free != nullptr;
        if (pool != nullptr || poolLength != 0 || !(none || all))
            return ERR_INVALID_PARAM;
        g_Alloc = alloc;
        g_Free = free;
        g_TypeMask = none ? 0u : unsigned(typeMask);
        return OK;
    }

    void* KitAllocate(size_t size, MemoryType type, const char* sourceString)
    {
        if (UsesCallbacks(type))
            return g_Alloc(static_cast<unsigned int>(size), type, sourceString);
        return std::malloc(size);
    }

    // The type must be the one given at allocation, since it alone picks the matching way to free.
    void KitFree(void* pointer, MemoryType type, const char* sourceString)
    {
        if (pointer == nullptr)
            return;
        if (UsesCallbacks(type))
            g_Free(pointer, type, sourceString);
        else
            std::free(pointer);
    }

    void NoteSystemCreated() { g_LiveSystems.fetch_add(1); }
    void NoteSystemReleased() { g_LiveSystems.fetch_sub(1); }
}
