#pragma once
// The state machine behaviour messages in the script method cache: slots
// 22 to 28 take "OnStateEnter", "OnStateExit", "OnStateUpdate",
// "OnStateMove", "OnStateIK" (Animator, AnimatorStateInfo, int layer index
// [, AnimatorControllerPlayable]) and "OnStateMachineEnter",
// "OnStateMachineExit" (Animator, int path id [, AnimatorControllerPlayable]).
// A method with other parameters is left out with the bridge's script error.

// Before the first script class is cached; the animation module's start-up.
void RegisterStateMachineBehaviourChecks();
