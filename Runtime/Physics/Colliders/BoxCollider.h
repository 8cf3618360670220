#pragma once
// BoxCollider (class ID 65): a box of m_Size about m_Center in the
// collider's local space. Negative sizes or scales are made positive, with a
// warning at the next fixed step.
#include "Runtime/Physics/Colliders/PrimitiveCollider.h"
#include "Runtime/Physics/PhysicsRecords.h"

class BoxCollider : public PrimitiveCollider
{
public:
    BoxCollider(MemoryLabel label, ObjectCreationMode mode);
    ~BoxCollider() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Reset() override;
    // Fits the box to the renderer's bounds; warns when a renderer of a
    // static batch meets a live shape.
    void ContextualReset() override;
    void CleanupBeforeDestroy() override;
    void ReleaseShape() override;

    // Version 2; older data stored half the size as "m_Extents".
    DECLARE_OBJECT_SERIALIZE()

    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    // Half extents for the world scale times extraScale, each at least
    // 2^-23; posts the negative-scale warning while a shape exists.
    Vector3f GetGlobalExtents(const Vector3f& extraScale);

    Vector3f m_Size;

protected:
    PhysicsLib::Geometry ComputeGeometry() override;
    void ReapplySizes() override;

private:
    void UnlinkWarnings();

    DeferredPhysicsWarning m_NegativeScaleWarning;
    DeferredPhysicsWarning m_StaticBatchWarning;
};

void RegisterBoxColliderClass();
