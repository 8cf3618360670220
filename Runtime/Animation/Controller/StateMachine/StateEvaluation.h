#pragma once
// The state half of the step: a state's clips bound to its mixers, its
// blend trees weighed into the mixer inputs, its time advanced and its clip
// playables given their fields, and message codes handed to its clips.
#include <cstdint>
#include <limits>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Controller/Memory/StateMachineMemory.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachinePlayables.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineRecords.h"

namespace motus
{
// The duration of a state that does not move (speed 0).
constexpr float kEndlessStateDuration = std::numeric_limits<float>::infinity();

// One step's view of its records, and what the step learned so far.
struct StateMachineStepContext
{
    const StateMachineConstant& m_Constant;
    const StateMachineInput& m_Input;
    StateMachineOutput& m_Output;
    StateMachineMemory& m_Memory;
    StateMachineWorkspace& m_Workspace;
    // Motion sets every record has room for.
    uint32_t m_MotionSetCount = 0;
    // The last transition test's overshoot.
    float m_Overshoot = 0.0f;
    bool m_GotoTaken = false;
    bool m_TransitionFired = false;

    StateMachineStepContext(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
        StateMachineMemory& memory, StateMachineWorkspace& workspace);

    IMotionSetMixer* MotionSetMixer(uint32_t set) const;
    // The current or the next state's mixer of a motion set; null without.
    IStateMixer* StateMixer(uint32_t set, bool next) const;
    const StateConstant* CurrentState() const;
    const StateConstant* NextState() const;
};

// Which of the two states a state operation is for.
enum StateSlot : bool
{
    kCurrentStateSlot = false,
    kNextStateSlot = true
};

void BindStateClips(StateMachineStepContext& context, StateSlot slot);
void SendMessageToStateClips(StateMachineStepContext& context, int32_t code, StateSlot slot);
void EvaluateState(StateMachineStepContext& context, StateSlot slot);
// The state's speed: the controller's, the speed parameter's multiplier and
// |m_Speed|.
float StateSpeed(const StateMachineStepContext& context, const StateConstant& state, float multiplier);
}
