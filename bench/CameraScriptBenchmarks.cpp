// The script Camera's cached internal calls beside calling the registered
// native functions directly, in the same run: a float getter
// (nearClipPlane) and a point conversion by address (WorldToScreenPoint).
// The difference is what the script side and the call cache add. Ratios are
// printed at the end.
#include <benchmark/benchmark.h>
#include <cstring>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/CameraModule.h"
#include "Runtime/Rendering/CameraRegistration.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Scripts/Engine/Camera/Camera.h"

namespace
{
// Compares two routes to the same native camera code: through the script class, and through
// function pointers looked up by name. The entry point sets up a fixed-size screen, the camera
// module and its bindings, fetches the two pointers, and creates one camera whose wrapper both
// routes use. These are left in file-level variables, which have to be filled before the
// benchmarks run. Each script benchmark has a native partner with the same inputs, and the pairs
// table joins them for the ratios.
class BenchmarkScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1136; }
    int32_t GetHeight() const override { return 640; }
};

typedef float NearClipPlaneFunction(ScriptObject*);
// The point and the result both travel by address, so the caller owns the storage for the two
// vectors.
typedef void PointFunction(ScriptObject*, Vector3f*, Vector3f*);

ScriptObject* s_Wrapper = nullptr;
StaticRef<TarvoEngine::Camera> s_Script;
NearClipPlaneFunction* s_NearClipPlane = nullptr;
PointFunction* s_WorldToScreenPoint = nullptr;

// The native function registered under the name.
InternalCallFunction Registered(const char* name)
{
    // The lambda captures nothing, so that it can be passed as a plain function pointer; the name
    // and the result travel through the context pointer instead.
    struct Search
    {
        const char* name;
        InternalCallFunction function;
    } search{ name, nullptr };
    InternalCalls::ForEach(
        [](const InternalCallEntry& entry, void* context) {
            Search& s = *static_cast<Search*>(context);
            // The whole name must match, class and method included. The search does not stop at a
            // match, so with duplicates the last one visited wins; with no match the result stays
            // null.
            if (std::strcmp(entry.name, s.name) == 0)
                s.function = entry.function;
        },
        &search);
    return search.function;
}

void ScriptNearClipPlane(benchmark::State& state)
{
    const Ref<TarvoEngine::Camera> script = s_Script;
    for (auto _ : state)
        benchmark::DoNotOptimize(script->get_nearClipPlane());
}

void NativeNearClipPlane(benchmark::State& state)
{
    // The volatile pointer is loaded again for each call, so the compiler cannot turn it into a
    // direct or inlined call.
    NearClipPlaneFunction* volatile function = s_NearClipPlane;
    for (auto _ : state)
        benchmark::DoNotOptimize(function(s_Wrapper));
}

void ScriptWorldToScreenPoint(benchmark::State& state)
{
    const Ref<TarvoEngine::Camera> script = s_Script;
    float x = 0.0f;
    // x grows on each call, so the argument is never a constant and the call cannot be moved out
    // of the loop. The native partner steps through the same values.
    for (auto _ : state)
        benchmark::DoNotOptimize(script->WorldToScreenPoint(TarvoEngine::Vector3(x += 0.001f, 1.0f, 5.0f)));
}

void NativeWorldToScreenPoint(benchmark::State& state)
{
    PointFunction* volatile function = s_WorldToScreenPoint;
    float x = 0.0f;
    for (auto _ : state)
    {
        Vector3f point(x += 0.001f, 1.0f, 5.0f);
        Vector3f result(0.0f, 0.0f, 0.0f);
        function(s_Wrapper, &point, &result);
        benchmark::DoNotOptimize(result);
    }
}

// The script benchmark comes first and its reference second. The strings must equal the names
// given to RegisterBenchmark.
const char* const kCameraScriptPairs[][2] = {
    { "ScriptNearClipPlane", "NativeNearClipPlane" },
    { "ScriptWorldToScreenPoint", "NativeWorldToScreenPoint" },
};
}

TARVO_BENCHMARK_PROGRAM(CameraScriptBenchmarks)
{
    StartScriptComponentBenchmark(argc, argv, "CameraBenchmarks.dll", &RegisterCameraClasses);
    // Static, so the pointer given to SetScreenManager stays valid after this function returns.
    static BenchmarkScreen screen;
    SetScreenManager(&screen);
    CameraModuleInitialize();
    RegisterCameraBindings();
    // The lookup must follow RegisterCameraBindings, or the names would not be found yet. The
    // casts must agree with the registered functions' real signatures, which the compiler cannot
    // check.
    s_NearClipPlane = reinterpret_cast<NearClipPlaneFunction*>(Registered("TarvoEngine.Camera::get_nearClipPlane"));
    s_WorldToScreenPoint = reinterpret_cast<PointFunction*>(Registered("TarvoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint"));
    GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera" });
    ::Camera* camera = static_cast<::Camera*>(gameObject->FindComponentOfType(::Camera::GetStaticTypeRecord()));
    s_Wrapper = ToScriptObject(Scripting::GetScriptingWrapper(camera));
    // Made from the same wrapper object the native calls receive, so both sides work on one
    // camera.
    s_Script = Ref<TarvoEngine::Camera>::FromObject(s_Wrapper);
    if (s_NearClipPlane == nullptr || s_WorldToScreenPoint == nullptr)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ScriptNearClipPlane", ScriptNearClipPlane);
    benchmark::RegisterBenchmark("NativeNearClipPlane", NativeNearClipPlane);
    benchmark::RegisterBenchmark("ScriptWorldToScreenPoint", ScriptWorldToScreenPoint);
    benchmark::RegisterBenchmark("NativeWorldToScreenPoint", NativeWorldToScreenPoint);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kCameraScriptPairs);
    benchmark::Shutdown();
    return 0;
}
