// Light-probe proxy volumes registered with the manager: their boxes from
// the hierarchy's proxy-volume renderers or a custom size, their grids,
// when they need a refill, and the records the renderers read.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Probes/LightProbes.h"
#include "Runtime/Lighting/Probes/ProxyVolumeBounds.h"
#include "Runtime/Lighting/Probes/ProxyVolumeManager.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"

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
}
