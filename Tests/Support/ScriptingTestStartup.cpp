// Linked as an object file into the script bridge's test executables, so its
// definition replaces the weak reference of the shared test start-up.
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"

void StartScriptingForTests()
{
    ScriptRuntime::Initialize("Tests");
    InstallScriptingBridge();
}
