#pragma once
// BoxCollider2D (class ID 61): an axis-aligned box in the collider's local
// space, m_Size about the offset, optionally rounded by m_EdgeRadius. One
// polygon fixture in the body's space, or with auto-tiling one per
// quadrilateral of its SpriteRenderer's sliced or tiled layout.
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/ColliderTilingExtension.h"

class BoxCollider2D : public Collider2D, public ColliderTilingExtension
{
public:
    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Also the tiling extension's reset: the tiling record stays.
    void Reset() override;
    // Takes the SpriteRenderer's tiling record and fits the box to the
    // sprite's drawn bounds, else to another renderer's local bounds; no
    // repair and no rebuild.
    void ContextualReset() override;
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
    void RefreshCollider() override { CreateShapes(nullptr); }

    // Rebuilds unless within 0.00001 of the current size; each component
    // at least 0.0001.
    void SetSize(const Vector2f& size);
    const Vector2f& GetSize() const { return m_Size; }

    static void InitializeClass();

    Vector2f m_Size;
    float m_EdgeRadius;

private:
    // Four points per quadrilateral, in the collider's space: the sprite's
    // layout over the box when it follows one and the sprite module made
    // one, else the box's corners from the lower left, counter-clockwise.
    void CollectOutline(SpriteTilingOutline& quads) const;
};

void RegisterBoxCollider2DClass();
