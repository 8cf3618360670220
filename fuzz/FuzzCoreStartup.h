#pragma once
// The pieces of start-up that fuzz entries share. Once per process, on the
// main thread, in this order (an entry may start more between them).

// The memory manager and the core modules.
void StartCoreForFuzzing();
// The file system with "mem:" mounted and the asynchronous reads.
void StartFileSystemForFuzzing();
