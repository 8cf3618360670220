/*
 * Runs the core module's four registrations one after another: the log-once set, memory pools,
 * common strings and job system.
 */
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Strings/CommonStrings.h"

void RegisterCoreModuleCallbacks()
{
    RegisterLogMessageOnceSet();
    RegisterMemoryPoolListCallbacks();
    RegisterCommonStringIndex();
    RegisterJobSystemCallbacks();
}
