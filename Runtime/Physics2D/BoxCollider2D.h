#pragma once
// BoxCollider2D (class ID 61): an axis-aligned box in the collider's local
// space, m_Size about the offset, optionally rounded by m_EdgeRadius. One
// polygon fixture in the body's space.
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/SpriteTilingProperty.h"

class BoxCollider2D : public Collider2D
{
public:
    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Reset() override;
    // The collider's rule, then the size at least 0.0001 (not finite: 1, 1)
    // and the edge radius within [0, 1000000] (not finite: 0).
    void CheckConsistency() override;

    // Version 2; version 1 stored the offset as m_Center.
    DECLARE_OBJECT_SERIALIZE()

    bool CanBeUsedByComposite() const override { return true; }
    // Fits the box to the bounds of every point of the paths (offset to
    // their centre, size to their width and height); no points, no change.
    void ApplyPolygonOutline(const Polygon2D& paths) override;
    bool GenerateShapes(ColliderShapeList2D& shapes, const Matrix4x4f& colliderToBody) override;

    // Rebuilds unless within 0.00001 of the current size; each component
    // at least 0.0001.
    void SetSize(const Vector2f& size);
    const Vector2f& GetSize() const { return m_Size; }

    SpriteTilingProperty m_SpriteTilingProperty;
    bool m_AutoTiling;
    Vector2f m_Size;
    float m_EdgeRadius;
};

void RegisterBoxCollider2DClass();
