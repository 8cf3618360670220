// Building, growing and dissolving a tree's TransformHierarchy. Loaded links
// are not trusted: a cycle of m_Father links is cut where the walk up meets a
// transform again, and child entries that are repeated or whose m_Father is
// not the listing parent are dropped, so every transform is placed once.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformLinkRepair.h"

namespace
{
typedef Transform::TransformComList ChildList;

// The format must take exactly one integer, the instance ID, which is also passed on with the
// message.
void LogBrokenLink(const char* format, int32_t instanceID)
{
    ErrorString(Format(format, instanceID).c_str(), instanceID);
}

// The root reached from the transform through m_Father. When the walk meets
// a transform a second time, the link it just followed is cut.
Transform& FindRootCuttingCycle(Transform& start)
{
    // Floyd's cycle search: constant memory however long the chain.
    Transform* slow = &start;
    Transform* fast = &start;
    // The fast walker moves two links per step, so both links are checked for null. A chain that
    // ends at a root leaves the loop here without any cut.
    while (fast->GetParent() != nullptr && fast->GetParent()->GetParent() != nullptr)
    {
        slow = slow->GetParent();
        fast = fast->GetParent()->GetParent();
        if (slow != fast)
            continue;
        // The first transform the walk meets twice...
        slow = &start;
        // From the start and from the meeting point, equal steps lead to the cycle's entry. With
        // parent links A to B, B to C, C to D and D to B, the walkers meet at D, and this loop
        // brings both to B.
        while (slow != fast)
        {
            slow = slow->GetParent();
            fast = fast->GetParent();
        }
        // ...is reached again through the parent link of its cycle predecessor.
        Transform* closing = slow;
        // Goes round the cycle to the transform whose parent is the entry. In the example that is
        // D, and cutting its link makes D the root of A, B and C.
        while (closing->GetParent() != slow)
            closing = closing->GetParent();
        CutParentLink(*closing);
        break;
    }
    return start.GetRoot();
}

// Sorts a copy, because the order of the real list is the sibling order. It lets RepairChildList
// skip the slower ListedBefore scan for lists without repeats.
bool HasRepeatedEntries(const ChildList& list)
{
    if (list.size() < 2)
        return false;
    ChildList sorted(kMemTempAlloc);
    sorted = list;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// Looks only at earlier entries, so the first occurrence counts as new and keeps its place while
// later ones are dropped.
bool ListedBefore(const ChildList& list, size_t index)
{
    for (size_t i = 0; i < index; ++i)
    {
        if (list[i] == list[index])
            return true;
    }
    return false;
}

// Drops the entries of parent's list that would place a transform twice.
// Accepted children are appended to pending.
void RepairChildList(Transform& parent, ChildList& pending)
{
    ChildList& children = parent.GetChildrenInternal();
    const bool repeated = HasRepeatedEntries(children);
    for (size_t i = 0; i < children.size();)
    {
        Transform* child = children[i];
        // The null test comes first because the second test reads the child. A null entry has no
        // ID of its own, so the parent's is logged instead.
        if (child == nullptr || child->GetParent() != &parent)
        {
            const int32_t instanceID = child != nullptr ? child->GetInstanceID() : parent.GetInstanceID();
            LogBrokenLink(child != nullptr
                ? "Transform (instance ID %d) is listed as a child of a transform that is not its parent. The entry was removed."
                : "Transform (instance ID %d) lists a missing child. The entry was removed.", instanceID);
            // The index is not advanced after an erase, since the next entry has moved into this
            // position.
            Transform::EraseChildAt(children, i);
            continue;
        }
        if (repeated && ListedBefore(children, i))
        {
            LogBrokenLink("Transform (instance ID %d) is listed more than once as a child. The extra entry was removed.", child->GetInstanceID());
            Transform::EraseChildAt(children, i);
            continue;
        }
        pending.push_back(child);
        ++i;
    }
}

// Works with a list instead of recursion, so depth costs no stack. The cycle above must be cut
// first: then each transform is accepted only by its one father and only once, and the loop ends.
void RepairChildLists(Transform& root)
{
    ChildList pending(kMemTempAlloc);
    pending.push_back(&root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        RepairChildList(*transform, pending);
    }
}

void AddUnique(dynamic_array<TransformHierarchy*>& list, TransformHierarchy* hierarchy)
{
    if (std::find(list.begin(), list.end(), hierarchy) == list.end())
        list.push_back(hierarchy);
}
}

// The transform must have a parent, which is used unchecked. Repeated entries are all removed, and
// going backwards means an erase does not shift entries still to be visited.
void CutParentLink(Transform& transform)
{
    ChildList& siblings = transform.GetParent()->GetChildrenInternal();
    for (size_t i = siblings.size(); i-- > 0;)
    {
        if (siblings[i] == &transform)
            Transform::EraseChildAt(siblings, i);
    }
    transform.SetParentInternal(nullptr);
    LogBrokenLink("Transform (instance ID %d) closes a cycle of parent links. Its parent link was cut.", transform.GetInstanceID());
}

// Slot k of the new hierarchy from the transform's old node, or from its
// serialized fields when it had none.
void Transform::FillHierarchyNode(TransformHierarchy& hierarchy, int32_t node, int32_t parent, uint32_t hasChangedMask)
{
    // The old block and index are saved first because SetHierarchyInternal replaces both. The old
    // hierarchy must still be allocated at this point.
    const TransformHierarchy* old = m_Hierarchy;
    const int32_t oldIndex = m_HierarchyIndex;
    SetHierarchyInternal(&hierarchy, node);
    hierarchy.m_ParentIndex[node] = parent;
    hierarchy.m_Transforms[node] = this;
    hierarchy.m_ChangeFlags[node] = 0;
    // Counts only the node itself. RebuildHierarchy adds up the descendants once all nodes are
    // placed.
    hierarchy.m_SubtreeSize[node] = 1;
    if (old != nullptr)
    {
        hierarchy.m_LocalTRS[node] = old->m_LocalTRS[oldIndex];
        hierarchy.m_TransformType[node] = old->m_TransformType[oldIndex];
        hierarchy.SetWantsChangeMessage(node, old->GetWantsChangeMessage(oldIndex));
        hierarchy.m_ChangedSystems[node] = old->m_ChangedSystems[oldIndex];
        hierarchy.m_InterestedSystems[node] = old->m_InterestedSystems[oldIndex];
        hierarchy.m_HierarchyInterest[node] = old->m_HierarchyInterest[oldIndex];
        return;
    }
    LocalTRS& trs = hierarchy.m_LocalTRS[node];
    trs.position = m_LocalPosition;
    trs.positionW = 0.0f;
    trs.rotation = m_LocalRotation;
    trs.scale = m_LocalScale;
    trs.scaleW = 0.0f;
    hierarchy.m_TransformType[node] = TransformHierarchy::ComputeLocalTransformType(m_LocalScale);
    hierarchy.SetWantsChangeMessage(node, GetMessageMask() != 0);
    // A node built from serialized fields starts out interested in, and marked for, each system in
    // the mask.
    hierarchy.m_ChangedSystems[node] = hasChangedMask;
    hierarchy.m_InterestedSystems[node] = hasChangedMask;
    hierarchy.m_HierarchyInterest[node] = 0;
}

// The links are repaired before the nodes are counted, so the count matches the nodes placed
// below. If the allocation fails, the transforms keep the hierarchy links they had.
void Transform::RebuildHierarchy()
{
    Transform& root = FindRootCuttingCycle(*this);
    RepairChildLists(root);
    const int32_t count = root.CountNodes();
    TransformHierarchy* hierarchy = TransformHierarchy::Create(static_cast<uint32_t>(count));
    if (hierarchy == nullptr)
        return;
    TransformHierarchy::TakeLeadingSlots(*hierarchy, static_cast<uint32_t>(count));

    // Hierarchies whose node 0 moves into the new one have lost their tree.
    dynamic_array<TransformHierarchy*> orphaned(kMemTempAlloc);
    const uint32_t hasChangedMask = GetHasChangedMask();
    // Pre-order without recursion: children are pushed last first.
    ChildList pending(kMemTempAlloc);
    pending.push_back(&root);
    int32_t node = 0;
    while (!pending.empty())
    {
        Transform& transform = *pending.back();
        pending.pop_back();
        // Checked before the node is filled, which overwrites both members. An old hierarchy whose
        // node 0 is not part of this tree is not recorded and so is not destroyed.
        if (transform.m_Hierarchy != nullptr && transform.m_HierarchyIndex == 0)
            AddUnique(orphaned, transform.m_Hierarchy);
        // The father was taken from the list before its children, so its index already refers to
        // the new hierarchy.
        const int32_t parent = &transform == &root ? -1 : transform.m_Father->m_HierarchyIndex;
        transform.FillHierarchyNode(*hierarchy, node++, parent, hasChangedMask);
        // For children A and B, B is pushed first, so A and its whole subtree are placed before B.
        for (size_t i = transform.m_Children.size(); i-- > 0;)
            pending.push_back(transform.m_Children[i]);
    }
    // A parent's index is lower than its children's, so going backwards each size is final before
    // it is added upwards. A chain of three goes from 1, 1, 1 to 1, 2, 1 and then 3, 2, 1.
    for (int32_t i = count - 1; i > 0; --i)
        hierarchy->m_SubtreeSize[hierarchy->m_ParentIndex[i]] += hierarchy->m_SubtreeSize[i];
    // Has to wait until all nodes are filled, because they copy their values out of these blocks.
    for (TransformHierarchy* old : orphaned)
        TransformHierarchy::Destroy(old);
    DispatchHierarchyChangeSubtree(*hierarchy, 0, kHierarchyStorageChanged);
}

void Transform::EnsureHierarchy()
{
    if (m_Hierarchy == nullptr)
        RebuildHierarchy();
}

void Transform::ResizeHierarchy(uint32_t capacity)
{
    EnsureHierarchy();
    TransformHierarchy* old = m_Hierarchy;
    // The subtree size of node 0 is the number of nodes in use, so a capacity that cannot hold
    // them is refused.
    if (old == nullptr || capacity == old->m_Capacity || capacity < old->m_SubtreeSize[0])
        return;
    TransformHierarchy* resized = TransformHierarchy::Create(capacity);
    if (resized == nullptr)
        return;
    // Copy, rebind, then destroy: the copy reads the old block, and no transform may still point
    // at it when it is freed.
    TransformHierarchy::CopySubtree(*old, 0, *resized, 0, kCopySubtreePlain);
    TransformHierarchy::RebindTransforms(*resized, 0);
    TransformHierarchy::Destroy(old);
    // Destroying the old hierarchy took it out of the queue. The new one is queued in its place so
    // that the pending changes it copied are still handled.
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->QueueHierarchy(*resized);
    DispatchHierarchyChangeSubtree(*resized, 0, kHierarchyStorageChanged);
}

void Transform::EnsureHierarchyCapacity(uint32_t extra)
{
    EnsureHierarchy();
    if (m_Hierarchy == nullptr)
        return;
    // Added in 64 bits so that a large extra cannot wrap. With 10 nodes used, a capacity of 12 and
    // 5 extra, 15 are needed and the capacity becomes 30. If doubling exceeds the signed index
    // range, the capacity stays as it is.
    const uint64_t needed = uint64_t(extra) + m_Hierarchy->m_SubtreeSize[0];
    if (needed > m_Hierarchy->m_Capacity && 2 * needed <= 0x7FFFFFFFu)
        ResizeHierarchy(static_cast<uint32_t>(2 * needed));
}

// Dissolves the whole tree, whichever of its transforms this is called on. Each transform writes
// its live values back to its serialized fields before it loses the link, and the block is freed
// last because the walk reads its columns.
void Transform::TearDownHierarchy()
{
    TransformHierarchy* hierarchy = m_Hierarchy;
    if (hierarchy == nullptr)
        return;
    const uint32_t count = hierarchy->m_SubtreeSize[0];
    int32_t node = 0;
    for (uint32_t i = 0; i < count; ++i, node = hierarchy->m_NextIndex[node])
    {
        Transform& transform = *hierarchy->m_Transforms[node];
        transform.SyncSerializedTRS();
        transform.SetHierarchyInternal(nullptr, -1);
    }
    TransformHierarchy::Destroy(hierarchy);
}

int32_t Transform::CountNodes() const
{
    // Only entries whose m_Father is the listing parent count, so a broken
    // list cannot make the walk endless.
    dynamic_array<const Transform*> pending(kMemTempAlloc);
    pending.push_back(this);
    int32_t count = 0;
    while (!pending.empty())
    {
        const Transform* transform = pending.back();
        pending.pop_back();
        ++count;
        for (const Transform* child : transform->m_Children)
        {
            if (child != nullptr && child->m_Father == transform)
                pending.push_back(child);
        }
    }
    return count;
}

// Follows the last child at each level, which leads to the end of this subtree's pre-order run. A
// transform without children returns its own index.
int32_t Transform::GetLastDescendantIndex() const
{
    const Transform* last = this;
    while (!last->m_Children.empty())
        last = last->m_Children.back();
    return last->m_HierarchyIndex;
}

// Returns the end of the list, not null, when the child is absent, so compare with the end before
// using the result.
Transform** Transform::FindChildSlot(Transform& child)
{
    return std::find(m_Children.begin(), m_Children.end(), &child);
}
