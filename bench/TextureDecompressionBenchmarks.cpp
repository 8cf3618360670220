// Software texture decompression: PVRTC 2 and 4 bits per pixel of a 1024²
// texture beside a memcpy of the decoded pixels, and ASTC 4x4 and 8x8
// through DecompressNativeTextureFormat beside the codec's own call on the
// same data (the wrapper's overhead). Ratios of time follow the runs.
#include <astcenc.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// The image is square with a power-of-two side, the shape PVRTC needs. The side is also a multiple
// of both ASTC footprints, 4 and 8, so no block is cut at the edge.
const int32_t kSize = 1024;
// Both decoding benchmarks write these 4,194,304 bytes, and MemcpyOutput reads them. The separate
// copy target keeps source and destination from overlapping.
std::vector<uint8_t> gOutput(size_t(kSize) * kSize * 4);
std::vector<uint8_t> gCopy(size_t(kSize) * kSize * 4);

// The fixed seed gives the same bytes in every run, so timings can be compared. One generator call
// is spent per byte and its low eight bits are kept.
std::vector<uint8_t> RandomBytes(size_t count)
{
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    return bytes;
}

// ASTC has reserved block encodings, so its input is compressed from a real image and not drawn at
// random. Only footprints 4 and 8 are handled: the size below treats any value but 4 as 8.
std::vector<uint8_t> EncodeASTC(int32_t footprint)
{
    std::vector<uint8_t> pixels(gOutput.size());
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            uint8_t* p = pixels.data() + (size_t(y) * kSize + x) * 4;
            // The values wrap at 256: at x = 300, y = 5 the pixel is 44, 5, 41 with full alpha.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            p[3] = 255;
        }
    astcenc_config config;
    astcenc_context* context = nullptr;
    astcenc_config_init(ASTCENC_PRF_LDR, footprint, footprint, 1, ASTCENC_PRE_FASTEST, 0, &config);
    // The context is made for one thread, so the thread index in the codec calls is 0.
    astcenc_context_alloc(&config, 1, &context);
    void* slices[1] = { pixels.data() };
    astcenc_image image{ unsigned(kSize), unsigned(kSize), 1, ASTCENC_TYPE_U8, slices };
    const astcenc_swizzle swizzle = { ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A };
    // A block takes 16 bytes at either footprint. 4x4 gives 256 x 256 blocks or 1,048,576 bytes,
    // 8x8 gives 128 x 128 or 262,144.
    std::vector<uint8_t> data(CalculateImageSize(kSize, kSize, footprint == 4 ? kTexFormatASTC_RGBA_4x4 : kTexFormatASTC_RGBA_8x8));
    astcenc_compress_image(context, &image, &swizzle, data.data(), data.size(), 0);
    astcenc_context_free(context);
    return data;
}

// These are filled before main, so the size calculation runs before the engine has started. They
// hold 262,144 and 524,288 bytes, a quarter and half a byte per pixel.
std::vector<uint8_t> gPVRTC2 = RandomBytes(CalculateImageSize(kSize, kSize, kTexFormatPVRTC_RGBA2));
std::vector<uint8_t> gPVRTC4 = RandomBytes(CalculateImageSize(kSize, kSize, kTexFormatPVRTC_RGBA4));
// Index 0 holds the 4x4 data and index 1 the 8x8 data; both stay empty until main encodes them.
std::vector<uint8_t> gASTC[2];

void Decompress(benchmark::State& state, int32_t format, const std::vector<uint8_t>& data)
{
    for (auto _ : state)
    {
        // Source and destination have the same size, so the time is that of decoding without a
        // change of dimensions.
        DecompressNativeTextureFormat(format, kTexFormatRGBA32, kSize, kSize, data.data(), kSize, kSize, gOutput.data());
        benchmark::DoNotOptimize(gOutput.data());
    }
}

void MemcpyOutput(benchmark::State& state)
{
    for (auto _ : state)
    {
        memcpy(gCopy.data(), gOutput.data(), gOutput.size());
        benchmark::DoNotOptimize(gCopy.data());
    }
}

void CodecDirect(benchmark::State& state, int32_t footprint, const std::vector<uint8_t>& data)
{
    astcenc_config config;
    astcenc_context* context = nullptr;
    // The profile and footprint must match those used by EncodeASTC, or the blocks would be read
    // wrongly. The flag makes a context that can only decompress.
    astcenc_config_init(ASTCENC_PRF_LDR, footprint, footprint, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config);
    astcenc_context_alloc(&config, 1, &context);
    // The codec writes straight into the shared output, the same target the wrapper fills.
    void* slices[1] = { gOutput.data() };
    astcenc_image image{ unsigned(kSize), unsigned(kSize), 1, ASTCENC_TYPE_U8, slices };
    const astcenc_swizzle swizzle = { ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A };
    for (auto _ : state)
    {
        astcenc_decompress_image(context, data.data(), data.size(), &image, &swizzle, 0);
        // One context serves all passes, and the codec wants a reset between images. Its small
        // cost is counted in the reference.
        astcenc_decompress_reset(context);
        benchmark::DoNotOptimize(gOutput.data());
    }
    astcenc_context_free(context);
}
}

TARVO_BENCHMARK_PROGRAM(TextureDecompressionBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both encodings must be finished before the warming calls and the runs, which read them.
    gASTC[0] = EncodeASTC(4);
    gASTC[1] = EncodeASTC(8);
    // The decoder's one-time set-up is not part of the measurement.
    DecompressNativeTextureFormat(kTexFormatASTC_RGBA_4x4, kTexFormatRGBA32, kSize, kSize, gASTC[0].data(), kSize, kSize, gOutput.data());
    DecompressNativeTextureFormat(kTexFormatASTC_RGBA_8x8, kTexFormatRGBA32, kSize, kSize, gASTC[1].data(), kSize, kSize, gOutput.data());
    benchmark::RegisterBenchmark("PVRTC2bpp", [](benchmark::State& s) { Decompress(s, kTexFormatPVRTC_RGBA2, gPVRTC2); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PVRTC4bpp", [](benchmark::State& s) { Decompress(s, kTexFormatPVRTC_RGBA4, gPVRTC4); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MemcpyOutput", MemcpyOutput)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ASTC4x4", [](benchmark::State& s) { Decompress(s, kTexFormatASTC_RGBA_4x4, gASTC[0]); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ASTC4x4Codec", [](benchmark::State& s) { CodecDirect(s, 4, gASTC[0]); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ASTC8x8", [](benchmark::State& s) { Decompress(s, kTexFormatASTC_RGBA_8x8, gASTC[1]); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ASTC8x8Codec", [](benchmark::State& s) { CodecDirect(s, 8, gASTC[1]); })->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference:\n");
    PrintTimeRatio(reporter, "PVRTC2bpp", "MemcpyOutput");
    PrintTimeRatio(reporter, "PVRTC4bpp", "MemcpyOutput");
    // For ASTC the reference is the codec itself, so a ratio near 1 means that the wrapper adds
    // little. The PVRTC ratios above compare decoding with a plain copy.
    PrintTimeRatio(reporter, "ASTC4x4", "ASTC4x4Codec");
    PrintTimeRatio(reporter, "ASTC8x8", "ASTC8x8Codec");
    benchmark::Shutdown();
    return 0;
}
