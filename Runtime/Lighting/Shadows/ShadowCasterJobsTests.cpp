// The caster culling jobs: each light's lists and bounds equal one pass of
// the same tests over the whole of each scene part, with one worker and
// with eight (their ranges split differently); shadows-only nodes are
// casters, lightmapped ones are not for a mixed light.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Lighting/Culling/ShadowCasterCulling.h"
#include "Runtime/Lighting/Shadows/ShadowCasterJobs.h"
#include "Runtime/Lighting/Shadows/ShadowCasterPlanes.h"
#include "Runtime/Lighting/Shadows/ShadowCullSetup.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/SceneNodeCulling.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/RendererSceneEntry.h"

namespace
{
class TarvoCasterJobRenderer : public BaseRenderer
{
public:
    // Its local bounds, which the spot filter also tests, fill the spot
    // light's cone.
    explicit TarvoCasterJobRenderer(uint16_t lightmap) : BaseRenderer(kRendererTypeCanvasBatch)
    {
        GetWritablePackedData().lightmapIndex = lightmap;
        GetWritableTransformInfo().worldMatrix.SetIdentity();
        GetWritableTransformInfo().localBounds = AABB(Vector3f(-5, 0, 20), Vector3f(5, 5, 5));
    }
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int32_t) const override { return 0; }
};

const uint32_t kCastOff = 0, kCastOn = 1, kShadowsOnly = 3;

// Two scene parts of nodes spread in front of and around a camera at the
// origin looking down +z; every fifth node lightmapped.
struct CasterScene
{
    TarvoCasterJobRenderer plain{ 0xFFFF };
    TarvoCasterJobRenderer lightmapped{ 4 };
    std::vector<RendererSceneEntry> nodes[2];
    std::vector<AABB> bounds[2];
    CameraLightList lights{ kMemTempAlloc };

    CasterScene()
    {
        const int32_t counts[2] = { 20000, 5000 };
        for (int32_t p = 0; p < 2; ++p)
            for (int32_t i = 0; i < counts[p]; ++i)
            {
                RendererSceneEntry entry{};
                entry.renderer = i % 5 == 0 ? &lightmapped : &plain;
                entry.layer = i % 3;
                const uint32_t modes[4] = { kCastOff, kCastOn, kShadowsOnly, kCastOn };
                entry.bits = modes[i % 4] << kSceneEntryShadowCastingShift;
                nodes[p].push_back(entry);
                const float x = float((i * 37) % 160) - 80.0f, y = float((i * 11) % 40) - 20.0f, z = float((i * 53) % 140) - 40.0f;
                bounds[p].push_back(AABB(Vector3f(x, y, z), Vector3f(0.5f, 0.5f, 0.5f)));
            }
        // A mixed directional light from above, a point light and a spot
        // light in front.
        AddLight(kLightTypeDirectional, Vector3f(0, 10, 0), Vector3f(0, -1, 0.2f), 10, 4);
        AddLight(kLightTypePoint, Vector3f(5, 0, 20), Vector3f(0, 0, 1), 15, 1);
        AddLight(kLightTypeSpot, Vector3f(-5, 0, 0), Vector3f(0, 0, 1), 40, 1);
    }
    ~CasterScene() { lights.Clear(); }

    void AddLight(int32_t type, const Vector3f& position, const Vector3f& forward, float range, int32_t lightmapping)
    {
        SharedLightData* data = CreateSharedLightData(kMemRenderer);
        ResetLightData(*data);
        data->m_Type = type;
        data->m_Range = range;
        data->m_SpotAngle = 50;
        data->m_BakingOutput.lightmappingMask = lightmapping;
        const Vector3f z = Normalize(forward);
        const Vector3f x = Normalize(Cross(std::fabs(z.y) > 0.9f ? Vector3f(0, 0, 1) : Vector3f(0, 1, 0), z));
        data->localToWorld.SetPositionAndOrthoNormalBasis(position, x, Cross(z, x), z);
        InvertMatrix4x4(data->localToWorld, data->worldToLocal);
        RefreshLightData(*data);
        CameraLight light = {};
        light.lightData = data;
        light.type = type;
        light.cullingMask = ~0u;
        light.boundingSphere = Vector4f(position.x, position.y, position.z, range);
        lights.lights.push_back(light);
    }

    SceneCullingParameters Parameters() const
    {
        SceneCullingParameters parameters;
        parameters.cullingMask = ~0u;
        for (int32_t p = 0; p < 2; ++p)
            parameters.parts[p] = RendererScenePart{ bounds[p].data(), nodes[p].data(), int32_t(nodes[p].size()) };
        return parameters;
    }
};

// Per light: each part's caster indices, then the bounds' corners.
typedef std::vector<std::vector<float>> CasterRecord;

CasterRecord CullCasters(const ShadowCullData& data, const CasterScene& scene, int32_t workers)
{
    DestroyJobSystem();
    CreateJobQueue("Tarvo Job System", "Worker Thread", workers);
    const SceneCullingParameters parameters = scene.Parameters();
    ShadowCullingOutput output;
    output.cullData = &data;
    output.lights = &scene.lights;
    output.sceneParameters = &parameters;
    output.wantBounds = true;
    output.entries.resize(3);
    for (int32_t i = 0; i < 3; ++i)
        output.entries[size_t(i)].lightIndex = i;
    ScheduleDirectionalShadowCasterCulling(1, output);
    ScheduleLocalShadowCasterCulling(1, 3, output);
    CasterRecord record;
    for (LightShadowCasters& entry : output.entries)
    {
        WaitForShadowCasters(entry);
        for (int32_t p = 0; p < 2; ++p)
            record.emplace_back(entry.casters[p].indices, entry.casters[p].indices + entry.casters[p].count);
        const MinMaxAABB& b = entry.casterBounds;
        record.push_back({ b.m_Min.x, b.m_Min.y, b.m_Min.z, b.m_Max.x, b.m_Max.y, b.m_Max.z });
    }
    return record;
}

// The same tests in one pass over each whole part, on this thread.
CasterRecord CullCastersInOnePass(const ShadowCullData& data, const CasterScene& scene)
{
    const SceneCullingParameters camera = scene.Parameters();
    CasterRecord record;
    for (int32_t l = 0; l < 3; ++l)
    {
        const CameraLight& light = scene.lights.lights[size_t(l)];
        LightShadowCasters entry;
        SetupLightShadowCullingParameters(light, data, camera, entry);
        ShadowCasterCullingContext context;
        context.shadow = &data;
        context.excludeLightmapped = ExcludesLightmappedCasters(*light.lightData, false);
        context.layerMask = light.cullingMask & data.cullingMask;
        context.lightSphere = light.boundingSphere;
        MinMaxAABB all;
        for (int32_t p = 0; p < 2; ++p)
        {
            const int32_t count = int32_t(scene.nodes[p].size());
            std::vector<float> kept;
            for (int32_t i = 0; i < count; ++i)
            {
                const AABB& box = scene.bounds[p][size_t(i)];
                const RendererSceneEntry& node = scene.nodes[p][size_t(i)];
                int32_t index = i;
                CullingIndexList one{ &index, 1, 0 };
                FilterNodesByPlanes(entry.cullingParameters, scene.bounds[p].data(), one);
                FilterNodesByLayerLodAndDistance(entry.cullingParameters, scene.nodes[p].data(), scene.bounds[p].data(), one);
                if (one.count == 0 || !IsShadowCaster(context, node, box))
                    continue;
                if (light.type == kLightTypePoint)
                {
                    FilterShadowCastersInSphere(context, scene.nodes[p].data(), scene.bounds[p].data(), one);
                    if (one.count == 0)
                        continue;
                }
                if (light.type == kLightTypeSpot)
                {
                    // The spot filter reads the renderer's transform too:
                    // here only the light's square pyramid out to its
                    // range, widened by a box's reach.
                    const Matrix4x4f& toWorld = light.lightData->localToWorld;
                    const Vector3f apart = box.m_Center - toWorld.GetPosition();
                    const float depth = Dot(apart, toWorld.GetAxisZ());
                    const float reach = (depth + 1.0f) * std::tan(light.lightData->m_SpotAngle * 0.5f * 3.14159265f / 180.0f) + 1.0f;
                    if (depth < -1.0f || depth > light.lightData->m_Range + 1.0f || std::fabs(Dot(apart, toWorld.GetAxisX())) > reach
                        || std::fabs(Dot(apart, toWorld.GetAxisY())) > reach)
                        continue;
                }
                kept.push_back(float(i));
                all.Encapsulate(box.GetMin());
                all.Encapsulate(box.GetMax());
            }
            record.push_back(kept);
        }
        record.push_back({ all.m_Min.x, all.m_Min.y, all.m_Min.z, all.m_Max.x, all.m_Max.y, all.m_Max.z });
    }
    return record;
}

class ShadowCasterJobsDeathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Camera = CreateGameObject("tarvo_caster_camera", { "Transform", "Camera" });
        Camera& camera = *static_cast<Camera*>(m_Camera->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetFov(60.0f);
        camera.SetNear(0.3f);
        camera.SetFar(100.0f);
        camera.SetAspect(1.0f);
        SetupShadowCullData(camera, nullptr, 0, nullptr, false, data, 50.0f);
    }
    void TearDown() override { DestroyObjectImmediate(m_Camera); }

    ShadowCullData data;

private:
    GameObject* m_Camera = nullptr;
};

// The jobs with one and eight workers against one pass, and what the
// lists must hold.
bool CastersAgree(const ShadowCullData& data)
{
    const CasterScene scene;
    const CasterRecord one = CullCasters(data, scene, 1);
    const CasterRecord eight = CullCasters(data, scene, 8);
    const CasterRecord pass = CullCastersInOnePass(data, scene);
    // The directional light's lists and bounds are the one pass's;
    // the point light's too; the spot light's lie within its reach.
    bool same = one == eight;
    for (size_t i = 0; i < 6 && same; ++i)
        same = one[i] == pass[i];
    bool spotInside = true;
    for (size_t p = 6; p < 8; ++p)
        for (float index : one[p])
            spotInside = spotInside && std::find(pass[p].begin(), pass[p].end(), index) != pass[p].end();
    // Shadows-only nodes (i % 4 == 2) cast; lightmapped ones (i % 5
    // == 0) do not for the mixed sun but do for the real-time point.
    bool shadowsOnly = false, lightmappedSun = false, lightmappedPoint = false;
    for (float index : one[0])
    {
        shadowsOnly = shadowsOnly || int(index) % 4 == 2;
        lightmappedSun = lightmappedSun || int(index) % 5 == 0;
    }
    for (float index : one[3])
        lightmappedPoint = lightmappedPoint || int(index) % 5 == 0;
    const bool found = one[0].size() > 100 && !one[3].empty() && !one[6].empty();
    return same && spotInside && shadowsOnly && !lightmappedSun && lightmappedPoint && found;
}
}

// Changing the job queue is one-way for the process: a fresh one runs it.
TEST_F(ShadowCasterJobsDeathTest, ListsAndBoundsWithOneAndEightWorkersEqualOnePassOverTheParts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exit(CastersAgree(data) ? 0 : 1), testing::ExitedWithCode(0), "");
}
