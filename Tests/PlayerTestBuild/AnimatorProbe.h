#pragma once
// "-animator-probe": an Animator run by the real player loop. Frame 1 makes
// "AnimatorProbe" with a child "Body" that has a SpriteRenderer, two
// sprites, and a looping one-second clip (Body's sprite: the first until
// 0.5, then the second; Body's y from 0 to 1); an Animator on the root, and
// a played graph whose clip playable feeds it through an animation output.
// Frames 2 to 5 print
//   "animator frame <F> bound <0|1> sprite <index 0, 1 or -1> y <value> time <clip time>"
// and frame 3 moves the clip to 0.7, past the sprite change. Two movers
// apply the root motion of a clip moving them 2 along x a second, one
// alone, one with a Rigidbody2D without gravity that takes the move:
//   "animator move <F> plain <x> body <x> velocity <body's x velocity>"
// A third mover's animator records its frames from frame 2 and replays
// them backwards (speed -1) from frame 7; frames 2 to 16 print
//   "animator recorded <F> x <x> playback <time of the frame restored last>"
// frame 17 destroys the root, and the output must forget the animator:
//   "animator output target <null|kept>"
void StepAnimatorProbe(int frame);
