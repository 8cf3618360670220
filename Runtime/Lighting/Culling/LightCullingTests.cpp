// Light culling for one camera: which lights take part, how spot and point
// lights are tested against the planes and fade, their screen rectangles,
// the callbacks' lights and the list's order and counts.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include "Runtime/Lighting/Culling/LightCulling.h"
#include "Runtime/Lighting/Culling/LightCullingTestSupport.h"
#include "Runtime/Lighting/Culling/PerObjectLightCulling.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Lights/LightTestSupport.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Tests/Support/LogSink.h"

namespace
{
const float kRoot2 = std::sqrt(2.0f);

class LightCullingTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectImmediate(gameObject);
    }

    // A light facing along forward at the position.
    SharedLightData& MakeLight(int32_t type, const Vector3f& position, const Vector3f& forward = Vector3f(0, 0, 1), float range = 2, float intensity = 1)
    {
        return m_Lights.Add(type, position, forward, [&](SharedLightData& data) {
            data.m_Range = range;
            data.m_SpotAngle = 60;
            data.m_Intensity = intensity;
        });
    }

    TestLightObjects m_Lights;
    std::vector<GameObject*> m_GameObjects;
};

// The callbacks' lights: one spot light and one point light, each given in
// its own call.
SharedLightData* s_CallbackLights[2];

void AddCallbackLight(void* camera, void* context, void* customList, void* countSlot, int32_t type)
{
    (void)camera, (void)context;
    SharedLightData* light = s_CallbackLights[type == kLightTypeSpot ? 0 : 1];
    CameraLight record = {};
    light->Retain();
    record.lightData = light;
    record.type = type;
    record.visible = true;
    record.fadeWeight = 1;
    static_cast<dynamic_array<CameraLight>*>(customList)->push_back(record);
    ++*static_cast<int32_t*>(countSlot);
}

// Where a point light sits outside the left plane only, by distance.
Vector3f OutsideLeftPlane(float distance) { return Vector3f(-50 - distance * kRoot2, 0, 50); }
}

// Forty spot and point lights in one cull (three culling jobs): fading by
// distance outside the planes, a spot light whose cone lies behind the near
// plane, area lights and callbacks' lights, the order and the counts.
TEST_F(LightCullingTest, SpotAndPointLightsAreCulledFadedAndOrdered)
{
    const LightCullingContext context = MakeCameraContext();
    SharedLightData& weakSun = MakeLight(kLightTypeDirectional, Vector3f(), Vector3f(0, -1, 0), 2, 0.5f);
    SharedLightData& sun = MakeLight(kLightTypeDirectional, Vector3f(), Vector3f(0, -1, 0), 2, 1.0f);
    SharedLightData& fadingPoint = MakeLight(kLightTypePoint, OutsideLeftPlane(3));
    MakeLight(kLightTypePoint, OutsideLeftPlane(4));
    MakeLight(kLightTypeArea, Vector3f(0, 0, 10));
    SharedLightData& behindNear = MakeLight(kLightTypeSpot, Vector3f(0, 0, 0.8f), Vector3f(0, 0, -1), 1);
    SharedLightData& point = MakeLight(kLightTypePoint, Vector3f(0, 0, 10));
    std::vector<SharedLightData*> spots, points;
    for (int32_t i = 0; i < 35; ++i)
    {
        const int32_t type = i % 2 == 0 ? kLightTypeSpot : kLightTypePoint;
        SharedLightData& light = MakeLight(type, Vector3f(float(i - 17), 0, 40), Vector3f(0, 0, 1), 1);
        (type == kLightTypeSpot ? spots : points).push_back(&light);
    }
    SharedLightData* callbackSpot = CreateSharedLightData(kMemRenderer);
    SharedLightData* callbackPoint = CreateSharedLightData(kMemRenderer);
    s_CallbackLights[0] = callbackSpot;
    s_CallbackLights[1] = callbackPoint;
    GetGlobalCallbacks().lightCullingPass.Register(&AddCallbackLight);

    CameraLightList active(kMemTempAlloc);
    CullCameraLights(context, active);
    GetGlobalCallbacks().lightCullingPass.Unregister(&AddCallbackLight);

    std::vector<const SharedLightData*> expected = { &sun, &weakSun };
    expected.insert(expected.end(), spots.begin(), spots.end());
    expected.push_back(callbackSpot);
    expected.push_back(&point);
    expected.insert(expected.end(), points.begin(), points.end());
    expected.push_back(callbackPoint);
    expected.push_back(&behindNear);
    expected.push_back(&fadingPoint);
    std::vector<const SharedLightData*> listed;
    for (const CameraLight& light : active.lights)
        listed.push_back(light.lightData);
    EXPECT_EQ(expected, listed);
    EXPECT_TRUE(active.hasMainLight);
    EXPECT_EQ(2, active.directionalCount);
    EXPECT_EQ(int32_t(spots.size()) + 1, active.visibleSpotCount);
    EXPECT_EQ(int32_t(points.size()) + 2, active.visiblePointCount);
    EXPECT_EQ(1, active.fadingSpotCount);
    EXPECT_EQ(1, active.fadingPointCount);

    const CameraLight& behind = active.lights[active.lights.size() - 2];
    EXPECT_FLOAT_EQ(1, behind.fadeWeight);
    EXPECT_TRUE(behind.fading);
    EXPECT_FALSE(behind.visible);
    const CameraLight& fading = active.lights.back();
    EXPECT_NEAR(0.5f, fading.fadeWeight, 1e-5f);
    EXPECT_EQ(Rectf(), fading.screenRects[0]);

    // The point light's cube, from z 8 to 12 and x, y within 2: its nearest
    // face projects to a quarter of the view each way.
    const CameraLight& cube = active.lights[size_t(2 + spots.size() + 1)];
    ASSERT_EQ(&point, cube.lightData);
    EXPECT_NEAR(0.375f, cube.screenRects[0].x, 1e-5f);
    EXPECT_NEAR(0.375f, cube.screenRects[0].y, 1e-5f);
    EXPECT_NEAR(0.25f, cube.screenRects[0].width, 1e-5f);
    EXPECT_NEAR(0.25f, cube.screenRects[0].height, 1e-5f);
    EXPECT_EQ(AABB(Vector3f(0, 0, 10), Vector3f(2, 2, 2)), cube.bounds);
    EXPECT_FALSE(cube.reachesNearPlane);

    // Each holder keeps its own reference: the list's go with it.
    const int32_t held = point.GetRefCount();
    active.Clear();
    EXPECT_EQ(held - 1, point.GetRefCount());
    ReleaseSharedLightData(callbackSpot);
    ReleaseSharedLightData(callbackPoint);
}

// A light of no known type is reported each time it is gathered and left
// out; without lights the list stays empty.
TEST_F(LightCullingTest, UnknownTypesAreReportedAndNoLightsGiveAnEmptyList)
{
    const LightCullingContext context = MakeCameraContext();
    CameraLightList active(kMemTempAlloc);
    CullCameraLights(context, active);
    EXPECT_TRUE(active.lights.empty());
    EXPECT_FALSE(active.hasMainLight);

    MakeLight(9, Vector3f(0, 0, 10));
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        LogCapture log;
        CullCameraLights(context, active);
        EXPECT_TRUE(log.ExpectMessage("Unsupported light type", kLogTypeError)) << pass;
        EXPECT_TRUE(active.lights.empty());
    }
}

// A camera's own view: a light in front of it is visible on screen, one
// behind it is left out.
TEST_F(LightCullingTest, ACameraSeesTheLightsInFrontOfIt)
{
    GameObject* cameraObject = CreateGameObject("Camera", { "Transform", "Camera" });
    m_GameObjects.push_back(cameraObject);
    cameraObject->FindTransform()->SetPosition(Vector3f(0, 0, -10));
    Camera& camera = *static_cast<Camera*>(cameraObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
    const SharedLightData& ahead = MakeLight(kLightTypePoint, Vector3f(0, 0, 0));
    MakeLight(kLightTypePoint, Vector3f(0, 0, -20));
    CullResults results;
    camera.CalculateCullingParameters(results.sceneCullParameters);
    CullLightsForCamera(camera, results);
    ASSERT_TRUE(results.hasVisibleLights);
    const CameraLightList& lights = *GetCulledLights(results);
    ASSERT_EQ(1u, lights.lights.size());
    EXPECT_EQ(&ahead, lights.lights[0].lightData);
    EXPECT_TRUE(lights.lights[0].visible);
    EXPECT_GT(lights.lights[0].screenRects[0].width, 0.0f);
}

namespace
{
// What a cull and the per-object lists hand on, field by field.
struct CulledLightsRecord
{
    std::vector<const SharedLightData*> lights;
    std::vector<float> values;
    std::vector<int32_t> runs;
    std::vector<uint32_t> offsets;

    bool operator==(const CulledLightsRecord&) const = default;
};

CulledLightsRecord CullWithWorkers(int32_t workers, const LightCullingContext& context, const std::vector<RenderNode>& nodes)
{
    DestroyJobSystem();
    CreateJobQueue("Tarvo Job System", "Worker Thread", workers);
    CulledLightsRecord record;
    CameraLightList active(kMemTempAlloc);
    CullCameraLights(context, active);
    for (const CameraLight& light : active.lights)
    {
        record.lights.push_back(light.lightData);
        const Rectf& rect = light.screenRects[0];
        record.values.insert(record.values.end(), { light.fadeWeight, float(light.visible), float(light.fading), rect.x, rect.y, rect.width, rect.height });
    }
    dynamic_array<SharedRendererSceneLight> list(kMemTempJobAlloc);
    dynamic_array<uint32_t> offsets(kMemTempJobAlloc);
    JobFence fence;
    SchedulePerObjectLightCulling(0, nodes.data(), int32_t(nodes.size()), active, PerObjectLightResult{ &fence, &list, &offsets });
    WaitForJobFence(fence);
    for (const SharedRendererSceneLight& entry : list)
    {
        record.runs.push_back(entry.lightIndex);
        record.values.push_back(entry.key);
    }
    record.offsets.assign(offsets.begin(), offsets.end());
    record.values.push_back(float(GetWorkerThreadCount()));
    return record;
}

class LightCullingDeathTest : public LightCullingTest
{
};
}

// The split follows the worker count (4 culling jobs against 13, 4
// per-object jobs against 16); what comes out does not. Changing the job
// queue is one-way for the process, so it runs in a fresh one.
TEST_F(LightCullingDeathTest, OneAndEightWorkersGiveTheSameLightsAndRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const LightCullingContext context = MakeCameraContext();
    MakeLight(kLightTypeDirectional, Vector3f(), Vector3f(0, -1, 0));
    for (int32_t i = 0; i < 200; ++i)
    {
        // Some inside the view, some fading beside it, some beyond reach.
        const float x = float(i % 100) - 50.0f;
        MakeLight(i % 3 == 0 ? kLightTypeSpot : kLightTypePoint, Vector3f(x, float(i / 100), 40), Vector3f(0, 0, 1), 1.5f + float(i % 4));
    }
    std::vector<RenderNode> nodes;
    for (int32_t i = 0; i < 400; ++i)
    {
        RenderNode node{};
        const Vector3f position(float(i % 80) - 40.0f, 0.5f, 40.0f + float(i / 80));
        node.transform.worldMatrix.SetTranslate(position);
        node.transform.worldBounds = AABB(position, Vector3f(0.25f, 0.25f, 0.25f));
        node.data.lightmapIndex = 0xFFFF;
        node.data.dynamicLightmapIndex = 0xFFFF;
        nodes.push_back(node);
    }
    EXPECT_EXIT(
        {
            CulledLightsRecord one = CullWithWorkers(1, context, nodes);
            CulledLightsRecord eight = CullWithWorkers(8, context, nodes);
            const bool counted = one.values.back() == 1.0f && eight.values.back() == 8.0f;
            one.values.pop_back();
            eight.values.pop_back();
            const bool lit = one.lights.size() > 100 && one.runs.size() > 400;
            exit(counted && lit && one == eight ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
