#include "Tests/Support/EngineTestEnvironment.h"
#include <gtest/gtest.h>
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Tests/Support/LogSink.h"

// Defined only in test executables linked with the object model
// (Tests/Support/ObjectsTestStartup.cpp); the core's own tests lack it.
void StartObjectModelForTests() __attribute__((weak));
// Defined only in the file-system test executables
// (Tests/Support/FilesTestStartup.cpp).
void StartFileSystemForTests() __attribute__((weak));
// Defined only in the graphics library's test executables
// (Tests/Support/GfxDeviceTestStartup.cpp).
void StartGraphicsForTests() __attribute__((weak));
// Defined only in the script bridge's test executables
// (Tests/Support/ScriptingTestStartup.cpp).
void StartScriptingForTests() __attribute__((weak));

namespace
{
// Joins the job system's workers after the last test, background queue
// first. Added before the modules' environments, so it is torn down after
// them: nothing uses a job queue any more by then.
class JobSystemTestEnvironment : public testing::Environment
{
public:
    void TearDown() override { DestroyJobSystem(); }
};
}

void StartEngineForTests()
{
    SetMainThreadID(GetCurrentThreadID());
    MemoryManager::InitializeMainThreadAllocators();
    // Before any thread starts: log callbacks are not synchronised.
    RegisterTestLogSink();
    RegisterCoreModuleCallbacks();
    ExecuteInitCallbacks();
    testing::AddGlobalTestEnvironment(new JobSystemTestEnvironment);
    if (StartObjectModelForTests != nullptr)
        StartObjectModelForTests();
    if (StartFileSystemForTests != nullptr)
        StartFileSystemForTests();
    if (StartGraphicsForTests != nullptr)
        StartGraphicsForTests();
    if (StartScriptingForTests != nullptr)
        StartScriptingForTests();
}
