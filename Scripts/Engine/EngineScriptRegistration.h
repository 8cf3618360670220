#pragma once
// "TarvoEngine.dll": the engine's script classes. The registration lists of
// the program and the test start-ups call it; engine code never includes it.

#include <cstdint>

// Registers the image's classes; returns the number of refusals.
int32_t RegisterEngineScriptClasses();
