// 2D textures: Apply with mip rebuilding of a 1024 x 1024 RGBA32 texture on
// a device that does nothing, beside CreateMipMap of the same chain; and the
// streamed read of the same texture with its mips from memory, beside a
// memcpy of its bytes into a buffer of their size. Ratios of time follow.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/NoOpGfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"

namespace
{
const int32_t kSide = 1024;

// Makes a texture whose pixel data is filled with a fixed pattern. The caller owns it and must end
// it with DestroySingleObject.
Texture2D* MakeTexture()
{
    Texture2D* texture = ProduceResetObject<Texture2D>();
    texture->InitTexture(kSide, kSide, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, -1, nullptr);
    SharedTextureData* data = texture->GetSharedTextureData();
    // A row of the top level is 4,096 bytes, so i >> 12 is its row number there and shifts the
    // pattern by one per row. Byte 1 gets 7, while byte 4,097, one row below, gets 8: 28,680
    // modulo 256.
    for (size_t i = 0; i < data->GetDataSize(); ++i)
        data->GetPixels()[i] = uint8_t(i * 7 + (i >> 12));
    return texture;
}

void ApplyWithMips(benchmark::State& state)
{
    Texture2D* texture = MakeTexture();
    for (auto _ : state)
    {
        // The texture is made once and its pixels stay in memory between passes, so each pass does
        // the same work.
        texture->Apply(true, false);
        benchmark::DoNotOptimize(texture->GetSharedTextureData()->GetPixels());
    }
    DestroySingleObject(texture);
}

void CreateMipMapReference(benchmark::State& state)
{
    // A full chain from 1024 down to 1 has 11 levels. At four bytes a pixel they come to 5,592,404
    // bytes, about a third more than the 4,194,304 of the top level.
    std::vector<uint8_t> chain(CalculateFullMipMapsSize(kSide, kSide, kTexFormatRGBA32));
    // The fill is the one MakeTexture uses, so both sides filter the same pattern.
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i] = uint8_t(i * 7 + (i >> 12));
    for (auto _ : state)
    {
        CreateMipMap(chain.data(), kSide, kSide, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(chain.data());
    }
}

dynamic_array<uint8_t>& StoredTexture()
{
    // A static inside the function is built on the first call, here from WriteStoredTexture once
    // the engine runs. At namespace scope it would be built before main and would use its memory
    // label too early.
    static dynamic_array<uint8_t> s_Stored(kMemDefault);
    return s_Stored;
}

void StreamedRead(benchmark::State& state)
{
    // The same object is read into on every pass, so its creation and destruction stay out of the
    // timing.
    Texture2D* texture = ProduceResetObject<Texture2D>();
    dynamic_array<uint8_t>& stored = StoredTexture();
    for (auto _ : state)
    {
        // Source and reader are made anew each pass because a read consumes them from offset 0 to
        // the end of the stored bytes. Their set-up is part of the measured time.
        MemoryCacheReader source(stored);
        StreamedReader reader(0);
        reader.GetCachedReader().InitRead(source, 0, stored.size());
        texture->SerializeStreamedRead(reader);
        // The read is ended while the source still exists; both go out of scope at the end of the
        // pass.
        reader.GetCachedReader().End();
        benchmark::DoNotOptimize(texture->GetSharedTextureData()->GetPixels());
    }
    DestroySingleObject(texture);
}

void MemcpyReference(benchmark::State& state)
{
    const dynamic_array<uint8_t>& stored = StoredTexture();
    // The buffer is allocated and zeroed before the loop, so the copy meets memory already
    // touched.
    std::vector<uint8_t> destination(stored.size());
    for (auto _ : state)
    {
        memcpy(destination.data(), stored.data(), stored.size());
        benchmark::DoNotOptimize(destination.data());
    }
}

// Fills the buffer that StreamedRead and MemcpyReference use, so it must run before either of
// them.
void WriteStoredTexture()
{
    Texture2D* texture = MakeTexture();
    MemoryCacheWriter sink(StoredTexture());
    StreamedWriter writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    texture->SerializeStreamedWrite(writer);
    // Writing is completed before the texture and the sink go away, so that the stored bytes are
    // whole when the benchmarks read them.
    writer.GetCachedWriter().CompleteWriting();
    DestroySingleObject(texture);
}
}

TARVO_BENCHMARK_PROGRAM(Texture2DBenchmarks)
{
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
    GraphicsCaps& caps = GetGraphicsCaps();
    // The 1024 side lies far below this limit, which is set by hand over the do-nothing device.
    caps.maxTextureSize = 16384;
    caps.npotSupport = 2;
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));
    // This needs the device set above, since it creates a texture, and it stays outside every
    // measured run.
    WriteStoredTexture();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Apply/RGBA32/1024", ApplyWithMips)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CreateMipMap/RGBA32/1024", CreateMipMapReference)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StreamedRead/RGBA32/1024", StreamedRead)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Memcpy/RGBA32/1024", MemcpyReference)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // The strings here must match the registered names exactly, including the parts after the
    // slashes.
    PrintTimeRatio(reporter, "Apply/RGBA32/1024", "CreateMipMap/RGBA32/1024");
    PrintTimeRatio(reporter, "StreamedRead/RGBA32/1024", "Memcpy/RGBA32/1024");
    benchmark::Shutdown();
    return 0;
}
