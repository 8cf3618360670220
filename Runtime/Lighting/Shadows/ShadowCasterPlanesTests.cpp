// The planes that bound a light's shadow casters: which frustum planes the
// light keeps, the silhouette edges it adds, and the limit of ten; the
// lightmapped-caster rule and the bounds union.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Lighting/Shadows/ShadowCasterPlanes.h"
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"

namespace
{
// A camera at the origin looking down -z with a 90 degree view, near 1 and
// far 10.
struct TestFrustum
{
    Plane planes[kShadowFrustumPlaneCount];
    Matrix4x4f clipToWorld;

    TestFrustum()
    {
        Matrix4x4f worldToClip;
        worldToClip.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
        ExtractProjectionPlanes(worldToClip, planes);
        InvertMatrix4x4(worldToClip, clipToWorld);
    }
};

bool Contains(const std::vector<Plane>& planes, const Plane& plane)
{
    for (const Plane& p : planes)
        if (Magnitude(p.normal - plane.normal) < 1e-5f && std::fabs(p.distance - plane.distance) < 1e-4f)
            return true;
    return false;
}

std::vector<Plane> Cull(const TestFrustum& frustum, int32_t type, const Vector3f& light, bool orthographic = false)
{
    Plane out[kMaxShadowCasterPlanes];
    const int32_t count = CalculateShadowCasterCullingPlanes(orthographic, frustum.planes, frustum.clipToWorld, Vector3f(0, 0, 0), type, light, out, nullptr,
        1.0f, 1.0f);
    return std::vector<Plane>(out, out + count);
}
}

TEST(ShadowCasterPlanes, WhichFrustumPlanesALightKeepsAndTheSilhouetteItAdds)
{
    const TestFrustum frustum;
    const Plane& left = frustum.planes[0];
    const Plane& right = frustum.planes[1];
    const Plane& top = frustum.planes[3];
    const Plane& nearPlane = frustum.planes[4];

    // Straight up: the side planes' normals have no y at all, so the light
    // leaves through neither of them, and of the others only the top one
    // faces it. Kept planes come first in frustum order, so the first plane
    // is the top one (with the left plane taken it would be that one); the
    // silhouette follows.
    ASSERT_EQ(0.0f, Dot(left.normal, Vector3f(0, 1, 0)));
    ASSERT_EQ(0.0f, Dot(right.normal, Vector3f(0, 1, 0)));
    const std::vector<Plane> up = Cull(frustum, kLightTypeDirectional, Vector3f(0, 1, 0));
    ASSERT_GT(up.size(), 1u);
    EXPECT_TRUE(Contains({ up[0] }, top));

    // A point light inside: the six planes, no silhouette.
    const std::vector<Plane> inside = Cull(frustum, kLightTypePoint, Vector3f(0, 0, -5));
    ASSERT_EQ(6u, inside.size());
    for (const Plane& plane : frustum.planes)
        EXPECT_TRUE(Contains(inside, plane));

    // Outside the left plane, 0.005 in front of the near one: the left plane
    // goes, the near one stays but makes no silhouette, so only the
    // top-left side edge and the far cap's left edge are added.
    const Vector3f atNear(-1.2f, 0.0f, -1.005f);
    ASSERT_NEAR(0.005f, nearPlane.GetDistanceToPoint(atNear), 1e-5f);
    const std::vector<Plane> beside = Cull(frustum, kLightTypePoint, atNear);
    EXPECT_EQ(7u, beside.size());
    EXPECT_TRUE(Contains(beside, nearPlane));
    EXPECT_FALSE(Contains(beside, left));
    // Every edge plane passes through the light.
    for (size_t i = 5; i < beside.size(); ++i)
        EXPECT_NEAR(0.0f, beside[i].GetDistanceToPoint(atNear), 1e-4f) << i;
}

// Planes facing the light in turn around the box of clip space (left,
// right and near towards it): three kept planes and eight edges would make
// eleven.
TEST(ShadowCasterPlanes, NoMoreThanTenPlanes)
{
    const Vector3f towards = Normalize(Vector3f(1, 1, 1));
    TestFrustum box;
    box.clipToWorld.SetIdentity();
    const float facing[kShadowFrustumPlaneCount] = { -1, -1, 1, 1, -1, 1 };
    for (int32_t i = 0; i < kShadowFrustumPlaneCount; ++i)
        box.planes[i] = Plane(towards * facing[i], 1.0f);
    EXPECT_EQ(size_t(kMaxShadowCasterPlanes), Cull(box, kLightTypeDirectional, towards, true).size());
}

TEST(ShadowCasterPlanes, LightmappedCastersAndBounds)
{
    SharedLightData& light = *CreateSharedLightData(kMemRenderer);
    ResetLightData(light);
    const struct
    {
        int32_t channel, mask;
        bool sceneFlag, excludes;
    } cases[] = { { 2, 1, true, true }, { 2, 1, false, false }, { -1, 1, true, false }, { -1, 4, false, true }, { -1, 2, true, true } };
    for (const auto& c : cases)
    {
        light.m_BakingOutput.occlusionMaskChannel = c.channel;
        light.m_BakingOutput.lightmappingMask = c.mask;
        EXPECT_EQ(c.excludes, ExcludesLightmappedCasters(light, c.sceneFlag)) << c.channel << " " << c.mask << " " << c.sceneFlag;
    }
    ReleaseSharedLightData(&light);

    const MinMaxAABB boxes[3] = { MinMaxAABB(), MinMaxAABB(Vector3f(-1, 0, 0), Vector3f(1, 1, 1)), MinMaxAABB(Vector3f(0, -2, 0), Vector3f(0, 0, 3)) };
    MinMaxAABB all;
    UnionBounds(boxes, 3, &all);
    EXPECT_EQ(Vector3f(-1, -2, 0), all.m_Min) << "an empty slot changes nothing";
    EXPECT_EQ(Vector3f(1, 1, 3), all.m_Max);
    UnionBounds(boxes, 3, nullptr);
}
