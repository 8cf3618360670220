#pragma once
// SphereCollider (class ID 135): a sphere of m_Radius about m_Center, scaled
// by the largest axis of the world scale.
#include "Runtime/Physics/Colliders/PrimitiveCollider.h"

class SphereCollider : public PrimitiveCollider
{
public:
    SphereCollider(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Reset() override;
    // Radius from the renderer's largest extent, centre from its bounds.
    void ContextualReset() override;
    // With a shape: the world centre and the global radius.
    AABB GetBounds() const override;

    // Version 2.
    DECLARE_OBJECT_SERIALIZE()

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    // At least 1e-5.
    float GetGlobalRadius(const Vector3f& extraScale) const;

    float m_Radius;

protected:
    PhysicsLib::Geometry ComputeGeometry() override;
    void ReapplySizes() override;
};

void RegisterSphereColliderClass();
