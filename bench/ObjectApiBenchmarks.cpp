// The object API from script code beside what it stands for, in the same
// run: GetComponent<T> of a native and of a script type on GameObjects of 5
// and 20 components beside a linear scan of a std::vector; SendMessage by
// name beside a std::unordered_map<std::string, ...> look-up and call.
// Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Scripting/ObjectInternalCalls.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/GameObjectBindings.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace
{
// Times component look-up and message sending through the script-facing GameObject against plain
// containers. The program function starts the script runtime, registers the internal calls and
// bindings, and builds two GameObjects with MakeHolders; only then can the benchmarks run, because
// they take their objects from s_Holders. kComponentCounts sets both the holders' sizes and the
// scanned vectors' lengths, so each ratio compares equal counts. Benchmark names are assembled at
// registration and have to match the strings in kObjectApiPairs.
constexpr const char* kImage = "ObjectApiBenchmarks.dll";

class Filler : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(Filler, TarvoEngine::MonoBehaviour, "Filler", "Bench", kImage)
};

// The last component of each GameObject, and the message's receiver.
class Target : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(Target, TarvoEngine::MonoBehaviour, "Target", "Bench", kImage)
public:
    void Ping() { ++pings; }
    int32_t pings = 0;
};

// The reference's component: a type tag to compare.
struct NativeComponent
{
    int32_t type;
};

// Slot i belongs to kComponentCounts[i]: slot 0 has 5 components and slot 1 has 20.
StaticRef<TarvoEngine::GameObject> s_Holders[2];
// The counts include the Transform and the Target, so 5 means a Transform, three Fillers and a
// Target.
const int kComponentCounts[2] = { 5, 20 };

// A Transform, Fillers, and the Target last.
void MakeHolders()
{
    ScriptRegistration r(kImage);
    r.Class<Filler>("Bench", "Filler");
    // The name given to the method here is the string SendMessageByName sends, so the two must
    // stay the same.
    r.Class<Target>("Bench", "Target").Method<&Target::Ping>("Ping");
    core::string error;
    for (int i = 0; i < 2; ++i)
    {
        GameObject* gameObject = CreateGameObject("Holder", { "Transform" });
        // Starts at 2 to leave room for the Transform and the Target: for a count of 5, c runs
        // over 2, 3 and 4 and adds three Fillers; for 20 it adds eighteen.
        for (int c = 2; c < kComponentCounts[i]; ++c)
            AddComponent(*gameObject, &TypeRecords::MonoBehaviour, Filler::StaticClass(), &error);
        AddComponent(*gameObject, &TypeRecords::MonoBehaviour, Target::StaticClass(), &error);
        s_Holders[i] = Ref<TarvoEngine::GameObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(gameObject)));
    }
}

template<class T>
void GetComponentOf(benchmark::State& state, int holder)
{
    // Read from the static reference once, so the loop times the component look-up alone.
    Ref<TarvoEngine::GameObject> gameObject = s_Holders[holder].Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(gameObject->GetComponent<T>().GetObject());
}

// Finds the last of count components by its type tag.
void VectorScan(benchmark::State& state, int count)
{
    // Every element starts with type 1 and the last becomes 2, so the scan makes exactly count
    // comparisons before it stops.
    std::vector<NativeComponent> components(static_cast<size_t>(count), NativeComponent{ 1 });
    components.back().type = 2;
    int32_t wanted = 2;
    for (auto _ : state)
    {
        // Makes the compiler assume wanted may have changed; otherwise it could work out the
        // result of the scan once and drop the loop.
        benchmark::DoNotOptimize(wanted);
        const NativeComponent* found = nullptr;
        for (const NativeComponent& component : components)
            if (component.type == wanted)
            {
                found = &component;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}

void SendMessageByName(benchmark::State& state)
{
    Ref<TarvoEngine::GameObject> gameObject = s_Holders[0].Get();
    // The string is made outside the loop, so its creation is not timed; UnorderedMapCall prepares
    // its key the same way.
    Ref<String> name = String::NewFromUTF8("Ping");
    for (auto _ : state)
        gameObject->SendMessage(name);
}

void UnorderedMapCall(benchmark::State& state)
{
    int32_t pings = 0;
    std::unordered_map<std::string, std::function<void()>> handlers;
    // Four other handlers share the map with Ping, so the look-up runs in a map of five entries.
    for (const char* other : { "Update", "Fire", "Reload", "Aim" })
        handlers.emplace(other, [] {});
    handlers.emplace("Ping", [&pings] { ++pings; });
    const std::string name = "Ping";
    for (auto _ : state)
    {
        auto found = handlers.find(name);
        if (found != handlers.end())
            found->second();
    }
    // The handler increments this variable through a reference; using it here keeps the increments
    // from being removed as dead code.
    benchmark::DoNotOptimize(pings);
}

// In each pair the measured call comes first and its reference second; each VectorScan serves both
// the native and the script look-up of its size.
const char* const kObjectApiPairs[][2] = {
    { "GetComponentNative/5", "VectorScan/5" },
    { "GetComponentNative/20", "VectorScan/20" },
    { "GetComponentScript/5", "VectorScan/5" },
    { "GetComponentScript/20", "VectorScan/20" },
    { "SendMessageByName", "UnorderedMapCall" },
};
}

TARVO_BENCHMARK_PROGRAM(ObjectApiBenchmarks)
{
    StartScriptComponentBenchmark(argc, argv, kImage);
    RegisterObjectInternalCalls();
    RegisterGameObjectBindings();
    MakeHolders();
    benchmark::Initialize(&argc, argv);
    for (int i = 0; i < 2; ++i)
    {
        const std::string count = std::to_string(kComponentCounts[i]);
        // The name is a temporary that dies at the end of the statement, which is enough because
        // the library keeps its own copy. The trailing i is handed to the function as the holder's
        // index.
        benchmark::RegisterBenchmark(("GetComponentNative/" + count).c_str(), GetComponentOf<TarvoEngine::Transform>, i);
        benchmark::RegisterBenchmark(("GetComponentScript/" + count).c_str(), GetComponentOf<Target>, i);
        // Unlike the two look-ups above, VectorScan takes the component count itself, not an
        // index.
        benchmark::RegisterBenchmark(("VectorScan/" + count).c_str(), VectorScan, kComponentCounts[i]);
    }
    benchmark::RegisterBenchmark("SendMessageByName", SendMessageByName);
    benchmark::RegisterBenchmark("UnorderedMapCall", UnorderedMapCall);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to follow the run, which is what fills the reporter with the timings.
    reporter.PrintPairs("Ratios (lower is faster):", kObjectApiPairs);
    benchmark::Shutdown();
    return 0;
}
