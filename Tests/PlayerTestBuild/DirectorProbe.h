#pragma once
// "-director-probe": playable graphs run by the real player loop. Frame 1
// makes graph W (phase 3: a root and a child, evaluated on a job), graph M
// (phase 2, a main-thread root) and graph S (phase 2, a script-driven root
// of "PlayerTests.MessagePlayable") and queues their plays; frame 2 queues
// M's stop, then its play; frame 3 makes graph C and queues its play, stop
// and destroy; frame 4 queues the destruction of W, M and S. Lines, on the
// main thread only:
//   "director <graph> <playable> state <0|1> frame <F>"
//   "director <graph> <playable> destroyed frame <F>"
//   "director phase <P> callback outputs <N> prepared <counts> frame <F>"
// once per phase and distinct callback, with the prepare count of each
// output's root; W asks for phases 3, 5 and 6, M for 2 and 3.
void StepDirectorProbe(int frame);
