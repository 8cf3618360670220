#pragma once
// The sample world the test build installs with "-game-kit sample": the
// framework installed, a local player "Ada" whose sign-in view stays on
// screen for five completion runs, three friends whose photos arrive out
// of order, an achievement at 50 percent, and the leaderboard "laps" of 30
// scores whose first is 5000000000, with the local player's score at rank
// 12. Every picture is the same 4 x 4 PNG.
void InstallGameKitSample();
