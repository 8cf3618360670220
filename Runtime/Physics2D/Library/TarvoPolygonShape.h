#pragma once
// The polygon shape every collider fixture uses. A polygon whose radius
// exceeds the contact offset is rounded: its edges and corners lie the edge
// radius (radius - contact offset) beyond its vertices in point tests, ray
// casts and bounds. An unrounded polygon answers as the library's polygon.
// The library frees a polygon fixture's shape with the polygon's size, so
// this class adds no data.
#include <box2d/b2_polygon_shape.h>
#include "Runtime/Physics2D/Physics2DTuning.h"

class TarvoPolygonShape : public b2PolygonShape
{
public:
    b2Shape* Clone(b2BlockAllocator* allocator) const override;
    bool TestPoint(const b2Transform& xf, const b2Vec2& point) const override;
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& xf, int32 childIndex) const override;
    // Always includes the rounding radius: every caller here asks for it.
    void ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32 childIndex) const override;

private:
    // Out of line, so that a cast at an unrounded polygon (the usual one)
    // goes on to the library's without first setting up the rounded one.
    [[gnu::noinline]] bool RoundedRayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& xf) const;
};

static_assert(sizeof(TarvoPolygonShape) == sizeof(b2PolygonShape), "the library frees polygon shapes by the polygon's size");

// The radius beyond the contact offset makes a polygon rounded; the contact
// offset is read when asked. Inline: every polygon contact asks twice.
inline bool IsRoundedPolygon2D(const b2PolygonShape& polygon)
{
    return polygon.m_radius > GetPhysics2DTuning().contactOffset;
}
// The edge radius of a rounded polygon, else its radius.
float GetPolygonRoundingRadius2D(const b2PolygonShape& polygon);
