#pragma once
// One frame of one layer's state machine: the current state advanced and
// weighed, a jump or a transition looked for (any-state transitions first,
// a running transition interrupted only from the lists its interruption
// source names), the running transition advanced and cross-faded through
// the motion-set mixers, and finished once its time reaches 1. The message
// words left in the output become the behaviours' state messages.
namespace motus
{
struct StateMachineConstant;
struct StateMachineInput;
struct StateMachineMemory;
struct StateMachineOutput;
struct StateMachineWorkspace;

void StepStateMachine(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
    StateMachineMemory& memory, StateMachineWorkspace& workspace);
// The current state only: its clips bound, weighed and advanced, each
// motion set's auto weight 1 when its current mixer has a clip; no
// transition is looked for.
void StepCurrentStateOnly(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
    StateMachineMemory& memory, StateMachineWorkspace& workspace);
}
