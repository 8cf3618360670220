#pragma once
// Starts what the fuzz entries and their tools need: the memory manager, the
// core modules, the object model, the file system with "mem:" mounted and
// the asynchronous reads.
// Once per process, on the main thread. registerModules, when given, adds
// module callbacks before the modules start.
void StartEngineForFuzzing(void (*registerModules)() = nullptr);
