// The archive stream converter fed a download in 1 KiB and in 1 MiB
// pieces: copying an LZ4 archive beside memcpy of the same bytes, and
// recompressing an LZMA archive into LZ4 blocks beside LZ4_compress_default
// over the same 128 KiB blocks and beside decoding and re-encoding them. The output goes to a memory file, so the
// disk does not count. Rates are MB/s of archive bytes fed (copy) or
// uncompressed bytes converted (recompression); ratios follow.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <lz4.h>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/Archive/ArchiveTestBuilders.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"

namespace
{
// Builds an LZ4 and an LZMA archive once, then times ArchiveStorageConverter over them. Convert
// feeds a whole archive in fixed pieces through a fresh converter, whose Listener directs the
// output to LZ4 blocks at a memory path. The reference loops work on the same global buffers,
// which MakeArchiveConverterData must fill before a benchmark runs. The reporter collects the
// timings, and the ratios are looked up by benchmark name once the runs are over.
const size_t kArchiveConverterLz4Total = 16 * 1024 * 1024;
// Must stay a multiple of kBlock: the loops over this data step by kBlock and handle no short last
// block. 4 MiB gives 32 blocks.
const size_t kArchiveConverterLzmaTotal = 4 * 1024 * 1024;
// Used for the source archives, the converter's output and the reference loops alike, so that both
// sides of a ratio compress blocks of one size.
const size_t kBlock = 128 * 1024;
const char kOutput[] = "mem:/converter-bench.tarvo";

std::vector<uint8_t> gLz4Archive;
std::vector<uint8_t> gLzmaData;
std::vector<uint8_t> gLzmaArchive;
std::vector<std::vector<uint8_t> > gLzmaBlocks;
// Destination shared by the reference loops; its contents are overwritten freely and never read
// back.
std::vector<uint8_t> gScratch;
std::vector<uint8_t> gDecoded;

struct Listener : IArchiveStorageConverterListener
{
    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        // The result of SetupOutput is passed on, so a failure to set up the output reaches the
        // converter.
        return converter.SetupOutput(core::string(kOutput), kCompressionLz4, uint32_t(kBlock));
    }
    bool OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader&) override { return true; }
};

// Every 64 random bytes twice: LZ4 halves it, so the copied archive is as
// large as a real download of that size.
std::vector<uint8_t> HalfCompressibleBytes(size_t size)
{
    // Half the size is enough noise, since each 64-byte run is used twice. At at = 256, noise
    // bytes 128 to 191 go to 256 to 319 and again to 320 to 383. A tail shorter than 128 bytes
    // would stay zero; both sizes used here divide evenly.
    const std::vector<uint8_t> noise = NoiseBytes(size / 2);
    std::vector<uint8_t> bytes(size);
    for (size_t at = 0; at + 128 <= size; at += 128)
    {
        memcpy(bytes.data() + at, noise.data() + at / 2, 64);
        memcpy(bytes.data() + at + 64, noise.data() + at / 2, 64);
    }
    return bytes;
}

void CountArchiveConverterBytes(benchmark::State& state, uint64_t perIteration)
{
    // kIsRate divides by the elapsed time, which is wall time under UseRealTime. Ten iterations of
    // 4 MiB are 41.94 MB; done in 0.5 s they show as about 83.9 MB/s.
    state.counters["MB/s"] = benchmark::Counter(double(state.iterations() * perIteration) / 1e6, benchmark::Counter::kIsRate);
}

void Convert(benchmark::State& state, const std::vector<uint8_t>& source, uint64_t counted)
{
    // The argument given at registration: 1024 or 1048576 bytes.
    const size_t piece = size_t(state.range(0));
    for (auto _ : state)
    {
        Listener listener;
        // A new converter for each iteration starts from an empty state, so its construction is
        // part of the measured time.
        ArchiveStorageConverter converter(&listener, false);
        // The last piece is cut to what is left, as an archive's size need not be a multiple of
        // the piece.
        for (size_t at = 0; at < source.size(); at += piece)
            converter.Feed(source.data() + at, std::min(piece, source.size() - at));
        if (!converter.Finish(nullptr))
            state.SkipWithError("conversion failed");
        // Removes the output so that the next iteration does not meet the file of the previous
        // one. This too is inside the timed loop.
        DeletePathIfExists(core::string(kOutput), false);
    }
    CountArchiveConverterBytes(state, counted);
}

void ConvertCopyLz4(benchmark::State& state) { Convert(state, gLz4Archive, gLz4Archive.size()); }
void ConvertRecompressLzma(benchmark::State& state) { Convert(state, gLzmaArchive, kArchiveConverterLzmaTotal); }

void MemcpyArchive(benchmark::State& state)
{
    for (auto _ : state)
    {
        // gScratch is sized to hold at least the whole LZ4 archive.
        memcpy(gScratch.data(), gLz4Archive.data(), gLz4Archive.size());
        benchmark::ClobberMemory();
    }
    CountArchiveConverterBytes(state, gLz4Archive.size());
}

void Lz4CompressBlocks(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Each block is compressed to the start of gScratch, over the one before; only the time
        // matters, so the compressed size is dropped.
        for (size_t at = 0; at < kArchiveConverterLzmaTotal; at += kBlock)
            LZ4_compress_default(reinterpret_cast<const char*>(gLzmaData.data() + at), reinterpret_cast<char*>(gScratch.data()), int(kBlock), int(gScratch.size()));
        benchmark::ClobberMemory();
    }
    CountArchiveConverterBytes(state, kArchiveConverterLzmaTotal);
}

// What recompression cannot avoid: decoding every LZMA block and encoding
// it again with LZ4.
void LzmaDecodeLz4Compress(benchmark::State& state)
{
    // Created once, outside the timed loop, so the reference pays for decoding but not for setting
    // up the decompressor. It is destroyed with the same memory label.
    IDecompressor* decompressor = CreateDecompressor(kCompressionLzma, kMemFile);
    for (auto _ : state)
    {
        for (const std::vector<uint8_t>& block : gLzmaBlocks)
        {
            uint32_t sourceSize = uint32_t(block.size());
            // Set again for each block, so nothing a call may write to the two sizes carries over
            // to the next. Each block holds exactly kBlock uncompressed bytes, which is also the
            // size handed to LZ4 below.
            uint32_t produced = uint32_t(kBlock);
            if (!decompressor->Decompress(block.data(), sourceSize, gDecoded.data(), produced))
                state.SkipWithError("LZMA decode failed");
            LZ4_compress_default(reinterpret_cast<const char*>(gDecoded.data()), reinterpret_cast<char*>(gScratch.data()), int(kBlock), int(gScratch.size()));
        }
        benchmark::ClobberMemory();
    }
    DestroyDecompressor(decompressor, kMemFile);
    CountArchiveConverterBytes(state, kArchiveConverterLzmaTotal);
}

void PrintArchiveConverterRatio(const RatioReporter& reporter, const std::string& measured, const char* reference)
{
    // Ratio fills this in; it is read only when the call returns true, and otherwise no line is
    // printed. The measured name arrives complete, while the reference still needs the suffix that
    // UseRealTime adds.
    double ratio;
    if (reporter.Ratio(measured, std::string(reference) + "/real_time", ratio))
        printf("  %-40s / %-24s %6.2f\n", measured.c_str(), reference, ratio);
}

bool MakeArchiveConverterData()
{
    // A writable array, because mkdtemp replaces the six X characters in place.
    char name[] = "/tmp/TarvoConverterBenchXXXXXX";
    if (mkdtemp(name) == nullptr)
        return false;
    const std::string path = std::string(name) + "/source.tarvo";
    // The result is kept rather than returned at once, so that the file and its directory are
    // removed on failure too. The file must go first, since rmdir takes only an empty directory.
    const bool written = WriteTestArchive(path, { { HalfCompressibleBytes(kArchiveConverterLz4Total), kCompressionLz4, kBlock, false } }, { { "CAB-data", 0, kArchiveConverterLz4Total, 4 } }, true);
    gLz4Archive = ReadRawBytes(path);
    unlink(path.c_str());
    rmdir(name);
    gLzmaData = HalfCompressibleBytes(kArchiveConverterLzmaTotal);
    std::vector<RawTestBlock> blocks;
    for (size_t at = 0; at < kArchiveConverterLzmaTotal; at += kBlock)
    {
        blocks.push_back(LzmaBlock(Slice(gLzmaData, at, kBlock), false));
        // The reference decodes the very bytes that are stored in the archive, so both sides do
        // the same LZMA work.
        gLzmaBlocks.push_back(blocks.back().stored);
    }
    gDecoded.resize(kBlock);
    gLzmaArchive = BuildCurrentArchive(blocks, { { "CAB-data", 0, kArchiveConverterLzmaTotal, 4 } });
    // Large enough for both uses: a copy of the whole archive, and the worst case of one LZ4
    // block. For 131072 bytes the bound is 131602, and with that much room LZ4_compress_default
    // cannot run out of space.
    gScratch.resize(std::max<size_t>(gLz4Archive.size(), LZ4_compressBound(int(kBlock))));
    return written && !gLz4Archive.empty();
}
}

TARVO_BENCHMARK_PROGRAM(ArchiveConverterBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    InitializeFileSystem();
    // Needed before the first conversion, as kOutput lies on the memory file system.
    GetFileSystem()->AcquireMemoryFileSystem();
    benchmark::Initialize(&argc, argv);
    if (!MakeArchiveConverterData())
    {
        fprintf(stderr, "could not make the benchmark data\n");
        return 1;
    }
    // The arguments become part of the names, as in ConvertCopyLz4/1024/real_time. The ratio
    // lookups below spell these names out, so a change to a name, an argument or UseRealTime must
    // be made in both places.
    for (const auto& [name, function] : { std::pair<const char*, void (*)(benchmark::State&)>{ "ConvertCopyLz4", ConvertCopyLz4 }, { "ConvertRecompressLzma", ConvertRecompressLzma } })
        benchmark::RegisterBenchmark(name, function)->Arg(1024)->Arg(1024 * 1024)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MemcpyArchive", MemcpyArchive)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Lz4CompressBlocks", Lz4CompressBlocks)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LzmaDecodeLz4Compress", LzmaDecodeLz4Compress)->UseRealTime()->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference (same bytes):\n");
    for (const char* piece : { "1024", "1048576" })
    {
        PrintArchiveConverterRatio(reporter, std::string("ConvertCopyLz4/") + piece + "/real_time", "MemcpyArchive");
        PrintArchiveConverterRatio(reporter, std::string("ConvertRecompressLzma/") + piece + "/real_time", "Lz4CompressBlocks");
        PrintArchiveConverterRatio(reporter, std::string("ConvertRecompressLzma/") + piece + "/real_time", "LzmaDecodeLz4Compress");
    }
    benchmark::Shutdown();
    // Undoes the setup in reverse order, after the last benchmark has finished.
    GetFileSystem()->ReleaseMemoryFileSystem();
    CleanupFileSystem();
    return 0;
}
