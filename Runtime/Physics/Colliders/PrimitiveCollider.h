#pragma once
// What the box, sphere and capsule colliders share: a shape placed at the
// world image of m_Center, a geometry computed from the local sizes and the
// transform's lossy world scale, and the rules that refresh both when the
// transform, the sizes or the centre change.
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Colliders/Collider.h"

class PrimitiveCollider : public Collider
{
public:
    PrimitiveCollider(MemoryLabel label, ObjectCreationMode mode);

    // Live shapes take the serialized values through the setters first;
    // then the base's awake.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Releases an old shape before computing the geometry.
    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    PhysicsLib::Pose GetWorldPose(const Transform& transform) const override;
    void TransformChanged(uint32_t mask) override;
    void UpdateStaticActorPose() override;

    // Moves the shape relative to its body and updates the body's mass.
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // The world position of the centre.
    Vector3f GetGlobalCenter() const;

    Vector3f m_Center;

protected:
    // The geometry for the current sizes and world scale.
    virtual PhysicsLib::Geometry ComputeGeometry() = 0;
    // Re-applies the class's own serialized sizes to a live shape.
    virtual void ReapplySizes() = 0;
    // The rotation of the geometry's axis within the collider.
    virtual Quaternionf GetDirectionRotation() const { return Quaternionf(); }
    // The transform's lossy world scale; (1, 1, 1) without a transform.
    Vector3f GetWorldScale() const;
    // After a size setter stored its value: the live shape takes the new
    // geometry and the body its new mass.
    void RefreshGeometry();
};
