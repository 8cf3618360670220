// CRC-32 beside zlib's crc32 over the same buffers (64 B to 16 MB). Compare
// the bytes per second of each CRC32 run with the ZlibCRC32 run of the same
// size; every run first checks that both give the same value.
#include <benchmark/benchmark.h>
#include <vector>
#include <zlib.h>
#include "Runtime/Core/Utilities/CRC32.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
const std::vector<unsigned char>& Buffer(size_t size)
{
    static std::vector<unsigned char> bytes;
    if (bytes.size() < size)
    {
        bytes.resize(size);
        uint32_t state = 1;
        for (unsigned char& byte : bytes)
        {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<unsigned char>(state >> 24);
        }
    }
    return bytes;
}

uint32_t EngineCRC(const unsigned char* data, size_t size)
{
    return CRCDone(CRCFeed(CRCBegin(), data, size));
}

uint32_t ZlibCRC(const unsigned char* data, size_t size)
{
    return static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(size)));
}

template<uint32_t (*Checksum)(const unsigned char*, size_t)>
void RunChecksum(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    const unsigned char* data = Buffer(size).data();
    if (EngineCRC(data, size) != ZlibCRC(data, size))
    {
        state.SkipWithError("CRC-32 differs from zlib's crc32");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Checksum(data, size));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void CRC32(benchmark::State& state) { RunChecksum<EngineCRC>(state); }
void ZlibCRC32(benchmark::State& state) { RunChecksum<ZlibCRC>(state); }
}

TARVO_BENCHMARK_PROGRAM(ChecksumBenchmarks)
{
    BENCHMARK(CRC32)->RangeMultiplier(64)->Range(64, 16 << 20);
    BENCHMARK(ZlibCRC32)->RangeMultiplier(64)->Range(64, 16 << 20);
    return RunRegisteredBenchmarks(argc, argv);
}
