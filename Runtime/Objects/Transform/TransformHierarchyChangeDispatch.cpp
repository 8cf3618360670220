/*
 * Delivers structural changes of a transform tree to registered callbacks. RegisterSystem hands
 * out a table index, and that index is also the bit a system sets in a node's interest mask, so
 * registration has to come before marking. DispatchSubtree and DispatchAncestors differ only in
 * the node count and the step function they give to Dispatch, which walks the nodes once per
 * matching system and gathers the hits in one temporary buffer. The free functions at the end
 * forward to a single global instance and do nothing while there is none.
 */
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

namespace
{
bool IsValidSystem(int32_t system)
{
    return system >= 0 && system < TransformHierarchyChangeDispatch::kMaxSystems;
}
}

TransformHierarchyChangeDispatch::TransformHierarchyChangeDispatch()
    : m_UsedSystems(0), m_Entries{}
{
}

int32_t TransformHierarchyChangeDispatch::RegisterSystem(uint32_t kinds, Callback callback)
{
    // A kinds mask of 0 marks a free entry: such a system could never be
    // called and its index would be handed out again.
    if (kinds == 0)
        return -1;
    for (int32_t index = 0; index < kMaxSystems; ++index)
    {
        if (m_Entries[index].kinds != 0)
            continue;
        m_Entries[index] = Entry{ kinds, callback };
        m_UsedSystems |= 1u << index;
        return index;
    }
    ErrorString("TransformHierarchyChangeDispatch only supports up to 31 systems");
    return -1;
}

void TransformHierarchyChangeDispatch::SetHierarchyInterest(TransformHierarchy& hierarchy, int32_t node, int32_t system, bool interested)
{
    // Must come before the shift: shifting by a negative index such as the -1 of a failed
    // registration is undefined. With indices 0 to 30 the highest bit used is 1u << 30.
    if (!IsValidSystem(system))
        return;
    const uint32_t bit = 1u << system;
    hierarchy.m_HierarchyInterest[node] = interested ? (hierarchy.m_HierarchyInterest[node] | bit) : (hierarchy.m_HierarchyInterest[node] & ~bit);
}

bool TransformHierarchyChangeDispatch::HasHierarchyInterest(const TransformHierarchy& hierarchy, int32_t node, int32_t system)
{
    return IsValidSystem(system) && (hierarchy.m_HierarchyInterest[node] & (1u << system)) != 0;
}

template<class NextNode>
void TransformHierarchyChangeDispatch::Dispatch(TransformHierarchy& hierarchy, int32_t first, uint32_t count, uint32_t kinds, NextNode next) const
{
    if (count == 0)
        return;
    // Up to 124 pairs on the stack, more under TempAlloc.
    ALLOC_TEMP(pairs, TransformAccess, count);
    for (int32_t system = 0; system < kMaxSystems; ++system)
    {
        const Entry& entry = m_Entries[system];
        // One shared kind is enough: an entry with kinds 6 matches a dispatch of 2. A free entry
        // has kinds 0 and so never matches.
        if ((entry.kinds & kinds) == 0 || entry.callback == nullptr)
            continue;
        const uint32_t bit = 1u << system;
        uint32_t found = 0;
        int32_t node = first;
        // The count ends a subtree walk, because the next links run on past the subtree into the
        // rest of the tree. The -1 test ends a walk that reaches the end of the links first.
        for (uint32_t i = 0; i < count && node != -1; ++i, node = next(node))
        {
            if ((hierarchy.m_HierarchyInterest[node] & bit) != 0)
                pairs[found++] = TransformAccess{ &hierarchy, node };
        }
        if (found != 0)
            entry.callback(pairs, found);
    }
}

void TransformHierarchyChangeDispatch::DispatchSubtree(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds) const
{
    // Works because a subtree is one unbroken run in next order, starting at its root: a node with
    // two descendants has size 3, so the node and two steps cover it.
    Dispatch(hierarchy, node, hierarchy.m_SubtreeSize[node], kinds, [&hierarchy](int32_t n) { return hierarchy.m_NextIndex[n]; });
}

void TransformHierarchyChangeDispatch::DispatchAncestors(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds) const
{
    // The chain length is counted first because Dispatch sizes its buffer from the count before it
    // walks.
    uint32_t depth = 0;
    for (int32_t n = node; n != -1; n = hierarchy.m_ParentIndex[n])
        ++depth;
    Dispatch(hierarchy, node, depth, kinds, [&hierarchy](int32_t n) { return hierarchy.m_ParentIndex[n]; });
}

static TransformHierarchyChangeDispatch* s_TransformHierarchyChangeDispatch = nullptr;

TransformHierarchyChangeDispatch* GetTransformHierarchyChangeDispatch()
{
    return s_TransformHierarchyChangeDispatch;
}

void CreateTransformHierarchyChangeDispatch()
{
    if (s_TransformHierarchyChangeDispatch == nullptr)
        s_TransformHierarchyChangeDispatch = NewWithLabel<TransformHierarchyChangeDispatch>(kMemDefault);
}

void DestroyTransformHierarchyChangeDispatch()
{
    DeleteWithLabel(s_TransformHierarchyChangeDispatch, kMemDefault);
    // Cleared so that later dispatches do nothing and a later create call builds a new instance.
    s_TransformHierarchyChangeDispatch = nullptr;
}

void DispatchHierarchyChangeSubtree(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds)
{
    if (s_TransformHierarchyChangeDispatch != nullptr)
        s_TransformHierarchyChangeDispatch->DispatchSubtree(hierarchy, node, kinds);
}

void DispatchHierarchyChangeAncestors(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds)
{
    if (s_TransformHierarchyChangeDispatch != nullptr)
        s_TransformHierarchyChangeDispatch->DispatchAncestors(hierarchy, node, kinds);
}
