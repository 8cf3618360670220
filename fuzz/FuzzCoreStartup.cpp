/*
 * Brings up the process in two steps: thread identity, allocators and module callbacks first, then
 * the file system and its asynchronous reader.
 */
#include "fuzz/FuzzCoreStartup.h"
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FilesModuleRegistration.h"

void StartCoreForFuzzing()
{
    SetMainThreadID(GetCurrentThreadID());
    MemoryManager::InitializeMainThreadAllocators();
    RegisterCoreModuleCallbacks();
    RegisterFilesModuleCallbacks();
    // Runs the callbacks registered by the two calls above, so it has to follow them.
    ExecuteInitCallbacks();
}

void StartFileSystemForFuzzing()
{
    InitializeFileSystem();
    // File cachers read through it.
    CreateAsyncReadManager();
    GetFileSystem()->AcquireMemoryFileSystem();
}
