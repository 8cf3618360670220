// Reading a 64 MB file front to back through a CachedReader over a
// FileCacherRead, in 4-byte and 4 KB pieces, beside the reference: pread of
// the same blocks and memcpy of the same pieces out of them, in the same
// run. Rates are MB/s (10^6 bytes); the ratios to the reference are printed
// at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/BenchmarkSourceFile.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialization/CacheReaders/CachedReader.h"
#include "Runtime/Serialization/CacheReaders/FileCacherRead.h"

namespace
{
// Times two sequential readers over one temporary file, for four pairs of piece size and cache
// size. The entry point starts the engine, the file system and the async read manager, writes the
// file, then registers both benchmarks with the same arguments. Both benchmark functions open the
// file through the shared path and pass their pieces to Fold, so the copied bytes are really used.
// The reporter keeps the times from which the ratios are printed after the run; the managers and
// the file go last.
const uint64_t kCacheReaderTotal = 64ull * 1024 * 1024;
// Fold reads a whole uint32_t, so a piece needs at least 4 bytes. Both sizes divide 64 MB, so the
// last piece ends exactly at the total.
const int64_t kPieceSizes[] = { 4, 4096 };
// 7168 is not a multiple of 4096, so 4 KB pieces cross block ends there; 256 KB holds exactly 64
// of them.
const int64_t kCacheSizes[] = { 7168, 256 * 1024 };

std::string gCacheReaderPath;

void CountCacheReaderBytes(benchmark::State& state)
{
    // Ten iterations are 671.1 MB; if they took 0.5 s, the counter shows about 1342.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kCacheReaderTotal) / 1e6, benchmark::Counter::kIsRate);
}

// Folds a piece into a sum the compiler cannot drop.
inline uint32_t Fold(const uint8_t* piece, uint64_t size)
{
    uint32_t first;
    memcpy(&first, piece, sizeof(first));
    return first + piece[size - 1];
}

void CachedReaderRead(benchmark::State& state)
{
    const uint64_t piece = state.range(0);
    const uint64_t cacheSize = state.range(1);
    std::vector<uint8_t> destination(piece);
    uint32_t sum = 0;
    for (auto _ : state)
    {
        // Made anew for each pass, so no pass starts with blocks an earlier cacher held; the
        // set-up is part of the measured time.
        FileCacherRead cacher(gCacheReaderPath.c_str(), cacheSize);
        CachedReader reader;
        reader.InitRead(cacher, 0, kCacheReaderTotal);
        for (uint64_t at = 0; at < kCacheReaderTotal; at += piece)
        {
            reader.Read(destination.data(), piece);
            sum += Fold(destination.data(), piece);
        }
        if (reader.End() != kCacheReaderTotal || reader.IsOutOfBounds())
            state.SkipWithError("read failed");
    }
    benchmark::DoNotOptimize(sum);
    CountCacheReaderBytes(state);
}

void PreadMemcpy(benchmark::State& state)
{
    const uint64_t piece = state.range(0);
    const uint64_t cacheSize = state.range(1);
    std::vector<uint8_t> block(cacheSize);
    std::vector<uint8_t> destination(piece);
    uint32_t sum = 0;
    const int fd = open(gCacheReaderPath.c_str(), O_RDONLY);
    for (auto _ : state)
    {
        uint64_t blockStart = 0;
        uint64_t blockBytes = 0;
        for (uint64_t at = 0; at < kCacheReaderTotal; at += piece)
        {
            // The pieces divide the total, not always the block: a piece
            // that crosses a block end is copied in two parts.
            for (uint64_t done = 0; done < piece;)
            {
                // True at the first piece, when both are 0, and whenever the copy has used up the
                // block.
                if (at + done == blockStart + blockBytes)
                {
                    blockStart = at + done;
                    const ssize_t read = pread(fd, block.data(), cacheSize, static_cast<off_t>(blockStart));
                    if (read <= 0)
                    {
                        state.SkipWithError("short pread");
                        break;
                    }
                    // The count comes from pread because the last block can be partial: with
                    // 7168-byte blocks, 2048 bytes remain after 9362 full ones.
                    blockBytes = static_cast<uint64_t>(read);
                }
                // With 4096-byte pieces and 7168-byte blocks, the second piece takes 7168 - 4096 =
                // 3072 bytes from the first block, then 1024 from the next.
                const uint64_t part = std::min(piece - done, blockStart + blockBytes - (at + done));
                memcpy(destination.data() + done, block.data() + (at + done - blockStart), part);
                done += part;
            }
            sum += Fold(destination.data(), piece);
        }
    }
    close(fd);
    benchmark::DoNotOptimize(sum);
    CountCacheReaderBytes(state);
}

// Prints each benchmark's time as a ratio to its reference.
void PrintCacheReaderRatio(const RatioReporter& reporter, const std::string& arguments)
{
    double ratio;
    // The names must match the registered ones, including the "/real_time" that UseRealTime
    // appends. The ratio is read only if Ratio returns true.
    if (reporter.Ratio("CachedReaderRead/" + arguments + "/real_time", "PreadMemcpy/" + arguments + "/real_time", ratio))
        printf("  piece/cache %-12s %6.2f\n", arguments.c_str(), ratio);
}

bool MakeSourceFile()
{
    std::vector<char> bytes;
    return WriteBenchmarkSourceFile(kCacheReaderTotal, "/tmp/TarvoCacheReaderBenchXXXXXX", bytes, gCacheReaderPath);
}
}

TARVO_BENCHMARK_PROGRAM(CacheReaderBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    InitializeFileSystem();
    CreateAsyncReadManager();
    benchmark::Initialize(&argc, argv);
    if (!MakeSourceFile())
    {
        fprintf(stderr, "could not make the 64 MB source file\n");
        return 1;
    }
    typedef void (*Function)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = { { "PreadMemcpy", PreadMemcpy }, { "CachedReaderRead", CachedReaderRead } };
    for (const auto& [name, function] : benchmarks)
    {
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function);
        for (int64_t piece : kPieceSizes)
            for (int64_t cacheSize : kCacheSizes)
                benchmark->Args({ piece, cacheSize });
        // Wall time also counts waiting for reads, which the CPU time of this thread would leave
        // out.
        benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time per 64 MB to pread + memcpy:\n");
    for (int64_t piece : kPieceSizes)
        for (int64_t cacheSize : kCacheSizes)
            PrintCacheReaderRatio(reporter, std::to_string(piece) + "/" + std::to_string(cacheSize));
    benchmark::Shutdown();
    DestroyAsyncReadManager();
    CleanupFileSystem();
    unlink(gCacheReaderPath.c_str());
    return 0;
}
