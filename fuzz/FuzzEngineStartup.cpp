#include "fuzz/FuzzEngineStartup.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "fuzz/FuzzCoreStartup.h"

void StartEngineForFuzzing()
{
    StartCoreForFuzzing();
    RegisterObjectModelCallbacks();
    ExecuteInitCallbacks();
    InitializeObjectModel();
    PostInitializeObjectModel();
    StartFileSystemForFuzzing();
}
