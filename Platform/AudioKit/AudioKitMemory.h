#pragma once
// The kit's memory: every allocation goes through the three memory
// callbacks with its MemoryType (Memory_Initialize), or through malloc and
// free when none were given.
#include <cstddef>
#include <new>
#include <utility>
#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
    typedef void* (*MemoryAllocCallback)(unsigned int size, MemoryType type, const char* sourceString);
    typedef void* (*MemoryReallocCallback)(void* pointer, unsigned int size, MemoryType type, const char* sourceString);
    typedef void (*MemoryFreeCallback)(void* pointer, MemoryType type, const char* sourceString);

    // Sets the callbacks for normal memory and the types in typeMask (the
    // others stay with malloc and free); all three null restores malloc and
    // free. The kit never resizes a block, so the realloc callback is not
    // called. Only while
    // no system exists (else ERR_INITIALIZED). The kit has no pool of its
    // own: a pool, or only some of the callbacks, answers ERR_INVALID_PARAM.
    Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free, MemoryType typeMask);

    // Null when the memory is refused.
    void* KitAllocate(size_t size, MemoryType type, const char* sourceString);
    void KitFree(void* pointer, MemoryType type, const char* sourceString);

    template<class T, class... Args>
    T* KitNew(MemoryType type, const char* sourceString, Args&&... args)
    {
        void* memory = KitAllocate(sizeof(T), type, sourceString);
        return memory == nullptr ? nullptr : new (memory) T(std::forward<Args>(args)...);
    }

    template<class T>
    void KitDelete(T* object, MemoryType type, const char* sourceString)
    {
        if (object == nullptr)
            return;
        object->~T();
        KitFree(object, type, sourceString);
    }

    // In a class whose constructor and destructor are private: KitNew and
    // KitDelete may still make and destroy it.
#define AUDIOKIT_MADE_IN_KIT_MEMORY                                                      \
    template<class T, class... Args>                                                     \
    friend T* KitNew(MemoryType type, const char* sourceString, Args&&... args);         \
    template<class T>                                                                    \
    friend void KitDelete(T* object, MemoryType type, const char* sourceString);

    // Systems alive now; the callbacks may change only while it is 0.
    void NoteSystemCreated();
    void NoteSystemReleased();
}
