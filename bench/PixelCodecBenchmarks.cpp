// Screenshot encoding and rectangle reads: EncodeImageToPNG of a 1136 x 640
// RGB24 frame beside libpng's simplified writer of the same rows (its fast
// setting, the nearest it has to the encoder's zlib level 1), and a 256²
// GetImagePixels32 of RGB24 beside a plain loop expanding the bytes to RGBA.
// Ratios of time follow the runs.
#include <benchmark/benchmark.h>
#include <png.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/PixelAccess.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
const int32_t kFrameWidth = 1136, kFrameHeight = 640;
const int32_t kRectangle = 256;

// A game frame's kind of content: smooth gradients, flat tiles and a little
// noise, so that neither filter nor deflate has it easy or hopeless.
void FillFrame(Image& frame)
{
    frame.Init(kFrameWidth, kFrameHeight, kTexFormatRGB24);
    std::mt19937 random(5);
    for (int32_t y = 0; y < kFrameHeight; ++y)
    {
        uint8_t* row = frame.GetRowPtr(y);
        for (int32_t x = 0; x < kFrameWidth; ++x)
        {
            const bool tile = ((x / 32) + (y / 32)) % 5 == 0;
            const uint8_t noise = uint8_t(random() & 7);
            row[x * 3 + 0] = tile ? 200 : uint8_t(x * 255 / kFrameWidth + noise);
            row[x * 3 + 1] = tile ? 120 : uint8_t(y * 255 / kFrameHeight);
            row[x * 3 + 2] = tile ? 40 : uint8_t((x + y) / 8 + noise);
        }
    }
}

Image gFrame;
Image gSource;

void EncodePNG(benchmark::State& state)
{
    dynamic_array<uint8_t> out;
    for (auto _ : state)
    {
        out.clear();
        if (!EncodeImageToPNG(gFrame, out))
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(out.size());
}

// The same rows top-down through the library's one-call writer.
void LibrarySimplifiedPNG(benchmark::State& state)
{
    std::vector<uint8_t> out(size_t(kFrameWidth) * kFrameHeight * 4);
    png_alloc_size_t size = 0;
    for (auto _ : state)
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        image.width = kFrameWidth;
        image.height = kFrameHeight;
        image.format = PNG_FORMAT_RGB;
        image.flags = PNG_IMAGE_FLAG_FAST;
        size = out.size();
        // A negative stride writes the buffer's rows from the last to the
        // first, as the engine's encoder does.
        const int ok = png_image_write_to_memory(&image, out.data(), &size, 0, gFrame.GetImageData(), -kFrameWidth * 3, nullptr);
        if (!ok)
            state.SkipWithError("library encoding failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(size);
}

void ReadRectangle32(benchmark::State& state)
{
    std::vector<ColorRGBA32> out(size_t(kRectangle) * kRectangle);
    for (auto _ : state)
    {
        GetImagePixels32(gSource.GetImageData(), kRectangle * 2, kRectangle * 2, kTexFormatRGB24, 64, 32, kRectangle, kRectangle, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void PlainExpandLoop(benchmark::State& state)
{
    std::vector<uint8_t> out(size_t(kRectangle) * kRectangle * 4);
    const size_t rowBytes = size_t(kRectangle) * 2 * 3;
    for (auto _ : state)
    {
        uint8_t* target = out.data();
        for (int32_t y = 0; y < kRectangle; ++y)
        {
            const uint8_t* source = gSource.GetImageData() + size_t(32 + y) * rowBytes + 64 * 3;
            for (int32_t x = 0; x < kRectangle; ++x, source += 3, target += 4)
            {
                target[0] = source[0];
                target[1] = source[1];
                target[2] = source[2];
                target[3] = 255;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
}

TARVO_BENCHMARK_PROGRAM(PixelCodecBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    FillFrame(gFrame);
    gSource.Init(kRectangle * 2, kRectangle * 2, kTexFormatRGB24);
    std::mt19937 random(7);
    for (size_t i = 0; i < size_t(kRectangle) * kRectangle * 12; ++i)
        gSource.GetImageData()[i] = uint8_t(random());
    benchmark::RegisterBenchmark("EncodePNG", EncodePNG)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibrarySimplifiedPNG", LibrarySimplifiedPNG)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GetImagePixels32", ReadRectangle32)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PlainExpandLoop", PlainExpandLoop)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference:\n");
    PrintTimeRatio(reporter, "EncodePNG", "LibrarySimplifiedPNG");
    PrintTimeRatio(reporter, "GetImagePixels32", "PlainExpandLoop");
    benchmark::Shutdown();
    return 0;
}
