/*
 * Builds a scripted player on top of the engine start-up: registration lists, engine, modules,
 * script runtime, then the scripting bridge and its manager. A failure in the script images or the
 * manager aborts the process, as the function returns nothing to report it by.
 */
#include "fuzz/FuzzPlayerStartup.h"
#include <cstdio>
#include <cstdlib>
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/UI/UITexts.h"
#include "fuzz/FuzzEngineStartup.h"

void StartPlayerForFuzzing()
{
    InstallRegistrationLists();
    // Passed as the hook, so the graphics callbacks are registered before the engine runs its init
    // callbacks.
    StartEngineForFuzzing(&RegisterGfxDeviceModuleCallbacks);
    ModuleCallbackRegistry& modules = GetModuleCallbackRegistry();
    EnsureModulesRegistered(modules);
    modules.initialize.Invoke();
    ScriptRuntime::Initialize("TarvoFuzz");
    if (RegisterScriptImages() != 0)
    {
        fputs("A script image refused some of its classes.\n", stderr);
        abort();
    }
    // Installed first, because the next line fetches the bridge and calls it.
    InstallScriptingBridge();
    GetScriptingBridge()->CreateExecutionOrderTable();
    if (ProduceMonoManager({ "TarvoEngine.dll", UITexts::kUIImage, KitTexts::kGameImage }) == nullptr)
    {
        fputs("The scripting manager could not be made.\n", stderr);
        abort();
    }
}
