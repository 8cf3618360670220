// Reading 64 MB through the file system: a FileAccessor, the asynchronous
// reader in 64 KB requests and a memory file, beside the system's pread and a
// plain memcpy in the same run. Rates are MB/s (10^6 bytes); the ratios to
// the reference are printed at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/BenchmarkSourceFile.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/Memory/MemoryFile.h"
#include "Runtime/Files/Memory/MultiBlocksMemoryFileData.h"

namespace
{
// An exact multiple of kChunk, giving 1,024 full chunks. The loops below count on this, as they
// treat a shorter read as an error.
const uint64_t kTotal = 64ull * 1024 * 1024;
const uint64_t kChunk = 64 * 1024;
// Requests the asynchronous reader has in flight at once.
const int kRequestsInFlight = 4;

std::vector<char> gSource;  // the bytes of the file, for memcpy
// The shared destination of every benchmark but AsyncRead, so these can't run on several threads
// at once.
std::vector<char> gChunk;  // kChunk bytes, made by the entry
std::string gFileReadPath;
MemoryFileData* gMemoryData = nullptr;

void CountBytes(benchmark::State& state)
{
    // One iteration counts as about 67.1 MB; kIsRate divides the sum by the measured time.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kTotal) / 1e6, benchmark::Counter::kIsRate);
}

void FileMemcpy(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The source advances while the destination stays the same 64 KB, as in the other loops
        // that read into gChunk.
        for (uint64_t at = 0; at < kTotal; at += kChunk)
            memcpy(gChunk.data(), gSource.data() + at, kChunk);
        benchmark::ClobberMemory();
    }
    CountBytes(state);
}

void Pread(benchmark::State& state)
{
    // Opened outside the timed loop, so only the reads count.
    const int fd = open(gFileReadPath.c_str(), O_RDONLY);
    for (auto _ : state)
    {
        for (uint64_t at = 0; at < kTotal; at += kChunk)
        {
            // The offset is passed with each call, so no file position has to be reset between
            // passes. The signed comparison also catches the -1 of a failed call.
            if (pread(fd, gChunk.data(), kChunk, static_cast<off_t>(at)) != static_cast<ssize_t>(kChunk))
                state.SkipWithError("short pread");
        }
    }
    close(fd);
    CountBytes(state);
}

void FileAccessorRead(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Constructed in each iteration, so opening the file is part of the time, spread over
        // 1,024 reads.
        FileAccessor file;
        if (!file.OpenPath(gFileReadPath.c_str(), kFileModeRead))
            state.SkipWithError("open failed");
        uint64_t actual = 0;
        for (uint64_t at = 0; at < kTotal; at += kChunk)
        {
            // The byte count is checked as well as the result, so a read that succeeds with fewer
            // bytes is still reported.
            if (!file.Read(kChunk, gChunk.data(), actual) || actual != kChunk)
                state.SkipWithError("short read");
        }
    }
    CountBytes(state);
}

void AsyncRead(benchmark::State& state)
{
    // Each command owns its own 64 KB slice of the buffer: command 2 writes from byte 131,072 on.
    // Path, buffer and size stay fixed, and only the offset changes between requests.
    AsyncReadCommand commands[kRequestsInFlight];
    std::vector<char> buffers(kRequestsInFlight * kChunk);
    for (int i = 0; i < kRequestsInFlight; ++i)
    {
        commands[i].path = gFileReadPath.c_str();
        commands[i].buffer = buffers.data() + i * kChunk;
        commands[i].size = kChunk;
    }
    for (auto _ : state)
    {
        uint64_t request = 0;
        for (uint64_t at = 0; at < kTotal; at += kChunk, ++request)
        {
            // The commands are used in a ring: request 5 takes command 1 again and first waits for
            // request 1 to finish. The first four waits meet commands that were never requested,
            // so the wait must return at once for those.
            AsyncReadCommand& command = commands[request % kRequestsInFlight];
            AsyncReadWaitForCompletion(command);
            // Changed only after the wait, since the reader may still be using the command until
            // then.
            command.offset = at;
            AsyncReadRequest(command);
        }
        // Up to four requests are still in flight here. They must finish inside the timed pass,
        // and before the local commands and buffers go away.
        for (AsyncReadCommand& command : commands)
        {
            AsyncReadWaitForCompletion(command);
            if (command.status != AsyncReadCommand::kStatusDone)
                state.SkipWithError("read failed");
        }
    }
    CountBytes(state);
}

void MemoryFileRead(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new file over the same shared data starts each pass at the beginning; Read takes no
        // offset, so the loop variable only counts the bytes.
        MemoryFile file(kMemFile, gMemoryData, kFileModeRead);
        uint64_t actual = 0;
        for (uint64_t at = 0; at < kTotal; at += kChunk)
        {
            if (!file.Read(kChunk, gChunk.data(), actual) || actual != kChunk)
                state.SkipWithError("short read");
        }
    }
    CountBytes(state);
}

// Prints each benchmark's time as a ratio to its reference.
void PrintRatio(const RatioReporter& reporter, const char* measured, const char* reference)
{
    double ratio;
    // UseRealTime adds "/real_time" to the reported names, so the lookup needs the suffix. If no
    // ratio can be had, nothing is printed.
    if (reporter.Ratio(std::string(measured) + "/real_time", std::string(reference) + "/real_time", ratio))
        printf("  %-18s / %-8s %6.2f\n", measured, reference, ratio);
}

bool MakeSourceFile()
{
    if (!WriteBenchmarkSourceFile(kTotal, "/tmp/TarvoFileReadBenchXXXXXX", gSource, gFileReadPath))
        return false;
    // Created after the source bytes exist, then filled with the same 64 MB as the file. The entry
    // releases it once the benchmarks are done.
    gMemoryData = MultiBlocksMemoryFileData::Create(kMemFile);
    return gMemoryData != nullptr && gMemoryData->Write(0, kTotal, gSource.data()) == kTotal;
}
}

TARVO_BENCHMARK_PROGRAM(FileReadBenchmarks)
{
    gChunk.resize(kChunk);
    StartBenchmarkEngine(argc, argv);
    InitializeFileSystem();
    // Made after the file system and destroyed before it at the end.
    CreateAsyncReadManager();
    benchmark::Initialize(&argc, argv);
    if (!MakeSourceFile())
    {
        fprintf(stderr, "could not make the 64 MB source file\n");
        return 1;
    }
    typedef void (*Function)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {
        { "Memcpy", FileMemcpy }, { "Pread", Pread }, { "FileAccessorRead", FileAccessorRead },
        { "AsyncRead", AsyncRead }, { "MemoryFileRead", MemoryFileRead } };
    // Wall time includes waiting for the disk and the asynchronous reader, which the calling
    // thread's processor time would leave out.
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)->UseRealTime()->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time per 64 MB to the reference:\n");
    PrintRatio(reporter, "FileAccessorRead", "Pread");
    PrintRatio(reporter, "AsyncRead", "Pread");
    PrintRatio(reporter, "MemoryFileRead", "Memcpy");
    // Relates the two references to each other, showing how much of a file read's time the system
    // call itself takes.
    PrintRatio(reporter, "Pread", "Memcpy");
    benchmark::Shutdown();
    DestroyAsyncReadManager();
    CleanupFileSystem();
    gMemoryData->Release();
    unlink(gFileReadPath.c_str());
    return 0;
}
