/*
 * Starts the object model between the two shared steps, with the core first and the file system
 * last.
 */
#include "fuzz/FuzzEngineStartup.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "fuzz/FuzzCoreStartup.h"

void StartEngineForFuzzing(void (*registerModules)())
{
    StartCoreForFuzzing();
    RegisterObjectModelCallbacks();
    if (registerModules != nullptr)
        registerModules();
    // Serves the callbacks registered since StartCoreForFuzzing made its own call.
    ExecuteInitCallbacks();
    InitializeObjectModel();
    PostInitializeObjectModel();
    StartFileSystemForFuzzing();
}
