#pragma once
// The start of the avatar fuzz entry and its seed writer: the engine as the
// fuzz tools start it, with the avatar class.
void StartEngineWithAvatarsForFuzzing();
