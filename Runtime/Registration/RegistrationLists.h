#pragma once
// The start-up registration lists. They name registration functions of
// every library, so they are built into the program and the test start-ups
// only; the object library reaches them through its registration hook.

// Hands the lists to the object library's hook; before the engine starts.
void InstallRegistrationLists();

// Each statically linked module's registration function, in the engine's
// module order.
void RegisterStaticallyLinkedModules();
// Every internal-call registration function.
void RegisterAllInternalCalls();
