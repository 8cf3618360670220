// The halo pass on a recording device: which halos a camera draws, in how
// many batches, and their strips' colours and shape.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Effects/EffectsTestSupport.h"
#include "Runtime/Rendering/Effects/Halos.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"

namespace
{
// Runs Camera::RenderHalos on a recording device and reads the vertex bytes its jobs wrote, or
// calls GetHaloColor and WriteHaloVertices directly. Halos are pushed straight into the
// process-wide list, not added through light handles. That list outlives each test, so the fixture
// empties it on both sides and the looping tests also empty it between cases.
class HalosTest : public EffectsTest
{
protected:
    HalosTest()
    {
        m_HaloShader = AddNamedShader("Hidden/Halo");
        settings->m_LightHalo.m_Shader = ShaderPPtr(m_HaloShader->GetInstanceID());
        GetHaloList().clear();
    }
    ~HalosTest() override
    {
        GetHaloList().clear();
        DestroyMaterialsOf(m_HaloShader);
    }

    // The handle stays 0, so no light handle refers to the entry, and the view position is left
    // for RenderHalos or the test to fill.
    static HaloEntry Halo(const Vector3f& position, float radius, uint32_t layers = 1)
    {
        HaloEntry halo = {};
        halo.position = position;
        halo.color = ColorRGBA32(200, 100, 50, 255);
        halo.radius = radius;
        halo.layerMask = layers;
        return halo;
    }
    // The halos drawn per batch.
    std::vector<size_t> Batches() const
    {
        // A halo takes 21 vertices of 24 bytes, 504 in all, so a full batch of 64 is 32256 bytes.
        std::vector<size_t> halos;
        for (const std::vector<uint8_t>& job : device.filledJobs)
            halos.push_back(job.size() / (sizeof(HaloVertex) * kHaloVertexCount));
        return halos;
    }

    Shader* m_HaloShader = nullptr;
    ScopedGlobalManager<GraphicsSettings> settings{ kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings };
};
}

TEST_F(HalosTest, OnlyHalosInTheCullingMaskAndFarEnoughInFrontAreDrawnInBatchesOf64)
{
    struct Case
    {
        const char* name;
        std::vector<HaloEntry> halos;
        std::vector<size_t> batches;
    };
    // The camera at the origin looks down +z in the world.
    const std::vector<HaloEntry> sixtyFive(65, Halo(Vector3f(0, 0, 10), 1.0f));
    const Case cases[] = {
        { "layer outside the mask", { Halo(Vector3f(0, 0, 10), 1.0f, 2) }, {} },
        { "behind the camera", { Halo(Vector3f(0, 0, -10), 1.0f) }, {} },
        { "nearer than its radius", { Halo(Vector3f(0, 0, 0.9f), 1.0f) }, {} },
        { "one in front", { Halo(Vector3f(0, 0, 10), 1.0f), Halo(Vector3f(0, 0, 10), 1.0f, 2) }, { 1 } },
        { "65 visible", sixtyFive, { 64, 1 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera& camera = AddCamera();
        // Only bit 0 is set, so halos with layer mask 2 are masked out: 2 & 1 is 0.
        camera.SetCullingMask(1);
        GetHaloList().clear();
        for (const HaloEntry& halo : c.halos)
            GetHaloList().push_back(halo);
        device.filledJobs.clear();
        CullResults results;
        camera.RenderHalos(results, *ShaderPassContext::GetGlobal(), camera.GetWorldToCameraMatrix());
        // Skipped halos must leave no empty batch behind, so the cases with nothing visible expect
        // no job at all.
        EXPECT_EQ(c.batches, Batches());
    }
}

TEST_F(HalosTest, AReplacementShaderRenderDrawsNoHalos)
{
    Camera& camera = AddCamera();
    // Far enough ahead and in layer 1, like the halo drawn in the batch test, so the replacement
    // shader is what stops it.
    GetHaloList().push_back(Halo(Vector3f(0, 0, 10), 1.0f));
    CullResults results;
    results.replacementShader = AddNamedShader("Fixture/Replacement");
    camera.RenderHalos(results, *ShaderPassContext::GetGlobal(), camera.GetWorldToCameraMatrix());
    EXPECT_TRUE(device.filledJobs.empty());
}

TEST_F(HalosTest, AHaloNearerThanTwiceItsRadiusFades)
{
    struct Case
    {
        float z;
        int32_t f;
    };
    // f = floor(-255 z / r - 255 + 0.5) + 1, for radius 2.
    const Case cases[] = { { -4.0f, 256 }, { -10.0f, 256 }, { -3.0f, 129 }, { -2.4f, 52 } };
    // At z = -4, exactly twice the radius, no fade applies yet; 256 stands for that because (200 *
    // 256) >> 8 is 200 again. At -2.4 the sum is 306 - 255 + 0.5 = 51.5, floored to 51, plus 1.
    for (const Case& c : cases)
    {
        const HaloEntry halo = Halo(Vector3f(0, 0, 0), 2.0f);
        const ColorRGBA32 color = GetHaloColor(halo, c.z, false);
        const int32_t f = c.f;
        EXPECT_EQ(uint8_t((200 * f) >> 8), color.r) << c.z;
        EXPECT_EQ(uint8_t((50 * f) >> 8), color.b) << c.z;
        EXPECT_EQ(uint8_t((255 * f) >> 8), color.a) << c.z;
    }
}

TEST_F(HalosTest, TheStripAlternatesTheNearerCentreWithTheBorderFromTheLeftMiddleRound)
{
    HaloEntry halo = Halo(Vector3f(0, 0, 0), 2.0f);
    // Set by hand because WriteHaloVertices reads the view position and never the world position.
    halo.viewPosition = Vector3f(1, 1, -10);
    HaloVertex v[kHaloVertexCount];
    WriteHaloVertices(halo, false, v);
    const float border[9][2] = { { -1, 0 }, { -1, -1 }, { 0, -1 }, { 1, -1 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { -1, 1 }, { -1, 0 } };
    for (int32_t i = 0; i < kHaloVertexCount; ++i)
    {
        SCOPED_TRACE(i);
        // Vertices 0 and 20 repeat the centre so that strips join.
        const bool centre = i % 2 == 1 || i == 0 || i == 20;
        if (centre)
        {
            EXPECT_EQ(Vector3f(1, 1, -10 + 0.333f * 2), v[i].position);
            EXPECT_EQ(0.5f, v[i].uv[0]);
            continue;
        }
        // Even vertices from 2 to 18 map to border points 0 to 8; both ends are the left middle,
        // which closes the ring.
        const float* corner = border[(i - 2) / 2];
        EXPECT_EQ(Vector3f(1 + 2 * corner[0], 1 + 2 * corner[1], -10), v[i].position);
        EXPECT_EQ(0.5f + 0.5f * corner[0], v[i].uv[0]);
        EXPECT_EQ(0.5f + 0.5f * corner[1], v[i].uv[1]);
    }
}

TEST_F(HalosTest, AStereoCameraDrawsTheStripsInWorldSpaceFacingIt)
{
    // Lets each case choose whether the screen reports stereo output, which decides the space the
    // strips end up in.
    class StereoScreen : public TarvoFixedScreen
    {
    public:
        bool GetStereoscopicOutput() const override { return stereo; }
        bool stereo = false;
    };
    struct Case
    {
        bool stereo;
        // The strip's first vertex: the centre moved 0.333 x 2 towards the camera.
        Vector3f centre;
    };
    // The camera 5 along x looks down +z; the halo is 10 in front of it.
    const Case cases[] = { { false, Vector3f(0, 0, -10 + 0.666f) }, { true, Vector3f(5, 0, 10 - 0.666f) } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stereo);
        StereoScreen screen;
        screen.stereo = c.stereo;
        SetScreenManager(&screen);
        Camera& camera = AddCamera(0.0f, Vector3f(5, 0, 0));
        GetHaloList().clear();
        // Relative to the camera this is (0, 0, -10) in view space, so both cases describe the
        // same halo and differ only in the space of the result.
        GetHaloList().push_back(Halo(Vector3f(5, 0, 10), 2.0f));
        device.filledJobs.clear();
        CullResults results;
        camera.RenderHalos(results, *ShaderPassContext::GetGlobal(), camera.GetWorldToCameraMatrix());
        // Fatal, because the next line reads the first job's bytes.
        ASSERT_EQ(1u, device.filledJobs.size());
        const HaloVertex& first = *reinterpret_cast<const HaloVertex*>(device.filledJobs[0].data());
        EXPECT_NEAR(c.centre.x, first.position.x, 1e-4f);
        EXPECT_NEAR(c.centre.y, first.position.y, 1e-4f);
        EXPECT_NEAR(c.centre.z, first.position.z, 1e-4f);
        // The screen is local to this turn of the loop, so the fixture's own screen goes back in
        // before it is destroyed.
        SetScreenManager(&m_Screen);
    }
}
