#pragma once
// CapsuleCollider (class ID 136): a capsule of m_Radius and overall
// m_Height along the local axis m_Direction (0 X, 1 Y, 2 Z) about m_Center.
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Physics/Colliders/PrimitiveCollider.h"

class CapsuleCollider : public PrimitiveCollider
{
public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Reset() override;
    // Fits the capsule upright to the renderer's bounds.
    void ContextualReset() override;
    // A direction outside 0..2 becomes Y.
    void CheckConsistency() override;

    // Version 1.
    DECLARE_OBJECT_SERIALIZE()

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    // (radius, cylinder length) for the world scale times extraScale, each
    // at least 1e-5.
    Vector2f GetGlobalExtents(const Vector3f& extraScale) const;
    Quaternionf GetDirectionRotation() const override;

    float m_Radius;
    float m_Height;
    int32_t m_Direction;

protected:
    PhysicsLib::Geometry ComputeGeometry() override;
    void ReapplySizes() override;

private:
    // m_Direction, or Y for a value outside 0..2.
    int32_t GetAxis() const;
};

void RegisterCapsuleColliderClass();
