#pragma once
#include <cstdint>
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
// The class factories of the libraries above the object library.
void RegisterLibraryClasses();

// Registers the classes of every script image ("TarvoEngine.dll", then
// "TarvoGame.dll"); returns the number of refusals. Kept apart from the lists
// above, so that only a program that starts the script runtime links the
// script images.
int32_t RegisterScriptImages();
