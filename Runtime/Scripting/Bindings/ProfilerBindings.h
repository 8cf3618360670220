#pragma once
// The native side of the script Profiler's and PlayableHandle's internal
// calls.

// Register them; the start-up registration lists call them.
void RegisterProfilerBindings();
void RegisterPlayableHandleBindings();
