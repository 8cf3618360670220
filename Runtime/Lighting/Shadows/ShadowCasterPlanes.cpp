/*
 * Builds the planes that bound the casters able to shadow a camera's frustum for one light,
 * leaving the volume open towards the light. Frustum planes are first sorted by their side to the
 * light, and the facing ones are kept. Edges where a facing plane meets one that is not can then
 * add a plane through the edge and along the light, made by BuildEdgePlane. Two small helpers
 * decide whether a light leaves out lightmapped casters and merge caster boxes.
 */
#include "Runtime/Lighting/Shadows/ShadowCasterPlanes.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Lighting/Lights/SharedLightData.h"

namespace
{
// Clip-space directions of the frustum planes.
const Vector3f kClipPlaneDirections[kShadowFrustumPlaneCount] = { Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 1, 0),
    Vector3f(0, 0, -1), Vector3f(0, 0, 1) };
// The side planes around the frustum (left, bottom, right, top), each
// sharing an edge with the next and the last with the first.
const int32_t kSidePlaneCycle[4] = { 0, 2, 1, 3 };
// These index kClipPlaneDirections, where near is z = -1 and far is z = 1.
const int32_t kNearPlane = 4, kFarPlane = 5;
// A point light this close to a plane lies on it: the plane still bounds
// the casters but makes no silhouette.
const float kPlaneOnLight = 0.01f;

// A vector no longer than the minimum becomes zero, which avoids dividing by a length near zero.
Vector3f NormalizeOrZero(const Vector3f& v, float minimum)
{
    const float length = Magnitude(v);
    return length > minimum ? v / length : Vector3f(0, 0, 0);
}

// A clip-space corner in world space, pulled towards the camera for a
// perspective frustum.
Vector3f EdgeEndpoint(const Vector3f& clip, bool orthographic, const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, float nearFraction,
    float farFraction)
{
    const Vector3f world = clipToWorld.MultiplyPoint3(clip);
    const float w = clipToWorld.Get(3, 0) * clip.x + clipToWorld.Get(3, 1) * clip.y + clipToWorld.Get(3, 2) * clip.z + clipToWorld.Get(3, 3);
    Vector3f point(0, 0, 0);
    // A w this small cannot be divided by, so the point stays at the origin.
    if (std::fabs(w) > 1e-7f)
        point = world / w;
    // Scaling along the ray from the camera keeps the corner on its side planes. With the camera
    // at the origin, a far corner at depth 100 and a fraction of 0.5 move it to depth 50.
    // Orthographic sides do not meet at the camera, so those corners stay.
    if (!orthographic)
        point = cameraPosition + (point - cameraPosition) * (clip.z < 0.0f ? nearFraction : farFraction);
    return point;
}
}

bool BuildEdgePlane(bool orthographic, const Plane* frustumPlanes, const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int32_t a, int32_t b,
    int32_t c, int32_t lightType, float nearFraction, float farFraction, const Vector3f& lightVector, Plane& out)
{
    // a and b name the two planes that meet in the edge, and c the axis along it. For planes 0 and
    // 2 with c = 5 the sum is (-1, -1, 0), and the ends are (-1, -1, -1) and (-1, -1, 1).
    const Vector3f shared = kClipPlaneDirections[a] + kClipPlaneDirections[b];
    const Vector3f first = EdgeEndpoint(shared - kClipPlaneDirections[c], orthographic, clipToWorld, cameraPosition, nearFraction, farFraction);
    const Vector3f second = EdgeEndpoint(shared + kClipPlaneDirections[c], orthographic, clipToWorld, cameraPosition, nearFraction, farFraction);
    const Vector3f inward = frustumPlanes[a].normal + frustumPlanes[b].normal;
    Vector3f normal;
    if (lightType == kLightTypeDirectional)
    {
        const Vector3f e = NormalizeOrZero(second - first, 1e-5f);
        const Vector3f& l = lightVector;
        const Vector3f cross(e.y * l.z - e.z * l.y, e.z * l.x - e.x * l.z, e.x * l.y - e.y * l.x);
        const float length = Magnitude(cross);
        // With a unit light direction this length is the sine of the angle between edge and light.
        // When they are nearly parallel they span no plane, so the caller gets false and adds
        // nothing.
        if (length < 0.001f)
            return false;
        normal = cross / length;
    }
    else
        normal = NormalizeOrZero(Cross(second - first, lightVector - first), 0.0f);
    // The sign of the cross product depends on the edge's direction, so the normal is turned to
    // the inner side of the two frustum planes.
    if (Dot(normal, inward) < 0.0f)
        normal = -normal;
    // This distance makes the plane pass through the edge's first end.
    out = Plane(normal, -Dot(normal, first));
    return true;
}

int32_t CalculateShadowCasterCullingPlanes(bool orthographic, const Plane* frustumPlanes, const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
    int32_t lightType, const Vector3f& lightVector, Plane* outPlanes, const bool* skipAsCullingPlane, float nearFraction, float farFraction)
{
    Plane planes[kShadowFrustumPlaneCount];
    bool facing[kShadowFrustumPlaneCount], usable[kShadowFrustumPlaneCount], skipped[kShadowFrustumPlaneCount];
    int32_t count = 0;
    // Planes beyond the limit are dropped. That can only let extra casters through, never cut one
    // that is needed. outPlanes needs room for kMaxShadowCasterPlanes.
    auto add = [&](const Plane& plane) {
        if (count < kMaxShadowCasterPlanes)
            outPlanes[count++] = plane;
    };
    for (int32_t i = 0; i < kShadowFrustumPlaneCount; ++i)
    {
        planes[i] = frustumPlanes[i];
        usable[i] = true;
        skipped[i] = false;
        if (lightType == kLightTypeDirectional)
            facing[i] = Dot(planes[i].normal, lightVector) < 0.0f;
        else
        {
            // The signed distance sorts the plane: at 0.5 it bounds casters and can form edges, at
            // -0.5 it is dropped as a bound but can still form edges, and at -0.005 it bounds
            // casters but forms none.
            const float s = planes[i].GetDistanceToPoint(lightVector);
            skipped[i] = s <= -kPlaneOnLight;
            facing[i] = !skipped[i];
            usable[i] = s >= kPlaneOnLight || skipped[i];
            // The light behind a plane it nearly touches: move the plane
            // onto the light so nothing it lights falls outside.
            if (!skipped[i] && s < 0.0f)
                planes[i].distance -= s;
        }
        // A plane on the skip list is only left out of the output; it still counts as facing when
        // the edges are chosen.
        if (facing[i] && (skipAsCullingPlane == nullptr || !skipAsCullingPlane[i]))
            add(planes[i]);
    }
    auto addEdge = [&](int32_t a, int32_t b, int32_t c) {
        if (skipped[a] || facing[a] == facing[b] || !usable[a] || !usable[b] || count >= kMaxShadowCasterPlanes)
            return;
        Plane edge;
        if (BuildEdgePlane(orthographic, planes, clipToWorld, cameraPosition, a, b, c, lightType, nearFraction, farFraction, lightVector, edge))
            add(edge);
    };
    // The cycle gives the side edges 0-2, 2-1, 1-3 and 3-0, which run from near to far. The loop
    // after it takes the four edges of each cap, where the next side in the cycle supplies the
    // axis along the edge.
    for (int32_t i = 0; i < 4; ++i)
        addEdge(kSidePlaneCycle[i], kSidePlaneCycle[(i + 1) % 4], kFarPlane);
    for (int32_t cap : { kNearPlane, kFarPlane })
        for (int32_t i = 0; i < 4; ++i)
            addEdge(cap, kSidePlaneCycle[i], kSidePlaneCycle[(i + 1) % 4]);
    return count;
}

bool ExcludesLightmappedCasters(const SharedLightData& light, bool sceneFlag)
{
    // With the scene flag set, a mask channel other than -1 is enough by itself; otherwise the
    // light's bake kind decides.
    if (sceneFlag && light.m_BakingOutput.occlusionMaskChannel != -1)
        return true;
    return GetLightBakeKind(light) != kLightBakeRealtime;
}

// Grows the target by every box and keeps what it already held, so callers reset it first. A count
// of zero changes nothing, and a null target means that no bounds are wanted.
void UnionBounds(const MinMaxAABB* boxes, int32_t count, MinMaxAABB* inOut)
{
    if (inOut == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        inOut->m_Min = Vector3f(std::min(inOut->m_Min.x, boxes[i].m_Min.x), std::min(inOut->m_Min.y, boxes[i].m_Min.y), std::min(inOut->m_Min.z, boxes[i].m_Min.z));
        inOut->m_Max = Vector3f(std::max(inOut->m_Max.x, boxes[i].m_Max.x), std::max(inOut->m_Max.y, boxes[i].m_Max.y), std::max(inOut->m_Max.z, boxes[i].m_Max.z));
    }
}
