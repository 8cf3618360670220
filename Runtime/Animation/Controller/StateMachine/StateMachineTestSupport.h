/*
 * Lets a test drive the real step against mixers and a sender that only record what they are told.
 * A test first makes states and transitions, hands them to SetStates, calls Build once for the
 * memory, output and workspace, and then alternates parameter changes with Step. The input holds
 * pointers to the fixture's own values, request and sender, so edits made between steps take
 * effect without rebuilding. Constants come from the blob builder, while the run-time records come
 * from the allocator and are destroyed by the fixture.
 */
#pragma once
// The step's tests: recording stand-ins for the mixers and the behaviour
// sender, and a one-layer fixture whose states each play one clip (or none)
// through a one-leaf tree, with every record of a step made for it.
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Controller/Memory/StateMachineMemory.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachinePlayables.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineRecords.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineStep.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"

namespace StateMachineTestSupport
{
using namespace motus;
using ControllerConstantTests::BlobBuilder;

// Clip inputs, then the default input.
class RecordingStateMixer : public IStateMixer
{
public:
    // One slot more than the clips: a mixer made with 2 has inputs 0 and 1 for clips and input 2
    // as the default.
    explicit RecordingStateMixer(uint32_t clipInputs) : m_Weights(clipInputs + 1, 0.0f), m_Clips(clipInputs + 1, nullptr), m_Fields(clipInputs + 1) {}

    uint32_t GetInputCount() const override { return uint32_t(m_Weights.size()); }
    void SetInputWeight(uint32_t input, float weight) override { m_Weights[input] = weight; }
    float GetInputWeight(uint32_t input) const override { return m_Weights[input]; }
    // The last slot, the default input, has no clip fields and gives null: with three slots, input
    // 2 fails 2 + 1 < 3.
    StateClipFields* GetClipFields(uint32_t input) override { return input + 1 < m_Fields.size() ? &m_Fields[input] : nullptr; }
    AnimationClip* GetClip(uint32_t input) const override { return m_Clips[input]; }
    bool BindClip(uint32_t input, AnimationClip* clip) override
    {
        // Reports a change only when the clip differs, so binding the same clip again returns
        // false.
        const bool changed = m_Clips[input] != clip;
        m_Clips[input] = clip;
        return changed;
    }
    uint32_t CountConnectedInputs() const override
    {
        uint32_t count = 0;
        for (AnimationClip* clip : m_Clips)
            count += clip != nullptr ? 1 : 0;
        return count;
    }
    void SetDefaultInputUsed(bool used) override { m_DefaultUsed = used; }

    float DefaultWeight() const { return m_Weights.back(); }

    std::vector<float> m_Weights;
    std::vector<AnimationClip*> m_Clips;
    std::vector<StateClipFields> m_Fields;
    bool m_DefaultUsed = false;
};

// The current and next mixers are pointers into this object's own members, so a copy would still
// refer to the original's mixers; the fixture keeps it in place as a member.
class RecordingMotionSetMixer : public IMotionSetMixer
{
public:
    IStateMixer* GetCurrentStateMixer() override { return m_Current; }
    IStateMixer* GetNextStateMixer() override { return m_Next; }
    void SetInputWeight(uint32_t input, float weight) override { m_Weights[input] = weight; }
    float GetInputWeight(uint32_t input) const override { return m_Weights[input]; }
    // Stores no pose, just the fact and the number of captures; the argument is ignored.
    void CaptureInterruptedInput(bool) override
    {
        m_Holding = true;
        ++m_Captures;
    }
    bool HoldsInterruptedInput() const override { return m_Holding; }
    void SetInterruptedInputUsed() override {}
    // Swaps only the two pointers. After a cleanup m_Current is m_B, so a test has to read through
    // m_Current and not m_A; clips and weights stay with their mixer.
    void CleanupAfterTransition() override
    {
        std::swap(m_Current, m_Next);
        m_Holding = false;
        ++m_Cleanups;
    }

    RecordingStateMixer m_A{ 2 };
    RecordingStateMixer m_B{ 2 };
    RecordingStateMixer* m_Current = &m_A;
    RecordingStateMixer* m_Next = &m_B;
    // Input 0 is the current state's mixer and input 1 the next one's.
    float m_Weights[3] = { 0.0f, 0.0f, 0.0f };
    bool m_Holding = false;
    int32_t m_Captures = 0;
    int32_t m_Cleanups = 0;
};

// Keeps enter and exit messages in one list, in the order sent, with the second argument dropped.
class RecordingSender : public IStateMachineBehaviourSender
{
public:
    bool IsValid() const override { return m_Valid; }
    bool IsActive() const override { return true; }
    bool IsHoldingBack() const override { return false; }
    void SendStateMachineEnter(uint32_t fullPathID, int32_t) override { m_Sent.push_back(fullPathID); }
    void SendStateMachineExit(uint32_t fullPathID, int32_t) override
    {
        // The top bit marks an exit, which keeps it distinct from an enter for the same path, as
        // the tests' ids are far below it.
        m_Sent.push_back(fullPathID | 0x80000000u);
        // A behaviour that destroys its animator on exit.
        if (m_InvalidOnExit)
            m_Valid = false;
    }

    bool m_Valid = true;
    // Off by default; set it before the step that should lose its animator.
    bool m_InvalidOnExit = false;
    std::vector<uint32_t> m_Sent;
};

// Parameter ids: 1 a float (index 0), 2 an int, 3 a bool (bool 0), 4 and 5
// triggers (bools 1 and 2). Clips 0 to 2 last one second each.
struct StepFixture
{
    static const uint32_t kFloat = 1;
    static const uint32_t kInt = 2;
    static const uint32_t kBool = 3;
    static const uint32_t kTrigger = 4;
    static const uint32_t kOtherTrigger = 5;

    // Declared before the builder, which takes a reference to it: members are built in this order
    // and destroyed in reverse.
    memory::ChainedAllocator blocks{ 4096, kMemAnimation };
    BlobBuilder b{ blocks };
    memory::MotusAllocator allocator{ kMemAnimation };
    ValueArrayConstant* layout = nullptr;
    ValueArray* values = nullptr;
    StateMachineConstant* machine = nullptr;
    AnimationClip* clips[3] = {};
    ClipSet* clipSet = nullptr;
    // One byte per bool index, so index 0 belongs to the plain bool and can never be marked as a
    // trigger.
    uint8_t flags[3] = { 0, 0, 0 };
    RecordingMotionSetMixer mixer;
    StateMachineMemory* memory = nullptr;
    StateMachineOutput* output = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    GotoStateRequest request;
    RecordingSender sender;
    StateMachineInput input;

    StepFixture()
    {
        ValueArrayConstant* l = b.New<ValueArrayConstant>();
        // The last number indexes the array of the value's own kind. Bools and triggers share one
        // array, so the triggers take 1 and 2 after the bool's 0, while the float and the int both
        // use 0.
        b.Values(l->m_Count, l->m_ValueArray,
            { ValueConstant{ kFloat, kFloatType, 0 }, ValueConstant{ kInt, kIntType, 0 }, ValueConstant{ kBool, kBoolType, 0 },
                ValueConstant{ kTrigger, kTriggerType, 1 }, ValueConstant{ kOtherTrigger, kTriggerType, 2 } });
        layout = l;
        values = CreateValueArray(layout, allocator);
        machine = b.New<StateMachineConstant>();
        // One motion set, matched by the single tree index of each state and the single mixer set
        // in Build.
        machine->m_MotionSetCount = 1;
        clipSet = CreateClipSet(3, allocator);
        for (uint32_t i = 0; i < 3; ++i)
        {
            clips[i] = ProduceForTest<AnimationClip>();
            clips[i]->CreateMuscleClip(2048);
            clipSet->m_Entries[i].m_Clip = clips[i];
        }
        // A tenth of a one-second clip per step, the unit behind the times the tests expect.
        input.m_DeltaTime = 0.1f;
        input.m_ClipSet = clipSet;
        input.m_Values = values;
        input.m_GotoRequest = &request;
        input.m_BehaviourSender = &sender;
    }
    ~StepFixture()
    {
        // These three are still null in a test that never calls Build.
        DestroyStateMachineMemory(memory, allocator);
        DestroyStateMachineOutput(output, allocator);
        DestroyStateMachineWorkspace(workspace, allocator);
        // The set goes before the clips its entries point to.
        DestroyClipSet(clipSet, allocator);
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
        DestroyValueArray(values, allocator);
    }

    // A state with id 0x100 + index playing clip (none for kNoIndex).
    StateConstant* State(uint32_t clip, std::initializer_list<TransitionConstant*> transitions = {})
    {
        StateConstant* state = b.New<StateConstant>();
        // Ids follow the order of creation, not the place in SetStates, so make states in index
        // order: the third call gives 0x102 and 0x202. The separate ranges keep a name id from
        // matching a path id.
        state->m_NameID = 0x100 + m_States;
        state->m_FullPathID = 0x200 + m_States;
        ++m_States;
        if (clip != kNoIndex)
        {
            BlendTreeNodeConstant* leaf = ControllerConstantTests::Leaf(b, clip, 1.0f);
            // The motion set's entry 0 picks the only tree.
            b.Values(state->m_BlendTreeIndexCount, state->m_BlendTreeConstantIndexArray, { 0 });
            b.Pointers(state->m_BlendTreeCount, state->m_BlendTreeConstantArray, { ControllerConstantTests::Tree(b, { leaf }) });
        }
        else
            b.Values(state->m_BlendTreeIndexCount, state->m_BlendTreeConstantIndexArray, { -1 });
        b.Pointers(state->m_TransitionCount, state->m_TransitionConstantArray, transitions);
        return state;
    }

    TransitionConstant* Transition(uint32_t destination, std::initializer_list<ConditionConstant*> conditions, float duration = 0.5f)
    {
        TransitionConstant* transition = b.New<TransitionConstant>();
        transition->m_DestinationState = destination;
        transition->m_TransitionDuration = duration;
        // No interruption is allowed unless a test sets another source.
        transition->m_InterruptionSource = 0;
        b.Pointers(transition->m_ConditionCount, transition->m_ConditionConstantArray, conditions);
        return transition;
    }

    ConditionConstant* If(uint32_t mode, uint32_t id, float threshold = 0.0f)
    {
        return ControllerConstantTests::Condition(b, mode, id, threshold);
    }

    void SetStates(std::initializer_list<StateConstant*> states, std::initializer_list<TransitionConstant*> anyState = {})
    {
        // A state's place in this list is its index, which is what a transition's destination
        // refers to.
        b.Pointers(machine->m_StateCount, machine->m_StateConstantArray, states);
        b.Pointers(machine->m_AnyStateTransitionCount, machine->m_AnyStateTransitionConstantArray, anyState);
    }

    // The records for the machine as it stands.
    void Build()
    {
        // Call once, after SetStates and after any selectors are attached, since the memory and
        // workspace are made from the machine. A second call would replace these pointers without
        // destroying the old records.
        memory = CreateStateMachineMemory(*machine, allocator);
        output = CreateStateMachineOutput(1, allocator);
        output->m_StateMixers[0] = &mixer;
        workspace = CreateStateMachineWorkspace(*machine, 4, layout, allocator);
        // Points the workspace at the fixture's bytes, where a test can read which triggers were
        // consumed.
        workspace->m_TriggerFlags = flags;
    }

    void Step() { StepStateMachine(*machine, input, *output, *memory, *workspace); }
    // Takes the index in the bool array, not the parameter id.
    void SetBool(uint32_t index, bool value) { values->m_BoolValues.Get()[index] = value ? 1 : 0; }

private:
    uint32_t m_States = 0;
};
}
