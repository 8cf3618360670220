#pragma once
// TransformHierarchyChangeDispatch: up to 31 systems told synchronously when
// the structure of transform trees changes. A system registers for kinds of
// structural change and marks the nodes it cares about (hierarchy interest);
// a dispatch calls it once with every interested node it reaches. Callbacks
// run inside the structural operation and must not change the structure.
#include <cstdint>
#include "Runtime/Objects/Transform/TransformAccess.h"

struct TransformHierarchy;

enum TransformHierarchyChangeKind : uint32_t
{
    // Nodes moved to another hierarchy or were renumbered.
    kHierarchyStorageChanged = 1,
    // The node's children changed (sent to the parent and its ancestors).
    kHierarchyChildrenChanged = 2,
    // The node's parent changed (sent to the moved subtree).
    kHierarchyParentChanged = 4,
    // The subtree is about to be destroyed.
    kHierarchyDestroyed = 8
};

class TransformHierarchyChangeDispatch
{
public:
    typedef void (*Callback)(const TransformAccess* nodes, uint32_t count);

    static constexpr int32_t kMaxSystems = 31;

    TransformHierarchyChangeDispatch();
    TransformHierarchyChangeDispatch(const TransformHierarchyChangeDispatch&) = delete;
    TransformHierarchyChangeDispatch& operator=(const TransformHierarchyChangeDispatch&) = delete;

    // The first free entry, or -1 (logged) when all 31 are taken; -1 for
    // kinds 0, which would leave the entry free.
    int32_t RegisterSystem(uint32_t kinds, Callback callback);
    // A system index outside 0 ... 30 (a failed registration) does nothing.
    static void SetHierarchyInterest(TransformHierarchy& hierarchy, int32_t node, int32_t system, bool interested);
    static bool HasHierarchyInterest(const TransformHierarchy& hierarchy, int32_t node, int32_t system);

    // Every system sharing a kind is called with the interested nodes of the
    // node's subtree run; not at all when none is interested.
    void DispatchSubtree(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds) const;
    // The same over the chain node, parent, ... root.
    void DispatchAncestors(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds) const;

private:
    struct Entry
    {
        uint32_t kinds;
        Callback callback;
    };

    // Calls every system sharing a kind with the interested nodes among count.
    template<class NextNode>
    void Dispatch(TransformHierarchy& hierarchy, int32_t first, uint32_t count, uint32_t kinds, NextNode next) const;

    uint32_t m_UsedSystems;
    Entry m_Entries[kMaxSystems];
};

// The engine's instance, made by Transform's class initialize hook and freed
// by its cleanup hook; null outside that span.
TransformHierarchyChangeDispatch* GetTransformHierarchyChangeDispatch();
void CreateTransformHierarchyChangeDispatch();
void DestroyTransformHierarchyChangeDispatch();

// Through the engine's instance; nothing without one.
void DispatchHierarchyChangeSubtree(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds);
void DispatchHierarchyChangeAncestors(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds);
