// The script Transform beside the engine calls it stands for, in the same
// run: position read and written through the script class's internal calls
// beside Transform::GetPosition and SetPosition, and a self-space Translate
// (three internal calls) beside its native equivalent. The transform sits
// two levels deep. Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Scripting/Bindings/TransformBindings.h"
#include "Scripts/Engine/Transform.h"

namespace
{
::Transform* s_Native = nullptr;

// Set once by the program body, after s_Native, and refers to the script wrapper of that same
// transform, so script and native runs act on one object.
StaticRef<TarvoEngine::Transform> s_Script;

::Transform* MakeMover()
{
    ::Transform* root = CreateGameObject("Root", { "Transform" })->FindTransform();
    ::Transform* middle = CreateGameObject("Middle", { "Transform" })->FindTransform();
    ::Transform* mover = CreateGameObject("Mover", { "Transform" })->FindTransform();
    // Both links are made before any pose is set. With kWorldPositionStays, a link made after the
    // root's rotation or the middle's scale would adjust the child's local values to cancel them.
    middle->SetParent(root, kWorldPositionStays);
    mover->SetParent(middle, kWorldPositionStays);
    // The rotation and scale give the mover's world position real parent work: under the middle's
    // scale of 2, a world step of 0.001 is a local step of 0.0005.
    root->SetRotation(EulerToQuaternion(Vector3f(0.1f, 0.7f, 0.0f), kRotationOrderZXY));
    middle->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    return mover;
}

void ScriptPositionGet(benchmark::State& state)
{
    // The static is copied to a local before the loop, so reading it is not part of the timing.
    const Ref<TarvoEngine::Transform> script = s_Script;
    for (auto _ : state)
        benchmark::DoNotOptimize(script->get_position());
}

void NativeGetPosition(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(s_Native->GetPosition());
}

void ScriptPositionSet(benchmark::State& state)
{
    const Ref<TarvoEngine::Transform> script = s_Script;
    // Starts from 0 on each call, so the first write has x = 0.001 and later ones move on from
    // there.
    float x = 0.0f;
    for (auto _ : state)
        script->set_position(TarvoEngine::Vector3(x += 0.001f, 1.0f, 2.0f));
}

void NativeSetPosition(benchmark::State& state)
{
    float x = 0.0f;
    for (auto _ : state)
        s_Native->SetPosition(Vector3f(x += 0.001f, 1.0f, 2.0f));
}

void ScriptTranslateSelf(benchmark::State& state)
{
    const Ref<TarvoEngine::Transform> script = s_Script;
    for (auto _ : state)
        script->Translate(TarvoEngine::Vector3(0.001f, 0.0f, 0.002f));
}

void NativeTranslateSelf(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Reads the position, turns the self-space offset into world space and writes the sum, one
        // native call for each of the script's three. The mover keeps its new place, so steps add
        // up across iterations.
        const Vector3f position = s_Native->GetPosition();
        s_Native->SetPosition(position + s_Native->TransformDirection(Vector3f(0.001f, 0.0f, 0.002f)));
    }
}

// Script name first, native second. The strings repeat those passed to RegisterBenchmark below, so
// rename them together.
const char* const kTransformScriptPairs[][2] = {
    { "ScriptPositionGet", "NativeGetPosition" },
    { "ScriptPositionSet", "NativeSetPosition" },
    { "ScriptTranslateSelf", "NativeTranslateSelf" },
};
}

TARVO_BENCHMARK_PROGRAM(TransformScriptBenchmarks)
{
    StartScriptComponentBenchmark(argc, argv, "TransformBenchmarks.dll");
    RegisterTransformBindings();
    // Must precede the next line, which wraps s_Native, and the runs, which use both statics
    // without a null check.
    s_Native = MakeMover();
    s_Script = Ref<TarvoEngine::Transform>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(s_Native)));
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ScriptPositionGet", ScriptPositionGet);
    benchmark::RegisterBenchmark("NativeGetPosition", NativeGetPosition);
    benchmark::RegisterBenchmark("ScriptPositionSet", ScriptPositionSet);
    benchmark::RegisterBenchmark("NativeSetPosition", NativeSetPosition);
    benchmark::RegisterBenchmark("ScriptTranslateSelf", ScriptTranslateSelf);
    benchmark::RegisterBenchmark("NativeTranslateSelf", NativeTranslateSelf);
    // Handed to the run to receive its results, so the pairs can be printed only afterwards.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kTransformScriptPairs);
    benchmark::Shutdown();
    return 0;
}
