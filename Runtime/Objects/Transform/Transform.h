#pragma once
// Transform (class ID 4): a GameObject's place in space and in the scene
// tree. m_Father and m_Children describe the tree; the live local values of
// the whole tree sit in one TransformHierarchy, the three serialized fields
// are authoritative only while no hierarchy exists (after construction,
// reset or reading, before AwakeAfterLoad). Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Transform/TransformAccess.h"

class TarvoScene;
struct MessageData;
struct MessageIdentifier;
struct TransformHierarchy;
struct Vector2f;

// What SetParent keeps of the moving transform.
enum SetParentOption
{
    // The world position, rotation and scale.
    kWorldPositionStays = 1,
    // The local values.
    kLocalValuesStay = 2
};

class Transform : public Tarvo::Component
{
public:
    typedef dynamic_array<Transform*> TransformComList;
    typedef IntrusiveListOwnedNode<Transform> SceneRootNode;

    // No hierarchy, no parent, no children; the local values are Reset's.
    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    // Leaves the scene's root list; node 0 frees the whole hierarchy.
    void CleanupBeforeDestroy() override;
    // Builds the tree's hierarchy when missing; mode 0 rewrites the node from
    // the serialized fields and notifies 0x10B; a new root joins a scene.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    const TypeRecord* GetTypeRecord() const override;
    // The OnTransformChanged bit when a component of the GameObject handles it.
    uint32_t GetMessageMask() const override;
    void OnMessageMaskChanged(uint32_t mask) override;
    // Called instead of Reset when a new Transform-derived component takes
    // over from the GameObject's Transform; a Transform keeps what it took.
    virtual void ResetAfterReplace();
    // Repairs what was just read: non-finite values become 0, the rotation
    // is normalised, a parent link closing a cycle is cut, the father lists
    // this transform, and the child list loses null, foreign and repeated
    // entries (each logged).
    void CheckConsistency() override;

    static const TypeRecord* GetStaticTypeRecord();

    // After the Component part: m_LocalRotation, m_LocalPosition and
    // m_LocalScale, then (unless kTransferCopyObjectState) m_Children and
    // m_Father as "PPtr<Transform>" references resolved at once when read.
    // Writers take the hierarchy's values first; readers fill the serialized
    // fields only.
    DECLARE_OBJECT_SERIALIZE()

    // Tree.
    Transform* GetParent() const { return m_Father; }
    int32_t GetChildrenCount() const { return static_cast<int32_t>(m_Children.size()); }
    // Null for an index outside the list.
    Transform* GetChild(int32_t index) const;
    // The list as loading, repair and reparenting edit it; the hierarchy
    // follows only through RebuildHierarchy or the structural operations.
    TransformComList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* father) { m_Father = father; }
    // Drop one entry of a child list; the order of the rest is kept.
    static void EraseChildAt(TransformComList& children, size_t index);
    static void RemoveChildEntry(TransformComList& children, Transform& child);
    Transform& GetRoot();
    int32_t GetDepth() const;
    // This transform is the given one or lies below it.
    bool IsChildOrSameTransform(const Transform& other) const;

    // Moves the transform under the parent (null: it becomes a root). True
    // when it ends up there (also when it already was), false when refused:
    // a GameObject involved is being destroyed, the parent lies in this
    // subtree, or the old or new parent's GameObject is (de)activating
    // (logged). Callbacks and messages run inside.
    bool SetParent(Transform* parent, SetParentOption option);
    // Moves the transform among its siblings; a negative or too large index
    // means the last place. World values do not change.
    void SetSiblingIndex(int32_t index, bool notify);
    // For the top of a subtree about to be destroyed: its nodes leave the
    // hierarchy and the parent's list; m_Father stays set until destruction.
    void DetachSubtreeForDestroy();
    // OnTransformChanged with the bits to the subtree, then the parent-change
    // (0x80) or sibling-order (0x200) messages.
    void SendStructureChanged(uint32_t bits);
    // The message to this GameObject, then to each child's subtree in order.
    void BroadcastToSubtree(const MessageIdentifier& message, const MessageData& data);

    // Kept across a reparent by rectangle transforms; nothing here.
    virtual void GetSizeAndWorldPosition(Vector2f& size, Vector3f& worldPosition) const;
    virtual void RestoreSizeAndWorldPosition(const Vector2f& size, const Vector3f& worldPosition);

    // Scene root list: linked by the scene manager through the seam.
    SceneRootNode& GetSceneRootNode() { return m_SceneRootLink; }
    void SetSceneInternal(TarvoScene* scene) { m_Scene = scene; }
    // Its own scene when it is a listed root, else its topmost ancestor's.
    TarvoScene* GetScene();

    // Storage.
    TransformAccess GetTransformAccess() const { return TransformAccess{ m_Hierarchy, m_HierarchyIndex }; }
    TransformHierarchy* GetHierarchyInternal() const { return m_Hierarchy; }
    int32_t GetHierarchyIndexInternal() const { return m_HierarchyIndex; }
    void SetHierarchyInternal(TransformHierarchy* hierarchy, int32_t index) { m_Hierarchy = hierarchy; m_HierarchyIndex = index; }
    // A new hierarchy for the whole tree of this transform's root, from the
    // m_Children lists. A link that closes a cycle is cut (logged).
    void RebuildHierarchy();
    void EnsureHierarchy();
    void ResizeHierarchy(uint32_t capacity);
    // Grows to twice the need when the used nodes plus extra exceed the capacity.
    void EnsureHierarchyCapacity(uint32_t extra);
    // Writes every node back into its Transform, detaches them all and frees
    // the hierarchy.
    void TearDownHierarchy();
    // Copies the node's local values into the serialized fields.
    void SyncSerializedTRS();
    // 1 plus the counts of all children.
    int32_t CountNodes() const;
    // The node of the deepest last descendant (the end of this subtree's run).
    int32_t GetLastDescendantIndex() const;
    // The child's entry in m_Children, or the end of the list.
    Transform** FindChildSlot(Transform& child);

    // Local values.
    Vector3f GetLocalPosition() const;
    Quaternionf GetLocalRotation() const;
    Vector3f GetLocalScale() const;
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // Store and mark; only the change flags remember it (no message, no queue).
    void SetLocalPositionWithoutNotification(const Vector3f& position);
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation);
    void SetLocalScaleWithoutNotification(const Vector3f& scale);

    // World values.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    Vector3f GetWorldScaleLossy() const;
    Matrix3x3f GetWorldScale() const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    void GetLocalToWorldMatrix(Matrix4x4f& out) const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    uint32_t GetTransformType() const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;

    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    // The caller sends the notification itself.
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    // About the world axis through the own position, angle in radians.
    void RotateAround(const Vector3f& worldAxis, float angle);
    // Moves the transform so that the local point lands on the world target.
    void SetPositionForLocalPoint(const Vector3f& localPoint, const Vector3f& worldTarget);

    // Notification of the subtree with the bits, then queueing.
    void SendTransformChanged(uint32_t bits);
    // Queues the hierarchy, then sends the change flags the subtree gathered
    // through the notification-free setters: a node holding flags gets them
    // with (extra AND 0x3C0) for its whole subtree.
    void SendPendingChanges(uint32_t extra);
    bool GetHasChanged() const;
    void SetHasChanged(bool changed);

    // Name queries. Find: a relative path ("" itself, ".." the parent, "/..."
    // absolute); null when not found or nested beyond 2000 calls.
    Transform* Find(const char* path, bool onlyActive = false);
    // A path from an active root.
    static Transform* FindAbsolute(const char* path);
    // Names from just below top down to this one, joined by "/".
    core::string GetPath(const Transform* top) const;

    // Class hooks: both change dispatches live from initialize to cleanup.
    static void InitializeClass();
    static void CleanupClass();

private:
    // Both give false (and store nothing) when nothing changed.
    bool StorePosition(const Vector3f& position);
    bool StoreRotation(const Quaternionf& rotation);
    bool StoreScale(const Vector3f& scale);
    // Marks the subtree for the changed parts, then reports the bits as
    // report says (Transform.cpp's ChangeReport).
    void MarkChanged(bool rotation, bool scale, uint32_t bits, int report);
    // World values (either may be null) converted into the parent's space,
    // stored, marked and reported.
    void SetWorldValues(const Vector3f* position, const Quaternionf* rotation, int report);
    void QueueHierarchy();
    // Slot node of a hierarchy being built, from this transform's old node
    // or, without one, from the serialized fields; then points here.
    void FillHierarchyNode(TransformHierarchy& hierarchy, int32_t node, int32_t parent, uint32_t hasChangedMask);
    void JoinSceneIfNewRoot();
    // Step 11 of SetParent: the nodes of this subtree follow m_Father into the
    // parent's hierarchy; the hierarchy-change kind it makes.
    uint32_t MoveNodes(Transform* oldParent, int32_t insertAfter);
    // This transform's subtree leaves its hierarchy's used run.
    void ReleaseNodes();

    TransformHierarchy* m_Hierarchy;
    int32_t m_HierarchyIndex;
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    TransformComList m_Children;
    Transform* m_Father;
    SceneRootNode m_SceneRootLink;
    TarvoScene* m_Scene;
};

// Attaches Transform's factory, size and class hooks; the object model's
// start-up calls it before RegisterAllClasses.
void RegisterTransformClasses();
