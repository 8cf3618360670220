// The bundle load operation's CRC check (opening a 64 MB LZ4 archive with an
// expected CRC: every block decompressed and fed to the CRC-32) beside zlib's
// crc32 over the same uncompressed bytes in memory.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/FileSystem.h"

namespace
{
// Times the opening of an archive with an expected CRC against a single zlib crc32 call over the
// same data. MakeAssetBundleData generates the bytes, computes their CRC and writes them to a
// temporary archive; VerifyCrc then opens that file while ZlibCrc reads the bytes from memory. The
// data must exist before the benchmarks run, and the file is deleted only after them.
const size_t kTotal = 64 * 1024 * 1024;
const size_t kAssetBundleBlock = 128 * 1024;

std::vector<uint8_t> gSource;
std::string gAssetBundleArchivePath;
// CRC-32 of the uncompressed gSource, not of the archive file.
uint32_t gCrc = 0;

void CountAssetBundleBytes(benchmark::State& state)
{
    state.counters["MB/s"] = benchmark::Counter(double(state.iterations() * kTotal) / 1e6, benchmark::Counter::kIsRate);
}

void ZlibCrc(benchmark::State& state)
{
    // The inner call with a null buffer returns zlib's initial CRC value. The length fits uInt, as
    // 64 MiB is 67108864. DoNotOptimize keeps the compiler from dropping the unused result.
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(crc32(0, nullptr, 0), gSource.data(), (uInt)gSource.size()));
    CountAssetBundleBytes(state);
}

void VerifyCrc(benchmark::State& state)
{
    for (auto _ : state)
    {
        AssetBundleLoadFromAsyncOperation* operation = AssetBundleLoadFromAsyncOperation::Create("bench.bundle");
        // Has to come before OpenArchive, which then has a value to check against; a nonzero
        // result is reported as a failed check.
        operation->SetExpectedCrc(gCrc);
        if (operation->OpenArchive(gAssetBundleArchivePath.c_str(), 0) != 0)
            state.SkipWithError("the CRC check failed");
        operation->Release();
        operation->Release();
    }
    CountAssetBundleBytes(state);
}

bool MakeAssetBundleData()
{
    gSource = CompressibleBytes(kTotal);
    gCrc = (uint32_t)crc32(crc32(0, nullptr, 0), gSource.data(), (uInt)gSource.size());
    char name[] = "/tmp/TarvoBundleBenchXXXXXX";
    // mkstemp creates the file and so reserves a unique name. Only the name is wanted: the
    // descriptor is closed, and WriteTestArchive takes the path.
    const int fd = mkstemp(name);
    if (fd < 0)
        return false;
    close(fd);
    gAssetBundleArchivePath = name;
    // One entry covers the data from offset 0 to the end, so the archive's content is exactly the
    // bytes gCrc was computed from. At 128 KiB a block, that makes 512 blocks.
    return WriteTestArchive(gAssetBundleArchivePath, { { gSource, kCompressionLz4, kAssetBundleBlock, false } }, { { "CAB-bench", 0, kTotal, 4 } });
}

void PrintAssetBundleRatio(const RatioReporter& reporter, const char* measured, const char* reference)
{
    double ratio = 0;
    // Both benchmarks are registered with UseRealTime, which adds this suffix to their names.
    if (reporter.Ratio(std::string(measured) + "/real_time", std::string(reference) + "/real_time", ratio))
        printf("  %s / %s: %.2f\n", measured, reference, ratio);
}
}

TARVO_BENCHMARK_PROGRAM(AssetBundleBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    InitializeFileSystem();
    // Created after the file system and destroyed before it.
    CreateAsyncReadManager();
    benchmark::Initialize(&argc, argv);
    if (!MakeAssetBundleData())
    {
        fprintf(stderr, "could not make the benchmark data\n");
        return 1;
    }
    benchmark::RegisterBenchmark("ZlibCrc", ZlibCrc)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("VerifyCrc", VerifyCrc)->UseRealTime()->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    // Results go through the reporter, so ratios can be asked for only after this call.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference (same bytes; includes LZ4 decompression):\n");
    PrintAssetBundleRatio(reporter, "VerifyCrc", "ZlibCrc");
    benchmark::Shutdown();
    DestroyAsyncReadManager();
    CleanupFileSystem();
    // gAssetBundleArchivePath is opened anew in every VerifyCrc iteration, so the file has to
    // outlast the runs.
    unlink(gAssetBundleArchivePath.c_str());
    return 0;
}
