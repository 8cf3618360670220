// Decompression through the compression interface beside the libraries'
// own calls on the same data (LZ4 blocks; LZMA whole and streamed), and
// archive reads (sequential; random 4 KB pieces on 1-4 threads sharing one
// reader) beside decompressing every block of the archive once. Rates are
// MB/s of uncompressed bytes delivered; ratios to the references follow.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <lz4.h>
#include <lzma.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/Compression/LzmaTestEncoder.h"
#include "Runtime/Files/FileSystem.h"

namespace
{
// Prepares compressible bytes once, as separate LZ4 blocks, as one LZMA block and as an archive in
// a temporary file, then times several ways of getting them back. The benchmarks run one after
// another over these globals and mostly decode into the same output buffer, so its contents mean
// nothing between them. Each reports the uncompressed bytes it delivers, which makes rates
// comparable across different amounts of work. The program entry brings up the file services
// before the data is made and takes them down after the reader is released.
const size_t kLz4Total = 16 * 1024 * 1024;
// Divides the total into 128 blocks with nothing left over, which the loops rely on, as they treat
// each block as full size.
const size_t kLz4Block = 128 * 1024;
const size_t kLzmaTotal = 2 * 1024 * 1024;
// Also a whole fraction of both totals: 32 windows for the LZMA data and 256 for the archive.
const size_t kWindow = 64 * 1024;
const size_t kPiece = 4096;
const size_t kRandomReadsPerThread = 256;

std::vector<uint8_t> gLz4Source;
std::vector<std::vector<uint8_t> > gLz4Blocks;
std::vector<uint8_t> gLzmaSource;
std::vector<uint8_t> gLzmaBlock;
// Sized for the 16 MB LZ4 total, so the 2 MB LZMA output fits as well. The random reads use
// buffers of their own, because their threads run at the same time.
std::vector<uint8_t> gOutput;
std::string gArchivePath;
ArchiveStorageReader* gReader = nullptr;

void CountBytes(benchmark::State& state, uint64_t perIteration)
{
    // Here a megabyte is 1e6 bytes, and the rate flag divides by the elapsed time. Ten iterations
    // of 16 MiB in 0.1 seconds show as about 1678 MB/s.
    state.counters["MB/s"] = benchmark::Counter(double(state.iterations() * perIteration) / 1e6, benchmark::Counter::kIsRate);
}

void Lz4Direct(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Each block was compressed on its own, so it decodes independently to its place at i *
        // 128 KB.
        for (size_t i = 0; i < gLz4Blocks.size(); ++i)
            LZ4_decompress_safe(reinterpret_cast<const char*>(gLz4Blocks[i].data()), reinterpret_cast<char*>(gOutput.data() + i * kLz4Block), int(gLz4Blocks[i].size()), int(kLz4Block));
        benchmark::ClobberMemory();
    }
    CountBytes(state, kLz4Total);
}

void Lz4Interface(benchmark::State& state)
{
    // Created and destroyed outside the timed loop, so only decoding is measured.
    IDecompressor* decompressor = CreateDecompressor(kCompressionLz4, kMemFile);
    for (auto _ : state)
    {
        for (size_t i = 0; i < gLz4Blocks.size(); ++i)
        {
            uint32_t sourceSize = uint32_t(gLz4Blocks[i].size());
            uint32_t produced = uint32_t(kLz4Block);
            if (!decompressor->Decompress(gLz4Blocks[i].data(), sourceSize, gOutput.data() + i * kLz4Block, produced))
                state.SkipWithError("LZ4 decode failed");
        }
        benchmark::ClobberMemory();
    }
    DestroyDecompressor(decompressor, kMemFile);
    CountBytes(state, kLz4Total);
}

// The library's raw decoder over the same block, in one call or in windows.
void LzmaDirect(benchmark::State& state, bool windows)
{
    for (auto _ : state)
    {
        // The unknown id ends the filter list, as the library requires.
        lzma_filter filters[2] = { { LZMA_FILTER_LZMA1, nullptr }, { LZMA_VLI_UNKNOWN, nullptr } };
        // The block opens with five property bytes, one for the literal and position settings and
        // four for the dictionary size. The library allocates the decoded options, which is why
        // they are freed below.
        lzma_properties_decode(&filters[0], nullptr, gLzmaBlock.data(), 5);
        lzma_stream stream = LZMA_STREAM_INIT;
        const lzma_ret started = lzma_raw_decoder(&stream, filters);
        // The decoder has taken what it needs from the options by now, and freeing them ahead of
        // the test covers the failing path too.
        free(filters[0].options);
        if (started != LZMA_OK)
        {
            state.SkipWithError("LZMA decoder failed to start");
            break;
        }
        stream.next_in = gLzmaBlock.data() + 5;
        stream.avail_in = gLzmaBlock.size() - 5;
        // Progress is counted in output bytes, so the loop ends once the full size has been
        // produced, whether or not the data carries an end marker.
        while (stream.total_out < kLzmaTotal)
        {
            // In windows, each call overwrites the start of the buffer, as a consumer of a stream
            // would reuse it; otherwise output continues where the last call stopped. Streaming
            // takes at least 2 MB / 64 KB = 32 calls.
            stream.next_out = gOutput.data() + (windows ? 0 : stream.total_out);
            stream.avail_out = windows ? std::min(kWindow, size_t(kLzmaTotal - stream.total_out)) : kLzmaTotal;
            if (lzma_code(&stream, LZMA_RUN) != LZMA_OK)
                break;
        }
        // The decoder is set up and torn down within each iteration, so that cost is part of the
        // reference's time.
        lzma_end(&stream);
        benchmark::ClobberMemory();
    }
    CountBytes(state, kLzmaTotal);
}

void LzmaDirectWhole(benchmark::State& state) { LzmaDirect(state, false); }
void LzmaDirectStreamed(benchmark::State& state) { LzmaDirect(state, true); }

void LzmaInterfaceWhole(benchmark::State& state)
{
    IDecompressor* decompressor = CreateDecompressor(kCompressionLzma, kMemFile);
    for (auto _ : state)
    {
        uint32_t sourceSize = uint32_t(gLzmaBlock.size());
        uint32_t produced = uint32_t(kLzmaTotal);
        if (!decompressor->Decompress(gLzmaBlock.data(), sourceSize, gOutput.data(), produced))
            state.SkipWithError("LZMA decode failed");
        benchmark::ClobberMemory();
    }
    DestroyDecompressor(decompressor, kMemFile);
    CountBytes(state, kLzmaTotal);
}

void LzmaInterfaceStreamed(benchmark::State& state)
{
    IDecompressor* decompressor = CreateDecompressor(kCompressionLzma, kMemFile);
    // Kept across iterations: each one passes it to CreateStreamContext again before decoding from
    // the start, and it is released once after the loop.
    void* context = nullptr;
    for (auto _ : state)
    {
        decompressor->CreateStreamContext(context, kLzmaTotal);
        size_t consumed = 0;
        size_t produced = 0;
        while (produced < kLzmaTotal)
        {
            // Both sizes work in two directions. They go in as the input left and the room in the
            // window, and come back as the bytes consumed and produced, which the sums below add
            // up.
            uint32_t sourceSize = uint32_t(gLzmaBlock.size() - consumed);
            uint32_t window = uint32_t(std::min(kWindow, kLzmaTotal - produced));
            // A call that neither consumes nor produces anything would repeat forever, so it
            // counts as a failure.
            if (!decompressor->DecompressStream(context, gLzmaBlock.data() + consumed, sourceSize, gOutput.data(), window, false) || (sourceSize == 0 && window == 0))
            {
                state.SkipWithError("LZMA stream failed");
                break;
            }
            consumed += sourceSize;
            produced += window;
        }
        benchmark::ClobberMemory();
    }
    decompressor->ReleaseStreamContext(context);
    DestroyDecompressor(decompressor, kMemFile);
    CountBytes(state, kLzmaTotal);
}

// Reads the archive file's stored blocks and decompresses each once.
void DecompressEveryBlockOnce(benchmark::State& state)
{
    IDecompressor* decompressor = CreateDecompressor(kCompressionLz4, kMemFile);
    FILE* file = fopen(gArchivePath.c_str(), "rb");
    const ArchiveBlocksInfo& info = gReader->GetBlocksInfo();
    const uint64_t dataOffset = GetDataOffset(gReader->GetHeader());
    // Twice the block size, which leaves room for a stored block that compression made larger.
    std::vector<uint8_t> stored(kLz4Block * 2);
    for (auto _ : state)
    {
        // One seek per iteration is enough, because the stored blocks follow each other from the
        // data offset and are read in order.
        fseek(file, long(dataOffset), SEEK_SET);
        for (size_t k = 0; k < info.blocks.size(); ++k)
        {
            const StorageBlock& block = info.blocks[k];
            if (fread(stored.data(), 1, block.compressedSize, file) != block.compressedSize)
                state.SkipWithError("short read");
            uint32_t sourceSize = block.compressedSize;
            uint32_t produced = block.uncompressedSize;
            decompressor->Decompress(stored.data(), sourceSize, gOutput.data(), produced);
        }
        benchmark::ClobberMemory();
    }
    fclose(file);
    DestroyDecompressor(decompressor, kMemFile);
    CountBytes(state, kLz4Total);
}

void ArchiveSequentialRead(benchmark::State& state)
{
    for (auto _ : state)
    {
        uint64_t read = 0;
        for (uint64_t at = 0; at < kLz4Total; at += kWindow)
        {
            // A short read fails as well; the total is a whole number of windows, so even the last
            // one should be full. Two windows fall in each 128 KB block.
            if (!gReader->Read(at, kWindow, gOutput.data(), read) || read != kWindow)
                state.SkipWithError("archive read failed");
        }
    }
    CountBytes(state, kLz4Total);
}

void ArchiveRandomRead(benchmark::State& state)
{
    const int threads = int(state.range(0));
    for (auto _ : state)
    {
        // Threads are started and joined inside each iteration, so their cost is part of the time.
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
        {
            workers.emplace_back([t] {
                // A fixed seed per thread repeats the same offsets in each iteration and run,
                // while different threads read different sequences.
                std::mt19937 random(uint32_t(t + 1));
                std::vector<uint8_t> piece(kPiece);
                uint64_t read = 0;
                for (size_t i = 0; i < kRandomReadsPerThread; ++i)
                    gReader->Read(uint64_t(random() % (kLz4Total / kPiece)) * kPiece, kPiece, piece.data(), read);
            });
        }
        for (std::thread& worker : workers)
            worker.join();
    }
    // Grows with the thread count: four threads deliver 4 * 256 * 4096 bytes, or 4 MiB, per
    // iteration.
    CountBytes(state, uint64_t(threads) * kRandomReadsPerThread * kPiece);
}

void PrintRatio(const RatioReporter& reporter, const char* measured, const char* reference)
{
    double ratio;
    // Benchmarks registered with UseRealTime report under a name with this suffix, so it is added
    // for the lookup. When no ratio is available, nothing is printed and the unset value is not
    // read.
    if (reporter.Ratio(std::string(measured) + "/real_time", std::string(reference) + "/real_time", ratio))
        printf("  %-24s / %-24s %6.2f\n", measured, reference, ratio);
}

bool MakeData()
{
    gLz4Source = CompressibleBytes(kLz4Total);
    for (size_t at = 0; at < kLz4Total; at += kLz4Block)
    {
        // The bound is the library's worst case for a block, so compression cannot run out of
        // room; the vector is then cut to the size actually written.
        std::vector<uint8_t> packed(LZ4_compressBound(int(kLz4Block)));
        packed.resize(size_t(LZ4_compress_default(reinterpret_cast<const char*>(gLz4Source.data() + at), reinterpret_cast<char*>(packed.data()), int(kLz4Block), int(packed.size()))));
        gLz4Blocks.push_back(packed);
    }
    gLzmaSource = CompressibleBytes(kLzmaTotal);
    gLzmaBlock = EncodeLzmaBlock(gLzmaSource, false);
    gOutput.resize(kLz4Total);
    // A writable array, because mkstemp replaces the X characters in place with the name it chose.
    char name[] = "/tmp/TarvoArchiveBenchXXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0 || gLzmaBlock.empty())
        return false;
    // Only the unique name is needed, since the archive is written through its path.
    close(fd);
    gArchivePath = name;
    // The same bytes, method and block size as the blocks above, exposed as a single entry that
    // covers the whole 16 MB.
    if (!WriteTestArchive(gArchivePath, { { gLz4Source, kCompressionLz4, kLz4Block, false } }, { { "data", 0, kLz4Total, 0 } }))
        return false;
    gReader = NewWithLabel<ArchiveStorageReader>(kMemFile);
    return gReader->Open(gArchivePath.c_str(), 0) == kArchiveReadOK;
}
}

TARVO_BENCHMARK_PROGRAM(ArchiveBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    // The file system and the read manager have to be running before MakeData opens the archive
    // reader.
    InitializeFileSystem();
    CreateAsyncReadManager();
    benchmark::Initialize(&argc, argv);
    if (!MakeData())
    {
        fprintf(stderr, "could not make the benchmark data\n");
        return 1;
    }
    typedef void (*Function)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {
        { "Lz4Direct", Lz4Direct }, { "Lz4Interface", Lz4Interface },
        { "LzmaDirectWhole", LzmaDirectWhole }, { "LzmaInterfaceWhole", LzmaInterfaceWhole },
        { "LzmaDirectStreamed", LzmaDirectStreamed }, { "LzmaInterfaceStreamed", LzmaInterfaceStreamed },
        { "DecompressEveryBlockOnce", DecompressEveryBlockOnce }, { "ArchiveSequentialRead", ArchiveSequentialRead } };
    // Wall-clock time is used for rates and ratios, and the name lookup in PrintRatio depends on
    // it.
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)->UseRealTime()->Unit(benchmark::kMillisecond);
    // Runs with 1, 2, 3 and 4 threads, the value that state.range(0) returns.
    benchmark::RegisterBenchmark("ArchiveRandomRead", ArchiveRandomRead)->DenseRange(1, 4)->UseRealTime()->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference (same bytes):\n");
    PrintRatio(reporter, "Lz4Interface", "Lz4Direct");
    PrintRatio(reporter, "LzmaInterfaceWhole", "LzmaDirectWhole");
    PrintRatio(reporter, "LzmaInterfaceStreamed", "LzmaDirectStreamed");
    PrintRatio(reporter, "ArchiveSequentialRead", "DecompressEveryBlockOnce");
    printf("Random 4 KB reads deliver their MB/s above; DecompressEveryBlockOnce is their ceiling.\n");
    benchmark::Shutdown();
    // The reader lets go of its file and is released while the manager and the file system still
    // exist; these then go in the reverse of their starting order, and the temporary file is
    // removed last.
    gReader->ReleaseFile();
    gReader->Release();
    DestroyAsyncReadManager();
    CleanupFileSystem();
    unlink(gArchivePath.c_str());
    return 0;
}
