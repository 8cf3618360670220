/*
 * Owns the process-wide registry and takes any registry through registration once, guarded by its
 * own flag.
 */
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"

// Constant-initialised, so code running during static initialisation can already use it.
static constinit ModuleCallbackRegistry s_ModuleCallbackRegistry;

ModuleCallbackRegistry& GetModuleCallbackRegistry()
{
    return s_ModuleCallbackRegistry;
}

void EnsureModulesRegistered(ModuleCallbackRegistry& registry)
{
    if (registry.registered)
        return;
    CallRegisterStaticallyLinkedModules();
    ExecuteInitCallbacks();
    registry.afterRegistration.Invoke(registry);
    registry.registered = true;
}
