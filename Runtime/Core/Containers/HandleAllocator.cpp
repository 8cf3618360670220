#include "Runtime/Core/Containers/HandleAllocator.h"

namespace
{
    const uint32_t kGenerationMask = ~uint32_t(HandleAllocator::kIndexMask);
}

HandleAllocator::HandleAllocator(MemoryLabel label)
    : m_Slots(label), m_FreeHead(1)
{
    m_Slots.push_back(kIndexMask);
    // Without the reserved slot the allocator could only hand out garbage.
    if (m_Slots.empty())
        m_FreeHead = -1;
}

uint32_t HandleAllocator::Allocate()
{
    // Head 0: the 24-bit index space is used up (the last appended slot's
    // next index wrapped to 0); -1: cleared.
    if (m_FreeHead <= 0)
        return kInvalidHandle;
    const uint32_t index = static_cast<uint32_t>(m_FreeHead);
    if (index == m_Slots.size())
    {
        const size_t oldSize = m_Slots.size();
        m_Slots.push_back((index + 1) & kIndexMask);
        if (m_Slots.size() == oldSize)
            return kInvalidHandle;
    }
    uint32_t& slot = m_Slots[index];
    m_FreeHead = static_cast<int32_t>(slot & kIndexMask);
    const uint32_t generation = (slot + (1u << kIndexBits)) & kGenerationMask;
    slot = generation | index;
    return slot;
}

uint32_t HandleAllocator::AllocateIndex()
{
    return GetIndex(Allocate());
}

void HandleAllocator::Free(uint32_t handle)
{
    if (IsValid(handle))
        PushFree(GetIndex(handle));
}

void HandleAllocator::FreeIndex(uint32_t index)
{
    if (IsInUse(index))
        PushFree(index);
}

bool HandleAllocator::IsValid(uint32_t handle) const
{
    const uint32_t index = GetIndex(handle);
    return index != 0 && index < m_Slots.size() && m_Slots[index] == handle;
}

void HandleAllocator::FreeAll()
{
    for (uint32_t index = 1; index < m_Slots.size(); ++index)
        if (IsInUse(index))
            PushFree(index);
}

void HandleAllocator::Clear()
{
    m_Slots.clear_dealloc();
    m_FreeHead = -1;
}

bool HandleAllocator::IsInUse(uint32_t index) const
{
    // A free slot never points at itself, so its own index marks a used one.
    return index != 0 && index < m_Slots.size() && (m_Slots[index] & kIndexMask) == index;
}

void HandleAllocator::PushFree(uint32_t index)
{
    uint32_t& slot = m_Slots[index];
    slot = (slot & kGenerationMask) | static_cast<uint32_t>(m_FreeHead);
    m_FreeHead = static_cast<int32_t>(index);
}
