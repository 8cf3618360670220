#include "Runtime/Physics2D/Library/TarvoPolygonShape.h"

#include <new>
#include <box2d/b2_block_allocator.h>
#include "Runtime/Physics2D/Library/CapsuleGeometry.h"
#include "Runtime/Physics2D/Physics2DTuning.h"

namespace
{
const float kRoundedRayReachMargin = 1.01f;
}

float GetPolygonRoundingRadius2D(const b2PolygonShape& polygon)
{
    const float contactOffset = GetPhysics2DTuning().contactOffset;
    return polygon.m_radius > contactOffset ? polygon.m_radius - contactOffset : polygon.m_radius;
}

b2Shape* TarvoPolygonShape::Clone(b2BlockAllocator* allocator) const
{
    void* memory = allocator->Allocate(sizeof(TarvoPolygonShape));
    return new (memory) TarvoPolygonShape(*this);
}

bool TarvoPolygonShape::TestPoint(const b2Transform& xf, const b2Vec2& point) const
{
    if (!IsRoundedPolygon2D(*this))
        return b2PolygonShape::TestPoint(xf, point);
    const b2Vec2 local = b2MulT(xf, point);
    const float edgeRadius = GetPolygonRoundingRadius2D(*this);
    // Outside the core the nearest point of the outline lies on an edge with
    // the point in front of it; near a corner wider than a right angle the
    // point can be in front of an edge whose segment is not the nearest, so
    // every such edge is measured, not just the first.
    bool outsideCore = false;
    for (int32 i = 0; i < m_count; ++i)
    {
        if (b2Dot(m_normals[i], local - m_vertices[i]) <= 0.0f)
            continue;
        outsideCore = true;
        const b2Vec2& next = m_vertices[i + 1 < m_count ? i + 1 : 0];
        if (b2DistanceSquared(local, ClosestPointOnSegment2D(m_vertices[i], next, local)) <= edgeRadius * edgeRadius)
            return true;
    }
    return !outsideCore;
}

bool TarvoPolygonShape::RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& xf, int32 childIndex) const
{
    if (!IsRoundedPolygon2D(*this))
        return b2PolygonShape::RayCast(output, input, xf, childIndex);
    return RoundedRayCast(output, input, xf);
}

bool TarvoPolygonShape::RoundedRayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& xf) const
{
    const float edgeRadius = GetPolygonRoundingRadius2D(*this);
    b2RayCastInput local = RayIntoFrame2D(input, xf);
    // An edge capsule lying wholly on one side of the ray's line, farther
    // than its radius, cannot be hit; the margin leaves grazing rays to the
    // full test. The sides are the vertices' distances scaled by the ray's
    // length, worked out once per vertex.
    const b2Vec2 direction = local.p2 - local.p1;
    const float reach = kRoundedRayReachMargin * edgeRadius * direction.Length();
    float sides[b2_maxPolygonVertices];
    // A ray starting beyond an edge's rounding enters the shape through an
    // edge or corner facing it, so edges facing away need no test then; a
    // start within reach of every edge line keeps them all.
    bool startsOutside = false;
    for (int32 i = 0; i < m_count; ++i)
    {
        sides[i] = b2Cross(direction, m_vertices[i] - local.p1);
        startsOutside = startsOutside || b2Dot(m_normals[i], local.p1 - m_vertices[i]) > kRoundedRayReachMargin * edgeRadius;
    }
    bool hit = false;
    for (int32 i = 0; i < m_count; ++i)
    {
        const int32 next = i + 1 < m_count ? i + 1 : 0;
        if ((sides[i] > reach && sides[next] > reach) || (sides[i] < -reach && sides[next] < -reach))
            continue;
        if (startsOutside && b2Dot(m_normals[i], direction) > 0.0f)
            continue;
        const Capsule2D capsule = { m_vertices[i], m_vertices[next], edgeRadius };
        b2RayCastOutput edgeHit;
        if (!CapsuleRayCastInFrame2D(&edgeHit, local, capsule))
            continue;
        if (!hit || edgeHit.fraction < output->fraction)
            *output = edgeHit;
        hit = true;
        // Only a nearer hit can replace this one.
        local.maxFraction = output->fraction;
    }
    if (hit)
        output->normal = b2Mul(xf.q, output->normal);
    return hit;
}

void TarvoPolygonShape::ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32 childIndex) const
{
    B2_NOT_USED(childIndex);
    b2Vec2 lower = b2Mul(xf, m_vertices[0]);
    b2Vec2 upper = lower;
    for (int32 i = 1; i < m_count; ++i)
    {
        const b2Vec2 v = b2Mul(xf, m_vertices[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    const float radius = GetPolygonRoundingRadius2D(*this);
    aabb->lowerBound = lower - b2Vec2(radius, radius);
    aabb->upperBound = upper + b2Vec2(radius, radius);
}
