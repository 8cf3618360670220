/*
 * Reads and writes a node's local position, rotation and scale in the hierarchy its whole tree
 * shares, and derives world values from there. Value getters and setters make sure that hierarchy
 * exists before they index it. A setter runs a Store function, which tells whether the value
 * differed, then MarkChanged, which marks the subtree and either notifies, gathers flags or leaves
 * the notice to the caller. Gathered flags wait in the node until SendPendingChanges sends them. A
 * default awake copies the serialized fields into the node, and SyncSerializedTRS copies the node
 * back.
 */
#include "Runtime/Objects/Transform/Transform.h"
#include <cmath>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/SceneRootListSeam.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"

using namespace TransformMath;

namespace
{
// How a setter reports what it stored.
enum ChangeReport
{
    // Message to the subtree, hierarchy queued.
    kNotify,
    // Only the node's change flags remember it.
    kGatherFlags,
    // The caller notifies itself.
    kSilent
};

// The message index becomes a one-bit mask, so index 3 gives 8. The index must stay below 32,
// since a wider shift of a 32-bit value is undefined.
uint32_t TransformChangedMessageBit()
{
    return 1u << EngineMessages::OnTransformChanged.messageIndex;
}
}

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
    , m_Hierarchy(nullptr)
    , m_HierarchyIndex(-1)
    , m_Children(label)
    , m_Father(nullptr)
    , m_SceneRootLink(this)
    , m_Scene(nullptr)
{
}

Transform::~Transform() = default;

const TypeRecord* Transform::GetStaticTypeRecord()
{
    return &TypeRecords::Transform;
}

const TypeRecord* Transform::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

// Touches only the serialized fields. A node that already exists keeps its live values until a
// default awake copies these over them.
void Transform::Reset()
{
    Tarvo::Component::Reset();
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
}

void Transform::ResetAfterReplace()
{
}

void Transform::CleanupBeforeDestroy()
{
    // Only a transform without a father is taken off a scene's root list.
    if (m_Father == nullptr)
        SceneRoots::RemoveRootFromScene(*this);
    // The hierarchy is shared by the tree, so node 0 alone frees it and it is freed once; a
    // transform at another index just drops its pointer.
    if (m_Hierarchy != nullptr && m_HierarchyIndex == 0)
        TransformHierarchy::Destroy(m_Hierarchy);
    m_Hierarchy = nullptr;
    Tarvo::Component::CleanupBeforeDestroy();
}

void Transform::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Tarvo::Component::AwakeAfterLoad(mode);
    EnsureHierarchy();
    // Other load modes leave the node's live values as they are. Here the fields are written
    // straight to the node instead of through the setters, so the subtree is marked and notified
    // even when the values are equal.
    if (mode == kDefaultAwakeFromLoad && m_Hierarchy != nullptr)
    {
        LocalTRS& trs = m_Hierarchy->m_LocalTRS[m_HierarchyIndex];
        trs.position = m_LocalPosition;
        trs.rotation = m_LocalRotation;
        trs.scale = m_LocalScale;
        // The stored type is derived from the scale and has to be refreshed whenever the scale is
        // written, or it would describe the old one.
        m_Hierarchy->m_TransformType[m_HierarchyIndex] = TransformHierarchy::ComputeLocalTransformType(m_LocalScale);
        TransformHierarchy::MarkSubtree(*m_Hierarchy, m_HierarchyIndex, TransformHierarchy::SystemsFor(*m_Hierarchy, true, true));
        SendTransformChanged(kEngineReapplied | kScaleChanged | kRotationChanged | kPositionChanged);
    }
    JoinSceneIfNewRoot();
}

void Transform::JoinSceneIfNewRoot()
{
    // The list test keeps a repeated awake from adding the same root twice. Children belong to a
    // scene through their root, and persistent transforms join none.
    if (m_SceneRootLink.IsInList() || m_Father != nullptr || IsPersistent())
        return;
    SceneRoots::AddRootToScene(SceneRoots::GetSceneForNewRoot(), *this);
}

// One component type with a callback is enough to set the bit, so the scan stops at the first
// match. Negative type indices are skipped before the cast to unsigned, which would turn them into
// huge indices.
uint32_t Transform::GetMessageMask() const
{
    const GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return 0;
    const MessageHandler& handler = GetMessageHandler();
    for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const int32_t typeIndex = gameObject->GetComponentTypeIndexAt(i);
        if (typeIndex >= 0 && handler.HasMessageCallback(static_cast<uint32_t>(typeIndex), EngineMessages::OnTransformChanged))
            return TransformChangedMessageBit();
    }
    return 0;
}

void Transform::OnMessageMaskChanged(uint32_t mask)
{
    // Without a hierarchy there is no node to hold the wish, so the mask is not recorded by this
    // call.
    if (m_Hierarchy != nullptr)
        m_Hierarchy->SetWantsChangeMessage(m_HierarchyIndex, (mask & TransformChangedMessageBit()) != 0);
}

Transform* Transform::GetChild(int32_t index) const
{
    return index >= 0 && index < GetChildrenCount() ? m_Children[index] : nullptr;
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    // The climb ends only because father links form no cycle; code that sets m_Father directly has
    // to keep that true.
    while (root->m_Father != nullptr)
        root = root->m_Father;
    return *root;
}

// Counts the ancestors: a root gives 0, its grandchild 2.
int32_t Transform::GetDepth() const
{
    int32_t depth = 0;
    for (const Transform* t = m_Father; t != nullptr; t = t->m_Father)
        ++depth;
    return depth;
}

// Climbs from this transform towards the root, so the cost follows the depth and not the size of
// the other transform's subtree.
bool Transform::IsChildOrSameTransform(const Transform& other) const
{
    for (const Transform* t = this; t != nullptr; t = t->m_Father)
    {
        if (t == &other)
            return true;
    }
    return false;
}

// For an unlisted transform the scene comes from its root, and a child's own m_Scene is not
// consulted.
TarvoScene* Transform::GetScene()
{
    return m_SceneRootLink.IsInList() ? m_Scene : GetRoot().m_Scene;
}

void Transform::SyncSerializedTRS()
{
    // Without a hierarchy the serialized fields already hold the current values.
    if (m_Hierarchy == nullptr)
        return;
    const LocalTRS& trs = m_Hierarchy->m_LocalTRS[m_HierarchyIndex];
    m_LocalPosition = trs.position;
    m_LocalRotation = trs.rotation;
    m_LocalScale = trs.scale;
}

// Local values --------------------------------------------------------------

Vector3f Transform::GetLocalPosition() const
{
    // The getters are const yet may have to build the tree's hierarchy on first use, hence the
    // cast. A plain read can therefore change m_Hierarchy and m_HierarchyIndex.
    const_cast<Transform*>(this)->EnsureHierarchy();
    return m_Hierarchy->m_LocalTRS[m_HierarchyIndex].position;
}

Quaternionf Transform::GetLocalRotation() const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return m_Hierarchy->m_LocalTRS[m_HierarchyIndex].rotation;
}

Vector3f Transform::GetLocalScale() const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return m_Hierarchy->m_LocalTRS[m_HierarchyIndex].scale;
}

bool Transform::StorePosition(const Vector3f& position)
{
    EnsureHierarchy();
    Vector3f& stored = m_Hierarchy->m_LocalTRS[m_HierarchyIndex].position;
    // An equal value returns false, which lets the callers skip both the marking and the message.
    if (stored == position)
        return false;
    stored = position;
    return true;
}

bool Transform::StoreRotation(const Quaternionf& rotation)
{
    EnsureHierarchy();
    // Normalizing comes before the comparison, so the stored rotation is compared with the value
    // that would really be written, not with the raw input.
    const Quaternionf normalized = NormalizeRotation(rotation);
    Quaternionf& stored = m_Hierarchy->m_LocalTRS[m_HierarchyIndex].rotation;
    if (stored == normalized)
        return false;
    stored = normalized;
    return true;
}

bool Transform::StoreScale(const Vector3f& scale)
{
    EnsureHierarchy();
    Vector3f& stored = m_Hierarchy->m_LocalTRS[m_HierarchyIndex].scale;
    if (stored == scale)
        return false;
    stored = scale;
    // Scale and type are stored together because the type is computed from the scale.
    m_Hierarchy->m_TransformType[m_HierarchyIndex] = TransformHierarchy::ComputeLocalTransformType(scale);
    return true;
}

// Needs an existing hierarchy, which the preceding Store call ensures. The rotation and scale
// arguments choose the systems to mark, while bits only describes the change to receivers, so the
// two may differ.
void Transform::MarkChanged(bool rotation, bool scale, uint32_t bits, int report)
{
    TransformHierarchy::MarkSubtree(*m_Hierarchy, m_HierarchyIndex, TransformHierarchy::SystemsFor(*m_Hierarchy, rotation, scale));
    if (report == kNotify)
        SendTransformChanged(bits);
    else if (report == kGatherFlags)
        m_Hierarchy->m_ChangeFlags[m_HierarchyIndex] |= static_cast<uint8_t>(bits & kChangeFlagsKept);
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    if (StorePosition(position))
        MarkChanged(false, false, kPositionChanged, kNotify);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (StoreRotation(rotation))
        MarkChanged(true, false, kRotationChanged, kNotify);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    // The message reaches the whole subtree, where a new scale also shifts the world positions of
    // descendants, so the rotation and position bits go along.
    if (StoreScale(scale))
        MarkChanged(true, true, kScaleChanged | kRotationChanged | kPositionChanged, kNotify);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // Each store must run, so the results are held in separate variables; joining the calls with
    // || would stop at the first change and lose the later values.
    const bool positionChanged = StorePosition(position);
    const bool rotationChanged = StoreRotation(rotation);
    const bool scaleChanged = StoreScale(scale);
    if (!positionChanged && !rotationChanged && !scaleChanged)
        return;
    // Without a scale change both remaining bits are sent even if one value changed. Moving only
    // the position sends rotation and position bits, yet MarkChanged still gets false for
    // rotation.
    const uint32_t bits = scaleChanged ? (kScaleChanged | kRotationChanged | kPositionChanged) : (kRotationChanged | kPositionChanged);
    MarkChanged(rotationChanged, scaleChanged, bits, kNotify);
}

// The change stays in this node's flags until SendPendingChanges walks over it, so a caller has to
// follow up for receivers to hear of it.
void Transform::SetLocalPositionWithoutNotification(const Vector3f& position)
{
    if (StorePosition(position))
        MarkChanged(false, false, kPositionChanged, kGatherFlags);
}

void Transform::SetLocalRotationWithoutNotification(const Quaternionf& rotation)
{
    if (StoreRotation(rotation))
        MarkChanged(true, false, kRotationChanged, kGatherFlags);
}

void Transform::SetLocalScaleWithoutNotification(const Vector3f& scale)
{
    if (StoreScale(scale))
        MarkChanged(true, true, kScaleChanged, kGatherFlags);
}

// World values --------------------------------------------------------------

Vector3f Transform::GetPosition() const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return GetWorldPosition(*m_Hierarchy, m_HierarchyIndex);
}

Quaternionf Transform::GetRotation() const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return GetWorldRotation(*m_Hierarchy, m_HierarchyIndex);
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    GetWorldPositionAndRotation(*m_Hierarchy, m_HierarchyIndex, position, rotation);
}

Matrix3x3f Transform::GetWorldScale() const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return TransformMath::GetWorldScale(*m_Hierarchy, m_HierarchyIndex);
}

// Keeps just the diagonal of the world scale matrix. Skew, which appears when rotated children sit
// under unevenly scaled parents, is in the other cells and is lost.
Vector3f Transform::GetWorldScaleLossy() const
{
    const Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

void Transform::GetLocalToWorldMatrix(Matrix4x4f& out) const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    CalculateLocalToWorldMatrix(*m_Hierarchy, m_HierarchyIndex, out);
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f out;
    GetLocalToWorldMatrix(out);
    return out;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    Matrix4x4f out;
    CalculateWorldToLocalMatrix(*m_Hierarchy, m_HierarchyIndex, out);
    return out;
}

// Built from world position and rotation alone, so lengths are preserved whatever scale the tree
// has.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f out;
    out.SetTranslationRotation(position, rotation);
    return out;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f out;
    out.SetTRInverse(position, rotation);
    return out;
}

// Computed for the node on each call; m_TransformType holds only the type of the local scale.
uint32_t Transform::GetTransformType() const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return TransformHierarchy::ComputeGlobalTransformType(*m_Hierarchy, m_HierarchyIndex);
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return TransformMath::TransformPoint(*m_Hierarchy, m_HierarchyIndex, point);
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return TransformMath::InverseTransformPoint(*m_Hierarchy, m_HierarchyIndex, point);
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return TransformMath::TransformDirection(*m_Hierarchy, m_HierarchyIndex, direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return TransformMath::InverseTransformDirection(*m_Hierarchy, m_HierarchyIndex, direction);
}

// At least one pointer should be given; with both null nothing is stored.
void Transform::SetWorldValues(const Vector3f* position, const Quaternionf* rotation, int report)
{
    EnsureHierarchy();
    // The conversion works on a position and rotation pair, so an absent one gets a filler. Its
    // converted result is discarded, because the null tests below skip the store.
    Vector3f localPosition = position != nullptr ? *position : Vector3f();
    Quaternionf localRotation = rotation != nullptr ? *rotation : Quaternionf();
    WorldToLocalPositionAndRotation(*m_Hierarchy, m_HierarchyIndex, localPosition, localRotation);
    const bool positionChanged = position != nullptr && StorePosition(localPosition);
    const bool rotationChanged = rotation != nullptr && StoreRotation(localRotation);
    if (!positionChanged && !rotationChanged)
        return;
    // The bits follow what the caller passed, not what differed: if both are given and only the
    // rotation changed, both bits are still reported.
    uint32_t bits = position != nullptr ? kPositionChanged : 0u;
    if (rotation != nullptr)
        bits |= kRotationChanged;
    MarkChanged(rotationChanged, false, bits, report);
}

void Transform::SetPosition(const Vector3f& position)
{
    SetWorldValues(&position, nullptr, kNotify);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetWorldValues(nullptr, &rotation, kNotify);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetWorldValues(&position, &rotation, kNotify);
}

// Unlike the local setters without notification, this leaves no change flags, so
// SendPendingChanges will not find the move and the caller must send the bits itself.
void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    SetWorldValues(&position, nullptr, kSilent);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    SetWorldValues(nullptr, &rotation, kSilent);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    SetWorldValues(&position, &rotation, kSilent);
}

void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    const float squaredLength = SqrMagnitude(worldAxis);
    // Normalizes the axis and scales it by the angle. An axis shorter than about 1e-15 is treated
    // as having no direction, which avoids dividing by almost zero.
    const Vector3f scaledAxis = squaredLength > 1e-30f ? worldAxis / std::sqrt(squaredLength) * angle : Vector3f();
    const float turn = Magnitude(scaledAxis);
    Quaternionf rotation;
    if (turn != 0.0f)
    {
        // The length is never negative, so a negative angle ends up in the axis: angle -2 gives
        // turn 2 about the reversed axis. The quaternion then uses half the turn, here 1 radian.
        const Vector3f axis = scaledAxis / turn;
        const float s = std::sin(turn * 0.5f);
        rotation = Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(turn * 0.5f));
    }
    // The new turn stands on the left, so it applies after the current rotation and its axis is
    // read in world space. The position is untouched.
    const Quaternionf world = rotation * GetRotation();
    SetRotation(world);
}

void Transform::SetPositionForLocalPoint(const Vector3f& localPoint, const Vector3f& worldTarget)
{
    // Shifts the position by the gap between the target and where the point is now. On one axis,
    // position 1, point at 3 and target 10 give 10 - 3 + 1 = 8.
    SetPosition(worldTarget - TransformPoint(localPoint) + GetPosition());
}

// Notification --------------------------------------------------------------

void Transform::QueueHierarchy()
{
    // The dispatch exists only between the class hooks; outside that span the queueing is skipped.
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->QueueHierarchy(*m_Hierarchy);
}

void Transform::SendTransformChanged(uint32_t bits)
{
    EnsureHierarchy();
    TransformHierarchy::SendTransformChanged(*m_Hierarchy, m_HierarchyIndex, bits);
    QueueHierarchy();
}

void Transform::SendPendingChanges(uint32_t extra)
{
    EnsureHierarchy();
    // The hierarchy is queued even if no node in the subtree turns out to hold flags.
    QueueHierarchy();
    TransformHierarchy& h = *m_Hierarchy;
    const uint32_t passed = extra & (kChangedByAnimation | kParentingChanged | kEngineReapplied | kSiblingOrderChanged);
    const uint32_t count = h.m_SubtreeSize[m_HierarchyIndex];
    int32_t node = m_HierarchyIndex;
    // Here i counts the nodes covered and node follows the linked order. With A, B, C, D, E, where
    // only B has flags and a subtree of three, A is stepped over, B is sent, and the walk resumes
    // at E with i at 4.
    for (uint32_t i = 0; i < count && node != -1;)
    {
        const uint32_t flags = h.m_ChangeFlags[node];
        if (flags == 0)
        {
            ++i;
            node = h.m_NextIndex[node];
            continue;
        }
        // The send clears the node's whole subtree: skip past it.
        const uint32_t size = h.m_SubtreeSize[node];
        // The node after the subtree is found before the send, so the walk does not rely on links
        // read after it.
        int32_t next = node;
        for (uint32_t skipped = 0; skipped < size && next != -1; ++skipped)
            next = h.m_NextIndex[next];
        TransformHierarchy::SendTransformChanged(h, node, passed | flags);
        i += size;
        node = next;
    }
}

bool Transform::GetHasChanged() const
{
    const_cast<Transform*>(this)->EnsureHierarchy();
    return (m_Hierarchy->m_ChangedSystems[m_HierarchyIndex] & GetHasChangedMask()) != 0;
}

void Transform::SetHasChanged(bool changed)
{
    EnsureHierarchy();
    const uint32_t mask = GetHasChangedMask();
    if (changed)
    {
        m_Hierarchy->m_ChangedSystems[m_HierarchyIndex] |= mask;
        // The hierarchy-wide mask tells that some node has the bit, so it is raised together with
        // the node's own.
        m_Hierarchy->m_PendingSystems |= mask;
    }
    else
    {
        // Only this node's bit is cleared. The hierarchy-wide mask stays, since other nodes may
        // still have theirs set.
        m_Hierarchy->m_ChangedSystems[m_HierarchyIndex] &= ~mask;
    }
}

// Registration --------------------------------------------------------------

void Transform::InitializeClass()
{
    CreateTransformChangeDispatch();
    CreateTransformHierarchyChangeDispatch();
}

// Tears down in the reverse order of InitializeClass.
void Transform::CleanupClass()
{
    DestroyTransformHierarchyChangeDispatch();
    DestroyTransformChangeDispatch();
}

// A loaded transform keeps its GameObject; every transform keeps its
// children and its parent.
static void MarkTransformReferencesForScan(Object& object, GenericSlowGarbageCollector& collector)
{
    const Transform& transform = static_cast<Transform&>(object);
    if (transform.IsPersistent())
        transform.MarkGameObjectForScan(collector);
    // Only direct children and the parent are marked; more distant relatives depend on those being
    // scanned in turn.
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        if (const Transform* child = transform.GetChild(i))
            MarkInstanceIDForScan(child->GetInstanceID(), collector);
    if (const Transform* parent = transform.GetParent())
        MarkInstanceIDForScan(parent->GetInstanceID(), collector);
}

// Only hands over function pointers and the object size; the dispatches are created when the
// initialize hook runs.
void RegisterTransformClasses()
{
    SetUnusedAssetScanFunction(TypeRecords::Transform, &MarkTransformReferencesForScan);
    SetClassFactory(TypeRecords::Transform, &ObjectFactoryOf<Transform>, sizeof(Transform));
    SetClassHooks(TypeRecords::Transform, &Transform::InitializeClass, nullptr, &Transform::CleanupClass);
}
