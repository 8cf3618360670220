#pragma once
// Starting the object model, the script runtime and the bridge for a
// benchmark of script components: "TarvoEngine.dll" and the benchmark's own
// image loaded by a scripting manager.
#include "bench/Support/BenchmarkObjectModel.h"
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Scripts/Engine/EngineScriptRegistration.h"

// registerModules (may be null) registers engine modules whose classes
// must be known before the class table is built.
inline void StartScriptComponentBenchmark(int argc, char** argv, const char* image, void (*registerModules)() = nullptr)
{
    RegisterMonoManagerClass();
    RegisterScriptAssetClasses();
    RegisterMonoBehaviourClass();
    StartObjectModelBenchmark(argc, argv, nullptr, registerModules);
    ScriptRuntime::Initialize("Benchmarks");
    RegisterEngineScriptClasses();
    InstallScriptingBridge();
    GetScriptingBridge()->CreateExecutionOrderTable();
    ScriptImages::GetOrCreate(image);
    ProduceMonoManager({ "TarvoEngine.dll", image });
}
