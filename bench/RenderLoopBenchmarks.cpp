// The render loop's hot path for sprite-like scenes: building the draw
// records of N nodes (one transparent material slot each, a few sorting
// layers, scattered depths) and sorting their pass entries with the loop's
// introspective sort, beside the same records sorted by std::sort with the
// same comparator; for 1,000, 10,000 and 50,000 nodes. Ratios are printed
// after the runs.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Camera/Culling/SharedRendererScene.h"
#include "Runtime/Camera/RenderLoops/ForwardPassSort.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "bench/Support/BenchmarkObjectModel.h"

namespace
{
const int kBenchMaterials = 8;

struct SpriteScene
{
    explicit SpriteScene(int32_t count)
    {
        void* memory = MallocWithLabel(sizeof(SharedRendererScene), 16, kMemTempJobAlloc);
        scene = new (memory) SharedRendererScene(kMemTempJobAlloc);
        context = RenderLoopContext::Create();
        context->scene = scene;
        context->nodeQueue = &scene->nodeQueue;
        Matrix4x4f view;
        view.SetIdentity();
        const int32_t viewport[4] = { 0, 0, 1136, 640 };
        SetupCameraSortData(*context, view, Vector3f(0, 0, 0), viewport, true, kTransparencySortDefault, Vector3f(0, 0, 0));
        for (int i = 0; i < kBenchMaterials; ++i)
        {
            shaders[i] = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
            materials[i] = SharedMaterialData::Create();
            materials[i]->m_Shader = shaders[i];
        }
        PageAllocationCursor cursor(scene->nodeQueue.GetAllocator());
        dynamic_array<RenderNode>& nodes = scene->nodeQueue.GetNodeArrayInternal();
        uint32_t random = 12345;
        for (int32_t n = 0; n < count; ++n)
        {
            random = random * 1664525u + 1013904223u;
            RenderNode node{};
            node.transform.worldMatrix.SetIdentity();
            node.transform.worldBounds = AABB(Vector3f(float(random % 1000), float((random >> 10) % 600), -float((random >> 20) % 64) - 1.0f), Vector3f(8, 8, 0));
            node.data.sortingKey = kDefaultSortingKey + ((random >> 8) % 4);
            node.data.sortingGroupSlot = kSortingGroupNone;
            node.data.lightmapIndex = 0xFFFF;
            node.data.dynamicLightmapIndex = 0xFFFF;
            node.materialCount = 1;
            node.materials = static_cast<RenderNodeMaterial*>(cursor.Allocate(sizeof(RenderNodeMaterial)));
            SharedMaterialData* material = materials[(random >> 4) % kBenchMaterials];
            material->Retain();
            node.materials[0] = RenderNodeMaterial{ material, 3000 };
            nodes.push_back(node);
        }
        scene->nodeQueue.SetPreparedCountInternal(count);
    }
    ~SpriteScene()
    {
        context->Release();
        for (int i = 0; i < kBenchMaterials; ++i)
        {
            materials[i]->Release(kMemMaterial);
            DestroySingleObject(shaders[i]);
        }
    }

    // The records and one first-pass entry per record.
    void BuildEntries()
    {
        BuildRenderObjectLists(*context, ReplacementShaderRecord{ nullptr, 0 });
        const dynamic_array<RenderObjectData>& records = context->transparentObjects;
        entries.resize(records.size());
        for (uint32_t i = 0; i < records.size(); ++i)
            entries[i] = ForwardPassEntry{ nullptr, i, kPassWordFirstPass };
    }
    ForwardPassOrder Order() const { return ForwardPassOrder{ context->transparentObjects.data(), scene->nodeQueue.GetNodes(), true }; }

    SharedRendererScene* scene;
    RenderLoopContext* context;
    Shader* shaders[kBenchMaterials];
    SharedMaterialData* materials[kBenchMaterials];
    std::vector<ForwardPassEntry> entries;
};

void RecordsAndLoopSort(benchmark::State& state)
{
    SpriteScene scene(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
    {
        scene.BuildEntries();
        SortForwardPasses(scene.entries.data(), scene.entries.size(), scene.Order(), false);
        benchmark::DoNotOptimize(scene.entries.data());
    }
}

void RecordsAndStdSort(benchmark::State& state)
{
    SpriteScene scene(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
    {
        scene.BuildEntries();
        const ForwardPassOrder order = scene.Order();
        std::sort(scene.entries.begin(), scene.entries.end(),
            [&order](const ForwardPassEntry& a, const ForwardPassEntry& b) { return ForwardTransparentLess(order, a, b); });
        benchmark::DoNotOptimize(scene.entries.data());
    }
}
}

int main(int argc, char** argv)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterGfxDeviceModuleCallbacks);
    benchmark::Initialize(&argc, argv);
    for (int64_t count : { 1000, 10000, 50000 })
    {
        benchmark::RegisterBenchmark("RecordsAndLoopSort", RecordsAndLoopSort)->Arg(count);
        benchmark::RegisterBenchmark("RecordsAndStdSort", RecordsAndStdSort)->Arg(count);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    for (const char* count : { "1000", "10000", "50000" })
        PrintTimeRatio(reporter, (std::string("RecordsAndLoopSort/") + count).c_str(), (std::string("RecordsAndStdSort/") + count).c_str());
    benchmark::Shutdown();
    return 0;
}
