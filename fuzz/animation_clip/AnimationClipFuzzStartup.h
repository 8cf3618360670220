#pragma once
// The start of the animation clip fuzz entry and its seed writer: the
// engine as the fuzz tools start it, with the clip classes.
void StartEngineWithClipsForFuzzing();
