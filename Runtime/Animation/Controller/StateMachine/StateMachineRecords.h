#pragma once
// The records of one state machine step: what the controller playable
// hands in (StateMachineInput, with a pending jump in GotoStateRequest),
// what the step leaves for the behaviours and the playables
// (StateMachineOutput) and its scratch (StateMachineWorkspace: per motion
// set the blend tree's parameters, leaf list and weights).
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/Allocator.h"

namespace motus
{
class IMotionSetMixer;
class IStateMachineBehaviourSender;
struct BlendTreeLeafList;
struct BlendTreeWeightWorkspace;
struct ClipSet;
struct ParameterSource;
struct StateMachineConstant;
struct ValueArray;
struct ValueArrayConstant;

// The message words: enter, move and IK; exit, move and IK; update, move
// and IK; none.
const int32_t kStateMessagesEnter = 25;
const int32_t kStateMessagesExit = 26;
const int32_t kStateMessagesUpdate = 28;
const int32_t kStateMessagesNone = 128;

struct GotoStateRequest
{
    // 0 continues a transition the step itself started.
    uint32_t m_StateID = 0;
    float m_NormalizedTimeOffset = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TimeToAdd = 0.0f;
    bool m_FixedDuration = false;
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    // Entry k holds the clip of clip id k.
    const ClipSet* m_ClipSet = nullptr;
    float m_Speed = 1.0f;
    ValueArray* m_Values = nullptr;
    // Each motion set's timing weight (synchronised layers).
    const float* m_MotionSetWeights = nullptr;
    GotoStateRequest* m_GotoRequest = nullptr;
    int32_t m_FirstEval = 0;
    IStateMachineBehaviourSender* m_BehaviourSender = nullptr;
    int32_t m_LayerIndex = 0;
};

struct StateMachineOutput
{
    // Behaviour messages of the current, next and interrupted states.
    int32_t m_CurrentStateMessages = kStateMessagesNone;
    int32_t m_NextStateMessages = kStateMessagesNone;
    int32_t m_InterruptedStateMessages = kStateMessagesNone;
    // One per motion set, placed by the controller playable.
    IMotionSetMixer** m_StateMixers = nullptr;
    uint32_t m_MotionSetCount = 0;
    bool m_IKOnFeet = false;
    bool m_DefaultInputActive = false;
    bool m_Interrupted = false;
    bool m_GraphChanged = false;
    bool m_TransitionCompleted = false;
};

struct StateMachineWorkspace
{
    uint32_t m_MotionSetCount = 0;
    // Per motion set.
    ParameterSource** m_BlendTreeInputs = nullptr;
    BlendTreeLeafList** m_BlendTreeOutputs = nullptr;
    BlendTreeWeightWorkspace** m_BlendTreeScratch = nullptr;
    // The controller's value layout, and its flag bytes (one per bool or
    // trigger, by bool index) where a firing transition marks the triggers
    // it consumed.
    const ValueArrayConstant* m_ValueConstant = nullptr;
    uint8_t* m_TriggerFlags = nullptr;
};

// The largest node count of any blend tree of any state and motion set.
uint32_t LargestBlendTreeNodeCount(const StateMachineConstant& constant);

// Scratch for every motion set sized for the machine's largest tree, leaf
// lists of leafCapacity entries, the parameter sources on the layout. Null
// when the allocator fails.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
    const ValueArrayConstant* valueConstant, memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
// Three words 128, every flag false, the mixer slots null.
StateMachineOutput* CreateStateMachineOutput(uint32_t motionSetCount, memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
}
