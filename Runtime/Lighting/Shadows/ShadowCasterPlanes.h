#pragma once
// The planes that bound where a light's shadow casters can be: the camera's
// frustum up to the shadow distance, opened towards the light. Frustum
// planes come in the order left, right, bottom, top, near, far, normals
// pointing inwards.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Matrix4x4.h"

struct SharedLightData;

enum { kShadowFrustumPlaneCount = 6, kMaxShadowCasterPlanes = 10 };

// Writes at most kMaxShadowCasterPlanes planes to outPlanes and answers how
// many: the frustum planes the light lies behind (directional lights, by
// their forward direction lightVector) or in front of (others, by their
// position lightVector), then the planes through the silhouette edges
// between planes that face the light and planes that do not. A plane marked
// in skipAsCullingPlane (may be null) still shapes the silhouette. The
// edges of a perspective frustum reach from nearFraction to farFraction of
// the way from the camera to its near and far corners.
int32_t CalculateShadowCasterCullingPlanes(bool orthographic, const Plane* frustumPlanes, const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
    int32_t lightType, const Vector3f& lightVector, Plane* outPlanes, const bool* skipAsCullingPlane, float nearFraction, float farFraction);
// The plane through the edge that frustum planes a and b share (c picks its
// two ends) and the light, facing into the frustum; false when the edge and
// the light's direction are too close to parallel for one.
bool BuildEdgePlane(bool orthographic, const Plane* frustumPlanes, const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int32_t a, int32_t b,
    int32_t c, int32_t lightType, float nearFraction, float farFraction, const Vector3f& lightVector, Plane& out);

// Whether the light's caster culling drops lightmapped renderers: with the
// scene flag, when the light has an occlusion-mask channel; otherwise when
// the light is not purely real-time.
bool ExcludesLightmappedCasters(const SharedLightData& light, bool sceneFlag);
// Grows inOut by count boxes; nothing for a null inOut.
void UnionBounds(const MinMaxAABB* boxes, int32_t count, MinMaxAABB* inOut);
