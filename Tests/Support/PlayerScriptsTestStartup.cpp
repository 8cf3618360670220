// Linked as an object file into the whole-player test executables, so its
// definition replaces the weak reference of the shared test start-up: the
// script runtime with the engine's and the game's images and the player
// tests' image, the bridge and a scripting manager over them, so that the sample-data builder
// can make their script components; and the GUI module, so that it writes
// the default skin.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/UI/UITexts.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "Tests/Support/LogSink.h"

void StartScriptingForTests()
{
    ScriptRuntime::Initialize("Tests");
    if (RegisterScriptImages() != 0 || RegisterPlayerTestScriptClasses() != 0)
        ADD_FAILURE() << "a script image refused some of its classes";
    IMGUIModuleInitialize();
    InstallScriptingBridge();
    GetScriptingBridge()->CreateExecutionOrderTable();
    // The registry names engine classes not written yet.
    LogCapture startup(LogCapture::kAllowErrors);
    ProduceMonoManager({ "TarvoEngine.dll", UITexts::kUIImage, KitTexts::kGameImage, PlayerTests::kImage });
}
