#pragma once
// Starts what the player registers before it reads data: its modules and
// classes (the start-up registration lists of the player program), the
// script runtime with every script image, the scripting bridge and a
// scripting manager over the engine's and the game's images. Once per
// process, on the main thread.
void StartPlayerForFuzzing();
