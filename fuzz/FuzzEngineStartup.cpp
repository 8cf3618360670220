#include "fuzz/FuzzEngineStartup.h"
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/ObjectsStartup.h"

void StartEngineForFuzzing()
{
    SetMainThreadID(GetCurrentThreadID());
    MemoryManager::InitializeMainThreadAllocators();
    RegisterCoreModuleCallbacks();
    ExecuteInitCallbacks();
    RegisterObjectModelCallbacks();
    ExecuteInitCallbacks();
    InitializeObjectModel();
    PostInitializeObjectModel();
    InitializeFileSystem();
    // File cachers read through it.
    CreateAsyncReadManager();
    GetFileSystem()->AcquireMemoryFileSystem();
}
