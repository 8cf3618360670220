// Linked as an object file into the object library's test executables, so
// its definition replaces the weak reference of the shared test start-up.
#include <gtest/gtest.h>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"
#include "Runtime/Registration/RegistrationLists.h"

// A test executable that needs classes of its own (IDs from 90000) defines
// this; it runs before the type table is built.
void RegisterTestClasses() __attribute__((weak));
// Defined in the graphics library's test executables: registers the graphics
// module, whose classes must be known before the class table is built.
void RegisterGraphicsForTests() __attribute__((weak));

namespace
{
// Stops the deletion thread after the last test, once every batch the tests
// committed has been deleted.
class BatchDeleteTestEnvironment : public testing::Environment
{
public:
    void TearDown() override { StopBatchDeleteThread(); }
};
}

void StartObjectModelForTests()
{
    // An audio manager loaded with data starts the kit on the output that
    // only mixes when asked: no device, no mixer thread.
    AudioKit::SetDefaultOutput(AudioKit::OUTPUTTYPE_MANUALSTEP);
    InstallRegistrationLists();
    RegisterObjectModelCallbacks();
    if (RegisterGraphicsForTests != nullptr)
        RegisterGraphicsForTests();
    ExecuteInitCallbacks();
    InitializeObjectModel(RegisterTestClasses);
    PostInitializeObjectModel();
    StartBatchDeleteThread();
    testing::AddGlobalTestEnvironment(new BatchDeleteTestEnvironment);
}
