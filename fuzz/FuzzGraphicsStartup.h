#pragma once
// Starts the memory manager, the core modules and the graphics library's
// tables (shader property names, tags, keywords). Once per process, on the
// main thread.
void StartGraphicsForFuzzing();
