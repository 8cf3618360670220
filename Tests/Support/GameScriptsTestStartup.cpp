// Linked as an object file into the kit and game test executables, so its
// definition replaces the weak reference of the shared test start-up: the
// script runtime with the engine's image and the game's image, the bridge
// and a scripting manager over both, so that the kits' and the game's
// components can be added to GameObjects.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/UI/UITexts.h"
#include "Tests/Support/LogSink.h"

void StartScriptingForTests()
{
    ScriptRuntime::Initialize("Tests");
    if (RegisterScriptImages() != 0)
        ADD_FAILURE() << "a script image refused some of its classes";
    if (CheckSerializableReferenceMembers() != 0)
        ADD_FAILURE() << "a serializable script class has an unregistered Ref member";
    InstallScriptingBridge();
    GetScriptingBridge()->CreateExecutionOrderTable();
    // The registry names engine classes not written yet.
    LogCapture startup(LogCapture::kAllowErrors);
    ProduceMonoManager({ "TarvoEngine.dll", UITexts::kUIImage, KitTexts::kGameImage });
}
