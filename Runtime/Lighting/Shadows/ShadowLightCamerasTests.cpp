// A point light's six cube-face cameras and a spot light's camera and map
// matrix.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Lighting/Shadows/ShadowLightCameras.h"

namespace
{
// Returns the homogeneous result undivided. Callers divide by w after a projection; the view
// matrices leave w at 1, so their results are read directly.
Vector4f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    Vector4f out;
    for (int r = 0; r < 4; ++r)
        out[r] = m.Get(r, 0) * p.x + m.Get(r, 1) * p.y + m.Get(r, 2) * p.z + m.Get(r, 3);
    return out;
}

struct ScopedLight
{
    SharedLightData& data = *CreateSharedLightData(kMemRenderer);
    ScopedLight(int32_t type, const Vector3f& position)
    {
        // The reset comes first so that it cannot undo the fields set below, and the refresh last
        // so that it sees them: the spot camera reads spotCotangent, while only the angle is set
        // here.
        ResetLightData(data);
        data.m_Type = type;
        data.m_SpotAngle = 60.0f;
        data.localToWorld.SetTranslate(position);
        InvertMatrix4x4(data.localToWorld, data.worldToLocal);
        RefreshLightData(data);
    }
    ~ScopedLight() { ReleaseSharedLightData(&data); }
};
}

TEST(ShadowLightCameras, EachCubeFaceLooksAlongItsAxisOutToJustPastTheRange)
{
    const ScopedLight light(kLightTypePoint, Vector3f(1, 2, 3));
    Matrix4x4f views[kShadowCubeFaceCount], projections[kShadowCubeFaceCount];
    Vector3f directions[kShadowCubeFaceCount];
    ComputeShadowCubeFaces(light.data, 10.0f, views, projections, directions);
    const Vector3f axes[kShadowCubeFaceCount] = { Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1),
        Vector3f(0, 0, -1) };
    for (int f = 0; f < kShadowCubeFaceCount; ++f)
    {
        SCOPED_TRACE(f);
        EXPECT_EQ(axes[f], directions[f]);
        // The light sits away from the origin so that a wrong translation shows. A point 4 units
        // out along the face's axis must land in the middle of its view, at z -4.
        const Vector4f seen = ProjectPoint(views[f], Vector3f(1, 2, 3) + axes[f] * 4.0f);
        EXPECT_NEAR(0.0f, seen.x, 1e-5f);
        EXPECT_NEAR(0.0f, seen.y, 1e-5f);
        EXPECT_NEAR(-4.0f, seen.z, 1e-5f);
        // Near is the light's shadow near plane (0.2, above a hundredth of
        // the range), far 1.01 × the range.
        const Vector4f atNear = ProjectPoint(projections[f], Vector3f(0, 0, -0.2f));
        const Vector4f atFar = ProjectPoint(projections[f], Vector3f(0, 0, -10.1f));
        // The cube projections carry no device adjustment, so depth runs from -1 to 1 here, unlike
        // the spot matrix's 0 to 1.
        EXPECT_NEAR(-1.0f, atNear.z / atNear.w, 1e-4f);
        EXPECT_NEAR(1.0f, atFar.z / atFar.w, 1e-4f);
    }
}

TEST(ShadowLightCameras, TheSpotMatrixMapsTheConeOntoTheMap)
{
    const ScopedLight light(kLightTypeSpot, Vector3f(0, 1, 0));
    Matrix4x4f view, projection, worldToShadow;
    // The near plane is again 0.2, since a hundredth of the range is only 0.08.
    ComputeSpotShadowCamera(light.data, 8.0f, false, view, projection, worldToShadow);
    // The unrotated light looks along +z from (0, 1, 0), so this point is on the cone's axis, and
    // the bias moves clip 0 to 0.5.
    const Vector4f axis = ProjectPoint(worldToShadow, Vector3f(0, 1, 4));
    EXPECT_NEAR(0.5f, axis.x / axis.w, 1e-5f);
    EXPECT_NEAR(0.5f, axis.y / axis.w, 1e-5f);
    // At the cone's edge (half of 60 degrees) the map's edge.
    const Vector4f edge = ProjectPoint(worldToShadow, Vector3f(4.0f * std::tan(3.14159265f / 6.0f), 1, 4));
    // x is 4 * tan 30, about 2.31; times the cotangent, 1.73, that is 4, and divided by the depth
    // of 4 it is clip 1, so 0.5 * 1 + 0.5 = 1.
    EXPECT_NEAR(1.0f, edge.x / edge.w, 1e-4f);
    // Depth 0 at the near plane, 1 at the range; reversed, the other way.
    const Vector4f atNear = ProjectPoint(worldToShadow, Vector3f(0, 1, 0.2f));
    EXPECT_NEAR(0.0f, atNear.z / atNear.w, 1e-4f);
    // Only reversedZ changes, so the same near point moving from 0 to 1 shows that the flag
    // reaches worldToShadow.
    ComputeSpotShadowCamera(light.data, 8.0f, true, view, projection, worldToShadow);
    const Vector4f reversed = ProjectPoint(worldToShadow, Vector3f(0, 1, 0.2f));
    EXPECT_NEAR(1.0f, reversed.z / reversed.w, 1e-4f);
}
