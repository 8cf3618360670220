#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Controller/Memory/ControllerMemory.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineTestSupport.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Playables/AnimationStateMachineMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Tests/Support/LogSink.h"

namespace AnimatorControllerPlayableTests
{
using namespace motus;
using ControllerConstantTests::BlobBuilder;

namespace
{
uint32_t Hash(const char* name)
{
    return CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name)));
}

const uint32_t kSpeed = Hash("speed");
const uint32_t kRun = Hash("run");
const uint32_t kGrounded = Hash("grounded");
const uint32_t kJump = Hash("jump");
const uint32_t kWave = Hash("wave");

// Two layers, each over a state machine of its own. Layer 0: "Idle" goes
// to "Run" on the "jump" trigger; layer 1: one state "Wave". Parameters:
// "speed" an int, "run" a float, "grounded" a bool, "jump" and "wave"
// triggers.
class AnimatorControllerPlayableTest : public AnimationPlayableTestSupport::AnimationPlayableTest
{
protected:
    void SetUp() override
    {
        AnimationPlayableTest::SetUp();
        controller = ProduceForTest<AnimatorController>();
        controller->SetName("Hero");
        BlobBuilder b{ controller->GetFields().m_Allocator };
        ControllerConstant* constant = b.New<ControllerConstant>();
        ValueArrayConstant* values = b.New<ValueArrayConstant>();
        b.Values(values->m_Count, values->m_ValueArray,
            { ValueConstant{ kSpeed, kIntType, 0 }, ValueConstant{ kRun, kFloatType, 0 }, ValueConstant{ kGrounded, kBoolType, 0 },
                ValueConstant{ kJump, kTriggerType, 1 }, ValueConstant{ kWave, kTriggerType, 2 } });
        constant->m_Values.Reset(values);
        ValueArray* defaults = b.New<ValueArray>();
        b.Values(defaults->m_FloatCount, defaults->m_FloatValues, { 0.25f });
        b.Values(defaults->m_IntCount, defaults->m_IntValues, { 3 });
        b.Values(defaults->m_BoolCount, defaults->m_BoolValues, { uint8_t(1), uint8_t(0), uint8_t(0) });
        constant->m_DefaultValues.Reset(defaults);

        TransitionConstant* toRun = b.New<TransitionConstant>();
        toRun->m_DestinationState = 1;
        toRun->m_TransitionDuration = 0.5f;
        b.Pointers(toRun->m_ConditionCount, toRun->m_ConditionConstantArray, { ControllerConstantTests::Condition(b, 1, kJump, 0.0f) });
        StateConstant* idle = State(b, "Idle", { toRun });
        StateConstant* run = State(b, "Run", {});
        StateConstant* wave = State(b, "Wave", {});
        StateMachineConstant* base = b.New<StateMachineConstant>();
        base->m_MotionSetCount = 1;
        b.Pointers(base->m_StateCount, base->m_StateConstantArray, { idle, run });
        StateMachineConstant* gestures = b.New<StateMachineConstant>();
        gestures->m_MotionSetCount = 1;
        b.Pointers(gestures->m_StateCount, gestures->m_StateConstantArray, { wave });
        b.Pointers(constant->m_StateMachineCount, constant->m_StateMachineArray, { base, gestures });
        LayerConstant* layer0 = b.New<LayerConstant>();
        LayerConstant* layer1 = b.New<LayerConstant>();
        layer1->m_StateMachineIndex = 1;
        layer1->m_DefaultWeight = 0.5f;
        layer1->m_LayerBlendingMode = 1;
        b.Pointers(constant->m_LayerCount, constant->m_LayerArray, { layer0, layer1 });
        controller->GetFields().m_Controller = constant;

        playable = Add<AnimatorControllerPlayable>();
    }
    void TearDown() override
    {
        DestroySingleObject(controller);
        AnimationPlayableTest::TearDown();
    }

    static StateConstant* State(BlobBuilder& b, const char* name, std::initializer_list<TransitionConstant*> transitions)
    {
        StateConstant* state = b.New<StateConstant>();
        state->m_NameID = Hash(name);
        state->m_FullPathID = Hash((std::string("Base.") + name).c_str());
        state->m_Speed = 1.5f;
        state->m_Loop = true;
        b.Values(state->m_BlendTreeIndexCount, state->m_BlendTreeConstantIndexArray, { -1 });
        b.Pointers(state->m_TransitionCount, state->m_TransitionConstantArray, transitions);
        return state;
    }

    ValueArray& Values() { return *playable->GetRuntime().memory->m_Values.Get(); }

    AnimatorController* controller = nullptr;
    AnimatorControllerPlayable* playable = nullptr;
};
}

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
}
