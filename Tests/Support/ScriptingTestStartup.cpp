// Linked as an object file into the script bridge's test executables, so its
// definition replaces the weak reference of the shared test start-up.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Scripts/Engine/EngineScriptRegistration.h"
#include "Tests/Support/LogSink.h"

void StartScriptingForTests()
{
    ScriptRuntime::Initialize("Tests");
    if (RegisterEngineScriptClasses() != 0)
        ADD_FAILURE() << "TarvoEngine.dll refused some of its classes";
    // The start-up check of serializable classes' Ref members.
    if (CheckSerializableReferenceMembers() != 0)
        ADD_FAILURE() << "a serializable script class has an unregistered Ref member";
    InstallScriptingBridge();
    // The player's start-up makes these through the bridge.
    GetScriptingBridge()->CreateExecutionOrderTable();
    // The tests' images fill with classes on first use; they exist from here
    // so that the scripting manager loads them.
    static const char* const kLoadedImages[] = { "TarvoEngine.dll", "BridgeTests.dll", "BridgeMapTests.dll", "AttributeTests.dll", "LoggingTests.dll",
        "RuntimeInitializeTests.dll", "TraceTests.dll", "AttributeHelperTests.dll", "LoggerTests.dll", "UnhandledTests.dll", "BehaviourTests.dll", "ObjectApiTests.dll" };
    for (const char* image : kLoadedImages)
        ScriptImages::GetOrCreate(image);
    // The registry names engine classes not written yet.
    LogCapture startup(LogCapture::kAllowErrors);
    ProduceMonoManager(kLoadedImages, sizeof(kLoadedImages) / sizeof(kLoadedImages[0]));
}
