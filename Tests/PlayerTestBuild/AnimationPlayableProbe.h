#pragma once
// "-animation-playable-probe": an animation graph run by the real player
// loop. Frame 1 compiles two looping one-second clips (float "Weight" from
// 1 to 3 and "Body" y from 0 to 1; float from 10 to 6 and y from 2 to 0),
// binds them as one animation set and plays a mixer over their clip
// playables at weights 0.25 and 0.5 into an animation output; the output's
// target evaluates the pose in its second pass and prints, on the main
// thread,
//   "animation pose a <clip time> b <clip time> weight <value> y <value> frame <F>"
// frame 5 destroys the graph and the clips.
void StepAnimationPlayableProbe(int frame);
