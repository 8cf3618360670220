// The reflection-probe manager without a device: refreshes queued once,
// refused for disabled probes and from inside the task processing, spread
// over frames by their slicing, held while the quality level turns real-time
// probes off or the GI's lighting is not ready; the texture a probe's mode
// gives, its resolution limits, and the published probe data.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Lighting/Lights/LightTestSupport.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Lighting/Sky/SkyboxDrawing.h"
#include "Runtime/Lighting/Probes/ReflectionProbeBlending.h"
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/EnlightenModule.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Gives each test a manager, one quality level with real-time probes on, and helpers to add probes
// and run frames. No render device is set up by the fixture.
class ReflectionProbeManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered before the create call, which does nothing when a manager exists; TearDown
        // then destroys only a manager made here.
        ownsManager = GetReflectionProbeManager() == nullptr;
        CreateReflectionProbeManager();
        manager = GetReflectionProbeManager();
        QualitySetting level = GetBuiltinQualityLevel(kGoodQualityLevel);
        // Must be on, or ProcessTasks returns false at once and no queued task would run.
        level.realtimeReflectionProbes = true;
        // Leaves a single level, so index 0 is the current one and tests can switch the setting
        // through GetLevels()[0].
        quality->GetLevels().assign(1, level);
        quality->SetCurrentIndex(0);
    }

    void TearDown() override
    {
        probes.clear();
        // Objects are kept by instance ID, so one already destroyed during a test resolves to null
        // and is skipped.
        for (int32_t id : objects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        if (ownsManager)
            DestroyReflectionProbeManager();
    }

    // An enabled real-time probe refreshed by script on a new object.
    ReflectionProbe& AddProbe(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform" });
        objects.push_back(gameObject->GetInstanceID());
        gameObject->FindTransform()->SetPosition(position);
        // Held by pointer: the vector may grow without moving the probe, so earlier references and
        // the manager's raw pointers stay valid.
        probes.emplace_back(new ReflectionProbe());
        ReflectionProbe& probe = *probes.back();
        probe.gameObject = gameObject;
        manager->AddProbe(probe);
        return probe;
    }

    // Frames of task processing until a probe finishes (at most limit).
    int32_t FramesUntilFinished(int32_t limit)
    {
        // Counts from 1, so the answer is the number of ProcessTasks calls made; -1 means none
        // finished within the limit.
        for (int32_t frame = 1; frame <= limit; ++frame)
            if (manager->ProcessTasks())
                return frame;
        return -1;
    }

    ReflectionProbeManager* manager = nullptr;
    bool ownsManager = false;
    ScopedGlobalManager<QualitySettings> quality{ kQualitySettingsSlot, &TypeRecords::QualitySettings };
    std::vector<int32_t> objects;
    std::vector<std::unique_ptr<ReflectionProbe> > probes;
};

// A GI module whose lighting is ready when told, and which may run a step
// when asked.
class ReadinessGI : public IEnlighten
{
public:
    // Registers itself for its own lifetime, so a local in a test body replaces the GI module
    // until that scope ends.
    ReadinessGI() { SetIEnlighten(this); }
    ~ReadinessGI() override { SetIEnlighten(nullptr); }
    // ProcessTasks calls this after it has stopped accepting tasks, which lets whenAsked act from
    // inside the processing.
    bool IsGILightingReady() override
    {
        if (whenAsked)
            whenAsked();
        return ready;
    }
    bool ready = true;
    std::function<void()> whenAsked;
};

TEST_F(ReflectionProbeManagerTest, ARefreshInFlightIsQueuedOnceAndADisabledProbeIsRefused)
{
    ReflectionProbe& probe = AddProbe("tarvo_probe");
    const int32_t first = manager->ScheduleRefresh(probe, kReflectionProbeAllFacesAtOnce, 0, false);
    const size_t queued = manager->GetQueuedTaskCount();
    EXPECT_EQ(3u, queued) << "faces, filter, finish";
    // The unforced repeat returns the stored render ID and leaves the count at 3.
    EXPECT_EQ(first, manager->ScheduleRefresh(probe, kReflectionProbeAllFacesAtOnce, 0, false));
    EXPECT_EQ(queued, manager->GetQueuedTaskCount()) << "in flight: not queued again";
    // Forcing adds a second set behind the first, which stays queued: 3 + 3 = 6.
    manager->ScheduleRefresh(probe, kReflectionProbeAllFacesAtOnce, 0, true);
    EXPECT_EQ(2 * queued, manager->GetQueuedTaskCount()) << "forced";

    ReflectionProbe& disabled = AddProbe("tarvo_disabled");
    manager->RemoveProbe(disabled);
    EXPECT_EQ(2 * queued, manager->GetQueuedTaskCount()) << "the disabled probe took none";
    // A value that shows the refused call hands back the probe's old render ID instead of writing
    // the current frame.
    disabled.renderId = 17;
    LogCapture capture;
    EXPECT_EQ(17, manager->ScheduleRefresh(disabled, kReflectionProbeNoTimeSlicing, 0, false));
    capture.ExpectMessage("Attempting to update a disabled Reflection Probe. Action will be ignored.", kLogTypeWarning);
    // The refusal comes before any state is written, so neither flag may change.
    EXPECT_FALSE(disabled.refreshRequested);
    EXPECT_FALSE(disabled.refreshInFlight);
    EXPECT_EQ(2 * queued, manager->GetQueuedTaskCount());
}

TEST_F(ReflectionProbeManagerTest, SlicingSpreadsARefreshOverFramesOneTaskAFrame)
{
    const struct
    {
        const char* name;
        int32_t slicing;
        // Equals the number of tasks queued, since one sliced task runs per call; the unsliced
        // refresh is a single immediate task.
        int32_t frames;
    } cases[] = {
        { "individual faces: six faces, filter, finish", kReflectionProbeIndividualFaces, 8 },
        { "all faces at once, filter, finish", kReflectionProbeAllFacesAtOnce, 3 },
        { "no time slicing: the next frame", kReflectionProbeNoTimeSlicing, 1 },
    };
    ReflectionProbe& probe = AddProbe("tarvo_probe");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reset for each case, so the check below proves that this refresh made the texture valid
        // and not the one before.
        probe.realtimeTextureValid = false;
        // Unforced, which works because the previous case's finish cleared the in-flight flag.
        manager->ScheduleRefresh(probe, c.slicing, 0, false);
        EXPECT_TRUE(probe.refreshInFlight);
        // The limit of 10 lies above the longest case, 8, so a refresh that hangs gives -1 instead
        // of looping on.
        EXPECT_EQ(c.frames, FramesUntilFinished(10));
        EXPECT_FALSE(probe.refreshInFlight);
        EXPECT_FALSE(probe.refreshRequested);
        EXPECT_TRUE(probe.realtimeTextureValid);
        EXPECT_EQ(0u, manager->GetQueuedTaskCount());
    }
}

TEST_F(ReflectionProbeManagerTest, TasksWaitWhileRealtimeProbesAreOffOrAnOnAwakeProbesLightingIsNotReady)
{
    ReflectionProbe& probe = AddProbe("tarvo_probe");
    manager->ScheduleRefresh(probe, kReflectionProbeAllFacesAtOnce, 0, false);
    quality->GetLevels()[0].realtimeReflectionProbes = false;
    // Called twice to show that the tasks are neither run nor dropped, however many frames pass.
    EXPECT_FALSE(manager->ProcessTasks());
    EXPECT_FALSE(manager->ProcessTasks());
    EXPECT_EQ(3u, manager->GetQueuedTaskCount()) << "real-time probes off: nothing runs";
    quality->GetLevels()[0].realtimeReflectionProbes = true;
    // The full 3 frames are still needed, so the blocked calls made no progress.
    EXPECT_EQ(3, FramesUntilFinished(10));

    ReadinessGI gi;
    gi.ready = false;
    ReflectionProbe& onAwake = AddProbe("tarvo_on_awake");
    onAwake.refreshMode = kReflectionProbeOnAwake;
    probe.refreshMode = kReflectionProbeViaScripting;
    // Queued ahead of the scripted probe, to show that a waiting task does not hold up those
    // behind it.
    manager->ScheduleRefresh(onAwake, kReflectionProbeNoTimeSlicing, 0, false);
    manager->ScheduleRefresh(probe, kReflectionProbeNoTimeSlicing, 0, false);
    EXPECT_TRUE(manager->ProcessTasks()) << "the scripted probe does not wait";
    EXPECT_FALSE(probe.refreshInFlight);
    EXPECT_TRUE(onAwake.refreshInFlight);
    // The task left is the on-awake probe's, carried over in the waiting list.
    EXPECT_EQ(1u, manager->GetQueuedTaskCount());
    gi.ready = true;
    // The kept task runs as soon as the lighting is ready, with no new request.
    EXPECT_TRUE(manager->ProcessTasks());
    EXPECT_FALSE(onAwake.refreshInFlight);
}

TEST_F(ReflectionProbeManagerTest, ARefreshScheduledWhileTasksRunIsRefused)
{
    ReflectionProbe& probe = AddProbe("tarvo_probe");
    probe.refreshMode = kReflectionProbeOnAwake;
    ReflectionProbe& other = AddProbe("tarvo_other");
    ReadinessGI gi;
    // The GI is asked while the tasks run, as a probe render would be.
    gi.whenAsked = [&] { manager->ScheduleRefresh(other, kReflectionProbeNoTimeSlicing, 0, false); };
    // Scheduled before the processing starts, while tasks are still accepted; it gives
    // ProcessTasks something to run.
    manager->ScheduleRefresh(probe, kReflectionProbeNoTimeSlicing, 0, false);
    LogCapture capture;
    manager->ProcessTasks();
    capture.ExpectMessage("Reflection Probe 'tarvo_other' cannot schedule a refresh at this point. Recursive rendering has been detected.",
        kLogTypeWarning);
    // A refused request must leave the probe idle, or later unforced requests would be taken as
    // already in flight.
    EXPECT_FALSE(other.refreshInFlight);
    gi.whenAsked = nullptr;
    // The first probe's task has run and the other's was refused, so both queues are empty.
    EXPECT_EQ(0u, manager->GetQueuedTaskCount());
    manager->ScheduleRefresh(other, kReflectionProbeNoTimeSlicing, 0, false);
    EXPECT_EQ(1u, manager->GetQueuedTaskCount()) << "accepted again after the tasks";
}

TEST_F(ReflectionProbeManagerTest, AProbesTextureComesFromItsModeAndItsSideWithinTheLimits)
{
    ReflectionProbe& probe = AddProbe("tarvo_probe");
    // Plain numbers serve as the instance IDs, because GetTexture answers the ID and needs no
    // loaded texture.
    probe.bakedTexture = 101;
    probe.customBakedTexture = 202;
    const struct
    {
        int32_t mode;
        // The real-time case expects 0 because nothing has been rendered yet; mode 3 is outside
        // the known modes and also logs an error.
        int32_t texture;
    } modes[] = { { kReflectionProbeBaked, 101 }, { kReflectionProbeCustom, 202 }, { kReflectionProbeRealtime, 0 }, { 3, 0 } };
    for (const auto& m : modes)
    {
        SCOPED_TRACE(m.mode);
        probe.mode = m.mode;
        LogCapture capture;
        EXPECT_EQ(m.texture, probe.GetTexture());
        if (m.mode == 3)
            capture.ExpectMessage("Unknown probe mode: 3", kLogTypeError);
    }

    const struct
    {
        int32_t asked;
        // Both limits are inclusive: 16 and 2048 come back unchanged without a warning, while 8
        // rises to 16 and 4096 falls to 2048.
        int32_t side;
        const char* warning;
    } sides[] = {
        { 8, 16, "The minimum cubemap resolution is 16. The reflection probe 'tarvo_probe' will use this resolution instead when baking the cubemap." },
        { 4096, 2048, "The maximum cubemap resolution is 2048. The reflection probe 'tarvo_probe' will use this resolution instead when baking the cubemap." },
        { 16, 16, nullptr },
        { 2048, 2048, nullptr },
    };
    for (const auto& s : sides)
    {
        SCOPED_TRACE(s.asked);
        LogCapture capture;
        EXPECT_EQ(s.side, ClampReflectionProbeResolution(s.asked, probe));
        if (s.warning != nullptr)
            capture.ExpectMessage(s.warning, kLogTypeWarning);
        // Counts the messages as well, so an in-range size that logs anything fails.
        EXPECT_EQ(s.warning != nullptr ? 1u : 0u, capture.GetMessages().size());
    }
}

TEST_F(ReflectionProbeManagerTest, CubeProbesArePublishedAfterTheDefaultBlendAndCardsAreNot)
{
    // Set explicitly, since a manager that existed before the test may hold another default.
    manager->SetDefaultReflection(0, 1.0f);
    manager->RebuildProbeData();
    // A reference to the manager's own data, so the checks after the second rebuild see the new
    // contents.
    const ReflectionProbeSetData& published = manager->GetPublishedData();
    EXPECT_TRUE(published.data.empty());
    EXPECT_TRUE(published.bounds.empty());
    EXPECT_EQ(int32_t(GetBlackCubeTextureID()), published.defaultBlend.slots[0].textureId) << "no default reflection: the black cube";
    EXPECT_EQ(0.0f, published.defaultBlend.blend);

    // Added before the cube, so the cube's index of 0 proves that the card took no slot.
    ReflectionProbe& card = AddProbe("tarvo_card");
    card.type = kReflectionProbeCard;
    ReflectionProbe& cube = AddProbe("tarvo_cube", Vector3f(5, 0, 0));
    cube.boxOffset = Vector3f(0, 1, 0);
    // The negative side checks that the extent uses the absolute size: |-4| / 2 = 2.
    cube.boxSize = Vector3f(-4, 2, 6);
    cube.importance = 7;
    manager->RebuildProbeData();
    ASSERT_EQ(1u, published.data.size());
    EXPECT_EQ(-1, card.dataIndex);
    EXPECT_EQ(0, cube.dataIndex);
    // The position (5, 0, 0) plus the box offset (0, 1, 0).
    EXPECT_EQ(Vector3f(5, 1, 0), published.bounds[0].m_Center);
    EXPECT_EQ(Vector3f(2, 1, 3), published.bounds[0].m_Extent);
    EXPECT_EQ(int32_t(GetBlackCubeTextureID()), published.data[0].textureId) << "not rendered yet";
    EXPECT_EQ(cube.GetInstanceID(), published.data[0].probeInstanceId);

    // A renderer on the cube probe's object samples it explicitly.
    AABB bounds(Vector3f(1, 2, 3), Vector3f(1, 1, 1)), out;
    int32_t index = -1, importance = -1;
    EXPECT_TRUE(GetProbeSource(cube.gameObject->FindTransform(), bounds, out, index, importance));
    EXPECT_EQ(0, index);
    EXPECT_EQ(7, importance);
    // An explicit probe leaves the bounds where they were, although their centre is far from the
    // probe.
    EXPECT_EQ(bounds.m_Center, out.m_Center);
    // The card's object has no published cube probe, so the bounds' centre moves to its transform,
    // which sits at the origin.
    EXPECT_FALSE(GetProbeSource(card.gameObject->FindTransform(), bounds, out, index, importance));
    EXPECT_EQ(-1, index);
    EXPECT_EQ(Vector3f(0, 0, 0), out.m_Center) << "moved to the transform";
}

TEST_F(ReflectionProbeManagerTest, TheSkyboxTakesNoSunColourWhileAProbeRenders)
{
    TestLightObjects lights;
    // Without a sun set, the main directional light is the sun.
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 1), [](SharedLightData& data) { data.m_Color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f); });
    ScopedGlobalManager<RenderSettings> settings{ 26, &TypeRecords::RenderSettings };
    // Without a sun the colour could be zero for that reason alone, and the check inside the scope
    // would prove nothing.
    ASSERT_NE(nullptr, settings->GetSun());
    RecordingGfxDevice device;
    int32_t lightColor = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("_LightColor0", &lightColor));
    const auto skyboxSunColour = [&] {
        // Filled with nines first, so a zero result must have been written by the skybox setup and
        // is not a leftover.
        device.GetBuiltinParamValues().GetWritableVector(lightColor) = Vector4f(9, 9, 9, 9);
        SetupSkyboxLighting(device);
        return device.GetBuiltinParamValues().GetVector(lightColor);
    };
    EXPECT_GT(skyboxSunColour().x, 0.0f);
    {
        // Counts one probe render until the closing brace, so the checks after it see the depth
        // back at 0 and the sun colour restored.
        const ReflectionProbeRenderScope rendering;
        EXPECT_EQ(1, GetReflectionProbeRenderDepth());
        EXPECT_EQ(Vector4f(0, 0, 0, 0), skyboxSunColour());
    }
    EXPECT_EQ(0, GetReflectionProbeRenderDepth());
    EXPECT_GT(skyboxSunColour().x, 0.0f);
}
}
