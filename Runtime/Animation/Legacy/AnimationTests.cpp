// The legacy Animation component: building its states, playing and
// cross-fading them, the queue, the manager's lists, the network records
// and the stored culling type.
#include <gtest/gtest.h>
#include <limits>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Legacy/AnimationManager.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Modules/AnimationStateNetworkProvider.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace LegacyComponentTests
{
class LegacyAnimationTest : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the manager
    // without a check.
    void SetUp() override { ASSERT_NE(nullptr, GetAnimationManager()); }

    // A legacy clip over [0, length], named.
    AnimationClip* MakeClip(const char* name, float length = 1.0f, bool legacy = true)
    {
        AnimationClip* clip = m_Objects.Make<AnimationClip>();
        clip->SetName(name);
        clip->m_Legacy = legacy;
        FloatCurve curve;
        const Keyframe keys[] = { Keyframe(0.0f, 0.0f), Keyframe(length, 1.0f) };
        curve.curve.Assign(keys, keys + 2);
        curve.attribute = "m_Value";
        clip->m_FloatCurves.push_back(curve);
        return clip;
    }

    // An Animation on an active GameObject with the clips.
    Animation& MakeAnimation(std::vector<AnimationClip*> clips, AnimationClip* defaultClip = nullptr)
    {
        // Each call makes a new GameObject, so several components can use the same clips within
        // one test, each with its own states.
        GameObject* gameObject = m_Objects.MakeGameObject("Hero");
        Animation* animation = m_Objects.AddComponent<Animation>(*gameObject);
        for (AnimationClip* clip : clips)
            animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
        animation->m_Animation = defaultClip;
        // Without a default clip nothing plays by itself, and a test starts from stopped states.
        animation->m_PlayAutomatically = defaultClip != nullptr;
        TestGameObjects::BuildHierarchy(*gameObject);
        // Activation comes last, because waking is when the default clip is looked up and played;
        // the clip list and the play flag have to be in place by then.
        gameObject->Activate();
        return *animation;
    }

    TestGameObjects m_Objects;
};

typedef std::vector<std::string> Names;

TEST_F(LegacyAnimationTest, StatesAreBuiltFromTheLegacyClipsInListOrder)
{
    Animation& empty = MakeAnimation({});
    EXPECT_EQ(0, empty.GetStateCount());
    EXPECT_FALSE(empty.IsInManagerList());

    AnimationClip* walk = MakeClip("Walk");
    AnimationClip* human = MakeClip("Human", 1.0f, false);
    LogCapture log;
    // Four entries give two states: the clip that is not legacy is refused with a warning, the
    // null entry is passed over, and the repeated clip gets a second state.
    Animation& animation = MakeAnimation({ walk, human, nullptr, walk });
    ASSERT_EQ(2, animation.GetStateCount());
    EXPECT_TRUE(log.ExpectMessage("The AnimationClip 'Human' used by the Animation component 'Hero' must be marked as Legacy.", kLogTypeWarning));
    // Two states of one name; the lookups return the first.
    EXPECT_EQ(animation.GetStateAtIndex(0), animation.GetState(core::string("Walk")));
    EXPECT_EQ(animation.GetStateAtIndex(0), animation.GetState(walk));
    EXPECT_EQ("Walk", std::string(animation.GetStateAtIndex(1)->GetName().c_str()));
    EXPECT_TRUE(animation.IsInManagerList());
    // A second lookup builds nothing more.
    EXPECT_EQ(2, animation.GetStateCount());
}

TEST_F(LegacyAnimationTest, TheDefaultClipPlaysOnWakeOrIsReportedMissing)
{
    AnimationClip* idle = MakeClip("Idle");
    Animation& playing = MakeAnimation({ idle }, idle);
    // The clip plays at full weight as soon as the object is active, without a fade and without an
    // update.
    EXPECT_TRUE(playing.GetState(idle)->IsEnabled());
    EXPECT_EQ(1.0f, playing.GetState(idle)->GetWeight());

    AnimationClip* stray = MakeClip("Stray");
    LogCapture log;
    Animation& missing = MakeAnimation({ idle }, stray);
    EXPECT_TRUE(log.ExpectMessage("Default clip could not be found in attached animations list.", kLogTypeLog));
    // The component does not fall back to another clip from its list.
    EXPECT_FALSE(missing.GetState(idle)->IsEnabled());
}

TEST_F(LegacyAnimationTest, CrossFadesSwitchOrFadeByLengthAndModeAndKeepAPlayingStatesTime)
{
    AnimationClip* walk = MakeClip("Walk");
    AnimationClip* run = MakeClip("Run");
    AnimationClip* wave = MakeClip("Wave");
    struct Case
    {
        // The two shortest fades bracket the limit: 0.001 still switches at once, while 0.0011 is
        // already a fade.
        float fade;
        int32_t mode;
        bool runFading;
        // The wave sits on layer 1, so it survives a stop of Run's own layer and ends only when
        // all layers are stopped.
        bool waveEnabled;
    };
    const Case cases[] = {
        { 0.001f, kStopSameLayer, false, true },
        { 0.0011f, kStopSameLayer, true, true },
        { 0.0f, kStopAllLayers, false, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fade + c.mode);
        Animation& animation = MakeAnimation({ walk, run, wave });
        AnimationState& walking = *animation.GetState(walk);
        AnimationState& running = *animation.GetState(run);
        AnimationState& waving = *animation.GetState(wave);
        // The layer has to change before the walk starts. On a shared layer, playing the walk
        // would stop the wave.
        waving.SetLayer(1);
        animation.CrossFade(waving, kStopSameLayer, true, 0.0f);
        animation.CrossFade(walking, kStopSameLayer, true, 0.0f);
        animation.CrossFade("Run", c.fade, c.mode);
        EXPECT_TRUE(running.IsEnabled());
        EXPECT_EQ(c.runFading, running.IsFading());
        // No update has run yet, so a fade is still at its starting weight of 0, whereas a switch
        // sets 1 immediately.
        EXPECT_EQ(c.runFading ? 0.0f : 1.0f, running.GetWeight());
        // The walk fades out with a fade, stops without one.
        EXPECT_EQ(c.runFading, walking.IsEnabled());
        EXPECT_EQ(c.waveEnabled, waving.IsEnabled());
    }

    // A playing state keeps its time; a stopped one starts from 0.
    Animation& animation = MakeAnimation({ walk, run });
    AnimationState& walking = *animation.GetState(walk);
    animation.CrossFade(walking, kStopSameLayer, true, 0.0f);
    // The state is advanced directly, relative to the time it last measured from, so the result
    // does not depend on the time manager's clock.
    walking.UpdateAnimation(animation, walking.GetLastGlobalTime() + 0.4);
    // The walk is already enabled, so cross-fading to it again must not rewind it.
    animation.CrossFade("Walk", 0.3f, kStopSameLayer);
    EXPECT_NEAR(0.4, walking.GetTime(), 1e-6);
    // A fade of 0 stops the walk, which makes the next call a fresh start.
    animation.CrossFade("Run", 0.0f, kStopSameLayer);
    animation.CrossFade("Walk", 0.0f, kStopSameLayer);
    EXPECT_EQ(0.0, walking.GetTime());

    LogCapture log;
    // An unknown name is only logged; the call returns normally.
    animation.CrossFade("Fly", 0.0f, kStopSameLayer);
    EXPECT_TRUE(log.ExpectMessage("The animation state Fly could not be played because it couldn't be found!\n"
                                  "Please attach an animation clip with the name 'Fly' or call this function only for existing animations.",
        kLogTypeError));
}

TEST_F(LegacyAnimationTest, AQueuedCloneWaitsForTheStatesItFollows)
{
    AnimationClip* jump = MakeClip("Jump", 1.0f);
    struct Case
    {
        int32_t wrapMode;
        float fade;
        // Seconds after the first state started; -1 means that the clone does not start within the
        // frames tried.
        double startsAt;
    };
    // Behind a state that ends: when its time left is at most the fade.
    // Behind a looping one: only once it is stopped (never here).
    const Case cases[] = { { kWrapOnce, 0.3f, 0.75 }, { kWrapDefault, 0.0f, 1.05 }, { kWrapLoop, 0.3f, -1.0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wrapMode);
        Animation& animation = MakeAnimation({ jump });
        AnimationState& first = *animation.GetStateAtIndex(0);
        // Set before playing, since the wrap mode decides whether the state has an end that the
        // clone can wait for.
        first.SetWrapMode(c.wrapMode);
        animation.CrossFade(first, kStopSameLayer, true, 0.0f);
        AnimationState* clone = animation.QueueCrossFade(first, false, kStopSameLayer, c.fade);
        ASSERT_NE(nullptr, clone);
        EXPECT_EQ("Jump - Queued Clone", std::string(clone->GetName().c_str()));
        EXPECT_EQ("Jump", std::string(clone->GetParentName().c_str()));
        // The clone counts as a state from the moment it is queued, before it plays.
        EXPECT_EQ(2, animation.GetStateCount());
        const double start = first.GetLastGlobalTime();
        double startedAt = -1.0;
        for (int frame = 1; frame <= 12 && startedAt < 0.0; ++frame)
        {
            // Frames fall at 0.05, 0.15 and so on, away from the limits at 0.7 and 1.0 where
            // rounding would decide. With a fade of 0.3, 0.35 is left at 0.65, which is too much,
            // and 0.25 at 0.75, so the clone starts there. With a fade of 0 it has to wait for
            // 1.05.
            const double now = start + 0.1 * frame - 0.05;
            animation.UpdateAnimation(now);
            if (clone->IsEnabled())
                startedAt = now - start;
        }
        if (c.startsAt < 0.0)
            EXPECT_EQ(-1.0, startedAt);
        else
            EXPECT_NEAR(c.startsAt, startedAt, 1e-6);
    }

    // Stopping everything empties the queue; the clone still counts.
    Animation& animation = MakeAnimation({ jump });
    AnimationState& first = *animation.GetStateAtIndex(0);
    // The queue mode makes Play queue a clone behind what is playing, not start the state itself.
    animation.Play(first, kQueueSameLayer);
    EXPECT_EQ(1u, animation.GetQueueLength());
    animation.StopAll();
    EXPECT_EQ(0u, animation.GetQueueLength());
    // The clone was never enabled, and a stop marks a clone for deletion only if it was enabled at
    // the time.
    EXPECT_EQ(2, animation.GetStateCount());
}

TEST_F(LegacyAnimationTest, ComponentsJoinTheListOfTheirRateWhileEnabledWithStates)
{
    AnimationClip* clip = MakeClip("Bob");
    Animation& normal = MakeAnimation({ clip });
    Animation& physics = MakeAnimation({ clip });
    // The field is written directly on a component that is already active, so RegisterWithManager
    // is called below to put it into the list for its new rate.
    physics.m_AnimatePhysics = true;
    // Asking for the count makes sure the states exist; a component without states joins no list.
    normal.GetStateCount();
    physics.GetStateCount();
    physics.RegisterWithManager();
    AnimationManager& manager = *GetAnimationManager();
    // The lists hold link nodes, so a component is found through the node's owner. Searching for
    // it, and not comparing list sizes, keeps the test independent of other components.
    auto listed = [](AnimationList& list, const Animation& animation) {
        for (IntrusiveListOwnedNode<Animation>& node : list)
            if (node.GetOwner() == &animation)
                return true;
        return false;
    };
    EXPECT_TRUE(listed(manager.GetNormalList(), normal));
    EXPECT_TRUE(listed(manager.GetPhysicsList(), physics));
    // A component is in one list at a time, or it would be advanced at both rates.
    EXPECT_FALSE(listed(manager.GetNormalList(), physics));
    // Disabling leaves the list.
    normal.SetEnabled(false);
    EXPECT_FALSE(listed(manager.GetNormalList(), normal));
    normal.SetEnabled(true);
    EXPECT_TRUE(listed(manager.GetNormalList(), normal));
}

TEST_F(LegacyAnimationTest, TheManagerUpdatesThePhysicsListInFixedStepsAndTheOtherOutsideThem)
{
    ManualClock clock;
    ScopedTimeManager scoped;
    TimeManager& time = *GetTimeManager();
    StartClockAndFixedSteps(clock, time);
    // Long enough that neither state reaches its end during the test.
    AnimationClip* clip = MakeClip("Bob", 10.0f);
    Animation& normal = MakeAnimation({ clip });
    Animation& physics = MakeAnimation({ clip });
    // Set before the component plays, so that it is updated in the fixed steps from the start.
    physics.m_AnimatePhysics = true;
    AnimationState& normalState = *normal.GetStateAtIndex(0);
    AnimationState& physicsState = *physics.GetStateAtIndex(0);
    // Both states measure from this moment, so the expected times below are differences from it.
    const double playedAt = time.GetCurTime();
    normal.Play(normalState, kStopSameLayer);
    physics.Play(physicsState, kStopSameLayer);
    AnimationManager& manager = *GetAnimationManager();

    clock.Set(1.25);
    time.Update();
    manager.Update();
    const double normalTime = time.GetCurTime() - playedAt;
    // Without this check a clock that did not move would let the comparison pass as 0 against 0.
    ASSERT_GT(normalTime, 0.0);
    EXPECT_NEAR(normalTime, normalState.GetTime(), 1e-6);
    // This update ran outside a fixed step, so the physics component must not have moved.
    EXPECT_EQ(0.0, physicsState.GetTime());
    int32_t steps = 0;
    double lastFixed = 0.0;
    // While a step is being taken the current time is the fixed time, and the same manager call
    // now advances the physics list.
    while (time.StepFixedTime())
    {
        manager.Update();
        lastFixed = time.GetCurTime();
        ++steps;
    }
    ASSERT_GT(steps, 0);
    // The fixed steps must not advance the normal component a second time.
    EXPECT_NEAR(normalTime, normalState.GetTime(), 1e-6);
    // The state ends at the last fixed time, measured from when it was played, and not at the
    // frame time.
    EXPECT_NEAR(lastFixed - playedAt, physicsState.GetTime(), 1e-5);
}

TEST_F(LegacyAnimationTest, TheNetworkRecordsCarryEnabledWeightAndANarrowedTime)
{
    AnimationClip* clip = MakeClip("Spin", 4.0f);
    // The same clip twice gives two states, hence two records.
    Animation& animation = MakeAnimation({ clip, clip });
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(nullptr, provider);
    EXPECT_EQ(2, provider->GetNetworkStateCount(animation));
    AnimationState& first = *animation.GetStateAtIndex(0);
    animation.CrossFade(first, kStopSameLayer, true, 0.0f);
    // One third has no exact binary form, so the float in the record differs from the state's
    // double and the narrowing shows.
    first.SetTime(1.0 / 3.0);
    uint8_t records[24];
    // The fill pattern reveals which bytes the writer leaves alone, such as byte 1 below.
    std::memset(records, 0xAB, sizeof(records));
    provider->WriteNetworkStates(animation, records, sizeof(records), 2);
    EXPECT_EQ(1, records[0]);
    EXPECT_EQ(0xAB, records[1]);
    float weight;
    float time;
    std::memcpy(&weight, records + 4, 4);
    std::memcpy(&time, records + 8, 4);
    EXPECT_EQ(1.0f, weight);
    EXPECT_EQ(float(1.0 / 3.0), time);
    // The second record starts at byte 12; its state has not been played.
    EXPECT_EQ(0, records[12]);

    // Written back onto the second state: enabled, weighted, retimed.
    const float later = 2.5f;
    std::memcpy(records + 12 + 8, &later, 4);
    records[12] = 1;
    // The first record is applied too and carries the values just written, so the first state
    // stays enabled.
    provider->ReadNetworkStates(animation, records, sizeof(records), 2);
    AnimationState& second = *animation.GetStateAtIndex(1);
    EXPECT_TRUE(second.IsEnabled());
    // 2.5 is exact in both float and double, so the exact comparison holds. It also lies inside
    // the clip's 4 seconds, so the wrapped time is the same.
    EXPECT_EQ(2.5, second.GetTime());
    EXPECT_EQ(2.5f, second.GetWrappedTime());
    // A jump in time makes the old event position meaningless, so it is looked up again at the
    // next advance.
    EXPECT_EQ(AnimationState::kEventCursorReseek, second.GetEventCursor());

    // A peer's records: a count past the two states is cut, and a record
    // with a time or weight that is not finite leaves its state alone.
    uint8_t peer[36] = {};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row is a weight and a time. The third row is finite throughout and can only be dropped
    // because there is no third state.
    const float values[3][2] = { { 0.5f, nan }, { nan, 1.0f }, { 1.0f, 1.0f } };
    for (int32_t i = 0; i < 3; ++i)
    {
        // Each record asks for its state to be disabled, so a state that is still enabled
        // afterwards shows that its record was skipped.
        peer[i * 12] = 0;
        std::memcpy(peer + i * 12 + 4, &values[i][0], 4);
        std::memcpy(peer + i * 12 + 8, &values[i][1], 4);
    }
    provider->ReadNetworkStates(animation, peer, sizeof(peer), 3);
    EXPECT_TRUE(first.IsEnabled()) << "a NaN time";
    EXPECT_TRUE(second.IsEnabled()) << "a NaN weight";
    EXPECT_EQ(2.5, second.GetTime());

    // Count 0 changes nothing; a buffer shorter than the count's records
    // applies only the records it holds.
    const uint8_t off[24] = {};
    // The buffer holds two full records here, so it is the count alone that stops the read.
    provider->ReadNetworkStates(animation, off, sizeof(off), 0);
    EXPECT_TRUE(first.IsEnabled());
    // 12 bytes hold one record, so only the first state is disabled although the count says 2.
    provider->ReadNetworkStates(animation, off, 12, 2);
    EXPECT_FALSE(first.IsEnabled());
    EXPECT_TRUE(second.IsEnabled()) << "past the buffer";
    EXPECT_EQ(2.5, second.GetTime());
}

// The stored fields of version 2: m_AnimateOnlyIfVisible before
// m_PlayAutomatically, then the culling type itself absent.
struct OldAnimationFields
{
    // A negative value leaves the field out of the stored data, as in data written before it
    // existed.
    int32_t cullingType = -1;
    bool onlyIfVisible = true;

    static const char* GetTypeString() { return "Animation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        // The fields of the base class come first in the stored data.
        TransferOldBehaviourFields(transfer);
        PPtr<AnimationClip> clip;
        transfer.Transfer(clip, "m_Animation");
        dynamic_array<PPtr<AnimationClip> > clips;
        transfer.Transfer(clips, "m_Animations");
        // This value and the physics flag below differ from zero, so the test can tell that they
        // were really read.
        int32_t wrapMode = 2;
        transfer.Transfer(wrapMode, "m_WrapMode");
        transfer.Transfer(onlyIfVisible, "m_AnimateIfVisible");
        bool automatic = true;
        transfer.Transfer(automatic, "m_PlayAutomatically");
        bool physics = true;
        transfer.Transfer(physics, "m_PlayFixedFrameRate");
        // The three bools take single bytes; padding brings the integer that may follow back to
        // its boundary.
        transfer.Align();
        if (cullingType >= 0)
            transfer.Transfer(cullingType, "m_CullingType");
    }
};

TEST_F(LegacyAnimationTest, OldDataAndOutOfRangeCullingTypesReadAsRendererCulling)
{
    struct Case
    {
        int32_t storedCulling;
        bool onlyIfVisible;
        int32_t culling;
    };
    // Without a stored type the old flag decides: true gives 1 and false gives 0. The stored
    // values 2 and 3 both read as 1 even with the flag off, and a stored 0 wins over a flag that
    // is on.
    const Case cases[] = { { -1, true, 1 }, { -1, false, 0 }, { 2, false, 1 }, { 3, false, 1 }, { 0, true, 0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.storedCulling * 10 + c.onlyIfVisible);
        OldAnimationFields old;
        old.cullingType = c.storedCulling;
        old.onlyIfVisible = c.onlyIfVisible;
        Bytes bytes;
        TypeTree tree;
        StoreFixture(old, "Animation", bytes, tree);
        Animation* animation = m_Objects.Make<Animation>();
        // The reader matches the fields by the type tree stored with the bytes, so the old layout
        // can be read into the present class.
        SafeReadWith(tree, bytes, [&](SafeReader& reader) { animation->SerializeSafeRead(reader); });
        EXPECT_EQ(c.culling, animation->m_CullingType);
        // Stored under the name m_PlayFixedFrameRate.
        EXPECT_TRUE(animation->m_AnimatePhysics);
        EXPECT_EQ(2, animation->m_WrapMode);
    }
}
}
