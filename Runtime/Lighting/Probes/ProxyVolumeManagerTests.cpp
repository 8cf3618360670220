// Light-probe proxy volumes registered with the manager: their boxes from
// the hierarchy's proxy-volume renderers or a custom size, their grids,
// when they need a refill, the coefficient textures filled on a device that
// draws volumes, and the records the renderers read.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Graphics/TextureArrays/TextureArraysTestSupport.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Lighting/Probes/LightProbeTestSupport.h"
#include "Runtime/Lighting/Probes/LightProbes.h"
#include "Runtime/Lighting/Probes/ProxyVolumeBounds.h"
#include "Runtime/Lighting/Probes/ProxyVolumeManager.h"
#include "Runtime/Lighting/Probes/ProxyVolumeTextures.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Tests/Support/LogSink.h"

namespace
{
class ProxyVolumeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ownsManager = GetProxyVolumeManager() == nullptr;
        CreateProxyVolumeManager();
        manager = GetProxyVolumeManager();
        // A unit cube's corners: renderers of it have bounds of half size 1.
        std::vector<Vector3f> corners;
        for (int32_t i = 0; i < 8; ++i)
            corners.push_back(Vector3f((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f));
        cube.mesh->SetVertices(corners.data(), 8);
        cube.mesh->RecalculateBounds();
    }

    void TearDown() override
    {
        for (LightProbeProxyVolume* volume : volumes)
            manager->RemoveVolume(*volume);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        if (ownsManager)
            DestroyProxyVolumeManager();
    }

    GameObject& MakeObject(const char* name, Transform* parent, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform" });
        objects.push_back(gameObject->GetInstanceID());
        Transform* transform = gameObject->FindTransform();
        if (parent != nullptr)
            transform->SetParent(parent, kWorldPositionStays);
        transform->SetPosition(position);
        return *gameObject;
    }

    // A renderer of the cube on a new object, with the light-probe usage.
    GameObject& MakeRenderer(const char* name, Transform* parent, const Vector3f& position, uint32_t usage)
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform", "MeshRenderer" });
        objects.push_back(gameObject->GetInstanceID());
        gameObject->FindTransform()->SetParent(parent, kWorldPositionStays);
        gameObject->FindTransform()->SetPosition(position);
        MeshRenderer* renderer = static_cast<MeshRenderer*>(gameObject->FindComponentOfType(MeshRenderer::GetStaticTypeRecord()));
        renderer->SetSharedMesh(cube.mesh->GetInstanceID());
        renderer->GetWritablePackedData().SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, usage);
        return *gameObject;
    }

    LightProbeProxyVolume& AddVolume(GameObject& owner)
    {
        volumeStore.emplace_back(new LightProbeProxyVolume());
        LightProbeProxyVolume& volume = *volumeStore.back();
        volume.gameObject = &owner;
        volumes.push_back(&volume);
        manager->AddVolume(volume);
        return volume;
    }

    static void SetCustomSize(LightProbeProxyVolume& volume, const Vector3f& size)
    {
        volume.boundingBoxMode = kProxyVolumeCustomBox;
        for (int32_t axis = 0; axis < 3; ++axis)
            volume.customSize[axis] = size[axis];
    }

    ProxyVolumeManager* manager = nullptr;
    bool ownsManager = false;
    ScopedMesh cube;
    std::vector<int32_t> objects;
    std::vector<std::unique_ptr<LightProbeProxyVolume> > volumeStore;
    std::vector<LightProbeProxyVolume*> volumes;
};

TEST_F(ProxyVolumeTest, GridCellsComeFromTheScaledSizeAtTheDensityOrTheCustomCounts)
{
    const struct
    {
        const char* name;
        float size;
        float scale;
        float density;
        int32_t custom;
        uint32_t cells;
    } cases[] = {
        { "size 10 at density 0.3", 10, 1, 0.3f, -1, 4 },
        { "size 5 at density 1", 5, 1, 1, -1, 4 },
        { "size 100 stores the maximum", 100, 1, 1, -1, 32 },
        { "size 5 scaled by 2 is size 10", 5, 2, 1, -1, 8 },
        { "custom 0 counts as 1", 5, 1, 1, 0, 1 },
        { "custom 7", 5, 1, 1, 7, 7 },
        { "a negative custom count ends at the maximum", 5, 1, 1, -3, 32 },
    };
    GameObject& owner = MakeObject("tarvo_volume", nullptr, Vector3f(0, 0, 0));
    LightProbeProxyVolume& volume = AddVolume(owner);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        owner.FindTransform()->SetLocalScale(Vector3f(c.scale, 1, 1));
        SetCustomSize(volume, Vector3f(c.size, 1, 1));
        volume.probeDensity = c.density;
        volume.resolutionMode = c.custom == -1 ? 0 : 1;
        for (int32_t& count : volume.customResolution)
            count = c.custom;
        manager->Update();
        EXPECT_EQ(c.cells, volume.resolution[0]);
    }
}

TEST_F(ProxyVolumeTest, TheGridReachesTheFacesButAOneCellAxisIsNotStretched)
{
    GameObject& owner = MakeObject("tarvo_volume", nullptr, Vector3f(0, 0, 0));
    LightProbeProxyVolume& volume = AddVolume(owner);
    SetCustomSize(volume, Vector3f(8, 2, 4));
    volume.resolutionMode = 1;
    volume.customResolution[0] = 4;
    volume.customResolution[1] = 1;
    volume.customResolution[2] = 2;
    manager->Update();
    const AABB grid = GetVolumeGridBox(volume);
    EXPECT_FLOAT_EQ(4.0f * 4.0f / 3.0f, grid.m_Extent.x);
    EXPECT_FLOAT_EQ(1.0f, grid.m_Extent.y);
    EXPECT_FLOAT_EQ(4.0f, grid.m_Extent.z);
}

TEST_F(ProxyVolumeTest, BoxesCoverTheActiveHierarchysProxyVolumeRenderers)
{
    GameObject& owner = MakeRenderer("tarvo_volume", nullptr, Vector3f(10, 0, 0), kLightProbeUsageProxyVolume);
    Transform* root = owner.FindTransform();
    MakeRenderer("tarvo_far_child", root, Vector3f(14, 0, 0), kLightProbeUsageProxyVolume);
    // Neither widens the box: blended probes, and an inactive subtree.
    MakeRenderer("tarvo_blended", root, Vector3f(10, 20, 0), kLightProbeUsageBlendProbes);
    GameObject& inactive = MakeRenderer("tarvo_inactive", root, Vector3f(10, -20, 0), kLightProbeUsageProxyVolume);
    inactive.SetActive(false);
    LightProbeProxyVolume& volume = AddVolume(owner);

    volume.boundingBoxMode = kProxyVolumeAutomaticLocal;
    manager->Update();
    EXPECT_EQ(Vector3f(2, 0, 0), volume.box.m_Center) << "local: in the volume's space";
    EXPECT_EQ(Vector3f(3, 1, 1), volume.box.m_Extent);

    volume.boundingBoxMode = kProxyVolumeAutomaticWorld;
    manager->Update();
    EXPECT_EQ(Vector3f(12, 0, 0), volume.box.m_Center);
    EXPECT_EQ(Vector3f(3, 1, 1), volume.box.m_Extent);

    // A custom box not sized yet takes the local box, its centre as origin.
    volume.boundingBoxMode = kProxyVolumeCustomBox;
    manager->Update();
    EXPECT_FLOAT_EQ(6.0f, volume.customSize[0]);
    EXPECT_FLOAT_EQ(2.0f, volume.customOrigin[0]);
    EXPECT_EQ(Vector3f(0, 0, 0), volume.box.m_Center);
    Matrix4x4f toWorld;
    EXPECT_TRUE(GetVolumeLocalToWorld(volume, toWorld));
    EXPECT_EQ(Vector3f(12, 0, 0), toWorld.MultiplyPoint3(Vector3f(0, 0, 0)));
    EXPECT_EQ(Vector3f(0, 0, 0), GetVolumeWorldToLocal(volume).MultiplyPoint3(Vector3f(12, 0, 0)));
}

TEST_F(ProxyVolumeTest, AnEmptyHierarchyGetsAUnitBox)
{
    GameObject& owner = MakeObject("tarvo_volume", nullptr, Vector3f(5, 6, 7));
    LightProbeProxyVolume& volume = AddVolume(owner);
    for (int32_t mode : { kProxyVolumeAutomaticLocal, kProxyVolumeAutomaticWorld })
    {
        SCOPED_TRACE(mode);
        volume.boundingBoxMode = mode;
        manager->Update();
        EXPECT_EQ(mode == kProxyVolumeAutomaticWorld ? Vector3f(5, 6, 7) : Vector3f(0, 0, 0), volume.box.m_Center);
        EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), volume.box.m_Extent);
    }
}

TEST_F(ProxyVolumeTest, AnAutomaticallyRefreshedVolumeIsDirtyOnlyWhenItsBoxGridOrProbesChange)
{
    GameObject& owner = MakeRenderer("tarvo_volume", nullptr, Vector3f(0, 0, 0), kLightProbeUsageProxyVolume);
    LightProbeProxyVolume& automatic = AddVolume(owner);
    GameObject& other = MakeObject("tarvo_every_frame", nullptr, Vector3f(0, 0, 0));
    LightProbeProxyVolume& everyFrame = AddVolume(other);
    everyFrame.refreshMode = kProxyVolumeRefreshEveryFrame;
    manager->Update();
    const struct
    {
        const char* name;
        void (*change)(GameObject& owner, LightProbeProxyVolume& volume);
        bool dirty;
    } steps[] = {
        { "nothing moved", [](GameObject&, LightProbeProxyVolume&) {}, false },
        { "moved", [](GameObject& o, LightProbeProxyVolume&) { o.FindTransform()->SetPosition(Vector3f(3, 0, 0)); }, true },
        { "light probes changed", [](GameObject&, LightProbeProxyVolume&) { GetLightProbesChangedCallbacks().Invoke(); }, true },
        { "a finer grid", [](GameObject&, LightProbeProxyVolume& v) { v.probeDensity = 0.3f; }, true },
        { "more than 32 cells asked", [](GameObject&, LightProbeProxyVolume& v) { v.resolutionMode = 1; v.customResolution[0] = 40; }, true },
        { "still more than 32", [](GameObject&, LightProbeProxyVolume&) {}, true },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        automatic.dirty = everyFrame.dirty = false;
        step.change(owner, automatic);
        manager->Update();
        EXPECT_EQ(step.dirty, automatic.dirty);
        EXPECT_FALSE(everyFrame.dirty) << "only automatic volumes track changes";
    }
}

TEST_F(ProxyVolumeTest, RenderersFindTheirVolumesRecordButNotOnThisDevice)
{
    GameObject& owner = MakeRenderer("tarvo_volume", nullptr, Vector3f(0, 0, 0), kLightProbeUsageProxyVolume);
    GameObject& second = MakeRenderer("tarvo_second", nullptr, Vector3f(0, 0, 0), kLightProbeUsageProxyVolume);
    GameObject& without = MakeRenderer("tarvo_without", nullptr, Vector3f(0, 0, 0), kLightProbeUsageProxyVolume);
    AddVolume(owner);
    AddVolume(second);
    manager->Update();

    LightingModule lighting;
    const auto rendererOf = [](GameObject& gameObject) -> const BaseRenderer& {
        return *static_cast<MeshRenderer*>(gameObject.FindComponentOfType(MeshRenderer::GetStaticTypeRecord()));
    };
    EXPECT_EQ(0, lighting.FindProxyVolumeIndex(rendererOf(owner)));
    EXPECT_EQ(1, lighting.FindProxyVolumeIndex(rendererOf(second)));
    EXPECT_EQ(-1, lighting.FindProxyVolumeIndex(rendererOf(without)));
    // No light probes, and a device of a kind that draws no volumes.
    EXPECT_FALSE(lighting.IsProxyVolumeRenderingEnabled());

    dynamic_array<ProxyVolumeRenderRecord> copied;
    lighting.CopyProxyVolumeRecords(copied);
    ASSERT_EQ(2u, copied.size());
    const ProxyVolumeRenderRecord fallback = GetDefaultProxyVolumeRenderRecord();
    for (const ProxyVolumeRenderRecord& record : copied)
    {
        EXPECT_EQ(fallback.textureId, record.textureId) << "no coefficients: the default record";
        EXPECT_TRUE(record.localSpace);
    }

    manager->RemoveVolume(*volumes[0]);
    manager->Update();
    EXPECT_EQ(0, lighting.FindProxyVolumeIndex(rendererOf(second))) << "the later volume moved up";
    EXPECT_EQ(1u, manager->GetRenderRecords().size());
}

// A device of kind 17 with 3D textures that keeps every volume upload, the
// scene's light probes (the test object's one tetrahedron, probe p holding
// coefficient i as (i + 1) (p + 1)) and the graphics tier's proxy volumes
// on: the manager fills.
class ProxyVolumeFillTest : public ProxyVolumeTest
{
protected:
    void SetUp() override
    {
        ProxyVolumeTest::SetUp();
        device.SetRenderer(kGfxRendererOpenGLCore);
        caps->has3DTextures = true;
        caps->npotSupport = 1;
        caps->supportsTextureFormat[kTexFormatARGBFloat] = 1;
        probes = static_cast<TestLightProbeObject*>(Object::Produce(TestLightProbeObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        for (int32_t p = 0; p < 4; ++p)
            for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
                probes->coefficients[p * kLightProbeCoefficientCount + i] = float((i + 1) * (p + 1));
        lightmaps->m_LightProbes = PPtr<Object>(probes->GetInstanceID());
        for (TierGraphicsSettings* tier : { &graphics->m_TierSettings_Tier1, &graphics->m_TierSettings_Tier2, &graphics->m_TierSettings_Tier3 })
            tier->enableLPPV = true;
    }

    void TearDown() override
    {
        ProxyVolumeTest::TearDown();
        // The textures go with their volumes, while the device is there.
        volumeStore.clear();
        DestroySingleObject(probes);
    }

    // A custom box of 0.2 around (0.2, 0.2, 0.2), inside the tetrahedron,
    // with the custom counts.
    LightProbeProxyVolume& AddBoxVolume(uint32_t x, uint32_t y, uint32_t z)
    {
        GameObject& owner = MakeObject("tarvo_volume", nullptr, Vector3f(0.2f, 0.2f, 0.2f));
        LightProbeProxyVolume& volume = AddVolume(owner);
        SetCustomSize(volume, Vector3f(0.2f, 0.2f, 0.2f));
        volume.resolutionMode = 1;
        volume.customResolution[0] = int32_t(x);
        volume.customResolution[1] = int32_t(y);
        volume.customResolution[2] = int32_t(z);
        return volume;
    }

    const BlockUploadRecordingDevice::Upload* LastVolumeUpload() const
    {
        for (auto it = device.uploads.rbegin(); it != device.uploads.rend(); ++it)
            if (std::string(it->kind) == "volume")
                return &*it;
        return nullptr;
    }

    BlockUploadRecordingDevice device;
    ScopedGraphicsCaps caps;
    ScopedGlobalManager<LightmapSettings> lightmaps{ 27, &TypeRecords::LightmapSettings };
    ScopedGlobalManager<GraphicsSettings> graphics{ kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings };
    TestLightProbeObject* probes = nullptr;
};

TEST_F(ProxyVolumeFillTest, EveryCellsFourTexelsHoldTheProbesAtItsSampleRotatedWithoutTheFourFloatFormat)
{
    // 128 cells: two jobs of 64.
    const uint32_t rx = 4, ry = 2, rz = 16;
    LightProbeProxyVolume& volume = AddBoxVolume(rx, ry, rz);
    for (bool rotated : { false, true })
    {
        SCOPED_TRACE(rotated ? "rotated" : "as computed");
        caps->supportsTextureFormat[kTexFormatARGBFloat] = rotated ? 0 : 1;
        caps->supportsTextureFormat[kTexFormatRGBAFloat] = 1;
        volume.dirty = true;
        manager->Update();
        ASSERT_TRUE(manager->IsEnabled());
        const BlockUploadRecordingDevice::Upload* upload = LastVolumeUpload();
        ASSERT_NE(nullptr, upload);
        EXPECT_EQ(int32_t(4 * rx), upload->width);
        EXPECT_EQ(int32_t(ry), upload->height);
        EXPECT_EQ(int32_t(rz), upload->depth);
        EXPECT_EQ(int32_t(kTexFormatARGBFloat), upload->format);
        ASSERT_GE(upload->bytes.size(), size_t(4 * rx * ry * rz) * 16);
        const float* texels = reinterpret_cast<const float*>(upload->bytes.data());

        // The outer samples reach the box faces, 0.1 and 0.3 on each axis.
        for (uint32_t z = 0; z < rz; ++z)
            for (uint32_t y = 0; y < ry; ++y)
                for (uint32_t x = 0; x < rx; ++x)
                {
                    const Vector3f at(0.1f + 0.2f * float(x) / float(rx - 1), 0.1f + 0.2f * float(y) / float(ry - 1),
                        0.1f + 0.2f * float(z) / float(rz - 1));
                    // Weights (x, y, z, rest); probe p scales by p + 1.
                    const float scale = at.x + 2 * at.y + 3 * at.z + 4 * (1 - at.x - at.y - at.z);
                    float expected[4][4];
                    for (int32_t c = 0; c < 3; ++c)
                    {
                        const float base = float(9 * c);
                        const float values[4] = { (base + 4) * scale, (base + 2) * scale, (base + 3) * scale, -6 * scale };
                        for (int32_t i = 0; i < 4; ++i)
                            expected[c][i] = values[rotated ? (i + 3) & 3 : i];
                    }
                    for (int32_t i = 0; i < 4; ++i)
                        expected[3][i] = 1.0f;
                    const uint32_t rowStart = (z * ry + y) * 4 * rx;
                    for (uint32_t t = 0; t < 4; ++t)
                        for (int32_t i = 0; i < 4; ++i)
                            ASSERT_NEAR(expected[t][i], texels[size_t(rowStart + t * rx + x) * 4 + size_t(i)], 1e-3f)
                                << "cell " << x << "," << y << "," << z << " texel " << t << " component " << i;
                }

        const ProxyVolumeRenderRecord& record = manager->GetRenderRecords()[0];
        const Texture3D* current = GetCurrentVolumeTexture(volume);
        ASSERT_NE(nullptr, current);
        EXPECT_EQ(int32_t(current->GetTextureID()), record.textureId);
        EXPECT_EQ(upload->texture, current->GetTextureID()) << "the filled texture is the current one";
        EXPECT_FLOAT_EQ(1.0f / float(4 * rx), record.texelSizeX);
        EXPECT_TRUE(record.localSpace);
        EXPECT_FLOAT_EQ(0.1f * float(rz) / float(rz - 1), record.gridBox.m_Extent.z);
        EXPECT_STREQ("LPPV_SHCoefficients", current->GetName());
    }
}

TEST_F(ProxyVolumeFillTest, AnAutomaticVolumeIsFilledOnceAndAgainOnlyAfterLightProbesChange)
{
    LightProbeProxyVolume& automatic = AddBoxVolume(2, 2, 2);
    LightProbeProxyVolume& everyFrame = AddBoxVolume(2, 2, 2);
    everyFrame.refreshMode = kProxyVolumeRefreshEveryFrame;
    // The frame's renderer update reaches the manager through the light
    // seam; each fill switches to the other texture.
    ILightModule* previous = GetLightModule();
    LightingModule lighting;
    SetLightModule(&lighting);
    int32_t automaticFills = 0, everyFrameFills = 0;
    const auto update = [&] {
        const int32_t before[2] = { automatic.currentTexture, everyFrame.currentTexture };
        UpdateAllRenderers();
        automaticFills += automatic.currentTexture != before[0] ? 1 : 0;
        everyFrameFills += everyFrame.currentTexture != before[1] ? 1 : 0;
    };
    for (int32_t frame = 0; frame < 3; ++frame)
        update();
    EXPECT_EQ(1, automaticFills);
    EXPECT_EQ(3, everyFrameFills);
    GetLightProbesChangedCallbacks().Invoke();
    update();
    update();
    EXPECT_EQ(2, automaticFills);
    EXPECT_EQ(5, everyFrameFills);
    SetLightModule(previous);
    EXPECT_NE(automatic.shTextures[0].GetInstanceID(), automatic.shTextures[1].GetInstanceID());
}

TEST_F(ProxyVolumeFillTest, AGridOfOtherThanPowerOfTwoSidesFillsOnlyWhereTheDeviceTakesThem)
{
    const struct
    {
        const char* name;
        int32_t npotSupport;
        bool filled;
    } cases[] = {
        { "the device takes any side", 1, true },
        { "powers of two only", 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        caps->npotSupport = c.npotSupport;
        device.uploads.clear();
        // Seven cells: a texture 28 wide.
        LightProbeProxyVolume& volume = AddBoxVolume(7, 1, 1);
        LogCapture capture;
        manager->Update();
        if (!c.filled)
            capture.ExpectMessage("NPOT Texture3D is not supported (28x1x1)", kLogTypeError);
        manager->Update();
        manager->Update();
        EXPECT_EQ(c.filled, LastVolumeUpload() != nullptr);
        const ProxyVolumeRenderRecord& record = manager->GetRenderRecords().back();
        if (c.filled)
        {
            EXPECT_EQ(28, LastVolumeUpload()->width);
            EXPECT_FLOAT_EQ(1.0f / 28.0f, record.texelSizeX);
        }
        else
        {
            EXPECT_EQ(GetDefaultProxyVolumeRenderRecord().textureId, record.textureId) << "no texture: the default record";
            EXPECT_EQ(nullptr, GetCurrentVolumeTexture(volume));
        }
        manager->RemoveVolume(volume);
    }
}
}
