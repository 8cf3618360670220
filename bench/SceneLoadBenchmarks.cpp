// A scene of 10,000 objects loaded by the scene manager's asynchronous load
// (read on the preload thread, completed and activated by per-frame polls)
// against the same file read in scene mode by LoadFileCompletely on the
// main thread and published with PublishAllLoadedObjects. Reported in
// objects per second, main-thread milliseconds per poll, and as a ratio to
// the direct load. Each run destroys what it loaded.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkSerializedObject.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const int kSceneObjectCount = 10000;
const char kPath[] = "mem:/bench/level0";

bool WriteLevel()
{
    return WriteBenchObjectChain(kPath, kSceneObjectCount);
}

// Gathers the objects into a separate array first, so the loop does not walk a collection that the
// destruction changes.
void DestroyLoadedObjects()
{
    dynamic_array<Object*> loaded(kMemDefault);
    Object::FindObjectsOfType(&BenchObject::s_TypeRecord, loaded, false);
    for (Object* object : loaded)
        DestroySingleObject(object);
}

void LoadSceneAsyncRun(benchmark::State& state)
{
    RuntimeSceneManager& scenes = *GetRuntimeSceneManager();
    // Sums only the time spent inside UpdatePreloading, apart from the benchmark's own clock,
    // which also covers creating the operation and the checks between polls.
    double pollSeconds = 0.0;
    int64_t polls = 0;
    for (auto _ : state)
    {
        LoadSceneOperation* operation = scenes.CreateSceneAndLoad(core::string(kPath), core::string(kPath), core::string(), GUID(), -1, kLoadSceneAdditive, false);
        // The loop polls without sleeping, so polls made while the preload thread is still reading
        // count in the average too.
        while (!operation->IsDone())
        {
            const auto start = std::chrono::steady_clock::now();
            GetPreloadManager().UpdatePreloading();
            pollSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++polls;
        }
        // The operation is released only after the last IsDone call, since the pointer is not used
        // again.
        operation->Release();
        // Unloading is kept off the clock, as in the direct load, so the ratio compares loading
        // only. It still has to happen each pass, or objects would pile up from one pass to the
        // next.
        state.PauseTiming();
        scenes.RemoveLoadedScenes();
        DestroyLoadedObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSceneObjectCount);
    // For example, 0.5 s over 200 polls gives 2.5 ms. If every operation was done at once there
    // were no polls, and the counter is 0 instead of a division by zero.
    state.counters["ms_per_poll"] = polls != 0 ? pollSeconds * 1000.0 / double(polls) : 0.0;
}

void LoadFileCompletelyAndPublishRun(benchmark::State& state)
{
    FilePersistentManager& manager = *GetPersistentManager();
    for (auto _ : state)
    {
        // The ID arrays and the progress are new in each pass, so growing the arrays is part of
        // the measured time.
        dynamic_array<int64_t> localIDs(kMemDefault);
        dynamic_array<int32_t> instanceIDs(kMemDefault);
        LoadProgress progress;
        if (manager.LoadFileCompletely(kPath, localIDs, instanceIDs, true, true, progress) != 0)
            state.SkipWithError("the file did not load");
        manager.PublishAllLoadedObjects();
        state.PauseTiming();
        DestroyLoadedObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSceneObjectCount);
}
}

TARVO_BENCHMARK_PROGRAM(SceneLoadBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, RegisterBenchObjectClass);
    InitializeFileSystem();
    CreateAsyncReadManager();
    // The level's path starts with mem:, so the memory file system is acquired before WriteLevel
    // creates the file.
    GetFileSystem()->AcquireMemoryFileSystem();
    benchmark::Initialize(&argc, argv);
    // Both benchmarks read this one file, so a failed write ends the program with code 1 before
    // anything is registered.
    if (!WriteLevel())
    {
        fprintf(stderr, "could not write the benchmark file\n");
        return 1;
    }
    benchmark::RegisterBenchmark("LoadFileCompletelyAndPublish", LoadFileCompletelyAndPublishRun)->UseRealTime()->Unit(benchmark::kMillisecond);
    // Wall time is needed here: the read runs on the preload thread and would be missing from this
    // thread's CPU time.
    benchmark::RegisterBenchmark("LoadSceneAsync", LoadSceneAsyncRun)->UseRealTime()->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime adds /real_time to the reported name, so the reference must be given with that
    // suffix. Renaming the benchmark means changing this string as well.
    reporter.PrintRelativeTo("LoadFileCompletelyAndPublish/real_time", "Time relative to the direct load and publish of the same file:", 40);
    benchmark::Shutdown();
    // The preload manager goes last, after all runs that poll it have ended.
    ReleasePreloadManager();
    return 0;
}
