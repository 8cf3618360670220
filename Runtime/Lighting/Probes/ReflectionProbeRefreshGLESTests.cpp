// A real-time reflection probe refreshed by the frame's off-screen pass on
// the OpenGL ES device: the hidden probe camera renders the six quads of
// the axis colours around the probe into the pooled cube, the finished
// probe's own cube holds them face by face and is what the probe publishes;
// a card captures what lies behind it with the probe's shadow distance;
// pool entries are taken again by their key and let go when the active
// scene changes.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Effects/CubeAxisSceneTestSupport.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"

namespace
{
const int32_t kProbeSide = 32;

// The lighting, noting the quality level's shadow distance at each camera
// cull.
class CullNotingLighting : public LightingModule
{
public:
    void CullLights(Camera& camera, CullResults& results) override
    {
        shadowDistances.push_back(GetQualitySettings().GetCurrent()->shadowDistance);
        LightingModule::CullLights(camera, results);
    }
    std::vector<float> shadowDistances;
};

class ReflectionProbeRefreshOnGLES : public CubeCaptureOnGLES
{
protected:
    void SetUp() override
    {
        CubeCaptureOnGLES::SetUp();
        m_OwnsManager = GetReflectionProbeManager() == nullptr;
        CreateReflectionProbeManager();
        m_Previous = GetLightModule();
        SetLightModule(&m_Lighting);
        QualitySetting level = GetBuiltinQualityLevel(kGoodQualityLevel);
        level.realtimeReflectionProbes = true;
        m_Quality->GetLevels().assign(1, level);
        m_Quality->SetCurrentIndex(0);
        LoadBlitCopyShader();
    }

    void TearDown() override
    {
        m_Probes.clear();
        // The pooled textures go before the device.
        GetReflectionProbeManager()->ReleaseFreeRenderData(true);
        if (m_OwnsManager)
            DestroyReflectionProbeManager();
        SetLightModule(m_Previous);
        CubeCaptureOnGLES::TearDown();
    }

    // An enabled real-time cube probe at the origin clearing to black.
    ReflectionProbe& AddProbe(const char* name, int32_t resolution)
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform" });
        m_Objects.push_back(gameObject->GetInstanceID());
        m_Probes.emplace_back(new ReflectionProbe());
        ReflectionProbe& probe = *m_Probes.back();
        probe.gameObject = gameObject;
        probe.resolution = resolution;
        probe.hdr = false;
        probe.clearFlags = kCameraClearSolidColor;
        probe.backgroundColor = ColorRGBAf(0, 0, 0, 1);
        probe.nearClip = 0.1f;
        probe.farClip = 10.0f;
        GetReflectionProbeManager()->AddProbe(probe);
        return probe;
    }

    // The frame's off-screen pass, which ends in the probes' work.
    static void RenderOffscreenFrame() { GetRenderManager().RenderOffscreenCameras(); }

    ScopedGlobalManager<QualitySettings> m_Quality{ kQualitySettingsSlot, &TypeRecords::QualitySettings };
    CullNotingLighting m_Lighting;
    ILightModule* m_Previous = nullptr;
    bool m_OwnsManager = false;
    std::vector<std::unique_ptr<ReflectionProbe> > m_Probes;
};
}

TEST_F(ReflectionProbeRefreshOnGLES, ARefreshedCubesFacesShowTheSceneInEachDirection)
{
    AddAxisQuads();
    ReflectionProbe& probe = AddProbe("tarvo_probe", kProbeSide);
    GetReflectionProbeManager()->ScheduleRefresh(probe, kReflectionProbeNoTimeSlicing, 0, false);
    RenderOffscreenFrame();
    ASSERT_FALSE(probe.refreshInFlight);
    ASSERT_TRUE(probe.realtimeTextureValid);
    RenderTexture* cube = probe.realtimeTexture;
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(kProbeSide, cube->GetWidth());
    EXPECT_EQ(kTexDimCube, cube->GetDimension());

    for (int32_t face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        ASSERT_TRUE(RenderTexture::SetActive(cube, 0, face, 0, 0));
        std::vector<uint8_t> pixels(size_t(kProbeSide) * kProbeSide * 4);
        ImageReference image(kProbeSide, kProbeSide, kProbeSide * 4, kTexFormatRGBA32, pixels.data());
        ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, kProbeSide, kProbeSide }, image, 0, 0));
        // The fixture copy draws its position unchanged: the blit's 0..1
        // quad covers the upper right quarter of each face.
        ExpectCubeFaceColour(face, pixels, kProbeSide, kProbeSide / 2 + 2, kProbeSide - 2);
    }
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);

    const ReflectionProbeSetData& published = GetReflectionProbeManager()->GetPublishedData();
    ASSERT_EQ(1u, published.data.size());
    EXPECT_EQ(int32_t(cube->GetTextureID()), published.data[0].textureId) << "the probe publishes its finished cube";
    const Camera* camera = GetReflectionProbeManager()->GetCamera();
    ASSERT_NE(nullptr, camera);
    EXPECT_STREQ("Reflection Probes Camera", camera->GetGameObject()->GetName());
    EXPECT_FALSE(camera->GetEnabled());
    EXPECT_EQ(0, GetReflectionProbeRenderDepth());
}

TEST_F(ReflectionProbeRefreshOnGLES, PoolEntriesAreTakenAgainByTheirKeyAndLetGoWhenTheActiveSceneChanges)
{
    ReflectionProbeManager& manager = *GetReflectionProbeManager();
    ReflectionProbe& first = AddProbe("tarvo_first", 16);
    manager.ScheduleRefresh(first, kReflectionProbeNoTimeSlicing, 0, false);
    RenderOffscreenFrame();
    ASSERT_EQ(1u, manager.GetRenderDataPool().size());
    const RenderTexture* pooled = manager.GetRenderDataPool()[0]->textureA;
    EXPECT_TRUE(manager.GetRenderDataPool()[0]->free) << "let go once finished";

    manager.ScheduleRefresh(first, kReflectionProbeNoTimeSlicing, 0, false);
    RenderOffscreenFrame();
    ASSERT_EQ(1u, manager.GetRenderDataPool().size()) << "the same key takes the free entry";
    EXPECT_EQ(pooled, manager.GetRenderDataPool()[0]->textureA);

    ReflectionProbe& second = AddProbe("tarvo_second", 32);
    manager.ScheduleRefresh(second, kReflectionProbeNoTimeSlicing, 0, false);
    RenderOffscreenFrame();
    ASSERT_EQ(2u, manager.GetRenderDataPool().size()) << "another resolution, another key";
    EXPECT_EQ(32, manager.GetRenderDataPool()[1]->textureA->GetWidth());

    GetGlobalCallbacks().activeSceneChanged.Invoke(nullptr, nullptr);
    EXPECT_TRUE(manager.GetRenderDataPool().empty());
}

TEST_F(ReflectionProbeRefreshOnGLES, ACardCapturesWhatLiesBehindItsFaceAndPublishesNothing)
{
    AddAxisQuads();
    ReflectionProbe& card = AddProbe("tarvo_card", kProbeSide);
    card.type = kReflectionProbeCard;
    card.shadowDistance = 7.0f;
    const float shadowDistance = m_Quality->GetCurrent()->shadowDistance;
    GetReflectionProbeManager()->ScheduleRefresh(card, kReflectionProbeNoTimeSlicing, 0, false);
    RenderOffscreenFrame();
    ASSERT_TRUE(card.realtimeTextureValid);
    RenderTexture* capture = card.realtimeTexture;
    ASSERT_NE(nullptr, capture);
    EXPECT_EQ(kTexDim2D, capture->GetDimension());
    EXPECT_EQ(-1, card.dataIndex);
    EXPECT_TRUE(GetReflectionProbeManager()->GetPublishedData().data.empty());
    ASSERT_EQ(1u, m_Lighting.shadowDistances.size());
    EXPECT_EQ(7.0f, m_Lighting.shadowDistances[0]) << "the card's cull saw the probe's shadow distance";
    EXPECT_NE(7.0f, shadowDistance);
    EXPECT_EQ(shadowDistance, m_Quality->GetCurrent()->shadowDistance) << "and it was put back";

    // Facing +Z, the card looks along -Z onto the yellow quad.
    ASSERT_TRUE(RenderTexture::SetActive(capture, 0, 0, 0, 0));
    std::vector<uint8_t> pixels(size_t(kProbeSide) * kProbeSide * 4);
    ImageReference image(kProbeSide, kProbeSide, kProbeSide * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, kProbeSide, kProbeSide }, image, 0, 0));
    ExpectCubeFaceColour(5, pixels, kProbeSide, 0, kProbeSide);
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
}
