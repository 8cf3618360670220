/*
 * Hands out one bit per change system and keeps, per kind of change, a mask of the systems
 * registered for it. Those masks are copied into hierarchies, whose pending bits then decide
 * whether they enter the queue. Queue and hierarchy point at each other: the entry at m_QueueIndex
 * is that hierarchy, and the methods here keep both sides in step. One global instance is created
 * and destroyed by the free functions at the end.
 */
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

TransformChangeDispatch::TransformChangeDispatch()
    : m_Queue(kMemDynamicArray), m_KindMasks{}, m_UsedSystems(0), m_NonQueueingSystems(0), m_QueuedSystems(0), m_HasChangedSystem(-1)
{
    // All masks are still empty here, so this takes index 0 and the non-queueing mask becomes 1.
    // The mask can only be built once the index is known.
    m_HasChangedSystem = RegisterSystem(kChangeKindPosition | kChangeKindRotation | kChangeKindScale);
    m_NonQueueingSystems = 1u << m_HasChangedSystem;
}

int32_t TransformChangeDispatch::RegisterSystem(uint32_t kinds)
{
    for (int32_t index = 0; index < kMaxSystems; ++index)
    {
        const uint32_t bit = 1u << index;
        if ((m_UsedSystems & bit) != 0)
            continue;
        m_UsedSystems |= bit;
        // Kind k is tested as bit k of kinds. If index 1 registers for rotation (2), only
        // m_KindMasks[1] gains bit 2, going from 1 to 3.
        for (int32_t kind = 0; kind < kKindCount; ++kind)
        {
            if ((kinds & (1u << kind)) != 0)
                m_KindMasks[kind] |= bit;
        }
        return index;
    }
    ErrorString("Only up to 32 systems are supported in TransformChangeDispatch");
    return -1;
}

uint32_t TransformChangeDispatch::GetSystemsInterestedInKinds(uint32_t kinds) const
{
    uint32_t systems = 0;
    for (int32_t kind = 0; kind < kKindCount; ++kind)
    {
        if ((kinds & (1u << kind)) != 0)
            systems |= m_KindMasks[kind];
    }
    return systems;
}

void TransformChangeDispatch::SetSystemInterested(TransformHierarchy& hierarchy, int32_t node, int32_t system, bool interested) const
{
    if (!IsValidSystem(system))
        return;
    // Runs on a const dispatch because only the hierarchy is written.
    CopyKindMasksInto(hierarchy);
    const uint32_t bit = 1u << system;
    if (interested)
    {
        hierarchy.m_InterestedSystems[node] |= bit;
        return;
    }
    hierarchy.m_InterestedSystems[node] &= ~bit;
    // m_PendingSystems stays as it is, since it covers the whole hierarchy and other nodes may
    // still carry the bit.
    hierarchy.m_ChangedSystems[node] &= ~bit;
}

bool TransformChangeDispatch::IsSystemInterested(const TransformHierarchy& hierarchy, int32_t node, int32_t system)
{
    return IsValidSystem(system) && (hierarchy.m_InterestedSystems[node] & (1u << system)) != 0;
}

void TransformChangeDispatch::CopyKindMasksInto(TransformHierarchy& hierarchy) const
{
    hierarchy.m_PositionSystems = m_KindMasks[0];
    hierarchy.m_RotationSystems = m_KindMasks[1];
    hierarchy.m_ScaleSystems = m_KindMasks[2];
}

void TransformChangeDispatch::QueueHierarchy(TransformHierarchy& hierarchy)
{
    // With the hasChanged system at bit 0, pending bits 0b101 leave 0b100, and 0b001 alone leaves
    // nothing to queue.
    const uint32_t pending = hierarchy.m_PendingSystems & ~m_NonQueueingSystems;
    if (pending == 0)
        return;
    // A queued hierarchy may have gained bits since it was queued.
    m_QueuedSystems |= pending;
    // Compares with -1 rather than testing the sign, so a hierarchy marked kQueueIndexKept is not
    // appended a second time.
    if (hierarchy.m_QueueIndex != -1)
        return;
    // Doubling from 1, as push_back grows.
    hierarchy.m_QueueIndex = static_cast<int32_t>(m_Queue.size());
    m_Queue.push_back(&hierarchy);
}

void TransformChangeDispatch::DequeueHierarchy(TransformHierarchy& hierarchy)
{
    const int32_t index = hierarchy.m_QueueIndex;
    // Comparing the entry itself keeps a stale index from removing another hierarchy.
    if (index < 0 || static_cast<size_t>(index) >= m_Queue.size() || m_Queue[index] != &hierarchy)
        return;
    TransformHierarchy* last = m_Queue.back();
    m_Queue[index] = last;
    last->m_QueueIndex = index;
    m_Queue.pop_back();
    // Must follow the write to last: when the hierarchy is itself the last entry, that write has
    // just set its index again.
    hierarchy.m_QueueIndex = -1;
}

void TransformChangeDispatch::NoteQueuedPending(const TransformHierarchy& hierarchy)
{
    if (hierarchy.m_QueueIndex >= 0)
        m_QueuedSystems |= hierarchy.m_PendingSystems & ~m_NonQueueingSystems;
}

static TransformChangeDispatch* s_TransformChangeDispatch = nullptr;

TransformChangeDispatch* GetTransformChangeDispatch()
{
    return s_TransformChangeDispatch;
}

void CreateTransformChangeDispatch()
{
    if (s_TransformChangeDispatch == nullptr)
        s_TransformChangeDispatch = NewWithLabel<TransformChangeDispatch>(kMemDefault);
}

void DestroyTransformChangeDispatch()
{
    DeleteWithLabel(s_TransformChangeDispatch, kMemDefault);
    // Back to null, so the getters report no dispatch and a later create call makes a new one.
    s_TransformChangeDispatch = nullptr;
}

uint32_t GetHasChangedMask()
{
    return s_TransformChangeDispatch != nullptr ? 1u << s_TransformChangeDispatch->GetHasChangedSystem() : 0u;
}
