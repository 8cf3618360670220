// Linked as an object file into the graphics library's test executables, so
// its definitions replace the weak references of the shared test start-up.
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"

namespace
{
bool s_GraphicsRegistered = false;
}

// Where the object model starts too, it calls this before it builds the
// class table, as the engine's start-up registers the modules first.
void RegisterGraphicsForTests()
{
    if (s_GraphicsRegistered)
        return;
    s_GraphicsRegistered = true;
    RegisterGfxDeviceModuleCallbacks();
}

void StartGraphicsForTests()
{
    RegisterGraphicsForTests();
    ExecuteInitCallbacks();
}
