#pragma once
// The controller playable's tests: a controller asset whose constant has
// two layers over two state machines and five parameters, and a controller
// playable in the fixture's graph.
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Controller/Memory/ControllerMemory.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineTestSupport.h"
#include "Runtime/Animation/Playables/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Utilities/CRC32.h"

namespace AnimatorControllerPlayableTestSupport
{
using namespace motus;
using ControllerConstantTests::BlobBuilder;

inline uint32_t Hash(const char* name)
{
    return CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name)));
}

namespace Parameters
{
const uint32_t kSpeed = Hash("speed");
const uint32_t kRun = Hash("run");
const uint32_t kGrounded = Hash("grounded");
const uint32_t kJump = Hash("jump");
const uint32_t kWave = Hash("wave");
}
using namespace Parameters;

// Two layers, each over a state machine of its own. Layer 0: "Idle" (clip
// 0 of the set) goes to "Run" (clip 1) on the "jump" trigger; layer 1: one state "Wave". Parameters:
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

        toRun = b.New<TransitionConstant>();
        toRun->m_DestinationState = 1;
        toRun->m_TransitionDuration = 0.5f;
        b.Pointers(toRun->m_ConditionCount, toRun->m_ConditionConstantArray, { ControllerConstantTests::Condition(b, 1, kJump, 0.0f) });
        idleState = State(b, "Idle", { toRun }, 0);
        StateConstant* run = State(b, "Run", {}, 1);
        StateConstant* wave = State(b, "Wave", {});
        StateMachineConstant* base = b.New<StateMachineConstant>();
        base->m_MotionSetCount = 1;
        b.Pointers(base->m_StateCount, base->m_StateConstantArray, { idleState, run });
        StateMachineConstant* gestures = b.New<StateMachineConstant>();
        gestures->m_MotionSetCount = 1;
        b.Pointers(gestures->m_StateCount, gestures->m_StateConstantArray, { wave });
        b.Pointers(constant->m_StateMachineCount, constant->m_StateMachineArray, { base, gestures });
        LayerConstant* layer0 = b.New<LayerConstant>();
        gestureLayer = b.New<LayerConstant>();
        gestureLayer->m_StateMachineIndex = 1;
        gestureLayer->m_DefaultWeight = 0.5f;
        gestureLayer->m_LayerBlendingMode = 1;
        b.Pointers(constant->m_LayerCount, constant->m_LayerArray, { layer0, gestureLayer });
        controller->GetFields().m_Controller = constant;

        playable = Add<AnimatorControllerPlayable>();
    }
    void TearDown() override
    {
        DestroySingleObject(controller);
        AnimationPlayableTest::TearDown();
    }

    // A state playing clip index clip of the animation set through a one
    // leaf tree, or nothing for kNoIndex.
    static StateConstant* State(BlobBuilder& b, const char* name, std::initializer_list<TransitionConstant*> transitions, uint32_t clip = kNoIndex)
    {
        StateConstant* state = b.New<StateConstant>();
        state->m_NameID = Hash(name);
        state->m_FullPathID = Hash((std::string("Base.") + name).c_str());
        state->m_Speed = 1.5f;
        state->m_Loop = true;
        if (clip != kNoIndex)
        {
            b.Values(state->m_BlendTreeIndexCount, state->m_BlendTreeConstantIndexArray, { 0 });
            b.Pointers(state->m_BlendTreeCount, state->m_BlendTreeConstantArray, { ControllerConstantTests::Tree(b, { ControllerConstantTests::Leaf(b, clip, 1.0f) }) });
        }
        else
            b.Values(state->m_BlendTreeIndexCount, state->m_BlendTreeConstantIndexArray, { -1 });
        b.Pointers(state->m_TransitionCount, state->m_TransitionConstantArray, transitions);
        return state;
    }

    ValueArray& Values() { return *playable->GetRuntime().memory->m_Values.Get(); }

    // The clips become the controller's clip list and the settings' clip
    // bindings; the controller starts with a behaviour sender, so its state
    // machines look for transitions.
    void StartWithClips(std::initializer_list<AnimationPlayableTestSupport::TestClip*> clips)
    {
        for (AnimationPlayableTestSupport::TestClip* clip : clips)
        {
            controller->GetFields().m_AnimationClips.push_back(PPtr<AnimationClip>(clip->clip->GetInstanceID()));
            Bind(*clip);
        }
        controller->AwakeAfterLoad(kDidLoadFromDisk);
        playable->SetController(controller);
        settings.behaviourSender = &sender;
        playable->AllocateBindings(settings);
    }

    // One frame: the state machines' step, the clips bound as the animator
    // binds them, and the event windows of the frame at full weight.
    std::vector<ClipEventWindow> FrameWindows(double delta)
    {
        playable->UpdateStateMachines(delta, false);
        dynamic_array<AnimationClipPlayable*> nodes(kMemTempAlloc);
        playable->CollectClipPlayables(nodes);
        for (AnimationClipPlayable* node : nodes)
            if (node->IsBindingDirty() || !node->IsBound())
            {
                node->DeallocateBindings();
                node->AllocateBindings(settings);
            }
        dynamic_array<ClipEventWindow> windows(kMemTempAlloc);
        playable->CollectEventWindows(windows, 1.0f);
        return std::vector<ClipEventWindow>(windows.begin(), windows.end());
    }

    AnimatorController* controller = nullptr;
    // Layer 1 of the controller's constant.
    LayerConstant* gestureLayer = nullptr;
    // Layer 0's first state and its transition to "Run".
    StateConstant* idleState = nullptr;
    TransitionConstant* toRun = nullptr;
    AnimatorControllerPlayable* playable = nullptr;
    StateMachineTestSupport::RecordingSender sender;
};
}
