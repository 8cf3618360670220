#pragma once
// Lookups over a state machine constant and its memory.
#include <cstdint>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"

namespace motus
{
struct StateMachineInput;
struct StateMachineMemory;

// The first state whose full path, path or name id is id; -1 for none.
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id);
// The transition that runs: of the source state, or of the any-state list
// for source -1; null when none runs.
const TransitionConstant* GetRunningTransition(const StateMachineConstant& constant, const StateMachineMemory& memory);
bool IsAnyStateTransition(const StateMachineMemory& memory);
// The state's tree for the motion set; null when it has none.
const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet);
// A behaviour sender is there and reports itself no longer valid.
bool IsBehaviourSenderInvalid(const StateMachineInput& input);
// State i; null past the count.
const StateConstant* GetState(const StateMachineConstant& constant, uint32_t i);
}
