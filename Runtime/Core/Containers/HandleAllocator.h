#pragma once
// Hands out 32-bit handles: a 24-bit slot index and an 8-bit generation that
// changes every time the slot is handed out again, so a stale handle can be
// told from a live one. Slot 0 is reserved: no handle has index 0, and 0 is
// never a valid handle.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class HandleAllocator
{
public:
    enum : uint32_t
    {
        kIndexBits = 24,
        kIndexMask = (1u << kIndexBits) - 1,
        kInvalidHandle = 0
    };

    static uint32_t GetIndex(uint32_t handle) { return handle & kIndexMask; }
    static uint32_t GetGeneration(uint32_t handle) { return handle >> kIndexBits; }

    explicit HandleAllocator(MemoryLabel label);

    // kInvalidHandle when no slot is left (all 2^24 - 1 in use) or after Clear.
    uint32_t Allocate();
    // The index part of Allocate's handle (0 on failure).
    uint32_t AllocateIndex();

    // A handle that is not valid (stale, freed already, out of range) is
    // ignored: freeing it again would hand its slot out twice.
    void Free(uint32_t handle);
    // An index that is not in use is ignored.
    void FreeIndex(uint32_t index);

    bool IsValid(uint32_t handle) const;

    // Puts every slot in use back on the free list; slot 0 stays reserved.
    void FreeAll();
    // Frees the slot storage; the allocator hands out nothing afterwards.
    void Clear();

private:
    bool IsInUse(uint32_t index) const;
    void PushFree(uint32_t index);

    // A free slot's low 24 bits hold the next free slot, a used slot's its
    // own index; the high 8 bits hold the slot's generation.
    dynamic_array<uint32_t> m_Slots;
    int32_t m_FreeHead;
};
