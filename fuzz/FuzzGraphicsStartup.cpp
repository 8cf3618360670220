/*
 * Adds the graphics callbacks to the shared core start-up and runs the init callbacks again for
 * them.
 */
#include "fuzz/FuzzGraphicsStartup.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "fuzz/FuzzCoreStartup.h"

void StartGraphicsForFuzzing()
{
    StartCoreForFuzzing();
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
}
