#pragma once
// Collider (class ID 56, abstract): gives its GameObject one shape in the
// physics scene while the GameObject is active and the collider enabled. The
// shape hangs on the actor of the nearest active Rigidbody on the GameObject
// or above it, else on a static actor of the collider's own. The shape's
// filter words carry the layer, the collider's address and its contact-report
// wishes. The concrete classes supply the geometry. Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class PhysicMaterial;
class Rigidbody;
class Transform;
struct Ray;
struct RaycastHit;
namespace PhysicsLib { class RigidActor; class Shape; }

class Collider;
typedef IntrusiveListOwnedNode<Collider> ColliderListNode;

// Report bits of filter word0: touch found, lost and contact points, plus
// touch persists for a stay handler.
enum ColliderReportFlags : uint32_t
{
    kColliderReportEnterExit = 0x21400,
    kColliderReportStay = 0x21c00
};

class Collider : public Tarvo::Component
{
public:
    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Ends the ignore relations on both sides.
    void CleanupBeforeDestroy() override;
    // Without an active GameObject or while disabled: no shape. Otherwise
    // material and trigger re-applied to a live shape, the shape built when
    // missing, and the body's mass updated.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // A static collider's report bits follow its GameObject's message mask.
    void OnMessageMaskChanged(uint32_t mask) override;
    void Deactivate(DeactivateMode mode) override;
    bool HasEnabledFlag() const override { return true; }
    bool GetEnabled() const override { return m_Enabled; }
    // Releases and, when enabled and active, rebuilds the shape.
    void SetEnabled(bool enabled) override;

    // m_Material, m_IsTrigger, m_Enabled (meta 0x101), then align.
    DECLARE_OBJECT_SERIALIZE()

    virtual bool SupportsMaterial() const { return true; }
    virtual bool SupportsIsTrigger() const { return true; }
    // A trigger's shape reports overlaps and has no mass share.
    virtual void SetIsTrigger(bool trigger);
    virtual bool GetIsTrigger() const { return m_IsTrigger; }
    // The body whose actor carries the shape; null for a static collider
    // and without a shape.
    virtual Rigidbody* GetRigidbody() const;
    // The shape's world bounds; without a shape the transform's position
    // with extent 0.
    virtual AABB GetBounds() const;
    // This collider's own hit along the ray at a distance above 0; false
    // without a shape. +infinity acts as the largest float.
    bool Raycast(const Ray& ray, RaycastHit& out, float maxDistance) const;
    // Builds the shape (releasing an old one first), never on ignore.
    virtual void Create(const Rigidbody* ignore) = 0;
    // Refreshes the geometry from the world scale.
    virtual void ScaleChanged() = 0;
    virtual void ReleaseShape();
    virtual void RecreateShape();
    virtual void CreateShapeIfActive();
    // The shape's world pose: the transform's world rotation and position.
    virtual PhysicsLib::Pose GetWorldPose(const Transform& transform) const;
    // Mask bits: 1 position, 2 rotation, 8 scale, 0x80 parent changed,
    // 0x80000000 forced mass update.
    virtual void TransformChanged(uint32_t mask);
    virtual void UpdateStaticActorPose();

    // Called by Create with the geometry it computed: the body's actor (or
    // a static actor of its own), the shape, its pose and the body's mass.
    void FinalizeCreate(const PhysicsLib::Geometry& geometry, const Rigidbody* ignore);
    // The nearest active body on the GameObject or its ancestors.
    Rigidbody* FindNewAttachedRigidbody(const Rigidbody* ignore) const;
    // The shape's pose relative to the body's transform without scale;
    // false (and an error) when it is not finite.
    bool ComputeLocalPose(const Transform& bodyTransform, PhysicsLib::Pose& out) const;
    void ApplyLocalPose(const PhysicsLib::Pose& pose);
    void UpdateAttachedRigidbodyMass();

    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    void UpdateLayerFilterData();
    void SetCollisionsDisabled(bool disabled);
    void SetCollisionDetectionMode(int32_t mode);
    // Nothing for this collider itself.
    void IgnoreCollision(Collider& other, bool ignore);
    bool IsIgnoring(const Collider& other) const;
    void AttachToRigidbodyIfActive(const Rigidbody* ignore);
    void ForceRecreate();

    PhysicsLib::Shape* GetShape() const { return m_Shape; }
    float GetContactOffset() const { return m_ContactOffset; }
    // The node a body lists its attached colliders with.
    ColliderListNode& GetAttachedNode() { return m_AttachedNode; }

    // Report bits for a GameObject's supported-message mask.
    static uint32_t ReportFlagsForMask(uint32_t mask);
    // The collider named by words 1 and 3 of a shape's filter data.
    static Collider* FromFilterData(const PhysicsLib::FilterData& data);

    static void InitializeClass();

protected:
    // The geometry the shape has now; only with a shape.
    PhysicsLib::Geometry GetShapeGeometry() const;
    void SetShapeGeometry(const PhysicsLib::Geometry& geometry);
    // The common continuation of the primitive classes' transform change.
    void ApplyTransformChange(uint32_t mask);

    PPtr<PhysicMaterial> m_Material;
    PhysicsLib::Shape* m_Shape;
    bool m_IsTrigger;
    bool m_Enabled;

private:
    void CreateShapeOnActor(const PhysicsLib::Geometry& geometry, PhysicsLib::RigidActor& actor, int32_t mode, bool disabled);
    uint32_t ComputeShapeFlags() const;
    uint32_t ComputeReportFlags(const PhysicsLib::RigidActor& actor) const;
    void LogNoActor();

    dynamic_array<Collider*> m_IgnoreList;
    float m_ContactOffset;
    ColliderListNode m_AttachedNode;
};

void RegisterColliderClass();
