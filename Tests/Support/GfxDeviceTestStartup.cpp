// Linked as an object file into the graphics library's test executables, so
// its definition replaces the weak reference of the shared test start-up.
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"

void StartGraphicsForTests()
{
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
}
