// The screenshot panel's capture on the headless OpenGL ES device: reading
// a 1280 x 720 rectangle of the back buffer into an ARGB32 texture and
// applying it, beside a bare glReadPixels of the same rectangle; and the
// texture's PNG encoding, beside libpng writing the same pixels at the same
// compression level. Prints time ratios.
#include <benchmark/benchmark.h>
#include <png.h>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/HeadlessGLESDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
const int32_t kScreenCaptureWidth = 1280;
const int32_t kScreenCaptureHeight = 720;
// The encoder's zlib level.
const int kScreenCapturePngLevel = 1;

// The benchmark functions take no arguments of their own, so they share these three. The program
// body fills them before any benchmark runs, and the functions do not check them for null.
GfxDeviceGLES* s_ScreenCaptureDevice = nullptr;
Texture2D* s_ScreenCaptureTexture = nullptr;
std::vector<uint8_t> s_ScreenCapturePixels;

void CaptureIntoTexture(benchmark::State& state)
{
    for (auto _ : state)
    {
        s_ScreenCaptureTexture->ReadPixels(0, 0, 0, kScreenCaptureWidth, kScreenCaptureHeight, 0, 0, 0);
        s_ScreenCaptureTexture->Apply(false, false);
    }
}

void BareReadPixels(benchmark::State& state)
{
    GLFunctionTable& gl = s_ScreenCaptureDevice->GetFunctionTable();
    // The bind happens once, ahead of the loop, so that the timed part is glReadPixels alone.
    gl.BindFramebuffer(1, gl.GetBoundFramebuffer(0));
    for (auto _ : state)
    {
        // The call writes 1280 * 720 * 4 = 3,686,400 bytes, just what FillCapturePixels sized the
        // vector to. A larger rectangle needs a larger buffer. Rows of 5,120 bytes are a multiple
        // of four, so the default pack alignment adds no padding.
        gl.glReadPixels(0, 0, kScreenCaptureWidth, kScreenCaptureHeight, GL_RGBA, GL_UNSIGNED_BYTE, s_ScreenCapturePixels.data());
        benchmark::DoNotOptimize(s_ScreenCapturePixels.data());
    }
}

void EncodeTexturePNG(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The output array starts empty in each pass, so its growth is timed, as is that of the
        // vector in BareLibpng.
        dynamic_array<uint8_t> png(kMemTempAlloc);
        s_ScreenCaptureTexture->EncodeTo(png, 0, 0);
        benchmark::DoNotOptimize(png.data());
    }
}

// libpng hands over its output in many small pieces, so each is appended. The I/O pointer is the
// vector passed to png_set_write_fn and must outlive the write struct's use of it.
void WritePngToMemory(png_structp png, png_bytep data, size_t length)
{
    std::vector<uint8_t>& out = *static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out.insert(out.end(), data, data + length);
}

// With a null flush function libpng falls back to its default one, which treats the I/O pointer as
// a FILE. Here that pointer is a vector, so an empty function is passed.
void FlushNothing(png_structp) {}

void BareLibpng(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<uint8_t> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports a fatal error by jumping back to this point, where setjmp then returns
        // nonzero. Both png and info were assigned before the call and do not change after it, so
        // they can still be destroyed here. out was also constructed earlier, and the return
        // destroys it normally.
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            state.SkipWithError("libpng failed");
            return;
        }
        png_set_write_fn(png, &out, WritePngToMemory, FlushNothing);
        png_set_compression_level(png, kScreenCapturePngLevel);
        png_set_IHDR(png, info, kScreenCaptureWidth, kScreenCaptureHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
            PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // glReadPixels returns the bottom row first, while PNG stores the top row first, so rows
        // are written from 719 down to 0. Row 719 starts at byte 719 * 5,120 = 3,681,280.
        for (int32_t row = kScreenCaptureHeight - 1; row >= 0; --row)
            png_write_row(png, s_ScreenCapturePixels.data() + size_t(row) * kScreenCaptureWidth * 4);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
    }
}

// A level-like picture: bands of colour with some noise, the same bytes in
// the texture (ARGB) and the reference's buffer (RGBA).
void FillCapturePixels()
{
    s_ScreenCapturePixels.resize(size_t(kScreenCaptureWidth) * kScreenCaptureHeight * 4);
    // Writes straight into the texture's own pixel memory, so InitTexture must have run. The
    // offsets assume tightly packed rows of four bytes per pixel.
    uint8_t* argb = s_ScreenCaptureTexture->GetSharedTextureData()->GetPixels();
    // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same picture in
    // every run.
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kScreenCaptureHeight; ++y)
        for (int32_t x = 0; x < kScreenCaptureWidth; ++x)
        {
            noise = noise * 1103515245u + 12345u;
            const size_t at = (size_t(y) * kScreenCaptureWidth + x) * 4;
            // The top three noise bits add 0 to 7 to red only; the casts keep the low eight bits.
            // At x = 320, y = 64, red is 10 * 23 = 230 plus noise, green is 2 * 37 = 74 and blue
            // is 6 * 51 = 306, stored as 50.
            const uint8_t r = uint8_t((x / 32) * 23 + (noise >> 29)), g = uint8_t((y / 32) * 37), b = uint8_t(((x + y) / 64) * 51);
            const uint8_t rgba[4] = { r, g, b, 255 };
            for (int32_t c = 0; c < 4; ++c)
                s_ScreenCapturePixels[at + c] = rgba[c];
            argb[at] = 255;
            argb[at + 1] = r;
            argb[at + 2] = g;
            argb[at + 3] = b;
        }
}
}

TARVO_BENCHMARK_PROGRAM(ScreenCaptureBenchmarks)
{
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
    s_ScreenCaptureDevice = headless_gles::CreateDevice(kScreenCaptureWidth);
    // Without a device the program still returns 0, so a machine that cannot make one does not
    // report a failed run.
    if (s_ScreenCaptureDevice == nullptr)
    {
        printf("The headless OpenGL ES device could not be made; nothing measured.\n");
        return 0;
    }
    SetGfxDevice(s_ScreenCaptureDevice);
    // The texture is made once the device is set, and initialised before FillCapturePixels asks
    // for its pixels.
    s_ScreenCaptureTexture = ProduceResetObject<Texture2D>();
    s_ScreenCaptureTexture->InitTexture(kScreenCaptureWidth, kScreenCaptureHeight, kTexFormatARGB32, 0, 1, -1, nullptr);
    FillCapturePixels();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("CaptureIntoTexture/1280x720", CaptureIntoTexture)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareReadPixels/1280x720", BareReadPixels)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EncodeTexturePNG/1280x720", EncodeTexturePNG)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareLibpng/1280x720", BareLibpng)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // These benchmarks do not call UseRealTime, so the reported names carry no suffix and must
    // match the registered strings exactly.
    PrintTimeRatio(reporter, "CaptureIntoTexture/1280x720", "BareReadPixels/1280x720");
    PrintTimeRatio(reporter, "EncodeTexturePNG/1280x720", "BareLibpng/1280x720");
    benchmark::Shutdown();
    return 0;
}
