// Linked as an object file into the script bridge's test executables, so its
// definition replaces the weak reference of the shared test start-up.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Scripts/Engine/EngineScriptRegistration.h"

void StartScriptingForTests()
{
    ScriptRuntime::Initialize("Tests");
    if (RegisterEngineScriptClasses() != 0)
        ADD_FAILURE() << "TarvoEngine.dll refused some of its classes";
    // The start-up check of serializable classes' Ref members.
    if (CheckSerializableReferenceMembers() != 0)
        ADD_FAILURE() << "a serializable script class has an unregistered Ref member";
    InstallScriptingBridge();
}
