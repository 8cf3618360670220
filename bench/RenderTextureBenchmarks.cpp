// Render textures: RenderTexture::SetActive alternating between two created
// textures on the OpenGL ES device over a GL table that does nothing, beside
// SetRenderTargets with the same two setups; and the memory side of a
// 256 x 256 RGBA32 region copy between readable 2D textures, beside the
// image blit of the same region. Ratios of time follow.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/GLNoOpTable.h"
#include "bench/Support/HeadlessGLESDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
// At four bytes per pixel, the region is 256 * 256 * 4 = 262,144 bytes on both sides of the
// comparison.
const int32_t kCopySide = 256;

RenderTexture* s_Targets[2] = {};
RenderTargetSetup s_Setups[2] = {};
Texture2D* s_CopyTextures[2] = {};

// The size is set before Create, which makes the surfaces on the device. The caller checks
// IsCreated, since this returns the texture even when creation failed.
RenderTexture* MakeTarget()
{
    RenderTexture* texture = ProduceResetObject<RenderTexture>();
    texture->SetWidth(128);
    texture->SetHeight(128);
    texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    texture->Create();
    return texture;
}

void SetActiveAlternating(benchmark::State& state)
{
    int32_t next = 0;
    for (auto _ : state)
    {
        RenderTexture::SetActive(s_Targets[next], 0, -1, 0, 0);
        // Flips between 0 and 1, so every call really changes the target and no check for an
        // unchanged target can shorten the work.
        next ^= 1;
    }
}

void SetRenderTargetsAlternating(benchmark::State& state)
{
    GfxDevice& device = GetGfxDevice();
    int32_t next = 0;
    for (auto _ : state)
    {
        SetRenderTargets(device, s_Setups[next]);
        next ^= 1;
    }
}

Texture2D* MakeCopyTexture()
{
    Texture2D* texture = ProduceResetObject<Texture2D>();
    texture->InitTexture(kCopySide, kCopySide, kTexFormatRGBA32, 0, 1, -1, nullptr);
    SharedTextureData* data = texture->GetSharedTextureData();
    // Fills the pixels with a pattern that wraps at 256 and shifts by one every 4,096 bytes, or
    // four rows. Byte 0 is 0, while byte 4096 is (28672 + 1) mod 256 = 1.
    for (size_t i = 0; i < data->GetDataSize(); ++i)
        data->GetPixels()[i] = uint8_t(i * 7 + (i >> 12));
    // On the device before its GL table empties, so the copy finds both.
    texture->Apply(false, false);
    return texture;
}

void RegionCopy(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Copies the whole texture from the first to the second. The device half of the copy ends
        // in GL functions that do nothing, which leaves the memory half and the engine's checks to
        // be timed.
        CopyTextureRegion(s_CopyTextures[0], 0, 0, 0, 0, kCopySide, kCopySide, s_CopyTextures[1], 0, 0, 0, 0);
        benchmark::DoNotOptimize(s_CopyTextures[1]->GetSharedTextureData()->GetPixels());
    }
}

void BlitImageAtReference(benchmark::State& state)
{
    const int32_t rowBytes = kCopySide * 4;
    // Plain vectors stand in for the two textures. The image references below are given raw
    // pointers into them, so the vectors must not be resized while these are in use.
    std::vector<uint8_t> from(size_t(rowBytes) * kCopySide, 7), to(size_t(rowBytes) * kCopySide);
    const ImageReference source(kCopySide, kCopySide, rowBytes, kTexFormatRGBA32, from.data());
    ImageReference destination(kCopySide, kCopySide, rowBytes, kTexFormatRGBA32, to.data());
    for (auto _ : state)
    {
        destination.BlitImageAt(0, 0, source);
        benchmark::DoNotOptimize(to.data());
    }
}

// The device's setups for the two targets, as SetActive builds them.
void CaptureSetups()
{
    for (int32_t i = 0; i < 2; ++i)
    {
        RenderTargetSetup& setup = s_Setups[i];
        // Clears the setup first, so that the fields not named below are zero or at their
        // defaults.
        setup = RenderTargetSetup{};
        setup.colorCount = 1;
        setup.color[0] = s_Targets[i]->GetColorSurface();
        setup.depth = s_Targets[i]->GetDepthSurface();
        // The same -1 that SetActiveAlternating passes, so both benchmarks ask for the same
        // binding.
        setup.cubeFace = -1;
    }
}
}

TARVO_BENCHMARK_PROGRAM(RenderTextureBenchmarks)
{
    // The registration lists and module callbacks must be in place before ExecuteInitCallbacks
    // runs what they registered, and the device is made after that.
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
    GfxDeviceGLES* device = headless_gles::CreateDevice();
    if (device == nullptr)
    {
        printf("The headless OpenGL ES device could not be made; nothing measured.\n");
        // A machine without the device counts as nothing to measure and not as a failure, so the
        // exit code is 0.
        return 0;
    }
    SetGfxDevice(device);
    s_Targets[0] = MakeTarget();
    s_Targets[1] = MakeTarget();
    if (!s_Targets[0]->IsCreated() || !s_Targets[1]->IsCreated())
    {
        printf("The render textures could not be created; nothing measured.\n");
        return 0;
    }
    // The surfaces are read from the textures, so this can only follow their creation.
    CaptureSetups();
    s_CopyTextures[0] = MakeCopyTexture();
    s_CopyTextures[1] = MakeCopyTexture();
    // From here on GL does nothing, so all textures must already be created and uploaded. Moving
    // this up would leave the targets without real device objects.
    FillNoOpGL(device->GetFunctionTable());

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("SetActiveAlternating", SetActiveAlternating);
    benchmark::RegisterBenchmark("SetRenderTargetsAlternating", SetRenderTargetsAlternating);
    // The slashes are part of a fixed name and pass no argument. PrintTimeRatio below looks the
    // results up by the same strings.
    benchmark::RegisterBenchmark("RegionCopy/RGBA32/256", RegionCopy)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BlitImageAt/RGBA32/256", BlitImageAtReference)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "SetActiveAlternating", "SetRenderTargetsAlternating");
    PrintTimeRatio(reporter, "RegionCopy/RGBA32/256", "BlitImageAt/RGBA32/256");
    benchmark::Shutdown();
    return 0;
}
