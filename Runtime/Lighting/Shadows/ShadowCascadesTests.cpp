// A directional light's cascades over a camera at the origin looking down
// +z: close fit with its split spheres, two cascades side by side, the
// stable fit's spheres and texel snapping, and no casters.
#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include <vector>
#include "Runtime/Lighting/Shadows/ShadowCascades.h"
#include "Runtime/Lighting/Shadows/ShadowCullSetup.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Rendering/Camera/Camera.h"

namespace
{
// Each test gets its own camera object, and SetUp takes the shadow snapshot only after the camera
// is fully configured, so the snapshot holds these settings. The object is destroyed again in
// TearDown.
class ShadowCascadesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Object = CreateGameObject("tarvo_cascade_camera", { "Transform", "Camera" });
        Camera& camera = *static_cast<Camera*>(m_Object->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetFov(60.0f);
        camera.SetNear(0.3f);
        camera.SetFar(100.0f);
        camera.SetAspect(1.0f);
        // The final 50 is the shadow distance. Cascades therefore divide the depths from 0.3 to
        // 50, although the camera's far plane is at 100.
        SetupShadowCullData(camera, nullptr, 0, nullptr, false, m_Cull, 50.0f);
    }
    void TearDown() override { DestroyObjectImmediate(m_Object); }

    // Sunlight from above and behind, casters filling the view.
    DirectionalShadowInput Input(int32_t projection, int32_t cascades, int32_t width, int32_t height)
    {
        DirectionalShadowInput in;
        in.cullData = &m_Cull;
        // The box reaches past the shadow distance (60 against 50) and holds every point the
        // close-fit tests project.
        in.jobCasterBounds = MinMaxAABB(Vector3f(-30, -2, 0), Vector3f(30, 10, 60));
        in.casterBounds = in.jobCasterBounds;
        in.projection = projection;
        in.lightDirection = Normalize(Vector3f(0, -1, 0.3f));
        in.lightRight = Vector3f(1, 0, 0);
        // The direction has no x part, so it is perpendicular to the right axis and this product
        // is already of unit length: about (0, 0.29, 0.96) for a direction of about (0, -0.96,
        // 0.29).
        in.lightUp = Cross(in.lightDirection, in.lightRight);
        in.width = width;
        in.height = height;
        in.cascadeCount = cascades;
        // These three values are the four-cascade split; the 0.33 passed below is the two-cascade
        // one.
        const float split4[3] = { 0.067f, 0.2f, 0.467f };
        ShadowCascadeSplits splits;
        ComputeShadowCascadeSplits(cascades, 0.33f, split4, m_Cull.nearClip, m_Cull.shadowDistance, splits);
        std::copy(splits.fractions, splits.fractions + kShadowSplitCount, in.splitFractions);
        return in;
    }

    // Input stores a pointer to this snapshot, not a copy, so an input must not outlive the
    // fixture.
    ShadowCullData m_Cull;

private:
    GameObject* m_Object = nullptr;
};

// Takes a world point to shadow map coordinates. The bottom row of the matrix gives w, and
// dividing by it puts the whole map between 0 and 1.
Vector3f InMap(const Matrix4x4f& m, const Vector3f& p)
{
    const Vector3f q = m.MultiplyPoint3(p);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    return q / w;
}

// Only x has a caller-given range, because two cascades lie side by side in x and each fills the
// full height. A NaN coordinate fails its comparisons and counts as outside.
bool InsideUnit(const Vector3f& p, float xFrom, float xTo)
{
    return p.x >= xFrom && p.x <= xTo && p.y >= 0.0f && p.y <= 1.0f && p.z >= 0.0f && p.z <= 1.0f;
}
}

TEST_F(ShadowCascadesTest, CloseFitCascadesCoverTheirSlicesInTheirTiles)
{
    DirectionalShadowCascades out;
    ComputeDirectionalShadowCascades(Input(kShadowProjectionCloseFit, 1, 1024, 1024), out);
    ASSERT_TRUE(out.cascades[0].valid);
    // The w of a split sphere is a squared radius, as the stable-fit test checks. Close fit is
    // thus expected to give a sphere of radius 1e9 about the origin, which holds the whole view.
    EXPECT_EQ(Vector4f(0, 0, 0, 1e18f), out.splitSpheres[0]);
    EXPECT_TRUE(InsideUnit(InMap(out.worldToShadow[0], Vector3f(0, 0, 10)), 0.0f, 1.0f));

    // Two cascades of a 2048 × 1024 map: the near slice in the left tile,
    // the far one in the right.
    ComputeDirectionalShadowCascades(Input(kShadowProjectionCloseFit, 2, 2048, 1024), out);
    // Two cascades halve the width only: 2048 / 2 = 1024, with the height left at 1024.
    EXPECT_EQ(1024, out.tileWidth);
    EXPECT_EQ(1024, out.tileHeight);
    ASSERT_TRUE(out.cascades[0].valid && out.cascades[1].valid);
    // The near slice ends at 0.3 + (50 - 0.3) * 0.33 = 16.701, so depth 5 below belongs to the
    // first cascade and depth 40 to the second.
    EXPECT_NEAR(0.3f + 49.7f * 0.33f, out.cascades[0].farDistance, 1e-3f);
    EXPECT_TRUE(InsideUnit(InMap(out.worldToShadow[0], Vector3f(0, 0, 5)), 0.0f, 0.5f));
    EXPECT_TRUE(InsideUnit(InMap(out.worldToShadow[1], Vector3f(0, 0, 40)), 0.5f, 1.0f));
}

TEST_F(ShadowCascadesTest, StableFitCascadesHaveSpheresAndSnapToWholeTexels)
{
    DirectionalShadowCascades out;
    ComputeDirectionalShadowCascades(Input(kShadowProjectionStableFit, 4, 2048, 2048), out);
    EXPECT_EQ(4, out.cascadesDone);
    for (int32_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        const ShadowCascadeInfo& cascade = out.cascades[k];
        ASSERT_TRUE(cascade.valid);
        EXPECT_GT(cascade.sphereRadius, 0.0f);
        EXPECT_FLOAT_EQ(cascade.sphereRadius * cascade.sphereRadius, out.splitSpheres[k].w);
        EXPECT_LE(cascade.farDistance, 50.0f);
        // The camera's place across the light is a whole number of texels
        // on both axes.
        const Vector3f position = cascade.lightView.GetPosition();
        const double across[2] = { Dot(position, cascade.lightView.GetAxisX()) / double(cascade.texelSize.x),
            Dot(position, cascade.lightView.GetAxisY()) / double(cascade.texelSize.y) };
        // The distance to the nearest whole number must stay under a hundredth of a texel: 12.004
        // passes and 12.3 fails. Without the snapping, shadow edges would shimmer as the camera
        // moves.
        for (double texels : across)
            EXPECT_NEAR(0.0, texels - std::round(texels), 1e-2) << texels;
        // This asks only that the sphere's centre lands somewhere in the map, not in a particular
        // tile.
        EXPECT_TRUE(InsideUnit(InMap(out.worldToShadow[k], cascade.sphereCentre), 0.0f, 1.0f));
    }
}

TEST_F(ShadowCascadesTest, NoCastersGiveNoCascade)
{
    DirectionalShadowInput in = Input(kShadowProjectionCloseFit, 2, 2048, 1024);
    // Only the job's bounds are emptied. casterBounds keeps the box from Input, so the test also
    // pins down that empty job bounds are enough to drop the cascades.
    in.jobCasterBounds = MinMaxAABB();
    DirectionalShadowCascades out;
    ComputeDirectionalShadowCascades(in, out);
    for (int32_t k = 0; k < 2; ++k)
    {
        EXPECT_FALSE(out.cascades[k].valid);
        // A dropped cascade must leave an all-zero matrix, compared exactly.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(0.0f, out.worldToShadow[k][i]);
    }
}

TEST_F(ShadowCascadesTest, CastersReachOnlyTheCascadesTheyCanShadow)
{
    const AABB nearBox(Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB farBox(Vector3f(0, 0, 40), Vector3f(0.5f, 0.5f, 0.5f));
    // Centred on the split depth of 16.701 with a half size of 0.5, this box spans about 16.2 to
    // 17.2 and so touches both slices.
    const AABB splitBox(Vector3f(0, 0, 0.3f + 49.7f * 0.33f), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB asideBox(Vector3f(300, 0, 20), Vector3f(0.5f, 0.5f, 0.5f));
    // Each range starts with mask 1, so an expected 2, 3 or 0 can only come from the culling,
    // which rewrites the masks in place. The results keep the order of the boxes.
    auto masks = [](const DirectionalShadowInput& in, const DirectionalShadowCascades& cascades, std::initializer_list<const AABB*> boxes) {
        std::vector<ShadowCasterRange> ranges;
        for (const AABB* box : boxes)
            ranges.push_back(ShadowCasterRange{ box, 0, 1, 0, 1 });
        CullShadowCasterCascades(ranges.data(), int32_t(ranges.size()), cascades, cascades.cascadesDone, in);
        std::vector<uint32_t> out;
        for (const ShadowCasterRange& range : ranges)
            out.push_back(range.cascadeMask);
        return out;
    };
    DirectionalShadowCascades cascades;
    const DirectionalShadowInput two = Input(kShadowProjectionCloseFit, 2, 2048, 1024);
    ComputeDirectionalShadowCascades(two, cascades);
    // Bit k of a mask stands for cascade k: 1 is the near slice, 2 the far one, and 3 both.
    EXPECT_EQ((std::vector<uint32_t>{ 1, 2, 3 }), masks(two, cascades, { &nearBox, &farBox, &splitBox }));

    // One stable-fit cascade: only its sphere, seen along the light, decides.
    const DirectionalShadowInput one = Input(kShadowProjectionStableFit, 1, 1024, 1024);
    // The same output is refilled for every set-up. It must be recomputed before masks is called,
    // which takes the cascade count from it.
    ComputeDirectionalShadowCascades(one, cascades);
    EXPECT_EQ((std::vector<uint32_t>{ 1, 0 }), masks(one, cascades, { &nearBox, &asideBox }));
    // One close-fit cascade leaves the masks as they were.
    const DirectionalShadowInput close = Input(kShadowProjectionCloseFit, 1, 1024, 1024);
    ComputeDirectionalShadowCascades(close, cascades);
    // The stable-fit cascade has just rejected this box, so a mask that stays 1 shows that the
    // call changed nothing, not that the box passed a test.
    std::vector<ShadowCasterRange> untouched = { ShadowCasterRange{ &asideBox, 0, 1, 0, 1 } };
    CullShadowCasterCascades(untouched.data(), 1, cascades, 1, close);
    EXPECT_EQ(1u, untouched[0].cascadeMask);
}
