// Changing the shape of a transform tree after it was built: reparenting,
// sibling order, cutting out a subtree about to be destroyed, and the
// messages components receive about it. Every hierarchy holds exactly one
// root at node 0 before and after each of these operations.
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/SceneRootListSeam.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// A null transform, or one without a GameObject, counts as not being destroyed. SetParent relies
// on that, as it passes a null parent when the transform is to become a root.
bool IsBeingDestroyed(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr && gameObject->IsBeingDestroyed();
}

// True while any one of the four activation phases is running. Null is accepted here too, since a
// root has no old father to ask about.
bool IsChangingActivation(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    const uint32_t changing = kActivatingChildren | kActivatingComponents | kDeactivatingChildren | kDeactivatingComponents;
    return gameObject != nullptr && (gameObject->GetActivationState() & changing) != 0;
}

// The messages sent from here carry no payload, so receivers get a zeroed MessageData rather than
// stack contents.
MessageData NoReparentMessageData()
{
    MessageData data = {};
    return data;
}

void SendToGameObject(Transform& transform, const MessageIdentifier& message)
{
    if (GameObject* gameObject = transform.GetGameObject())
        gameObject->SendComponentMessage(message, NoReparentMessageData());
}

// Keeps the moving transform's world placement across the move.
struct WorldPlacement
{
    // Filled and read only under kWorldPositionStays.
    Vector3f position;
    Quaternionf rotation;
    Matrix3x3f scale;
};

// What a rectangle transform keeps across the move.
struct RectPlacement
{
    Vector2f size;
    Vector3f worldPosition;
};
}

// The base version writes neither output, and its restoring counterpart does nothing. SetParent
// calls the pair only when the type record is exactly RectTransform's.
void Transform::GetSizeAndWorldPosition(Vector2f&, Vector3f&) const
{
}

void Transform::RestoreSizeAndWorldPosition(const Vector2f&, const Vector3f&)
{
}

// Keeps the order of the remaining children. The index must be below the size. The ranges overlap,
// hence memmove: erasing index 1 of 4 entries shifts 2 pointers down and then drops the stale last
// slot.
void Transform::EraseChildAt(TransformComList& children, size_t index)
{
    memmove(children.data() + index, children.data() + index + 1, (children.size() - index - 1) * sizeof(Transform*));
    children.pop_back();
}

// Removes only the first matching entry and leaves the list alone when the child isn't in it.
void Transform::RemoveChildEntry(TransformComList& children, Transform& child)
{
    Transform** slot = std::find(children.begin(), children.end(), &child);
    if (slot != children.end())
        EraseChildAt(children, static_cast<size_t>(slot - children.begin()));
}

// Parents receive the message before their children, depth first.
void Transform::BroadcastToSubtree(const MessageIdentifier& message, const MessageData& data)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendComponentMessage(message, data);
    // By index, re-reading the count: receivers may change the list.
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->BroadcastToSubtree(message, data);
}

// Gives this subtree's run back to its hierarchy and shrinks the sizes above it. Requires a parent
// node in the same hierarchy. This transform's own hierarchy pointer and index are left as they
// were, so callers that keep using the transform must rebind it.
void Transform::ReleaseNodes()
{
    TransformHierarchy& h = *m_Hierarchy;
    const int32_t node = m_HierarchyIndex;
    const int32_t parentNode = h.m_ParentIndex[node];
    TransformHierarchy::FreeRun(h, node, GetLastDescendantIndex());
    // The size is read after the run is freed, so this depends on FreeRun leaving that entry
    // intact.
    TransformHierarchy::AddToSubtreeSizes(h, parentNode, -static_cast<int32_t>(h.m_SubtreeSize[node]));
}

// Moves the nodes to match m_Father, which the caller has already set to the new parent. The
// return value holds the change kinds to dispatch for the subtree, or 0 when no new hierarchy
// could be created. insertAfter is ignored when the transform becomes a root.
uint32_t Transform::MoveNodes(Transform* oldParent, int32_t insertAfter)
{
    TransformHierarchy* source = m_Hierarchy;
    const int32_t node = m_HierarchyIndex;
    const uint32_t count = source->m_SubtreeSize[node];
    Transform* parent = m_Father;

    if (parent == nullptr)
    {
        // Becomes a root: a hierarchy of exactly its size.
        TransformHierarchy* created = TransformHierarchy::Create(count);
        if (created == nullptr)
            return 0;
        // Copy, release, rebind, in this order: the copy needs the old run intact, and
        // ReleaseNodes finds that run through the index that rebinding replaces.
        TransformHierarchy::CopySubtree(*source, node, *created, 0, kCopySubtreePlain);
        ReleaseNodes();
        TransformHierarchy::RebindTransforms(*created, 0);
        return kHierarchyStorageChanged | kHierarchyParentChanged;
    }

    TransformHierarchy& destination = *parent->m_Hierarchy;
    if (source == &destination)
    {
        // Within one hierarchy only the links and subtree sizes change.
        const int32_t last = GetLastDescendantIndex();
        // The run's end is taken before its links are cut. insertAfter must lie outside the run,
        // because the run is linked in behind it again.
        TransformHierarchy::UnlinkRun(destination, node, last);
        // The parent index still names the old parent here, so the old chain loses the count
        // before the new chain gains it.
        TransformHierarchy::AddToSubtreeSizes(destination, destination.m_ParentIndex[node], -static_cast<int32_t>(count));
        TransformHierarchy::LinkAfter(destination, insertAfter, node, last);
        TransformHierarchy::AddToSubtreeSizes(destination, parent->m_HierarchyIndex, static_cast<int32_t>(count));
        TransformHierarchy::RebindTransforms(destination, node);
        return kHierarchyParentChanged;
    }

    int32_t first = -1;
    int32_t last = -1;
    // Needs enough free slots for the whole subtree, which SetParent has reserved beforehand.
    TransformHierarchy::CopySubtreeToFreeSlots(*source, node, destination, first, last);
    // Without an old parent the moved subtree was the whole source hierarchy, so the storage goes
    // with it. Otherwise other nodes still live there and only the run is released.
    if (oldParent == nullptr)
        TransformHierarchy::Destroy(source);
    else
        ReleaseNodes();
    TransformHierarchy::LinkAfter(destination, insertAfter, first, last);
    TransformHierarchy::AddToSubtreeSizes(destination, parent->m_HierarchyIndex, static_cast<int32_t>(count));
    TransformHierarchy::RebindTransforms(destination, first);
    return kHierarchyStorageChanged | kHierarchyParentChanged;
}

// Returns true when the parent is already the requested one, without any message. Refusals return
// false before anything is sent or relinked. After the guards the order is: announce, save
// placement, change links, move nodes, restore placement, dispatch, send messages, update the
// scene's root list.
bool Transform::SetParent(Transform* parent, SetParentOption option)
{
    Transform* const old = m_Father;
    if (parent == old)
        return true;
    if (IsBeingDestroyed(this) || IsBeingDestroyed(parent))
        return false;
    if (IsChangingActivation(old) || IsChangingActivation(parent))
    {
        ErrorString("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    // Refuses the transform itself and its descendants as parent, since either would close a
    // cycle.
    if (parent != nullptr && parent->IsChildOrSameTransform(*this))
        return false;

    EnsureHierarchy();
    if (parent != nullptr)
        parent->EnsureHierarchy();
    // MoveNodes dereferences both hierarchies. Checking here, ahead of the first message and link
    // change, keeps a refusal free of side effects.
    if (m_Hierarchy == nullptr || (parent != nullptr && parent->m_Hierarchy == nullptr))
        return false;

    // Sent while the old links are still in place, so receivers see the tree as it was.
    BroadcastToSubtree(EngineMessages::OnBeforeTransformParentChanged, NoReparentMessageData());

    WorldPlacement world;
    if (option == kWorldPositionStays)
    {
        // Must be read before the links change, because afterwards the same local values give
        // another world placement.
        GetPositionAndRotation(world.position, world.rotation);
        world.scale = GetWorldScale();
    }
    // Exactly the rectangle class, not its descendants.
    const bool isRect = GetTypeRecord() == &TypeRecords::RectTransform;
    RectPlacement rect;
    if (isRect)
        GetSizeAndWorldPosition(rect.size, rect.worldPosition);

    if (old != nullptr)
        RemoveChildEntry(old->m_Children, *this);
    int32_t insertAfter = -1;
    if (parent != nullptr)
    {
        // Nodes from another hierarchy need slots for the whole subtree, while a move inside one
        // hierarchy reuses its own. Growth comes first so that insertAfter and the destination in
        // MoveNodes are read from the final storage.
        if (old == nullptr || old->m_Hierarchy != parent->m_Hierarchy)
            parent->EnsureHierarchyCapacity(m_Hierarchy->m_SubtreeSize[m_HierarchyIndex]);
        // The new subtree becomes the parent's last child in depth-first order.
        insertAfter = parent->GetLastDescendantIndex();
        parent->m_Children.push_back(this);
    }
    // MoveNodes takes the new parent from this field, so it is set first.
    m_Father = parent;
    const uint32_t kinds = MoveNodes(old, insertAfter);

    // Fetched again because MoveNodes may have put the nodes into other storage.
    TransformHierarchy& h = *m_Hierarchy;
    TransformHierarchy::MarkSubtree(h, m_HierarchyIndex, TransformHierarchy::SystemsFor(h, true, true));
    if (option == kWorldPositionStays)
    {
        // Turns the saved world placement into local values under the new parent.
        TransformMath::SetGlobalTRS(h, m_HierarchyIndex, world.position, world.rotation, world.scale);
        // Only a move that keeps the world placement keeps the rectangle too.
        if (isRect)
            RestoreSizeAndWorldPosition(rect.size, rect.worldPosition);
    }
    QueueHierarchy();

    DispatchHierarchyChangeSubtree(*m_Hierarchy, m_HierarchyIndex, kinds);
    // When both parents share a hierarchy, their common ancestors are reported twice, once for
    // each chain.
    if (old != nullptr)
        DispatchHierarchyChangeAncestors(*old->m_Hierarchy, old->m_HierarchyIndex, kHierarchyChildrenChanged);
    if (parent != nullptr)
        DispatchHierarchyChangeAncestors(*parent->m_Hierarchy, parent->m_HierarchyIndex, kHierarchyChildrenChanged);

    SendStructureChanged(kParentingChanged | kScaleChanged | kRotationChanged | kPositionChanged);
    if (old != nullptr)
        SendToGameObject(*old, EngineMessages::OnTransformChildrenChanged);
    if (parent != nullptr)
        SendToGameObject(*parent, EngineMessages::OnTransformChildrenChanged);

    if (old == nullptr)
    {
        // Parent and old father differ, so a null old father means a former root. The list changes
        // after all messages, so receivers still find the transform listed.
        SceneRoots::RemoveRootFromScene(*this);
    }
    else if (parent == nullptr)
    {
        // A new root stays in its old father's scene and falls back to the active one. Persistent
        // transforms join no root list.
        TarvoScene* scene = old->GetScene();
        if (scene == nullptr)
            scene = SceneRoots::GetActiveScene();
        if (!IsPersistent())
            SceneRoots::AddRootToScene(scene, *this);
    }
    return true;
}

// Parenting takes precedence: with both bits set, only the parenting branch runs. Activation is
// refreshed before the subtree hears of its new parent.
void Transform::SendStructureChanged(uint32_t bits)
{
    SendTransformChanged(bits);
    if ((bits & kParentingChanged) != 0)
    {
        if (GameObject* gameObject = GetGameObject())
            gameObject->RefreshActivation();
        BroadcastToSubtree(EngineMessages::OnTransformParentChanged, NoReparentMessageData());
    }
    else if ((bits & kSiblingOrderChanged) != 0 && m_Father != nullptr)
    {
        SendToGameObject(*m_Father, EngineMessages::OnTransformChildrenChanged);
    }
}

// Has no effect on roots or when the transform already has that place, and then sends nothing.
// Without notify the order changes silently.
void Transform::SetSiblingIndex(int32_t index, bool notify)
{
    if (m_Father == nullptr)
        return;
    TransformComList& siblings = m_Father->m_Children;
    const size_t count = siblings.size();
    if (index >= 0 && static_cast<size_t>(index) < count && siblings[index] == this)
        return;
    // Unsigned: a negative index also means the last place.
    size_t target = 0;
    // As unsigned, -1 becomes 4294967295 and is clamped to the last place. The outer test keeps
    // count - 1 from wrapping on an empty list.
    if (count != 0)
        target = static_cast<uint32_t>(index) > count - 1 ? count - 1 : static_cast<size_t>(index);
    RemoveChildEntry(siblings, *this);
    if (target > siblings.size())
        target = siblings.size();
    // The push only makes room. Moving c to 0 in {a, b, c}: removal gives {a, b}, the push {a, b,
    // c}, the shift {a, a, b}, and the store {c, a, b}.
    siblings.push_back(this);
    memmove(siblings.data() + target + 1, siblings.data() + target, (siblings.size() - target - 1) * sizeof(Transform*));
    siblings[target] = this;

    if (m_Hierarchy != nullptr && m_Hierarchy == m_Father->m_Hierarchy)
    {
        // Only the depth-first links move; world values stay, so no system is marked.
        TransformHierarchy& h = *m_Hierarchy;
        const int32_t last = GetLastDescendantIndex();
        // The run goes behind the whole subtree of the preceding sibling, or directly behind the
        // father's node when it becomes the first child.
        const int32_t predecessor = target >= 1 ? siblings[target - 1]->GetLastDescendantIndex() : m_Father->m_HierarchyIndex;
        TransformHierarchy::UnlinkRun(h, m_HierarchyIndex, last);
        TransformHierarchy::LinkAfter(h, predecessor, m_HierarchyIndex, last);
    }

    if (!notify)
        return;
    if (m_Father->m_Hierarchy != nullptr)
        DispatchHierarchyChangeAncestors(*m_Father->m_Hierarchy, m_Father->m_HierarchyIndex, kHierarchyChildrenChanged);
    SendStructureChanged(kSiblingOrderChanged);
}

// Takes the subtree out of its parent's list and nodes but leaves m_Father set. A root only gets
// the dispatch.
void Transform::DetachSubtreeForDestroy()
{
    // Dispatched first, while the nodes are still linked and the subtree can be walked.
    if (m_Hierarchy != nullptr)
        DispatchHierarchyChangeSubtree(*m_Hierarchy, m_HierarchyIndex, kHierarchyDestroyed);
    Transform* parent = m_Father;
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    // Taking the last child needs neither the search nor the shift.
    if (!siblings.empty() && siblings.back() == this)
        siblings.pop_back();
    else
        RemoveChildEntry(siblings, *this);
    // Only a subtree stored in the parent's hierarchy has nodes to give back there.
    if (m_Hierarchy != nullptr && m_Hierarchy == parent->m_Hierarchy)
    {
        ReleaseNodes();
        DispatchHierarchyChangeAncestors(*parent->m_Hierarchy, parent->m_HierarchyIndex, kHierarchyChildrenChanged);
    }
    SendToGameObject(*parent, EngineMessages::OnTransformChildrenChanged);
}
