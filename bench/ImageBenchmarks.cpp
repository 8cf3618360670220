// The software pixel pipeline on 1024² images: format conversions through
// the blitter beside a memcpy of the source bytes; bilinear RGBA32 scaling
// to 512² and 2048² beside the resampling library's triangle filter; the
// mip chain of a 2048² RGBA32 image beside the library's box filter level by
// level; ResampleImage beside the library called with the same arguments;
// ETC2 RGBA8 decoding beside a memcpy of the decoded pixels. Ratios of time
// follow the runs.
#include <benchmark/benchmark.h>
#include <stb/stb_image_resize.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/GfxDevice/Image/ETCDecompression.h"
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/ImageResample.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// Besides sizing the buffers, this value is baked into literal names near the end: "512" and
// "2048" are half and twice it, and "Memcpy/4194304" is 1024 × 1024 × 4. Change it and those
// strings must change too, or the ratios look up runs that do not exist.
const int32_t kImageSide = 1024;
// A power of two, so that halving it reaches 1 exactly: 2048 gives 11 smaller levels.
const int32_t kMipSize = 2048;

// Keeps the low byte of each 32-bit draw. With a fixed seed the same bytes come back on every run,
// so timings compare like with like.
void FillRandom(uint8_t* bytes, size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(random());
}

// A 1024² image of `format` with random bytes (floats in [0, 1)).
void FillImage(Image& image, uint32_t format)
{
    // Init has to come first, because the row size read on the next line depends on the format and
    // width it sets.
    image.Init(kImageSide, kImageSide, format);
    const size_t bytes = size_t(image.GetRowBytes()) * size_t(image.GetHeight());
    if (format == kTexFormatRGBAFloat)
    {
        // Random bit patterns would include NaNs, infinities and denormals, which can change the
        // speed of float code, so real values are drawn instead.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // Steps one float channel at a time. At 16 bytes per pixel the image takes 4,194,304
        // draws.
        for (size_t i = 0; i < bytes; i += 4)
        {
            const float value = unit(random);
            memcpy(image.GetImageData() + i, &value, 4);
        }
        return;
    }
    // The format number doubles as the seed, so two images of the same format hold the same bytes
    // and rival benchmarks read identical input.
    FillRandom(image.GetImageData(), bytes, format);
}

// Both images are 1024² and are built before the loop, so the timed part is the format change
// alone, with no scaling or allocation.
void Convert(benchmark::State& state, uint32_t from, uint32_t to)
{
    Image source, destination(kImageSide, kImageSide, to);
    FillImage(source, from);
    for (auto _ : state)
    {
        destination.BlitImage(source, kImageBlitCopy);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
    // Counts source bytes, the same measure as the memcpy it is compared with. The 64-bit
    // iteration count leads the product, which keeps the whole multiplication in 64 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * source.GetRowBytes() * source.GetHeight());
}

// The argument is a byte count and becomes part of the run's name: 2 × 1024 × 1024 registers as
// "Memcpy/2097152", the key the ratios search for.
void ImageMemcpy(benchmark::State& state)
{
    const size_t bytes = size_t(state.range(0));
    // Both vectors are written when constructed, so first-touch page faults fall outside the timed
    // loop.
    std::vector<uint8_t> source(bytes, 1), destination(bytes);
    for (auto _ : state)
    {
        memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// The argument is the destination side while the source stays at 1024, so 512 measures shrinking
// and 2048 enlarging.
void BlitBilinear(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    Image source, destination(side, side, kTexFormatRGBA32);
    FillImage(source, kTexFormatRGBA32);
    for (auto _ : state)
    {
        destination.BlitImage(source, kImageBlitBilinear);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}

// The library's resize of one RGBA32 image into another, filter on both axes.
void LibraryResize(const ImageReference& source, const ImageReference& destination, stbir_filter filter, int flags)
{
    // Four channels with alpha at index 3. The premultiplied flag passed by the callers stops the
    // library from weighting colour by alpha, and the linear colour space avoids sRGB conversion;
    // either would add work to the reference.
    stbir_resize(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), destination.GetImageData(), destination.GetWidth(),
        destination.GetHeight(), destination.GetRowBytes(), STBIR_TYPE_UINT8, 4, 3, flags, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, filter, filter,
        STBIR_COLORSPACE_LINEAR, nullptr);
}

void LibraryTriangle(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    Image source, destination(side, side, kTexFormatRGBA32);
    FillImage(source, kTexFormatRGBA32);
    for (auto _ : state)
    {
        LibraryResize(source, destination, STBIR_FILTER_TRIANGLE, STBIR_FLAG_ALPHA_PREMULTIPLIED);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}

// A 2048² RGBA32 chain with random level 0 and room for every level.
std::vector<uint8_t> MipChain()
{
    // Levels from 2048² down to 1 × 1 take 22,369,620 bytes at 4 bytes per pixel, a third more
    // than level 0 alone.
    std::vector<uint8_t> chain(CalculateFullMipMapsSize(kMipSize, kMipSize, kTexFormatRGBA32));
    // Fills the first 16,777,216 bytes, which are level 0; the smaller levels stay zero until a
    // benchmark writes them.
    FillRandom(chain.data(), size_t(kMipSize) * kMipSize * 4, 5);
    return chain;
}

void CreateMipMapChain(benchmark::State& state)
{
    std::vector<uint8_t> chain = MipChain();
    for (auto _ : state)
    {
        CreateMipMap(chain.data(), kMipSize, kMipSize, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(chain.data());
    }
}

void LibraryBoxChain(benchmark::State& state)
{
    std::vector<uint8_t> chain = MipChain();
    for (auto _ : state)
    {
        uint8_t* level = chain.data();
        // Each pass reads one level and writes the next, so the order is fixed. The last pass has
        // side 2 and writes the single pixel of the 1 × 1 level.
        for (int32_t side = kMipSize; side > 1; side /= 2)
        {
            // Levels lie back to back: level 1 starts 16,777,216 bytes after level 0, and level 2
            // another 4,194,304 bytes on.
            uint8_t* next = level + size_t(side) * side * 4;
            // A target row holds side / 2 pixels of 4 bytes, hence side * 2 bytes.
            const ImageReference from(side, side, side * 4, kTexFormatRGBA32, level), to(side / 2, side / 2, side * 2, kTexFormatRGBA32, next);
            LibraryResize(from, to, STBIR_FILTER_BOX, STBIR_FLAG_ALPHA_PREMULTIPLIED);
            level = next;
        }
        benchmark::DoNotOptimize(chain.data());
    }
}

void Resample(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    Image source, destination(side, side, kTexFormatRGBA32);
    FillImage(source, kTexFormatRGBA32);
    for (auto _ : state)
    {
        ResampleImage(source, destination, false);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}

// What ResampleImage asks of the library for RGBA32: Mitchell shrinking,
// the cubic B-spline enlarging.
void LibraryResample(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    Image source, destination(side, side, kTexFormatRGBA32);
    FillImage(source, kTexFormatRGBA32);
    // Side 512 is below 1024 and takes Mitchell; 2048 takes the B-spline, as would an equal size.
    const stbir_filter filter = side < kImageSide ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
    for (auto _ : state)
    {
        LibraryResize(source, destination, filter, STBIR_FLAG_ALPHA_PREMULTIPLIED);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}

// ETC2 RGBA8 packs each 4 × 4 block into 16 bytes, so this is 1,048,576 bytes. The content is zero
// until the program body fills it before the runs.
std::vector<uint8_t> gETC(CalculateImageSize(kImageSide, kImageSide, kTexFormatETC2_RGBA8));
std::vector<uint8_t> gDecoded(size_t(kImageSide) * kImageSide * 4);

void DecodeETC2RGBA8(benchmark::State& state)
{
    for (auto _ : state)
    {
        DecompressETC2RGBA8(gDecoded.data(), gETC.data(), kImageSide, kImageSide, kImageSide, kImageSide);
        benchmark::DoNotOptimize(gDecoded.data());
    }
}

struct ConverterPair
{
    // Serves both as the registered benchmark name and as the key for its ratio, so it must be
    // unique.
    const char* name;
    uint32_t from, to;
};

// Walked twice, to register and to print ratios. A new row needs its source's bytes per pixel in
// the Memcpy list below, or its ratio has no reference run.
constexpr ConverterPair kConverters[] = {
    { "Convert/5to4", 5, 4 },
    { "Convert/4to5", 4, 5 },
    { "Convert/5to3", 5, 3 },
    { "Convert/3to5", 3, 5 },
    { "Convert/5to7", 5, 7 },
    { "Convert/7to5", 7, 5 },
    { "Convert/5to14", 5, 14 },
    { "Convert/14to5", 14, 5 },
    { "Convert/20to5", 20, 5 },
};
}

TARVO_BENCHMARK_PROGRAM(ImageBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    FillRandom(gETC.data(), gETC.size(), 9);
    for (const ConverterPair& pair : kConverters)
        benchmark::RegisterBenchmark(pair.name, [pair](benchmark::State& s) { Convert(s, pair.from, pair.to); })->Unit(benchmark::kMicrosecond);
    // Source sizes of the conversions: 2, 3, 4 and 16 bytes per pixel.
    for (int64_t bytesPerPixel : { 2, 3, 4, 16 })
        benchmark::RegisterBenchmark("Memcpy", ImageMemcpy)->Arg(bytesPerPixel * kImageSide * kImageSide)->Unit(benchmark::kMicrosecond);
    // Each Arg adds a run and appends its value to the name, giving "BlitBilinear/512" and
    // "BlitBilinear/2048".
    benchmark::RegisterBenchmark("BlitBilinear", BlitBilinear)->Arg(kImageSide / 2)->Arg(kImageSide * 2)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LibraryTriangle", LibraryTriangle)->Arg(kImageSide / 2)->Arg(kImageSide * 2)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("CreateMipMap", CreateMipMapChain)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LibraryBoxChain", LibraryBoxChain)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ResampleImage", Resample)->Arg(kImageSide / 2)->Arg(kImageSide * 2)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LibraryResample", LibraryResample)->Arg(kImageSide / 2)->Arg(kImageSide * 2)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DecodeETC2RGBA8", DecodeETC2RGBA8)->Unit(benchmark::kMicrosecond);
    // Collects the times while the benchmarks run, so ratios can be printed only after
    // RunSpecifiedBenchmarks returns.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference:\n");
    for (const ConverterPair& pair : kConverters)
    {
        // Rebuilds the name of the memcpy of equal source size: 3 bytes per pixel gives
        // "Memcpy/3145728".
        const std::string reference = "Memcpy/" + std::to_string(size_t(kImageSide) * kImageSide * GetBytesFromTextureFormat(int32_t(pair.from)));
        PrintTimeRatio(reporter, pair.name, reference.c_str());
    }
    for (const char* side : { "512", "2048" })
    {
        // The temporary strings live until the end of the full expression, so the c_str pointers
        // stay valid during the call.
        PrintTimeRatio(reporter, (std::string("BlitBilinear/") + side).c_str(), (std::string("LibraryTriangle/") + side).c_str());
        PrintTimeRatio(reporter, (std::string("ResampleImage/") + side).c_str(), (std::string("LibraryResample/") + side).c_str());
    }
    PrintTimeRatio(reporter, "CreateMipMap", "LibraryBoxChain");
    PrintTimeRatio(reporter, "DecodeETC2RGBA8", "Memcpy/4194304");
    benchmark::Shutdown();
    return 0;
}
