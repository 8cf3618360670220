#pragma once
// The registry of the statically linked modules' callbacks. Each module's
// registration function adds one callback to the initialise list, one to
// the per-module list and one to the cleanup list; engine start-up runs the
// initialise list, shut-down the cleanup list, each in registration order.
// The modules publish and withdraw their interfaces from those callbacks.
#include "Runtime/Core/Callbacks/CallbackArray.h"

struct ModuleCallbackRegistry
{
    CallbackArray<> initialize;
    // Kept for the modules that fill it; nothing runs it.
    CallbackArray<> perModule;
    CallbackArray<> cleanup;
    // Run once, with the registry, right after the modules registered.
    CallbackArray<ModuleCallbackRegistry&> afterRegistration;
    bool registered = false;
};

// The process-wide registry; it lives as long as the process.
ModuleCallbackRegistry& GetModuleCallbackRegistry();

// Once per registry: the statically linked modules register, the
// process-initialisation callbacks still due run, then the after-registration
// list with the registry, and the registry is marked. Later calls do
// nothing.
void EnsureModulesRegistered(ModuleCallbackRegistry& registry);
