// Loading a whole written serialized file of 10,000 objects through the
// persistent manager (LoadFileCompletely), in scene mode (one identifier
// range) and in normal mode (one remap entry per object), against a bare
// loop of SerializedFile::ReadObject over the same file that produces the
// same objects. Each run opens the file with a fresh manager and destroys
// what it read. Reported in objects per second and as a ratio to the bare
// loop.
#include <benchmark/benchmark.h>
#include <cstdio>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkSerializedObject.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/PathNames/PathNamePersistentManager.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const int kObjectLoadingObjectCount = 10000;
const char kPath[] = "mem:/bench/level";

bool WriteLevel()
{
    return WriteBenchObjectChain(kPath, kObjectLoadingObjectCount);
}

// The manager frees the objects it read and never published.
void LoadFileCompletelyRun(benchmark::State& state, bool sceneMode)
{
    for (auto _ : state)
    {
        PathNamePersistentManager manager;
        SetPersistentManager(&manager);
        dynamic_array<int64_t> localIDs(kMemDefault);
        dynamic_array<int32_t> instanceIDs(kMemDefault);
        LoadProgress progress;
        if (manager.LoadFileCompletely(kPath, localIDs, instanceIDs, true, sceneMode, progress) != 0)
            state.SkipWithError("the file did not load");
        SetPersistentManager(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kObjectLoadingObjectCount);
}

// Open, produce and read every object, destroy them.
void BareReadLoop(benchmark::State& state)
{
    dynamic_array<Object*> objects(kMemDefault);
    for (auto _ : state)
    {
        SerializedFile* file = OpenBenchFile(state, kPath, 7168);
        if (file == nullptr)
            break;
        objects.clear();
        for (int i = 0; i < kObjectLoadingObjectCount; ++i)
        {
            Object* object = Object::Produce(&BenchObject::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault);
            file->ReadObject(i + 1, 1, true, nullptr, nullptr, *object);
            objects.push_back(object);
        }
        file->Release();
        for (Object* object : objects)
            DestroySingleObject(object);
    }
    state.SetItemsProcessed(state.iterations() * kObjectLoadingObjectCount);
}
}

TARVO_BENCHMARK_PROGRAM(ObjectLoadingBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, RegisterBenchObjectClass);
    InitializeFileSystem();
    CreateAsyncReadManager();
    GetFileSystem()->AcquireMemoryFileSystem();
    benchmark::Initialize(&argc, argv);
    if (!WriteLevel())
    {
        fprintf(stderr, "could not write the benchmark file\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BareReadLoop", BareReadLoop)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadFileCompletely/SceneRange", [](benchmark::State& state) { LoadFileCompletelyRun(state, true); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadFileCompletely/Remap", [](benchmark::State& state) { LoadFileCompletelyRun(state, false); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRelativeTo("BareReadLoop/real_time", "Time relative to the bare ReadObject loop over the same file:", 40);
    benchmark::Shutdown();
    return 0;
}
