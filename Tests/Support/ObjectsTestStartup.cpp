// Linked as an object file into the object library's test executables, so
// its definition replaces the weak reference of the shared test start-up.
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/ObjectsStartup.h"

// A test executable that needs classes of its own (IDs from 90000) defines
// this; it runs before the type table is built.
void RegisterTestClasses() __attribute__((weak));

void StartObjectModelForTests()
{
    RegisterObjectModelCallbacks();
    ExecuteInitCallbacks();
    InitializeObjectModel(RegisterTestClasses);
    PostInitializeObjectModel();
}
