// Culling groups: the registry's slot moves, the per-camera pass over the
// groups (visibility against the camera's planes, distance bands, the
// beyond-last-band rule, another camera's groups) and the events the
// script side receives, first the spheres that became visible, then the
// rest; and a camera's own cull running the pass.
#include <gtest/gtest.h>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Lighting/CullingGroups/CullingGroup.h"
#include "Runtime/Lighting/CullingGroups/CullingGroupCulling.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Scripts/Engine/Rendering/CullingGroup.h"

namespace
{
    constexpr int32_t kCamera = 7;

    // One plane: x >= 0 is inside.
    CullingParameters HalfSpaceParameters()
    {
        CullingParameters parameters;
        parameters.cullingPlanes[0] = Plane(Vector3f(1, 0, 0), 0);
        parameters.cullingPlaneCount = 1;
        return parameters;
    }

    // A native group with its script object, whose delegate writes each
    // event as index * 1000 + previous state, then current state in hex.
    struct TestGroup
    {
        TestGroup(std::vector<Vector4f> inSpheres, std::vector<uint32_t>& log, int32_t camera = kCamera, std::vector<uint8_t> initial = {})
            : spheres(std::move(inSpheres))
        {
            script = New<TarvoEngine::CullingGroup>();
            std::vector<uint32_t>* events = &log;
            script->set_onStateChanged(TarvoEngine::CullingGroup::StateChanged::FromLambda([events](TarvoEngine::CullingGroupEvent e) {
                events->push_back(uint32_t(e.m_Index) * 0x10000u + uint32_t(e.m_PrevState) * 0x100u + e.m_ThisState);
            }));
            native.scriptObject.AcquireStrong(ToScriptingObject(script.GetObject()));
            native.targetCamera = camera;
            native.spheres = spheres.data();
            native.sphereCount = int32_t(spheres.size());
            native.states.resize_initialized(spheres.size(), 0);
            native.previousStates.resize_initialized(spheres.size(), 0);
            for (size_t i = 0; i < initial.size(); ++i)
                native.states[i] = native.previousStates[i] = initial[i];
            RegisterCullingGroup(native, true);
        }
        void Bands(std::vector<float> thresholds, bool visibleBeyond)
        {
            for (float t : thresholds)
                native.bandThresholds.push_back(Vector4f(t, t, t, t));
            native.visibleBeyondLastBand = visibleBeyond;
        }
        std::vector<uint8_t> States() const { return std::vector<uint8_t>(native.states.begin(), native.states.end()); }

        std::vector<Vector4f> spheres;
        Ref<TarvoEngine::CullingGroup> script;
        CullingGroup native;
    };

    class CullingGroupTest : public ::testing::Test
    {
    protected:
        CullingGroupTest() { CreateCullingGroupRegistry(); }
        ~CullingGroupTest() override { DestroyCullingGroupRegistry(); }

        void Process(const CullingParameters& parameters = HalfSpaceParameters())
        {
            ProcessCullingGroups(*GetCullingGroupRegistry(), parameters, kCamera, JobFence());
        }

        ScriptFrameScope frame;
        std::vector<uint32_t> events;
    };
}

TEST_F(CullingGroupTest, RemovingAGroupFromTheMiddleMovesTheLastOneIn)
{
    CullingGroup a, b, c;
    RegisterCullingGroup(a, true);
    RegisterCullingGroup(b, true);
    RegisterCullingGroup(c, true);
    RegisterCullingGroup(b, true);
    EXPECT_EQ(1, b.registryIndex) << "registering twice keeps the first slot";
    RegisterCullingGroup(b, false);
    const CullingGroupRegistry& registry = *GetCullingGroupRegistry();
    ASSERT_EQ(2u, registry.size());
    EXPECT_EQ(&c, registry[1]);
    EXPECT_EQ(1, c.registryIndex);
    EXPECT_EQ(-1, b.registryIndex);
    RegisterCullingGroup(b, false);
    EXPECT_EQ(2u, registry.size()) << "unregistering an unregistered group does nothing";
    {
        CullingGroup d;
        RegisterCullingGroup(d, true);
    }
    EXPECT_EQ(2u, registry.size()) << "a destroyed group leaves the registry";
}

// Each case: spheres, bands (none when empty), the beyond-last-band rule,
// the target camera; the states after the pass and the events sent.
TEST_F(CullingGroupTest, ThePassSetsVisibilityAndBandsAndReportsChanges)
{
    struct Case
    {
        const char* name;
        std::vector<Vector4f> spheres;
        std::vector<float> thresholds;
        bool visibleBeyond;
        int32_t camera;
        std::vector<uint8_t> initial;
        std::vector<uint8_t> states;
        std::vector<uint32_t> events;
    };
    const Case cases[] = {
        { "visibility: inside, outside, crossing the plane", { { 5, 0, 0, 1 }, { -5, 0, 0, 1 }, { -0.5f, 0, 0, 1 } }, {}, true, kCamera, {},
            { 0x80, 0x00, 0x80 }, { 0x00000080, 0x00020080 } },
        // value = |c|² - r²: -3, 16, 64, 400 against 4, 25, 100.
        { "three bands, beyond them invisible though inside", { { 1, 0, 0, 2 }, { 4, 0, 0, 0 }, { 8, 0, 0, 0 }, { 20, 0, 0, 0 } }, { 4, 25, 100 }, false, kCamera,
            {}, { 0x80, 0x81, 0x82, 0x03 }, { 0x00000080, 0x00010081, 0x00020082, 0x00030003 } },
        { "beyond the bands stays visible without the rule", { { 20, 0, 0, 0 } }, { 4, 25, 100 }, true, kCamera, {}, { 0x83 }, { 0x00000083 } },
        { "a negative value is band 0", { { 0.5f, 0, 0, 3 } }, { 0, 1 }, true, kCamera, { 0x01 }, { 0x80 }, { 0x00000180 } },
        { "another camera's group keeps its bands, clears visibility, sends nothing", { { 8, 0, 0, 0 }, { 1, 0, 0, 0 } }, { 4, 25, 100 }, true, 99,
            { 0x82, 0x80 }, { 0x02, 0x00 }, {} },
        { "another camera's group without bands only loses visibility", { { 5, 0, 0, 1 } }, {}, true, 99, { 0x80 }, { 0x00 }, {} },
        // Sphere 0 leaves the view, sphere 1 enters it, both in band 2: the
        // entering one is reported first.
        { "becoming visible is reported before becoming invisible", { { -8, 0, 0, 0 }, { 8, 0, 0, 0 } }, { 4, 25, 100 }, true, kCamera, { 0x82, 0x02 },
            { 0x02, 0x82 }, { 0x00010282, 0x00008202 } },
        { "unchanged states send nothing", { { 5, 0, 0, 1 } }, {}, true, kCamera, { 0x80 }, { 0x80 }, {} },
    };
    for (const Case& c : cases)
    {
        events.clear();
        TestGroup group(c.spheres, events, c.camera, c.initial);
        if (!c.thresholds.empty())
            group.Bands(c.thresholds, c.visibleBeyond);
        Process();
        EXPECT_EQ(c.states, group.States()) << c.name;
        EXPECT_EQ(c.events, events) << c.name;
        if (c.camera == kCamera)
        {
            EXPECT_EQ(c.states, std::vector<uint8_t>(group.native.previousStates.begin(), group.native.previousStates.end())) << c.name << ": reported";
        }
    }
}

// Groups of 700 and 300 spheres cut into several jobs: every sphere gets its
// own test, the bands come from the reference transform when it resolves.
TEST_F(CullingGroupTest, ManySpheresAcrossJobsAndTheReferenceTransform)
{
    std::vector<Vector4f> wide, near;
    for (int32_t i = 0; i < 700; ++i)
        wide.push_back(Vector4f(float(i % 7) - 3.5f, 0, 0, 0));
    for (int32_t i = 0; i < 300; ++i)
        near.push_back(Vector4f(10, 0, 0, 0));
    TestGroup first(wide, events), second(near, events);
    GameObject* anchor = CreateGameObject("Reference", { "Transform" });
    anchor->FindTransform()->SetPosition(Vector3f(10, 0, 0));
    second.Bands({ 1 }, false);
    second.native.referencePoint = Vector3f(100, 0, 0);
    second.native.referenceTransform = anchor->FindTransform();
    Process();
    for (int32_t i = 0; i < 700; ++i)
        ASSERT_EQ(wide[i].x >= 0 ? 0x80 : 0x00, first.native.states[i]) << i;
    for (int32_t i = 0; i < 300; ++i)
        ASSERT_EQ(0x80, second.native.states[i]) << "band 0 around the transform, not the stored point: " << i;
    DestroyObjectImmediate(anchor);
}

// A delegate that disposes of its own group ends that group's sending; the
// pass goes on with the next group.
TEST_F(CullingGroupTest, AGroupDisposedByItsDelegateStopsSending)
{
    std::vector<uint32_t> other;
    CullingGroup* doomed = NewWithLabel<CullingGroup>(kMemCulling);
    std::vector<Vector4f> spheres = { { 5, 0, 0, 0 }, { -5, 0, 0, 0 } };
    Ref<TarvoEngine::CullingGroup> script = New<TarvoEngine::CullingGroup>();
    int32_t calls = 0;
    script->set_onStateChanged(TarvoEngine::CullingGroup::StateChanged::FromLambda([&calls, doomed](TarvoEngine::CullingGroupEvent) {
        ++calls;
        DestroyCullingGroup(doomed);
    }));
    doomed->scriptObject.AcquireStrong(ToScriptingObject(script.GetObject()));
    doomed->targetCamera = kCamera;
    doomed->spheres = spheres.data();
    doomed->sphereCount = 2;
    doomed->states.resize_initialized(2, 0);
    doomed->previousStates.resize_initialized(2, 0x80);
    RegisterCullingGroup(*doomed, true);
    TestGroup next({ { 5, 0, 0, 0 } }, other);
    Process();
    EXPECT_EQ(1, calls) << "only the first pass's event reached the delegate";
    EXPECT_EQ(std::vector<uint32_t>{ 0x00000080 }, other);
    EXPECT_EQ(1u, GetCullingGroupRegistry()->size());
}

// The camera's own cull runs the pass through the light seam with its
// frustum: a sphere in front of the camera is visible, one behind it not.
TEST_F(CullingGroupTest, ACameraCullRunsThePassForItsGroups)
{
    LightingModule lighting;
    ILightModule* previous = GetLightModule();
    SetLightModule(&lighting);
    GameObject* cameraObject = CreateGameObject("Camera", { "Transform", "Camera" });
    cameraObject->FindTransform()->SetPosition(Vector3f(0, 0, -10));
    Camera& camera = *static_cast<Camera*>(cameraObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
    TestGroup group({ { 0, 0, 0, 1 }, { 0, 0, -30, 1 } }, events, camera.GetInstanceID());
    CullResults results;
    camera.Cull(results, 0);
    EXPECT_EQ((std::vector<uint8_t>{ 0x80, 0x00 }), group.States());
    EXPECT_EQ(std::vector<uint32_t>{ 0x00000080 }, events);
    SetLightModule(previous);
    DestroyObjectImmediate(cameraObject);
}
