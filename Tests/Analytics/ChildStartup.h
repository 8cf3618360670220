#pragma once
// The engine start of the analytics tests' child programs: memory, the core
// and file modules (and whatever the caller registered before), the file
// system.
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FilesModuleRegistration.h"

inline void StartChildEngine()
{
    SetMainThreadID(GetCurrentThreadID());
    MemoryManager::InitializeMainThreadAllocators();
    RegisterCoreModuleCallbacks();
    RegisterFilesModuleCallbacks();
    ExecuteInitCallbacks();
    InitializeFileSystem();
}
