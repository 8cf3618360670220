// The temporary render-texture pool: one frame of traffic (30 requests over
// 6 descriptions, 5 of each held at once, all released, one ageing pass) on
// a warm pool over a device that does nothing, beside the same pattern on a
// std::unordered_map of free lists keyed by the packed description. The
// ratio of time follows.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/NoOpGfxDevice.h"
#include "Runtime/Rendering/CameraModule.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
// A request takes description request % 6, so 30 requests hold each description exactly five
// times. A count that is not a multiple of six would make the lists uneven.
const int kDescriptions = 6;
const int kRequestsPerFrame = 30;

// Both benchmarks build their requests here, so they see the same traffic. The index is not
// checked and must stay in 0 to 5. The descriptor starts zeroed, which gives the fields not set
// below a fixed value; Pack hashes and compares them too.
RenderTextureDesc Description(int index)
{
    static const int32_t kSides[kDescriptions][2] = { { 256, 256 }, { 512, 256 }, { 128, 128 }, { 1024, 512 }, { 64, 64 }, { 256, 128 } };
    RenderTextureDesc desc = {};
    desc.width = kSides[index][0];
    desc.height = kSides[index][1];
    desc.antiAliasing = 1;
    desc.volumeDepth = 1;
    desc.colorFormat = RenderTexture::kFormatDefault;
    // Indexes 0, 2 and 4 ask for a depth format of 2, the odd ones for 0.
    desc.depthFormat = index % 2 == 0 ? 2 : 0;
    desc.dimension = 2;
    desc.shadowSamplingMode = 2;
    desc.flags = RenderTexture::kFlagGenerateMips | RenderTexture::kFlagAllowVerticalFlip;
    return desc;
}

void PoolFrame(benchmark::State& state)
{
    RenderBufferManager& pool = *GetRenderBufferManager();
    RenderTexture* held[kRequestsPerFrame];
    for (auto _ : state)
    {
        for (int request = 0; request < kRequestsPerFrame; ++request)
        {
            RenderTextureDesc desc = Description(request % kDescriptions);
            held[request] = pool.GetTempBufferFromDesc(desc);
            // A null must not reach the release loop, and SkipWithError does not leave the
            // function by itself, hence the return.
            if (held[request] == nullptr)
            {
                state.SkipWithError("the pool refused a request");
                return;
            }
        }
        // Releases start only after all 30 requests are held, so no request can be met by a
        // texture given back in the same frame.
        for (RenderTexture* texture : held)
            pool.ReleaseTempBuffer(texture);
        pool.GarbageCollect(RenderBufferManager::kDefaultMaximumAge);
        benchmark::DoNotOptimize(held);
    }
}

// The reference: free lists of (id, release stamp) per packed description.
struct PackedDescription
{
    // Eleven 32-bit fields have no padding between them, so the byte comparison below sees only
    // real values.
    int32_t fields[11];
    bool operator==(const PackedDescription& other) const { return memcmp(fields, other.fields, sizeof(fields)) == 0; }
};

struct PackedDescriptionHash
{
    size_t operator()(const PackedDescription& key) const
    {
        uint64_t hash = 1469598103934665603ull;
        // The cast to uint32_t keeps a negative field from being sign-extended over the upper half
        // of the 64-bit hash.
        for (int32_t field : key.fields)
            hash = (hash ^ uint32_t(field)) * 1099511628211ull;
        return size_t(hash);
    }
};

struct FreeTexture
{
    int32_t id;
    int32_t stamp;
};

// The descriptor's bytes become the key. The assertion stops the build when the descriptor's size
// changes and the field count above has not followed.
PackedDescription Pack(const RenderTextureDesc& desc)
{
    PackedDescription key;
    static_assert(sizeof(key.fields) == sizeof(RenderTextureDesc), "every field packed");
    memcpy(key.fields, &desc, sizeof(key.fields));
    return key;
}

void UnorderedMapFrame(benchmark::State& state)
{
    std::unordered_map<PackedDescription, std::vector<FreeTexture>, PackedDescriptionHash> free;
    std::unordered_map<int32_t, PackedDescription> inUse;
    int32_t nextID = 1;
    int32_t frame = 0;
    int32_t held[kRequestsPerFrame];
    for (auto _ : state)
    {
        for (int request = 0; request < kRequestsPerFrame; ++request)
        {
            const PackedDescription key = Pack(Description(request % kDescriptions));
            // The first use of a key creates its empty list. The reference is used only before the
            // next lookup in this map.
            std::vector<FreeTexture>& list = free[key];
            int32_t id;
            if (!list.empty())
            {
                // The id released last is reused first, and taking it from the back moves no other
                // entry.
                id = list.back().id;
                list.pop_back();
            }
            else
            {
                id = nextID++;
            }
            // The key is kept with the id because the release below knows only the id.
            inUse.emplace(id, key);
            held[request] = id;
        }
        for (int32_t id : held)
        {
            auto found = inUse.find(id);
            // The key is read through the iterator before the erase, which invalidates it. The
            // lookup finds an entry because the ids held in one frame are distinct and were all
            // added above.
            free[found->second].push_back(FreeTexture{ id, frame });
            inUse.erase(found);
        }
        // The counter moves before the sweep, so an id released in frame 4 is compared with frame
        // 5 and has age 1.
        ++frame;
        for (auto& entry : free)
        {
            std::vector<FreeTexture>& list = entry.second;
            // Survivors are moved to the front in place. The write index cannot pass the read
            // position, so no unread entry is overwritten, and the resize cuts off the aged rest.
            size_t kept = 0;
            for (const FreeTexture& texture : list)
            {
                if (frame - texture.stamp <= RenderBufferManager::kDefaultMaximumAge)
                    list[kept++] = texture;
            }
            list.resize(kept);
        }
        benchmark::DoNotOptimize(held);
    }
}
}

TARVO_BENCHMARK_PROGRAM(TempRenderTextureBenchmarks)
{
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
    GraphicsCaps& caps = GetGraphicsCaps();
    // The limits are set by hand over the do-nothing device. The largest description, 1024 x 512,
    // lies well inside 4096, and every format index is marked as supported.
    caps.maxRenderTextureSize = 4096;
    caps.npotRenderTextureSupport = 2;
    for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
        caps.supportsRenderTextureFormat[format] = 1;
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));
    CameraModuleInitialize();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PoolFrame", PoolFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UnorderedMapFrame", UnorderedMapFrame)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // The two names must equal the registered ones, as they select the runs to divide.
    PrintTimeRatio(reporter, "PoolFrame", "UnorderedMapFrame");
    benchmark::Shutdown();
    // The pooled textures and their null-device surfaces stay until the
    // process ends.
    return 0;
}
