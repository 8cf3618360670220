#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Animation/Clips/Evaluation/ClipTransforms.h"
#include "Runtime/Animation/Controller/Memory/ControllerMemory.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineTestSupport.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationStateMachineMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayableTestSupport.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Tests/Support/LogSink.h"

namespace AnimatorControllerPlayableTests
{
using namespace motus;

using AnimatorControllerPlayableTestSupport::AnimatorControllerPlayableTest;
using AnimatorControllerPlayableTestSupport::Hash;
using namespace AnimatorControllerPlayableTestSupport::Parameters;

TEST_F(AnimatorControllerPlayableTest, TheControllerBuildsItsGraphBelowTheNodeWithoutMarkingInputsChanged)
{
    EXPECT_FALSE(playable->HasFlag(kPlayableTraverseInputs));
    playable->SetController(controller);
    ASSERT_TRUE(playable->IsInitialized());
    EXPECT_TRUE(playable->IsBindingDirty());
    AnimationLayerMixerPlayable* layers = playable->GetLayerMixer();
    ASSERT_NE(nullptr, layers);
    EXPECT_EQ(layers, playable->GetInput(0).playable);
    ASSERT_EQ(2, layers->GetInputCount());
    for (uint32_t machine = 0; machine < 2; ++machine)
    {
        AnimationStateMachineMixerPlayable* mixer = playable->GetStateMachineMixer(machine, 0);
        ASSERT_NE(nullptr, mixer);
        EXPECT_EQ(mixer, layers->GetInput(int32_t(machine)).playable);
        ASSERT_EQ(3, mixer->GetInputCount());
        EXPECT_EQ(2, mixer->GetPoseInputIndex());
        EXPECT_EQ(1.0f, mixer->GetInputWeight(0));
        // One clip playable per state, then the default pose input.
        const int32_t states = machine == 0 ? 2 : 1;
        EXPECT_EQ(states + 1, mixer->GetInput(0).playable->GetInputCount());
        EXPECT_EQ(states + 1, mixer->GetInput(1).playable->GetInputCount());
        EXPECT_FALSE(mixer->HasInputsChangedFlag());
    }
    EXPECT_FALSE(playable->HasInputsChangedFlag());
    EXPECT_FALSE(layers->HasInputsChangedFlag());
    EXPECT_EQ(controller, playable->GetAsset());
}

TEST_F(AnimatorControllerPlayableTest, AControllerWithoutAConstantWarnsAndStaysUninitialized)
{
    controller->GetFields().m_Controller = nullptr;
    LogCapture log;
    playable->SetController(controller);
    EXPECT_TRUE(log.ExpectMessage("The Animator Controller (Hero) you have used is not valid. Animations will not play", kLogTypeWarning));
    EXPECT_FALSE(playable->IsInitialized());
    EXPECT_EQ(nullptr, playable->GetLayerMixer());
}

TEST_F(AnimatorControllerPlayableTest, LayerWeightsAnswerBadIndexesAndLayerZeroAlwaysMixesAtOne)
{
    EXPECT_EQ(1.0f, playable->GetLayerWeight(0));
    {
        LogCapture log;
        EXPECT_EQ(0.0f, playable->GetLayerWeight(3));
        EXPECT_TRUE(log.GetMessages().empty()) << "nothing is logged before initialization";
    }
    playable->SetController(controller);
    {
        LogCapture log;
        EXPECT_EQ(0.0f, playable->GetLayerWeight(3));
        EXPECT_TRUE(log.ExpectMessage("Invalid Layer Index '3'", kLogTypeWarning));
    }
    playable->SetLayerWeight(0, 0.2f);
    playable->SetLayerWeight(1, 0.75f);
    playable->ApplyLayerWeights();
    AnimationLayerMixerPlayable& layers = *playable->GetLayerMixer();
    EXPECT_FLOAT_EQ(0.2f, playable->GetLayerWeight(0));
    EXPECT_EQ(1.0f, layers.GetInputWeight(0));
    EXPECT_EQ(1.0f, layers.GetLayer(0)->weight);
    EXPECT_FLOAT_EQ(0.75f, layers.GetLayer(1)->weight);
    EXPECT_TRUE(layers.GetLayer(1)->additive);
    EXPECT_FALSE(layers.GetLayer(0)->additive);
}

TEST_F(AnimatorControllerPlayableTest, ParametersCheckInitializationExistenceAndTypeInOrder)
{
    float f = 9.0f;
    EXPECT_EQ(uint32_t(kParameterNotInitialized), playable->GetFloat(kRun, f));
    EXPECT_EQ(0.0f, f);
    {
        LogCapture log;
        EXPECT_EQ(uint32_t(kParameterNotInitialized), playable->IsParameterControlledByCurve(kRun));
        playable->ReportParameterErrorById(kParameterNotInitialized, kRun);
        EXPECT_TRUE(log.ExpectMessage("Animator has not been initialized.", kLogTypeWarning));
    }
    playable->SetController(controller);
    const struct
    {
        const char* name;
        uint32_t status;
    } cases[] = {
        { "float on an int", playable->SetFloat(kSpeed, 2.0f) },
        { "int on an int", playable->SetInteger(kSpeed, 4) },
        { "trigger on a bool", playable->SetTrigger(kGrounded) },
        { "bool on a trigger", playable->SetBool(kJump, true) },
        { "int on a float", playable->SetInteger(kRun, 1) },
        { "unknown", playable->SetFloat(Hash("fly"), 1.0f) },
    };
    const uint32_t expected[] = { kParameterTypeMismatch, kParameterDone, kParameterDone, kParameterDone, kParameterTypeMismatch, kParameterNotFound };
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
        EXPECT_EQ(expected[i], cases[i].status) << cases[i].name;
    int32_t speed = 0;
    EXPECT_EQ(uint32_t(kParameterDone), playable->GetInteger(kSpeed, speed));
    EXPECT_EQ(4, speed);
    EXPECT_EQ(uint32_t(kParameterTypeMismatch), playable->GetFloat(kSpeed, f));
    EXPECT_EQ(0.0f, f);
    EXPECT_EQ(uint32_t(kParameterDone), playable->IsParameterControlledByCurve(kSpeed));

    LogCapture log;
    playable->ReportParameterError(kParameterTypeMismatch, "speed");
    playable->ReportParameterError(kParameterNotFound, "fly");
    playable->ReportParameterErrorById(kParameterNotFound, 42);
    EXPECT_TRUE(log.ExpectMessage("Parameter type 'speed' does not match.", kLogTypeWarning));
    EXPECT_TRUE(log.ExpectMessage("Parameter 'fly' does not exist.", kLogTypeWarning));
    EXPECT_TRUE(log.ExpectMessage("Parameter 'Hash 42' does not exist.", kLogTypeWarning));
}

TEST_F(AnimatorControllerPlayableTest, ParametersListTheirNamesTypesAndDefaults)
{
    controller->GetFields().m_TOS[kSpeed] = "speed";
    playable->SetController(controller);
    dynamic_array<AnimatorParameterRecord> parameters = playable->GetParameters();
    ASSERT_EQ(5u, parameters.size());
    EXPECT_EQ("speed", *parameters[0].name);
    EXPECT_EQ(3, parameters[0].intDefault);
    EXPECT_EQ(0.25f, parameters[1].floatDefault);
    EXPECT_TRUE(parameters[2].boolDefault);
    EXPECT_EQ(int32_t(kTriggerType), parameters[3].type);
    EXPECT_FALSE(parameters[3].boolDefault) << "a trigger keeps no default";
}

TEST_F(AnimatorControllerPlayableTest, ATransitionConsumesItsTriggerAndOthersStaySet)
{
    playable->SetController(controller);
    // The state machines look for transitions once the animator's message
    // sender is bound.
    StateMachineTestSupport::RecordingSender sender;
    settings.behaviourSender = &sender;
    playable->AllocateBindings(settings);
    EXPECT_TRUE(playable->IsBound());
    // The first frame with time only enters the default states.
    playable->UpdateStateMachines(0.0, false);
    EXPECT_EQ(0, playable->GetRuntime().memory->m_FirstEval);
    playable->UpdateStateMachines(0.1, false);
    EXPECT_EQ(1, playable->GetRuntime().memory->m_FirstEval);
    playable->MarkFirstEvalSeen();
    EXPECT_EQ(2, playable->GetRuntime().memory->m_FirstEval);

    ASSERT_EQ(uint32_t(kParameterDone), playable->SetTrigger(kJump));
    ASSERT_EQ(uint32_t(kParameterDone), playable->SetTrigger(kWave));
    AnimatorStateInfoNative next;
    EXPECT_FALSE(playable->GetAnimatorStateInfo(0, kStateNext, next)) << "no transition yet";
    playable->UpdateStateMachines(0.1, false);
    bool jump = true;
    bool wave = false;
    EXPECT_EQ(uint32_t(kParameterDone), playable->GetBool(kJump, jump));
    EXPECT_EQ(uint32_t(kParameterDone), playable->GetBool(kWave, wave));
    EXPECT_FALSE(jump);
    EXPECT_TRUE(wave);
    EXPECT_TRUE(playable->IsInTransition(0));
    ASSERT_TRUE(playable->GetAnimatorStateInfo(0, kStateNext, next));
    EXPECT_EQ(int32_t(Hash("Run")), next.nameHash);
    AnimatorTransitionInfoNative transition;
    EXPECT_TRUE(playable->GetAnimatorTransitionInfo(0, transition));
    EXPECT_FALSE(playable->GetAnimatorTransitionInfo(1, transition));

    // A recorded memory playing back stops unforced frames.
    const StateMachineMemory& base = *playable->GetLayerStateMachineMemory(0);
    const float progress = base.m_TransitionTime;
    playable->GetRuntime().memory->m_InPlayback = true;
    playable->UpdateStateMachines(0.1, false);
    EXPECT_EQ(progress, base.m_TransitionTime);
    playable->UpdateStateMachines(0.1, true);
    EXPECT_LT(progress, base.m_TransitionTime);
}

TEST_F(AnimatorControllerPlayableTest, StateInfoComesFromTheStateConstantAndTheLayersState)
{
    playable->SetController(controller);
    AnimatorStateInfoNative info;
    ASSERT_TRUE(playable->GetAnimatorStateInfo(1, kStateCurrent, info));
    EXPECT_EQ(int32_t(Hash("Wave")), info.nameHash);
    EXPECT_EQ(int32_t(Hash("Base.Wave")), info.fullPathHash);
    EXPECT_EQ(1.5f, info.speed);
    EXPECT_EQ(1, info.loop);
    EXPECT_TRUE(playable->HasState(0, Hash("Base.Run")));
    EXPECT_FALSE(playable->HasState(1, Hash("Run")));
}

TEST_F(AnimatorControllerPlayableTest, GotoStateResolvesTheLayerAndSkipsTheCurrentStateAtMinusInfinity)
{
    playable->SetController(controller);
    const float minusInfinity = -std::numeric_limits<float>::infinity();
    StateMachineMemory& base = *playable->GetLayerStateMachineMemory(0);
    playable->GotoState(0, Hash("Idle"), false, minusInfinity, 0.0f, 0.0f);
    EXPECT_FALSE(base.m_ActiveGotoState) << "the current state, no transition";

    playable->GotoState(-1, Hash("Run"), false, minusInfinity, 0.25f, 0.0f);
    EXPECT_TRUE(base.m_ActiveGotoState);
    const GotoStateRequest& request = playable->GetRuntime().gotoRequests[0];
    EXPECT_EQ(Hash("Run"), request.m_StateID);
    EXPECT_EQ(0.0f, request.m_NormalizedTimeOffset);
    EXPECT_EQ(0.25f, request.m_TransitionDuration);

    playable->GotoState(1, Hash("Wave"), true, 0.5f, 0.0f, 0.0f);
    const GotoStateRequest& fixed = playable->GetRuntime().gotoRequests[1];
    EXPECT_TRUE(fixed.m_FixedDuration);
    EXPECT_EQ(0.0f, fixed.m_NormalizedTimeOffset);
    EXPECT_EQ(0.5f, fixed.m_TimeToAdd);

    // Layer -1 with state 0 means layer 0.
    base.m_ActiveGotoState = false;
    playable->GotoState(-1, 0, false, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(base.m_ActiveGotoState);

    LogCapture log;
    playable->GotoState(-1, Hash("Swim"), false, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(log.ExpectMessage("Animator.GotoState: State could not be found", kLogTypeWarning));
    EXPECT_TRUE(log.ExpectMessage("Invalid Layer Index '-1'", kLogTypeWarning));

    // A layer that plays another layer's state machine as a second motion
    // set jumps with that layer, not on its own.
    StateMachineMemory& gestures = *playable->GetLayerStateMachineMemory(1);
    gestures.m_ActiveGotoState = false;
    gestureLayer->m_StateMachineMotionSetIndex = 1;
    playable->GotoState(1, Hash("Wave"), false, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(log.ExpectMessage("Calling Animator.GotoState on Synchronize layer", kLogTypeWarning));
    EXPECT_FALSE(gestures.m_ActiveGotoState);
    gestureLayer->m_StateMachineMotionSetIndex = 0;
}

TEST_F(AnimatorControllerPlayableTest, LayerNamesAndIndexesComeFromTheNameHashes)
{
    const_cast<LayerConstant*>(controller->GetFields().m_Controller->m_LayerArray.Get()[1].Get())->m_Binding = Hash("Gestures");
    controller->GetFields().m_TOS[Hash("Gestures")] = "Gestures";
    EXPECT_EQ(-1, playable->GetLayerIndex(core::string("Gestures")));
    playable->SetController(controller);
    EXPECT_EQ(2, playable->GetLayerCount());
    EXPECT_EQ(1, playable->GetLayerIndex(core::string("Gestures")));
    EXPECT_EQ("Gestures", playable->GetLayerName(1));
    EXPECT_EQ("Gestures", playable->ResolveHash(Hash("Gestures")));
    LogCapture log;
    EXPECT_EQ("", playable->GetLayerName(5));
    EXPECT_TRUE(log.ExpectMessage("Invalid Layer Index '5'", kLogTypeWarning));
}

// A recorded memory replaces the live one as a block and stops unforced
// frames; the compacted memory answers as the structured one did, and no
// clip keeps the state machine memory that went.
TEST_F(AnimatorControllerPlayableTest, AMemoryCompactsToOneBlockAndARecordingPlaysBack)
{
    using AnimationPlayableTestSupport::Pose;
    using AnimationPlayableTestSupport::TestClip;
    TestClip idle(Pose(0, 0, 0, 0), Pose(1, 1, 1, 1), 1.0f, true);
    StartWithClips({ &idle });
    FrameWindows(0.1);
    dynamic_array<AnimationClipPlayable*> clips(kMemTempAlloc);
    playable->CollectClipPlayables(clips);
    auto contexts = [&clips] {
        size_t set = 0;
        for (const AnimationClipPlayable* clip : clips)
            set += clip->m_StateContext != nullptr ? 1 : 0;
        return set;
    };
    ASSERT_EQ(1u, contexts()) << "Idle's clip plays";
    ASSERT_EQ(uint32_t(kParameterDone), playable->SetInteger(kSpeed, 5));
    playable->CompactMemory();
    EXPECT_EQ(0u, contexts());
    const size_t size = playable->GetRuntime().memorySize;
    ASSERT_NE(0u, size);
    int32_t speed = 0;
    EXPECT_EQ(uint32_t(kParameterDone), playable->GetInteger(kSpeed, speed));
    EXPECT_EQ(5, speed);

    std::vector<uint8_t> recording(size);
    std::memcpy(recording.data(), playable->GetRuntime().memory, size);
    ASSERT_EQ(uint32_t(kParameterDone), playable->SetInteger(kSpeed, 9));
    playable->RestoreMemory(*reinterpret_cast<const ControllerMemory*>(recording.data()), size);
    EXPECT_EQ(uint32_t(kParameterDone), playable->GetInteger(kSpeed, speed));
    EXPECT_EQ(5, speed);
    EXPECT_TRUE(playable->GetRuntime().memory->m_InPlayback);
    EXPECT_EQ(2, playable->GetStateMachineMixer(0, 0)->GetPoseInputIndex());
}

TEST_F(AnimatorControllerPlayableTest, EachPlayableGetsItsOwnHiddenCopyOfABehaviour)
{
    MonoBehaviour* listed = ProduceForTest<MonoBehaviour>();
    listed->SetName("Counter");
    controller->GetFields().m_StateMachineBehaviours.push_back(PPtr<MonoBehaviour>(listed->GetInstanceID()));
    playable->SetController(controller);
    ASSERT_TRUE(playable->HasBehaviours());
    ASSERT_EQ(1u, playable->GetBehaviours().size());
    const int32_t copyID = playable->GetBehaviours()[0];
    EXPECT_NE(listed->GetInstanceID(), copyID);
    MonoBehaviour* copy = PPtr<MonoBehaviour>(copyID);
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("Counter(Clone)", copy->GetName());
    EXPECT_EQ(61u, copy->GetHideFlags());
    EXPECT_EQ(&controller->GetBehaviourVectorDescription(), playable->GetBehaviourVectorDescription());

    playable->DestroyBehaviours();
    EXPECT_FALSE(playable->HasBehaviours());
    EXPECT_EQ(nullptr, static_cast<MonoBehaviour*>(PPtr<MonoBehaviour>(copyID)));
    EXPECT_NE(nullptr, static_cast<MonoBehaviour*>(PPtr<MonoBehaviour>(listed->GetInstanceID())));
    DestroySingleObject(listed);
}

TEST_F(AnimatorControllerPlayableTest, StateClipsComeFromTheAnimationSetByLeaf)
{
    playable->SetController(controller);
    ClipSet* set = CreateClipSet(2, allocator);
    AnimationClip* clips[2] = { ProduceForTest<AnimationClip>(), ProduceForTest<AnimationClip>() };
    for (uint32_t i = 0; i < 2; ++i)
        set->m_Entries[i].m_Clip = clips[i];
    playable->AssignStateClips(*set);
    AnimationStateMachineMixerPlayable& layer0 = *playable->GetStateMachineMixer(0, 0);
    // Idle is both current and next before any transition: its one leaf.
    for (int32_t port : { 0, 1 })
    {
        Playable* states = layer0.GetInput(port).playable;
        EXPECT_EQ(clips[0], static_cast<AnimationClipPlayable*>(states->GetInput(0).playable)->GetClip()) << port;
        EXPECT_EQ(nullptr, static_cast<AnimationClipPlayable*>(states->GetInput(1).playable)->GetClip()) << port;
    }
    // A layer without clips gets none.
    Playable* wave = playable->GetStateMachineMixer(1, 0)->GetInput(0).playable;
    EXPECT_EQ(nullptr, static_cast<AnimationClipPlayable*>(wave->GetInput(0).playable)->GetClip());
    DestroyClipSet(set, allocator);
    for (AnimationClip* clip : clips)
        DestroySingleObject(clip);
}

// The step's message words decide which clips pass events without weight:
// the state a transition enters opens its window before it has weight, and
// on the frame the transition completes the state left (by then at no
// weight) still closes its window; ordinary frames at no weight pass none.
TEST_F(AnimatorControllerPlayableTest, EnteredAndExitedStatesPassTheirClipsEventsWithoutWeight)
{
    using AnimationPlayableTestSupport::Pose;
    using AnimationPlayableTestSupport::TestClip;
    TestClip idle(Pose(0, 0, 0, 0), Pose(1, 1, 1, 1), 1.0f, true);
    TestClip run(Pose(0, 0, 0, 0), Pose(1, 1, 1, 1), 1.0f, true);
    for (TestClip* clip : { &idle, &run })
        clip->clip->m_Events.push_back(AnimationEvent());
    StartWithClips({ &idle, &run });

    struct Window
    {
        AnimationClip* clip;
        float weight;
        float previousTime;
    };
    auto frame = [&](double delta) {
        std::vector<Window> result;
        for (const ClipEventWindow& w : FrameWindows(delta))
        {
            Window r{ w.clip, 0.0f, w.previousTime };
            std::memcpy(&r.weight, w.animatorClipInfo + sizeof(int32_t), sizeof(float));
            result.push_back(r);
        }
        return result;
    };
    // Idle is entered in the first frame that moves.
    frame(0.0);
    std::vector<Window> windows = frame(0.1);
    ASSERT_EQ(1u, windows.size());
    EXPECT_EQ(idle.clip, windows[0].clip);
    EXPECT_FLOAT_EQ(-0.000001f, windows[0].previousTime);
    playable->MarkFirstEvalSeen();
    windows = frame(0.1);
    ASSERT_EQ(1u, windows.size());
    EXPECT_GT(windows[0].previousTime, 0.0f) << "an ordinary frame";

    ASSERT_EQ(uint32_t(kParameterDone), playable->SetTrigger(kJump));
    windows = frame(0.1);
    ASSERT_TRUE(playable->IsInTransition(0));
    // The transition fired in this frame and has not moved yet: Run is
    // entered at no weight.
    ASSERT_EQ(2u, windows.size());
    EXPECT_EQ(idle.clip, windows[0].clip);
    EXPECT_EQ(1.0f, windows[0].weight);
    EXPECT_EQ(run.clip, windows[1].clip);
    EXPECT_EQ(0.0f, windows[1].weight) << "the state entered opens its window";

    // Idle's duration is 1 / 1.5 and the transition half of it: done
    // within four more frames, the last with Idle at no weight.
    int32_t frames = 0;
    while (playable->IsInTransition(0) && frames < 8)
    {
        windows = frame(0.1);
        ++frames;
    }
    ASSERT_FALSE(playable->IsInTransition(0));
    ASSERT_EQ(2u, windows.size());
    EXPECT_EQ(idle.clip, windows[0].clip);
    EXPECT_EQ(0.0f, windows[0].weight) << "the state left closes its window";
    EXPECT_EQ(run.clip, windows[1].clip);
    EXPECT_EQ(1.0f, windows[1].weight);

    windows = frame(0.1);
    ASSERT_EQ(1u, windows.size()) << "Idle is gone";
    EXPECT_EQ(run.clip, windows[0].clip);
}

// A state left by a transition passes its events up to where the transition
// ended, from where it started (the exit time or the time it fired) on by
// its duration, normalized or in seconds for a fixed one; events after that
// point in the last frame's step are the next state's business. Idle is
// well into its third loop each time.
TEST_F(AnimatorControllerPlayableTest, AStateLeftByATransitionPassesItsEventsUpToTheExit)
{
    using AnimationPlayableTestSupport::Pose;
    using AnimationPlayableTestSupport::TestClip;
    struct Case
    {
        const char* name;
        float stateSpeed;
        double frameSeconds;
        bool hasExitTime;
        float exitTime;
        bool fixedDuration;
        float duration;
        // Idle's clip time where the transition ends (within the loop the
        // last frame's step started in), an event just before and one after
        // it but still within that step.
        float exit;
        float eventBefore;
        float eventAfter;
        // An event at the start of the next loop may still fire.
        bool fireZeroOnLastLoop;
    };
    // Fired by the trigger at 2.25 (0.15 a frame), 0.5 of the state on:
    // the last frame goes from 2.7 to 2.85. At the exit time 2.6 (crossed
    // from 2.56 to 2.64), 0.18 s on: the last frame goes from 2.72 to 2.8.
    // At the exit time 1, with no duration, in the frame from 2.96 to 3.04:
    // the window ends at the loop's end, and the next loop's start is left.
    const Case cases[] = {
        { "trigger, normalized duration", 1.5f, 0.1, false, 0.0f, false, 0.5f, 0.75f, 0.72f, 0.8f, true },
        { "exit time, fixed duration", 1.0f, 0.08, true, 0.6f, true, 0.18f, 0.78f, 0.75f, 0.79f, true },
        { "exit time at the loop's end, no duration", 1.0f, 0.08, true, 1.0f, false, 0.0f, 1.0f, 0.98f, 1.02f, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        idleState->m_Speed = c.stateSpeed;
        toRun->m_HasExitTime = c.hasExitTime;
        toRun->m_ExitTime = c.exitTime;
        toRun->m_HasFixedDuration = c.fixedDuration;
        toRun->m_TransitionDuration = c.duration;
        TestClip idle(Pose(0, 0, 0, 0), Pose(1, 1, 1, 1), 1.0f, true);
        TestClip run(Pose(0, 0, 0, 0), Pose(1, 1, 1, 1), 1.0f, true);
        for (float time : { c.eventBefore, c.eventAfter })
        {
            AnimationEvent event;
            event.time = std::fmod(time, 1.0f);
            idle.clip->m_Events.push_back(event);
        }
        StartWithClips({ &idle, &run });
        FrameWindows(0.0);
        FrameWindows(c.frameSeconds);
        playable->MarkFirstEvalSeen();
        const StateMachineMemory& memory = *playable->GetLayerStateMachineMemory(0);
        for (int32_t frames = 0; memory.m_CurrentStatePreviousTime < 2.05f && frames < 40; ++frames)
            FrameWindows(c.frameSeconds);
        ASSERT_EQ(uint32_t(kParameterDone), playable->SetTrigger(kJump));
        // Frames until Run is the current state: the last one left Idle.
        std::vector<ClipEventWindow> windows;
        for (int32_t frames = 0; memory.m_CurrentStateIndex == 0 && frames < 20; ++frames)
            windows = FrameWindows(c.frameSeconds);
        ASSERT_EQ(1u, memory.m_CurrentStateIndex);
        ASSERT_FALSE(playable->IsInTransition(0));
        ASSERT_EQ(1u, windows.size());
        const ClipEventWindow& left = windows[0];
        EXPECT_EQ(idle.clip, left.clip);
        EXPECT_NEAR(c.exit, left.currentTime, 1e-4f) << "the window ends at the exit";
        EXPECT_LT(left.previousTime, c.eventBefore) << "the event before the exit passes";
        EXPECT_GT(c.eventAfter, left.currentTime) << "the event after the exit does not";
        EXPECT_EQ(c.fireZeroOnLastLoop, left.fireZeroOnLastLoop);
    }
}

// A state's speed reaches its clip: the signs of the state's speed and of
// its speed parameter together decide the direction the clip plays, and the
// root motion's frame time is the clip's step at the state's own speed.
// Idle's clip runs f0 from 0 to 1 over a second and loops; one frame of
// 0.1 s.
TEST_F(AnimatorControllerPlayableTest, AStatesSignedSpeedAndItsParameterDriveItsClip)
{
    using AnimationPlayableTestSupport::Pose;
    using AnimationPlayableTestSupport::ReadPose;
    using AnimationPlayableTestSupport::TestClip;
    struct Case
    {
        const char* name;
        float stateSpeed;
        // The "run" float as the state's speed parameter, when not 0.
        float parameter;
        float sampled;
        float frameTime;
    };
    const Case cases[] = {
        { "state speed 1", 1.0f, 0.0f, 0.1f, 0.1f },
        { "state speed 2 plays twice as fast", 2.0f, 0.0f, 0.2f, 0.1f },
        { "state speed -1 plays backward", -1.0f, 0.0f, 0.9f, 0.1f },
        { "parameter -1 runs the time backward", 1.0f, -1.0f, 0.9f, -0.1f },
        { "parameter 2 on state speed -1", -1.0f, 2.0f, 0.8f, 0.2f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        idleState->m_Speed = c.stateSpeed;
        idleState->m_SpeedParamID = c.parameter != 0.0f ? kRun : 0;
        TestClip idle(Pose(0, 0, 0, 0), Pose(1, 1, 1, 1), 1.0f, true);
        // A root curve, so the clip's evaluation works out its root motion.
        idle.constant->m_IndexArray[kClipRootSlot] = 0;
        StartWithClips({ &idle });
        ASSERT_EQ(uint32_t(kParameterDone), playable->SetFloat(kRun, c.parameter));
        FrameWindows(0.0);
        FrameWindows(0.1);
        dynamic_array<AnimationClipPlayable*> nodes(kMemTempAlloc);
        playable->CollectClipPlayables(nodes);
        AnimationClipPlayable* clip = nullptr;
        for (AnimationClipPlayable* node : nodes)
            clip = node->GetClip() == idle.clip ? node : clip;
        ASSERT_NE(nullptr, clip);

        settings.rootMotion = true;
        PlayableEvalOutput* pose = CreatePoseBuffer(settings, allocator);
        ASSERT_NE(nullptr, pose->m_RootMotion);
        PlayableEvaluationOutput output{ pose, false };
        clip->EvaluatePose(settings, input, output);
        EXPECT_NEAR(c.sampled, ReadPose(*pose->m_Values).f0, 1e-5f);
        EXPECT_NEAR(c.frameTime, pose->m_RootMotion->m_DeltaTime, 1e-5f);
        DestroyPlayableEvalOutput(pose, allocator);
        settings.rootMotion = false;
    }
}
}
