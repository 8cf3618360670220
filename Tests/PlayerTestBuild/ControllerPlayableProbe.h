#pragma once
// "-controller-playable-probe": an animator controller run by the real
// player loop in a controller playable. Frame 1 compiles a controller
// (trigger "Jump", layer "Base" with states "Idle" and "Run", Idle to Run
// on Jump over 0.05 s) and plays it in a graph whose output's
// target sends no behaviour messages; frame 3 sets Jump. Every frame from 1
// to 8 prints, after the director prepared the graph,
//   "controller state <current state name> next <next state name> transition <0|1> jump <0|1> layers <N> frame <F>"
// and frame 9 destroys the graph and the controller.
void StepControllerPlayableProbe(int frame);
