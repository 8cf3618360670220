// The player's entry. Runs the engine start-up and shut-down that exist so far.
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"

int main(int argc, char** argv)
{
    SetMainThreadID(GetCurrentThreadID());
    // The command line is stored, not copied: argv outlives every query.
    SetupCommandLine(argc, const_cast<const char**>(argv));
    MemoryManager::InitializeMainThreadAllocators();
    RegisterCoreModuleCallbacks();
    RegisterObjectModelCallbacks();
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
    InitializeObjectModel(nullptr);
    PostInitializeObjectModel();
    StartBatchDeleteThread();

    LogString("Tarvo player: engine core and object model started; no data folder is loaded yet.");

    // Last of the engine's threads: whatever was destroyed is deleted first.
    StopBatchDeleteThread();
    ExecuteCleanupCallbacks();
    GetMemoryManager().FrameMaintenance(true);
    GetMemoryManager().ThreadCleanup();
    return 0;
}
