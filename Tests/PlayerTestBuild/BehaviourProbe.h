#pragma once
// "-behaviour-probe": a script's state machine behaviour on an Animator's
// controller, run by the real player loop. Frame 1 makes "BehaviourProbe"
// (an Animator and a BehaviourProbeListener, over a child "Body") with a
// controller: float "Speed" at 1.5, trigger "Go"; layer "Base" with "Idle"
// (the default) and "Run", Idle to Run on Go, both playing a looping
// half-second clip that moves Body, holds "Speed" at 2.5 through a curve
// on the Animator and sends "OnProbeEvent" at 0.05 s, both
// listing a BehaviourProbeState; Idle lists the game's RandomAnimatorFloat
// before it, which draws float "RandomSpeed" from [kBehaviourProbeRandomMin,
// kBehaviourProbeRandomMax] on entering. The behaviour takes the long form
// of OnStateEnter and writes, through Debug.Log,
//   "behaviour enter <Idle|Run> layer <L> playable <0|1> current <0|1> speed <Speed> parameter <name of parameter 0> random <RandomSpeed>"
// (current: the playable's current state on the layer is the one entered);
// entering Idle it sets Go on the playable, entering Run the first time it
// cross-fades the playable back to Idle. The listener's event method takes
// the whole event and writes
//   "behaviour event <function> sentByAnimation <0|1> sentByAnimator <0|1> state <Idle|Run> weight <clip weight>".
// Frame 40 destroys the probe and its assets.

constexpr float kBehaviourProbeRandomMin = 0.8f;
constexpr float kBehaviourProbeRandomMax = 1.2f;

void StepBehaviourProbe(int frame);
