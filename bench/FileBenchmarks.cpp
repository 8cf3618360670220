// Binding a path to its handler plus Exists, on 1-4 threads at once, beside
// the raw access() call it ends in. The difference per call is the file
// system's own cost: the read lock over the mounted handlers, the handler
// scan and the entry's path copy. Compare each BindAndExists line with the
// Access line of the same thread count.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Files/FileSystem.h"

namespace
{
char gPath[] = "/tmp/TarvoFileBenchXXXXXX";

void BindAndExists(benchmark::State& state)
{
    for (auto _ : state)
    {
        FileSystemEntry entry(gPath);
        benchmark::DoNotOptimize(entry.Exists());
    }
    state.SetItemsProcessed(state.iterations());
}

void Access(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(access(gPath, F_OK));
    state.SetItemsProcessed(state.iterations());
}
}

TARVO_BENCHMARK_PROGRAM(FileBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    InitializeFileSystem();
    const int fd = mkstemp(gPath);
    if (fd < 0)
    {
        fprintf(stderr, "could not make the probed file\n");
        return 1;
    }
    close(fd);
    // A mounted handler that claims nothing here, as the memory handler
    // while asset bundles load: every binding scans it.
    GetFileSystem()->AcquireMemoryFileSystem();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Access", Access)->ThreadRange(1, 4)->UseRealTime();
    benchmark::RegisterBenchmark("BindAndExists", BindAndExists)->ThreadRange(1, 4)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GetFileSystem()->ReleaseMemoryFileSystem();
    CleanupFileSystem();
    unlink(gPath);
    return 0;
}
