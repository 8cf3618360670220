// Texture uploads and read-back of the OpenGL ES device on Mesa's software
// rasteriser: a 1024 x 1024 RGBA32 texture with its mips through
// UploadTexture2D beside glTexSubImage2D of the same levels through the GL
// table; an ARGB32 upload (converted on the way) beside the RGBA32 one; and
// ReadTargetIntoImage of 512 x 512 into an RGBA32 image beside a bare
// glReadPixels of the same rectangle. Prints time ratios.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/HeadlessGLESDevice.h"

namespace
{
// Compares the device's texture upload and read-back with bare GL calls that move the same data on
// a headless context. Scene building makes the device, one buffer holding a whole mip chain, a
// read-back buffer and a separate texture for the bare path, all shared with the benchmark bodies
// through file-level variables. The bodies only reuse these, so no buffer is allocated here while
// timing runs.
const int32_t kSize = 1024;
// 1024 halves ten times to reach 1, so the full chain has 11 levels.
const int32_t kMips = 11;
const int32_t kReadSize = 512;

GfxDeviceGLES* s_Device = nullptr;
std::vector<uint8_t> s_Pixels;
std::vector<uint8_t> s_Image;
GLuint s_BareTexture = 0;

template<int32_t Format>
void UploadTexture2D(benchmark::State& run)
{
    for (auto _ : run)
    {
        // Adding the format to the id gives each format its own texture. Both formats use four
        // bytes a pixel, so one pixel buffer serves both.
        s_Device->UploadTexture2D(TextureID(1000 + Format), 2, s_Pixels.data(), s_Pixels.size(), kSize, kSize, Format, kMips, 0, 0);
        // GL may put work off, so waiting here charges the upload to the iteration that asked for
        // it.
        s_Device->GetFunctionTable().glFinish();
    }
}

void BareTexSubImage(benchmark::State& run)
{
    GLFunctionTable& gl = s_Device->GetFunctionTable();
    gl.BindTexture(s_BareTexture, GL_TEXTURE_2D);
    for (auto _ : run)
    {
        size_t offset = 0;
        for (int32_t mip = 0; mip < kMips; ++mip)
        {
            const int32_t size = std::max(1, kSize >> mip);
            gl.glTexSubImage2D(GL_TEXTURE_2D, mip, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, s_Pixels.data() + offset);
            // Levels lie one after another without gaps: level 1 starts at byte 4,194,304, and all
            // 11 take 5,592,404 bytes.
            offset += size_t(size) * size_t(size) * 4;
        }
        gl.glFinish();
    }
}

void ReadTargetIntoImage(benchmark::State& run)
{
    // The image is laid over s_Image with rows of 2,048 bytes, so both read benchmarks write to
    // the same memory.
    ImageReference image(kReadSize, kReadSize, kReadSize * 4, kTexFormatRGBA32, s_Image.data());
    for (auto _ : run)
        s_Device->ReadTargetIntoImage(RectInt{ 0, 0, kReadSize, kReadSize }, image, 0, 0);
}

void BareReadPixels(benchmark::State& run)
{
    GLFunctionTable& gl = s_Device->GetFunctionTable();
    // glReadPixels takes its pixels from the framebuffer bound for reading, so the one held at
    // index 0 is bound at index 1 first, once for the whole run.
    gl.BindFramebuffer(1, gl.GetBoundFramebuffer(0));
    for (auto _ : run)
        gl.glReadPixels(0, 0, kReadSize, kReadSize, GL_RGBA, GL_UNSIGNED_BYTE, s_Image.data());
}

bool MakeGLTextureUploadScene()
{
    s_Device = headless_gles::CreateDevice(kReadSize);
    if (s_Device == nullptr)
        return false;
    size_t total = 0;
    for (int32_t mip = 0; mip < kMips; ++mip)
        total += CalculateImageSize(std::max(1, kSize >> mip), std::max(1, kSize >> mip), kTexFormatRGBA32);
    s_Pixels.resize(total);
    // Only the low byte of the product is kept, so i = 37 gives 259 and stores 3.
    for (size_t i = 0; i < total; ++i)
        s_Pixels[i] = uint8_t(i * 7);
    s_Image.resize(size_t(kReadSize) * kReadSize * 4);
    GLFunctionTable& gl = s_Device->GetFunctionTable();
    s_BareTexture = gl.GenTexture();
    gl.BindTexture(s_BareTexture, GL_TEXTURE_2D);
    // glTexSubImage2D can only write to levels that already have storage, so all 11 are allocated
    // here.
    gl.glTexStorage2D(GL_TEXTURE_2D, kMips, GL_RGBA8, kSize, kSize);
    return true;
}
}

TARVO_BENCHMARK_PROGRAM(GLTextureUploadBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    if (!MakeGLTextureUploadScene())
    {
        printf("The headless OpenGL ES device could not be made; nothing measured.\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("UploadTexture2D/RGBA32", UploadTexture2D<kTexFormatRGBA32>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareTexSubImage/RGBA32", BareTexSubImage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UploadTexture2D/ARGB32", UploadTexture2D<kTexFormatARGB32>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadTargetIntoImage/512", ReadTargetIntoImage)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BareReadPixels/512", BareReadPixels)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "UploadTexture2D/RGBA32", "BareTexSubImage/RGBA32");
    // Both sides go through the device, so this ratio shows what the ARGB32 conversion adds.
    PrintTimeRatio(reporter, "UploadTexture2D/ARGB32", "UploadTexture2D/RGBA32");
    PrintTimeRatio(reporter, "ReadTargetIntoImage/512", "BareReadPixels/512");
    benchmark::Shutdown();
    return 0;
}
