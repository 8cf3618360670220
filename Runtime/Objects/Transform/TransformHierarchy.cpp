/*
 * Allocates the block that holds a tree of transforms and does the index work on it: copying
 * subtrees, splicing runs of nodes, marking changes and sending change messages. Used nodes and
 * free slots share the same next and previous columns, so a slot belongs to one chain at a time
 * and moving it means relinking both ends. A copy fills the node values first, and the transforms
 * and parent indices are bound afterwards in a separate pass. Walks over a subtree trust its
 * stored size, so sizes and links have to be kept in step.
 */
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include <cstddef>
#include "Runtime/Core/Memory/CombinedAllocation.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"

namespace
{
// The offset names the pointer member in the header that belongs to this column. Create uses those
// pointers right after Commit without assigning them, so a wrong offset would leave one column
// unset and another overwritten.
template<class T>
void AddColumn(CombinedAllocation& allocation, int header, size_t offset, size_t count, size_t alignment = alignof(T))
{
    allocation.AddInParent<T>(header, offset, count, alignment);
}

// Copies what a node carries besides its links and bookkeeping.
void CopyNodeValues(const TransformHierarchy& source, int32_t from, TransformHierarchy& destination, int32_t to)
{
    destination.m_LocalTRS[to] = source.m_LocalTRS[from];
    destination.m_TransformType[to] = source.m_TransformType[from];
    destination.m_SubtreeSize[to] = source.m_SubtreeSize[from];
    destination.m_Transforms[to] = source.m_Transforms[from];
    destination.SetWantsChangeMessage(to, source.GetWantsChangeMessage(from));
    destination.m_ChangeFlags[to] = 0;
}

void CopyNodePlain(const TransformHierarchy& source, int32_t from, TransformHierarchy& destination, int32_t to, uint32_t systemBits)
{
    CopyNodeValues(source, from, destination, to);
    // Keeps what was already pending and adds the given bits only where the node is interested:
    // bits 0b110 with interest 0b011 add 0b010. The result also goes into the hierarchy's pending
    // systems, which thus cover the bits of the copied nodes.
    const uint32_t changed = source.m_ChangedSystems[from] | (systemBits & source.m_InterestedSystems[from]);
    destination.m_ChangedSystems[to] = changed;
    destination.m_InterestedSystems[to] = source.m_InterestedSystems[from];
    destination.m_HierarchyInterest[to] = source.m_HierarchyInterest[from];
    destination.m_PendingSystems |= changed;
}

// Marking and copying OR bits into a hierarchy that may be queued already,
// with no queueing call after them (setters without notification); the
// dispatch's queued systems must still hold them.
void NoteQueuedPending(const TransformHierarchy& hierarchy)
{
    // A negative index means the hierarchy is not queued, so there is nothing to update.
    if (hierarchy.m_QueueIndex < 0)
        return;
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->NoteQueuedPending(hierarchy);
}

// A recipient and its final bits, recorded before sending so that the sending loop need not read
// the hierarchy.
struct ChangeMessage
{
    Transform* transform;
    uint32_t bits;
};
}

TransformHierarchy* TransformHierarchy::Create(uint32_t capacity)
{
    // Node indices are signed 32-bit.
    if (capacity == 0 || capacity > 0x7FFFFFFFu)
        return nullptr;
    TransformHierarchy* hierarchy = nullptr;
    CombinedAllocation allocation;
    const int header = allocation.Add(hierarchy, 1, 16);
    AddColumn<LocalTRS>(allocation, header, offsetof(TransformHierarchy, m_LocalTRS), capacity, 16);
    AddColumn<int32_t>(allocation, header, offsetof(TransformHierarchy, m_ParentIndex), capacity);
    AddColumn<uint32_t>(allocation, header, offsetof(TransformHierarchy, m_SubtreeSize), capacity);
    // One bit per node, rounded up to whole words: 33 nodes need (33 + 31) / 32 = 2 words. The sum
    // is done in size_t.
    AddColumn<uint32_t>(allocation, header, offsetof(TransformHierarchy, m_WantsChangeMessage), (size_t(capacity) + 31) / 32);
    AddColumn<Transform*>(allocation, header, offsetof(TransformHierarchy, m_Transforms), capacity);
    AddColumn<uint8_t>(allocation, header, offsetof(TransformHierarchy, m_ChangeFlags), capacity);
    AddColumn<uint32_t>(allocation, header, offsetof(TransformHierarchy, m_TransformType), capacity);
    AddColumn<uint32_t>(allocation, header, offsetof(TransformHierarchy, m_ChangedSystems), capacity);
    AddColumn<uint32_t>(allocation, header, offsetof(TransformHierarchy, m_InterestedSystems), capacity);
    AddColumn<uint32_t>(allocation, header, offsetof(TransformHierarchy, m_HierarchyInterest), capacity);
    AddColumn<int32_t>(allocation, header, offsetof(TransformHierarchy, m_NextIndex), capacity);
    AddColumn<int32_t>(allocation, header, offsetof(TransformHierarchy, m_PrevIndex), capacity);
    if (allocation.Commit(kMemDefault) == nullptr)
        return nullptr;

    hierarchy->m_Capacity = capacity;
    // Chains all slots in index order. A capacity of 3 gives next links 1, 2, -1 and previous
    // links -1, 0, 1. TakeLeadingSlots depends on this order.
    for (uint32_t i = 0; i < capacity; ++i)
    {
        hierarchy->m_NextIndex[i] = static_cast<int32_t>(i) + 1;
        hierarchy->m_PrevIndex[i] = static_cast<int32_t>(i) - 1;
    }
    hierarchy->m_NextIndex[capacity - 1] = -1;
    hierarchy->m_FirstFree = 0;
    hierarchy->m_QueueIndex = -1;
    hierarchy->m_PendingSystems = 0;
    hierarchy->m_PositionSystems = 0;
    hierarchy->m_RotationSystems = 0;
    hierarchy->m_ScaleSystems = 0;
    // Without a dispatch the three masks stay 0, and SystemsFor then returns no systems for this
    // hierarchy.
    if (const TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->CopyKindMasksInto(*hierarchy);
    return hierarchy;
}

void TransformHierarchy::Destroy(TransformHierarchy* hierarchy)
{
    if (hierarchy == nullptr)
        return;
    // The hierarchy must leave the queue while its block still exists, because DequeueHierarchy is
    // given the hierarchy itself.
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->DequeueHierarchy(*hierarchy);
    FreeWithLabel(hierarchy, kMemDefault);
}

// Cuts the fresh free chain after the first count slots. With 3 of 5 slots taken, slot 3 becomes
// the free head with no predecessor and slot 2 ends the used run. The count must be at least 1 and
// no more than the capacity.
void TransformHierarchy::TakeLeadingSlots(TransformHierarchy& hierarchy, uint32_t count)
{
    const int32_t last = static_cast<int32_t>(count) - 1;
    hierarchy.m_FirstFree = hierarchy.m_NextIndex[last];
    if (hierarchy.m_FirstFree != -1)
        hierarchy.m_PrevIndex[hierarchy.m_FirstFree] = -1;
    hierarchy.m_NextIndex[last] = -1;
}

void TransformHierarchy::CopySubtree(const TransformHierarchy& source, int32_t node, TransformHierarchy& destination, uint32_t systemBits, CopySubtreeMode mode)
{
    const uint32_t count = source.m_SubtreeSize[node];
    if (count == 0 || count > destination.m_Capacity)
        return;
    TakeLeadingSlots(destination, count);
    int32_t from = node;
    // The source is followed through its links while the destination fills by index, so the copy
    // is compact: a source run 0, 4, 2 lands in slots 0, 1, 2. The next links set by
    // TakeLeadingSlots already give the new pre-order.
    for (uint32_t to = 0; to < count; ++to, from = source.m_NextIndex[from])
    {
        const int32_t slot = static_cast<int32_t>(to);
        if (mode == kCopySubtreePlain)
        {
            CopyNodePlain(source, from, destination, slot, systemBits);
            continue;
        }
        CopyNodeValues(source, from, destination, slot);
        destination.m_ChangedSystems[slot] = systemBits;
        destination.m_InterestedSystems[slot] = systemBits;
        destination.m_HierarchyInterest[slot] = 0;
    }
    NoteQueuedPending(destination);
}

// Uses the head of the free chain as the new run, so its existing next links become the pre-order
// links. When no slot is free, last stays -1 and the chain is left alone.
void TransformHierarchy::CopySubtreeToFreeSlots(const TransformHierarchy& source, int32_t node, TransformHierarchy& destination, int32_t& first, int32_t& last)
{
    const uint32_t count = source.m_SubtreeSize[node];
    first = destination.m_FirstFree;
    last = -1;
    int32_t from = node;
    int32_t slot = first;
    for (uint32_t i = 0; i < count && slot != -1; ++i, from = source.m_NextIndex[from])
    {
        CopyNodePlain(source, from, destination, slot, 0);
        last = slot;
        slot = destination.m_NextIndex[slot];
    }
    NoteQueuedPending(destination);
    if (last == -1)
        return;
    // The slot after the run becomes the free head. This must be read before the run's end is cut
    // off below, or the remaining free slots would be lost.
    destination.m_FirstFree = destination.m_NextIndex[last];
    if (destination.m_FirstFree != -1)
        destination.m_PrevIndex[destination.m_FirstFree] = -1;
    destination.m_NextIndex[last] = -1;
}

void TransformHierarchy::RebindTransforms(TransformHierarchy& hierarchy, int32_t first)
{
    const uint32_t count = hierarchy.m_SubtreeSize[first];
    int32_t node = first;
    for (uint32_t i = 0; i < count && node != -1; ++i, node = hierarchy.m_NextIndex[node])
    {
        Transform* transform = hierarchy.m_Transforms[node];
        transform->SetHierarchyInternal(&hierarchy, node);
        const Transform* father = transform->GetParent();
        // The father comes earlier in the run and has its new index by now, so this reads a
        // position in this hierarchy. For the first node of a run placed below an existing parent,
        // that parent must already be bound here.
        hierarchy.m_ParentIndex[node] = (node == 0 || father == nullptr) ? -1 : father->GetHierarchyIndexInternal();
    }
}

// The two lookup arrays run in opposite directions: sources is indexed by clone node,
// sourceToClone by source node. The clones must already be in m_Transforms and the parent indices
// must be set, since both are read here.
void TransformHierarchy::BindClonedTransforms(TransformHierarchy& hierarchy, Transform* const* sources, const int32_t* sourceToClone, int32_t first)
{
    const uint32_t count = hierarchy.m_SubtreeSize[first];
    int32_t node = first;
    for (uint32_t i = 0; i < count && node != -1; ++i, node = hierarchy.m_NextIndex[node])
    {
        Transform* clone = hierarchy.m_Transforms[node];
        const int32_t parent = hierarchy.m_ParentIndex[node];
        clone->SetHierarchyInternal(&hierarchy, node);
        clone->SetParentInternal(parent == -1 ? nullptr : hierarchy.m_Transforms[parent]);
        Transform& source = *sources[node];
        Transform::TransformComList& children = clone->GetChildrenInternal();
        const int32_t childCount = source.GetChildrenCount();
        children.resize_uninitialized(static_cast<size_t>(childCount), true);
        // Follows the source's child order, so clones keep the same sibling order. Each entry is
        // written, which the uninitialized resize requires.
        for (int32_t c = 0; c < childCount; ++c)
            children[c] = hierarchy.m_Transforms[sourceToClone[source.GetChild(c)->GetHierarchyIndexInternal()]];
    }
}

void TransformHierarchy::LinkAfter(TransformHierarchy& hierarchy, int32_t node, int32_t first, int32_t last)
{
    // Read before node's link is overwritten, as it is the only way to the rest of the chain.
    // Inserting X to Y after A in A, B gives A, X to Y, B.
    const int32_t next = hierarchy.m_NextIndex[node];
    hierarchy.m_NextIndex[last] = next;
    if (next != -1)
        hierarchy.m_PrevIndex[next] = last;
    hierarchy.m_NextIndex[node] = first;
    hierarchy.m_PrevIndex[first] = node;
}

// Joins the neighbours on both sides and leaves the links inside the run as they are, so the run
// can be inserted elsewhere or freed whole. Either neighbour may be -1 at an end of the chain.
void TransformHierarchy::UnlinkRun(TransformHierarchy& hierarchy, int32_t first, int32_t last)
{
    const int32_t before = hierarchy.m_PrevIndex[first];
    const int32_t after = hierarchy.m_NextIndex[last];
    if (before != -1)
        hierarchy.m_NextIndex[before] = after;
    if (after != -1)
        hierarchy.m_PrevIndex[after] = before;
    hierarchy.m_PrevIndex[first] = -1;
    hierarchy.m_NextIndex[last] = -1;
}

void TransformHierarchy::FreeRun(TransformHierarchy& hierarchy, int32_t first, int32_t last)
{
    // Has to come first: the next line overwrites the link from last to its follower, which
    // unlinking needs to close the gap.
    UnlinkRun(hierarchy, first, last);
    hierarchy.m_NextIndex[last] = hierarchy.m_FirstFree;
    if (hierarchy.m_FirstFree != -1)
        hierarchy.m_PrevIndex[hierarchy.m_FirstFree] = last;
    hierarchy.m_FirstFree = first;
}

void TransformHierarchy::AddToSubtreeSizes(TransformHierarchy& hierarchy, int32_t node, int32_t delta)
{
    // The sum is done in signed numbers so that a negative delta shrinks the size: 5 with -2 gives
    // 3. A node of -1 changes nothing.
    for (; node != -1; node = hierarchy.m_ParentIndex[node])
        hierarchy.m_SubtreeSize[node] = static_cast<uint32_t>(static_cast<int32_t>(hierarchy.m_SubtreeSize[node]) + delta);
}

// Nodes without interest in a system do not get its bit. The bits really set are gathered first
// and then added to the hierarchy, so a system that no node here listens to does not become
// pending.
void TransformHierarchy::MarkSubtree(TransformHierarchy& hierarchy, int32_t node, uint32_t systems)
{
    const uint32_t count = hierarchy.m_SubtreeSize[node];
    uint32_t pending = 0;
    for (uint32_t i = 0; i < count; ++i, node = hierarchy.m_NextIndex[node])
    {
        const uint32_t bits = systems & hierarchy.m_InterestedSystems[node];
        hierarchy.m_ChangedSystems[node] |= bits;
        pending |= bits;
    }
    hierarchy.m_PendingSystems |= pending;
    NoteQueuedPending(hierarchy);
}

uint32_t TransformHierarchy::SystemsFor(const TransformHierarchy& hierarchy, bool rotation, bool scale)
{
    // Position systems are included for each kind of change, since rotating or scaling a node also
    // moves its descendants in the world.
    uint32_t systems = hierarchy.m_PositionSystems;
    if (rotation || scale)
        systems |= hierarchy.m_RotationSystems;
    if (scale)
        systems |= hierarchy.m_ScaleSystems;
    return systems;
}

void TransformHierarchy::SendTransformChanged(TransformHierarchy& hierarchy, int32_t node, uint32_t bits)
{
    const uint32_t count = hierarchy.m_SubtreeSize[node];
    uint8_t* flags = hierarchy.m_ChangeFlags;
    // Only the low six bits are stored per node. Higher ones, such as the parenting bit 0x80,
    // reach the recipients through the bits argument when the messages are built.
    flags[node] |= static_cast<uint8_t>(bits & kChangeFlagsKept);
    // Parents come before children, so a parent's flags are final when its
    // children read them; 0x10 stays only on nodes without changes of their own.
    int32_t current = hierarchy.m_NextIndex[node];
    for (uint32_t i = 1; i < count; ++i, current = hierarchy.m_NextIndex[current])
    {
        const uint8_t own = flags[current];
        // With 0x02 on the parent, a child without flags gets 0x02 | 0x11 = 0x13. A child that had
        // 0x08 of its own gets 0x1B and then loses 0x10, which leaves 0x0B.
        uint8_t updated = static_cast<uint8_t>(own | flags[hierarchy.m_ParentIndex[current]] | (kParentChangedOnly | kPositionChanged));
        if (own != 0)
            updated &= static_cast<uint8_t>(~kParentChangedOnly);
        flags[current] = updated;
    }

    // All recipients are gathered and all flags cleared before the first message goes out. A
    // handler that moves transforms then starts from clean flags and cannot disturb the walk over
    // the links.
    ALLOC_TEMP(messages, ChangeMessage, count);
    uint32_t messageCount = 0;
    current = node;
    for (uint32_t i = 0; i < count; ++i, current = hierarchy.m_NextIndex[current])
    {
        if (hierarchy.GetWantsChangeMessage(current))
            messages[messageCount++] = ChangeMessage{ hierarchy.m_Transforms[current], bits | flags[current] };
        flags[current] = 0;
    }

    for (uint32_t i = 0; i < messageCount; ++i)
    {
        MessageData data = {};
        data.type = EngineMessages::OnTransformChanged.parameterType;
        data.value.intValue = static_cast<int32_t>(messages[i].bits);
        messages[i].transform->SendComponentMessage(EngineMessages::OnTransformChanged, data);
    }
}

uint32_t TransformHierarchy::ComputeLocalTransformType(const Vector3f& scale)
{
    const float kEpsilon = 1e-4f;
    // The sign bit is tested, so -0 counts as negative. An odd number of negative components
    // mirrors the node.
    const int negativeCount = int(std::signbit(scale.x)) + int(std::signbit(scale.y)) + int(std::signbit(scale.z));
    const bool odd = (negativeCount & 1) != 0;
    const bool nonUniform = std::fabs(scale.x - scale.y) > kEpsilon || std::fabs(scale.y - scale.z) > kEpsilon || std::fabs(scale.z - scale.x) > kEpsilon;
    // A scale of (-1, 1, 1) gives 2 | 4 = 6, and so does (-1, -1, -1) although its components are
    // equal. (-1, -1, 1) has an even count and gives 2.
    if (odd || nonUniform)
        return kScaleNonUniform | (odd ? kScaleOddNegative : 0u);
    // The components are known to be nearly equal here. One of them within the tolerance of 1 is
    // enough for identity: (2, 2, 2) gives 1 and (1, 1, 1) gives 0.
    const bool uniform = std::fabs(scale.x - 1.0f) > kEpsilon && std::fabs(scale.y - 1.0f) > kEpsilon && std::fabs(scale.z - 1.0f) > kEpsilon;
    return uniform ? kScaleUniform : kScaleIdentity;
}

uint32_t TransformHierarchy::ComputeGlobalTransformType(const TransformHierarchy& hierarchy, int32_t node)
{
    uint32_t type = hierarchy.m_TransformType[node];
    for (int32_t parent = hierarchy.m_ParentIndex[node]; parent != -1; parent = hierarchy.m_ParentIndex[parent])
    {
        const uint32_t other = hierarchy.m_TransformType[parent];
        // Two mirrorings cancel out, so the odd-negative bit is combined with XOR and the others
        // with OR. A node of type 6 under a parent of type 6 ends up as 2.
        type = ((type ^ other) & kScaleOddNegative) | ((type | other) & ~uint32_t(kScaleOddNegative));
    }
    // Non-uniform wins over uniform: types 1 and 2 combine to 3, which is reduced to 2.
    if ((type & kScaleNonUniform) != 0)
        type &= ~uint32_t(kScaleUniform);
    return type;
}
