// Streamed texture upload: 32 textures of 256 x 256 RGBA32 read from one
// file through the asynchronous upload manager into a null device, beside a
// plain pread loop over the same file in the same run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/BenchmarkSourceFile.h"
#include "bench/Support/NoOpGfxDevice.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// Times the loading of equal textures, stored back to back in one file, in two ways. ManagerUpload
// queues a request per texture and then pumps AsyncUploadManager on the calling thread until the
// last one is done; PreadLoop reads the same ranges one after another into a single buffer. Both
// depend on the file at gPath, which the program writes before the runs and deletes after them.
const int kTextureCount = 32;
const int32_t kSide = 256;
// 256 * 256 * 4 = 262144 bytes. The cast comes first so that the whole product is computed in 64
// bits.
const uint64_t kTextureBytes = uint64_t(kSide) * kSide * 4;
// 8388608 bytes, twice the 4 MB buffer setting below.
const uint64_t kAsyncTextureUploadTotal = kTextureBytes * kTextureCount;
// The quality level's buffer setting, in megabytes.
const int32_t kBufferSizeMB = 4;

std::vector<char> gAsyncTextureUploadSource;
std::string gPath;

void CountAsyncTextureUploadBytes(benchmark::State& state)
{
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kAsyncTextureUploadTotal) / 1e6, benchmark::Counter::kIsRate);
}

void ManagerUpload(benchmark::State& state)
{
    // Device and manager live across all iterations, so their construction is not timed.
    NoOpDevice device;
    AsyncUploadManager manager;
    std::vector<AsyncUploadHandle> handles(kTextureCount);
    for (auto _ : state)
    {
        for (int i = 0; i < kTextureCount; ++i)
        {
            AsyncUploadRequest* request = manager.NewRequest();
            // IDs run from 1 to 32 and are used again in each iteration.
            request->textureID = TextureID(1 + i);
            // A pointer into gPath, which is not modified once the benchmarks have started and so
            // stays valid for every request.
            request->filePath = gPath.c_str();
            // Texture i starts at i * 262144: texture 3 at 786432, and the last at 8126464, well
            // within 32 bits.
            request->fileOffset = uint32_t(kTextureBytes * uint64_t(i));
            request->width = request->height = kSide;
            request->format = kTexFormatRGBA32;
            request->mipCount = 1;
            request->dataSize = kTextureBytes;
            request->uploadFlags = 1;
            request->bits = PackAsyncUploadSettings(1, 1, kTexDim2D, 0, 1, 0, 0);
            handles[size_t(i)] = manager.QueueRequest(request);
        }
        // Only the handle queued last is tested. Each pass gives the manager a chance to process
        // uploads, then waits before testing again.
        while (!manager.IsRequestDone(handles.back()))
        {
            manager.ProcessUploads(device, 1000, kBufferSizeMB, 0);
            manager.WaitForNextRead();
        }
    }
    CountAsyncTextureUploadBytes(state);
}

void PreadLoop(benchmark::State& state)
{
    // Holds one texture and is overwritten by each read, so the loop measures reading without
    // growing memory.
    std::vector<char> buffer(kTextureBytes);
    // Opened once, outside the timed loop, so the reference carries no cost for opening the file.
    const int fd = open(gPath.c_str(), O_RDONLY);
    for (auto _ : state)
    {
        for (int i = 0; i < kTextureCount; ++i)
        {
            // pread takes an explicit offset and leaves the file position alone, so no seek is
            // needed between iterations. The comparison is signed, so an error result of -1 counts
            // as a failure just like a short read.
            if (pread(fd, buffer.data(), kTextureBytes, off_t(kTextureBytes * uint64_t(i))) != ssize_t(kTextureBytes))
                state.SkipWithError("short pread");
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    close(fd);
    CountAsyncTextureUploadBytes(state);
}
}

TARVO_BENCHMARK_PROGRAM(AsyncTextureUploadBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    InitializeFileSystem();
    CreateAsyncReadManager();
    // Sets the texture size limit by hand before any request is made; the textures' side of 256 is
    // far below it.
    GetGraphicsCaps().maxTextureSize = 4096;
    benchmark::Initialize(&argc, argv);
    // On success gPath names the file that both benchmarks read.
    if (!WriteBenchmarkSourceFile(kAsyncTextureUploadTotal, "/tmp/TarvoAsyncUploadBenchXXXXXX", gAsyncTextureUploadSource, gPath))
    {
        fprintf(stderr, "could not make the source file\n");
        return 1;
    }
    benchmark::RegisterBenchmark("ManagerUpload", ManagerUpload)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreadLoop", PreadLoop)->UseRealTime()->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio;
    // Prints nothing when Ratio returns false; ratio has no value in that case.
    if (reporter.Ratio("ManagerUpload/real_time", "PreadLoop/real_time", ratio))
        printf("\nManagerUpload / PreadLoop %6.2f\n", ratio);
    benchmark::Shutdown();
    DestroyAsyncReadManager();
    CleanupFileSystem();
    // Comes last, since both benchmarks open the file by its path.
    unlink(gPath.c_str());
    return 0;
}
