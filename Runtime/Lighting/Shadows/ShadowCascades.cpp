/*
 * Fits a directional light's shadow camera to each cascade and works out which casters each
 * cascade needs. ComputeDirectionalShadowCascades lays out the tiles first, because ComputeCascade
 * needs their size for its margin and texel snapping, then adds the tile offset to each valid
 * cascade's matrix. Stable fit boxes a bounding sphere around the view slice; close fit boxes the
 * slice clipped against the caster bounds. CullShadowCasterCascades runs afterwards on that
 * result, reading the spheres and the near and far distances. A cascade left invalid keeps its
 * default matrix and is skipped by the culling tests.
 */
#include "Runtime/Lighting/Shadows/ShadowCascades.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Core/Geometry/Frustum.h"
#include "Runtime/Core/Geometry/PlaneCulling.h"
#include "Runtime/Core/Geometry/PolygonClipping.h"
#include "Runtime/Lighting/Shadows/ShadowCasterPlanes.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Lighting/Shadows/ShadowLightCameras.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"

namespace
{
// The slice's light-space box keeps this many texels of margin when
// cascades share the map.
const float kCascadeMarginTexels = 10.0f;
// The square of the 1e9 close-fit radius: a sphere about the origin so large that practically any
// world position lies within it.
const float kCloseFitSplitRadiusSquared = 1e18f;
const float kCascadeInfinity = std::numeric_limits<float>::infinity();


// Coordinates along the light's right, up and forward axes, measured from origin. The three axes
// must be orthonormal for ComputeCascade to turn the result back into a world position.
Vector3f ToLight(const DirectionalShadowInput& in, const Vector3f& origin, const Vector3f& p)
{
    const Vector3f d = p - origin;
    return Vector3f(Dot(d, in.lightRight), Dot(d, in.lightUp), Dot(d, in.lightDirection));
}

// The camera's frustum corners and how far the stable fit stretches the
// shadow range; corners in world space (close fit) or camera space.
float FrustumForFit(const DirectionalShadowInput& in, Vector3f corners[kFrustumCornerCount], bool& cameraSpace)
{
    const ShadowCullData& cull = *in.cullData;
    cameraSpace = false;
    if (in.projection == kShadowProjectionStableFit)
    {
        // Inverting the projection alone gives corners in camera space, so the sphere fitted to
        // them keeps its radius while the camera turns.
        Matrix4x4f inverse;
        InvertMatrix4x4(cull.standardProjection, inverse);
        const Vector3f p = inverse.MultiplyPoint3(Vector3f(1, 1, 1));
        const float w = inverse.Get(3, 0) + inverse.Get(3, 1) + inverse.Get(3, 2) + inverse.Get(3, 3);
        // With a degenerate corner or no positive far distance, the code falls through to the
        // world-space corners and a factor of 1.
        if (std::fabs(w) > 1e-7f && cull.projectionFar > 0.0f)
        {
            const float ratio = Magnitude(p / w) / cull.projectionFar;
            const float j = ratio * ratio;
            // g is the depth of a sphere's centre as a fraction of the shadow distance, and the
            // sphere's radius is 1 - g. A wider view pulls the centre closer: 0.2 at 90 degrees.
            const float g = cull.orthographic ? 0.4f : 0.4f * std::clamp(1.0f - cull.fieldOfView / 180.0f, 0.0f, 1.0f);
            GetFrustumCorners(inverse, corners);
            cameraSpace = true;
            // Solves j*a*a - 2*g*a + g*g = (1-g)*(1-g), the depth a at which the frustum's corner
            // edge meets that sphere. For a square 90-degree view j is 3 and g is 0.2, so a is
            // about 0.52; with j equal to 1, a is 1.
            return (g + std::sqrt(g * g + (1.0f - g) * (1.0f - g) * j - g * g * j)) / j;
        }
    }
    GetFrustumCorners(cull.clipToWorld, corners);
    return 1.0f;
}

void ComputeCascade(const DirectionalShadowInput& in, const DirectionalShadowCascades& layout, int32_t k, ShadowCascadeInfo& cascade, Vector4f& sphere)
{
    const ShadowCullData& cull = *in.cullData;
    cascade = ShadowCascadeInfo();
    cascade.worldToShadowTexture.SetIdentity();
    cascade.sphereCentre = Vector3f(0, 0, 0);
    // No squared distance is below minus infinity, so a cascade that returns early has a sphere
    // that contains nothing.
    sphere = Vector4f(0, 0, 0, -kCascadeInfinity);
    if (IsEmptyShadowBounds(in.jobCasterBounds))
    {
        cascade.lightView.SetIdentity();
        cascade.projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
        return;
    }
    Vector3f corners[kFrustumCornerCount];
    bool cameraSpace = false;
    const float a = FrustumForFit(in, corners, cameraSpace);
    const float nearPlane = cull.projectionNear, farPlane = cull.projectionFar;
    // Shadow range as a fraction of the span from near to far. With near 1, far 1001, shadow
    // distance 101 and a factor of 1, t is 0.1; split fractions 0 and 0.25 then give a slice from
    // 1 to 26.
    const float t = farPlane != nearPlane ? (cull.shadowDistance * a - nearPlane) / (farPlane - nearPlane) : 0.0f;
    if (t <= 1e-5f)
        return;
    const float from = t * in.splitFractions[k], to = t * in.splitFractions[k + 1];
    cascade.nearDistance = nearPlane + (farPlane - nearPlane) * from;
    cascade.farDistance = nearPlane + (farPlane - nearPlane) * to;
    Vector3f slice[kFrustumCornerCount];
    SplitFrustumCorners(corners, slice, from, to);
    dynamic_array<Vector3f> clipped(kMemTempJobAlloc);
    if (in.projection != kShadowProjectionStableFit)
    {
        ExtrudeFrustumInsideBounds(slice, in.lightDirection, in.casterBounds, clipped);
        if (clipped.empty())
            return;
    }
    // The light camera stands back from the casters' centre along the light.
    const MinMaxAABB& casters = in.jobCasterBounds;
    const Vector3f centre = (casters.m_Min + casters.m_Max) * 0.5f;
    const float halfDiagonal = Magnitude(casters.m_Max - casters.m_Min) * 0.5f;
    const Vector3f origin = centre - in.lightDirection * (1.2f * halfDiagonal);
    // The inverted infinite box lets the first point set both ends.
    Vector3f lo(kCascadeInfinity, kCascadeInfinity, kCascadeInfinity), hi(-kCascadeInfinity, -kCascadeInfinity, -kCascadeInfinity);
    auto grow = [&](const Vector3f& p) {
        lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    };
    if (in.projection == kShadowProjectionStableFit)
    {
        Vector3f sphereCentre;
        float radius = 0.0f;
        CalculateBoundingSphere(slice, sphereCentre, radius);
        // The sphere reaches past its slice, so the far distance grows to match, capped at the
        // shadow distance. A centre at z -20 with radius 15 gives 35.
        cascade.farDistance = std::min(cull.shadowDistance, radius + std::fabs(sphereCentre.z));
        const Vector3f world = cameraSpace ? cull.cameraToWorld.MultiplyPoint3(sphereCentre) : sphereCentre;
        cascade.sphereCentre = world;
        cascade.sphereRadius = radius;
        sphere = Vector4f(world.x, world.y, world.z, radius * radius);
        const Vector3f inLight = ToLight(in, origin, world);
        // A cube around the sphere has the same size whichever way the light or camera faces,
        // which keeps the texel size steady.
        grow(inLight - Vector3f(radius, radius, radius));
        grow(inLight + Vector3f(radius, radius, radius));
    }
    else
        for (const Vector3f& p : clipped)
            grow(ToLight(in, origin, p));
    Vector3f extent = hi - lo;
    if (in.cascadeCount > 1 && layout.tileWidth > 0 && layout.tileHeight > 0)
    {
        // A 1024-texel tile over 102.4 units gains ten texels of 0.1, making 103.4. Depth gets no
        // such margin.
        extent.x += extent.x / float(layout.tileWidth) * kCascadeMarginTexels;
        extent.y += extent.y / float(layout.tileHeight) * kCascadeMarginTexels;
    }
    // Measured after the margin is added, so it matches the projection below. A tile without size
    // gives 0, which also turns snapping off.
    cascade.texelSize = Vector2f(layout.tileWidth > 0 ? extent.x / float(layout.tileWidth) : 0.0f, layout.tileHeight > 0 ? extent.y / float(layout.tileHeight) : 0.0f);
    // Snap the box to whole texels across the light.
    const Vector3f boxLight = (lo + hi) * 0.5f;
    // Adding origin back cancels its choice, leaving the world position of the box's centre.
    const Vector3f box = origin + in.lightRight * boxLight.x + in.lightUp * boxLight.y + in.lightDirection * boxLight.z;
    // The remainder is subtracted below, putting the centre on a grid fixed in the world: 10.3
    // with a texel of 0.25 leaves 0.05 and moves to 10.25. Doubles keep the remainder accurate far
    // from the world origin.
    const double r1 = cascade.texelSize.x != 0.0f ? std::fmod(double(Dot(box, in.lightRight)), double(cascade.texelSize.x)) : 0.0;
    const double r2 = cascade.texelSize.y != 0.0f ? std::fmod(double(Dot(box, in.lightUp)), double(cascade.texelSize.y)) : 0.0;
    const float h = extent.z * 0.5f;
    // With h at 50 the camera stands 60 behind the centre and the box spans depths 10 to 110, so
    // planes at 5 and 115 leave a tenth of h spare at each end. A positive offset pulls the near
    // plane back tenfold, possibly behind the camera.
    cascade.viewNear = 0.1f * h - 10.0f * std::max(in.nearPlaneOffset, 0.0f);
    cascade.viewFar = 2.3f * h;
    const Vector3f position = box - in.lightRight * float(r1) - in.lightUp * float(r2) - in.lightDirection * (h * 1.2f);
    cascade.lightView.SetPositionAndOrthoNormalBasis(position, in.lightRight, in.lightUp, in.lightDirection);
    cascade.projection.SetOrtho(-extent.x * 0.5f, extent.x * 0.5f, -extent.y * 0.5f, extent.y * 0.5f, cascade.viewNear, cascade.viewFar);
    InvertMatrix4x4(cascade.lightView, cascade.worldToView);
    // These four elements are the matrix's z row; negating them makes points in front of the light
    // camera negative in z, as SetOrtho expects.
    for (int32_t element : { 2, 6, 10, 14 })
        cascade.worldToView[element] = -cascade.worldToView[element];
    Matrix4x4f drawn;
    SetShadowDeviceTransform(in.glClipSpace, in.reversedZ, cascade.projection, drawn);
    // Products apply right to left: world to view, view to the device's clip space, then clip
    // space to texture coordinates.
    MultiplyMatrices4x4(drawn, cascade.worldToView, cascade.viewProjection);
    MultiplyMatrices4x4(GetShadowTextureBiasMatrix(), cascade.viewProjection, cascade.worldToShadowTexture);
    // Set only once all matrices are filled in, so each early return above leaves the cascade
    // invalid.
    cascade.valid = true;
    if (in.projection != kShadowProjectionStableFit)
        sphere = Vector4f(0, 0, 0, kCloseFitSplitRadiusSquared);
}
}

bool IsEmptyShadowBounds(const MinMaxAABB& box)
{
    return (box.m_Min.x == kCascadeInfinity && box.m_Min.y == kCascadeInfinity && box.m_Min.z == kCascadeInfinity)
        || (box.m_Max.x == -kCascadeInfinity && box.m_Max.y == -kCascadeInfinity && box.m_Max.z == -kCascadeInfinity);
}

void ComputeDirectionalShadowCascades(const DirectionalShadowInput& in, DirectionalShadowCascades& out)
{
    out = DirectionalShadowCascades();
    if (in.cullData == nullptr)
        return;
    const int32_t count = std::clamp(in.cascadeCount, 1, int32_t(kMaxShadowCascades));
    GetShadowCascadeAtlas(count, out.columns, out.rows);
    out.tileWidth = out.columns != 0 ? in.width / out.columns : 0;
    out.tileHeight = out.rows != 0 ? in.height / out.rows : 0;
    for (Matrix4x4f& matrix : out.worldToShadow)
    {
        // A cascade that is unused or invalid keeps this matrix, which sends every position to the
        // same point at the near end of the depth range: 1 with reversed depth, 0 otherwise.
        for (int i = 0; i < 16; ++i)
            matrix[i] = 0.0f;
        matrix[14] = in.reversedZ ? 1.0f : 0.0f;
    }
    int32_t k = 0;
    for (int32_t row = 0; row < out.rows; ++row)
        for (int32_t column = 0; column < out.columns && k < count; ++column, ++k)
        {
            ShadowCascadeInfo& cascade = out.cascades[k];
            ComputeCascade(in, out, k, cascade, out.splitSpheres[k]);
            ++out.cascadesDone;
            if (!cascade.valid)
                continue;
            Matrix4x4f tile;
            tile.SetIdentity();
            // Shrinks the 0 to 1 texture range into one tile: in a 2 by 2 layout, column 1 maps u
            // of 0.5 to 0.5 * 0.5 + 0.5 = 0.75.
            tile.Get(0, 0) = 1.0f / float(out.columns);
            tile.Get(1, 1) = 1.0f / float(out.rows);
            tile.Get(0, 3) = float(column) / float(out.columns);
            tile.Get(1, 3) = float(row) / float(out.rows);
            MultiplyMatrices4x4(tile, cascade.worldToShadowTexture, out.worldToShadow[k]);
        }
}

void CullShadowCasterCascades(ShadowCasterRange* ranges, int32_t rangeCount, const DirectionalShadowCascades& cascades, int32_t cascadeCount,
    const DirectionalShadowInput& in)
{
    const bool stable = in.projection == kShadowProjectionStableFit;
    const int32_t count = std::clamp(cascadeCount, 0, int32_t(kMaxShadowCascades));
    // Returning here leaves the masks exactly as the caller set them, so they must already hold
    // usable values.
    if (in.cullData == nullptr || count == 0 || (count == 1 && !stable))
        return;
    const ShadowCullData& cull = *in.cullData;
    Vector2f centres[kMaxShadowCascades];
    Plane planes[kMaxShadowCascades][kMaxShadowCasterPlanes];
    int32_t planeCounts[kMaxShadowCascades] = {};
    for (int32_t k = 0; k < count; ++k)
    {
        const ShadowCascadeInfo& cascade = cascades.cascades[k];
        if (!cascade.valid)
            continue;
        centres[k] = Vector2f(Dot(cascade.sphereCentre, in.lightRight), Dot(cascade.sphereCentre, in.lightUp));
        if (count < 2)
            continue;
        // The shadow frustum cut to the cascade's distances: its near plane
        // moved out to the cascade's near distance, its far plane in to the
        // cascade's far one.
        Plane frustum[kShadowFrustumPlaneCount];
        std::copy(cull.shadowPlanes, cull.shadowPlanes + kShadowFrustumPlaneCount, frustum);
        // The plane normals point inward, so lowering the near plane's distance moves it away from
        // the camera: a near clip of 1 and a cascade starting at 26 lower it by 25. The far plane
        // moves inward when its distance shrinks.
        frustum[4].distance -= cascade.nearDistance - cull.nearClip;
        frustum[5].distance += cascade.farDistance - cull.shadowDistance;
        // Only the cuts between neighbouring cascades are false; the four sides, the first
        // cascade's near plane and the last one's far plane are flagged.
        const bool skip[kShadowFrustumPlaneCount] = { true, true, true, true, k == 0, k == count - 1 };
        const float nearFraction = cull.projectionNear != 0.0f ? cascade.nearDistance / cull.projectionNear : 1.0f;
        const float farFraction = cull.projectionFar != 0.0f ? cascade.farDistance / cull.projectionFar : 1.0f;
        planeCounts[k] = CalculateShadowCasterCullingPlanes(cull.orthographic, frustum, cull.clipToWorld, cull.position, kLightTypeDirectional,
            in.lightDirection, planes[k], skip, nearFraction, farFraction);
    }
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        ShadowCasterRange& range = ranges[i];
        // Starts with every cascade set, 7 for three cascades, and the tests below only clear
        // bits. A range without bounds, or an invalid cascade, therefore keeps its bits.
        range.cascadeMask = (1u << uint32_t(count)) - 1u;
        if (range.bounds == nullptr)
            continue;
        const AABB& box = *range.bounds;
        const Vector2f node(Dot(box.m_Center, in.lightRight), Dot(box.m_Center, in.lightUp));
        for (int32_t k = 0; k < count; ++k)
        {
            const ShadowCascadeInfo& cascade = cascades.cascades[k];
            if (!cascade.valid)
                continue;
            const uint32_t bit = 1u << uint32_t(k);
            if (stable)
            {
                // Compares the two as circles across the light and ignores depth, since a caster
                // far up the light can still shade the slice. Half-extents (3, 4, 0) have length
                // 5, so with a sphere radius of 20 the bit goes beyond a distance of 25.
                const float dx = node.x - centres[k].x, dy = node.y - centres[k].y;
                const float reach = Magnitude(box.m_Extent) + cascade.sphereRadius;
                if (dx * dx + dy * dy > reach * reach)
                    range.cascadeMask &= ~bit;
            }
            // Planes were computed only for two or more cascades, and a bit the sphere test has
            // cleared needs no second test.
            if (count > 1 && (range.cascadeMask & bit) != 0 && !IntersectAABBPlaneBounds(box, planes[k], planeCounts[k]))
                range.cascadeMask &= ~bit;
        }
    }
}
