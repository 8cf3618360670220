// Renderers: the update table's batch update over 10,000 renderers of which
// 1,000 moved, beside a loop that recomputes the world matrix and bounds of
// those 1,000 from their transforms; and the preparation of a render-node
// queue of 10,000 nodes on 1 and 8 workers, beside a single-threaded loop of
// the same packing into a plain array. Moving the transforms between runs is
// not timed, nor is the queue's clean-up, which the loop has no counterpart
// of. The ratios of time follow.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Runtime/Core/Jobs/BackgroundWorkerQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
const int kRenderers = 10000;
// Must divide kRenderers evenly: the moved transforms are picked at a stride of 10000 / 1000 = 10.
const int kMoved = 1000;
const uint32_t kBenchRendererType = kRendererTypeLastComponent;
const uint32_t kBenchNodeType = 12;

// A renderer component whose update recomputes matrix and bounds.
class TarvoBenchRenderer : public Renderer
{
public:
    TarvoBenchRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kBenchRendererType, label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    // The data is allocated with new whatever the memory label says, and Finish must therefore
    // release it with delete.
    static RendererUpdateJobData* CreateBatch(RendererScene& scene, MemoryLabel) { return new RendererUpdateJobData{ scene.GetBounds(), -1, AABB::zero }; }
    static RendererUpdateJobData* CreateSingle(RendererScene& scene, BaseRenderer&, MemoryLabel label) { return CreateBatch(scene, label); }
    static void Finish(RendererUpdateJobData* data, MemoryLabel) { delete data; }
    static void Job(RendererUpdateJobData* data, uint32_t, const TransformAccess* transforms, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            const TransformHierarchy& hierarchy = *transforms[i].hierarchy;
            Transform* transform = hierarchy.m_Transforms[transforms[i].index];
            // Goes from the transform to its game object and takes component 1 with an unchecked
            // cast. This holds because BenchTransforms creates each object with the Transform
            // first and this renderer second.
            TarvoBenchRenderer& renderer = *static_cast<TarvoBenchRenderer*>(transform->GetGameObject()->GetComponentAt(1));
            RendererTransformInfo& info = renderer.m_TransformInfo;
            TransformMath::CalculateLocalToWorldMatrix(hierarchy, transforms[i].index, info.worldMatrix);
            TransformAABB(info.localBounds, info.worldMatrix, info.worldBounds);
            // The world bounds are kept twice, in the renderer and in the scene's bounds array at
            // the slot of its handle. Both must be written, or the scene would go on using the old
            // box.
            data->BoundsSlot(renderer.GetSceneHandle()) = info.worldBounds;
            renderer.SetLastMovedFrame(data->frame);
        }
    }
    // Handed to RegisterTestClass, which ties it to the class's registration. It makes the
    // callbacks known to the table under the type that the constructor passes to Renderer.
    static void InitializeClass()
    {
        GetRendererUpdateTable()->RegisterRendererType(kBenchRendererType, &Job, &CreateBatch, &CreateSingle, &Finish);
    }

    static TypeRecord s_TypeRecord;
};

TypeRecord TarvoBenchRenderer::s_TypeRecord;

void RegisterBenchRenderer()
{
    RegisterTestClass<TarvoBenchRenderer>(TarvoBenchRenderer::s_TypeRecord, TypeRecords::Renderer, "TarvoBenchRenderer", 90900, &TarvoBenchRenderer::InitializeClass);
}

// Builds the 10,000 objects on the first call and returns the same list afterwards, so both update
// benchmarks work on the same transforms. Both call it before their timed loop, which keeps the
// creation out of the figures.
std::vector<Transform*>& BenchTransforms()
{
    static std::vector<Transform*> transforms;
    if (transforms.empty())
    {
        for (int i = 0; i < kRenderers; ++i)
        {
            GameObject* gameObject = CreateGameObject("Renderer", { "Transform", "TarvoBenchRenderer" });
            // RecomputeLoop uses the same local box, so both sides transform equal bounds.
            static_cast<Renderer*>(gameObject->GetComponentAt(1))->GetWritableTransformInfo().localBounds = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
            transforms.push_back(gameObject->FindTransform());
        }
        // Runs one update now to take in the changes caused by creation. Without it, the first
        // timed update would handle all 10,000 renderers and not just the 1,000 moved ones.
        UpdateAllRenderers();
    }
    return transforms;
}

// Every tenth transform moves a little.
void MoveSome(std::vector<Transform*>& transforms, float step)
{
    // Touches indices 0, 10, 20 and so on up to 9990. RecomputeLoop uses the same formula and must
    // keep doing so to recompute exactly the moved ones.
    for (int i = 0; i < kMoved; ++i)
        transforms[static_cast<size_t>(i) * (kRenderers / kMoved)]->SetPosition(Vector3f(step, 0.0f, 0.0f));
}

void UpdateAll(benchmark::State& state)
{
    std::vector<Transform*>& transforms = BenchTransforms();
    RendererUpdateTable& table = *GetRendererUpdateTable();
    RendererScene& scene = GetRendererScene();
    float step = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The step grows each time so that every SetPosition is a real change; setting the same
        // position again might leave the table nothing to update.
        MoveSome(transforms, step += 1.0f);
        state.ResumeTiming();
        table.UpdateAll(scene);
    }
}

void RecomputeLoop(benchmark::State& state)
{
    std::vector<Transform*>& transforms = BenchTransforms();
    // One slot per moved transform, allocated once outside the timing.
    std::vector<RendererTransformInfo> infos(kMoved);
    const AABB local(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    float step = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        MoveSome(transforms, step += 1.0f);
        state.ResumeTiming();
        // This loop knows beforehand which transforms moved and writes to a dense array. The table
        // has to find the changes and store the results in the renderers and the scene, and the
        // ratio shows the cost of that.
        for (int i = 0; i < kMoved; ++i)
        {
            const TransformAccess access = transforms[static_cast<size_t>(i) * (kRenderers / kMoved)]->GetTransformAccess();
            TransformMath::CalculateLocalToWorldMatrix(*access.hierarchy, access.index, infos[i].worldMatrix);
            TransformAABB(local, infos[i].worldMatrix, infos[i].worldBounds);
        }
        benchmark::DoNotOptimize(infos.data());
    }
}

// Renderers of the node queue: no component, no materials.
class TarvoBenchNodeRenderer : public BaseRenderer
{
public:
    TarvoBenchNodeRenderer() : BaseRenderer(kBenchNodeType) {}
    int32_t GetLayer() const override { return 0; }
    // With no materials, the material step of the packing has nothing to reference, so the
    // benchmark measures the fixed cost per node.
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int32_t) const override { return 0; }
};

// Both the queue's callback and PackingLoop call this, so the work per node is the same and the
// ratio shows only what the queue and its jobs add or save.
void PackBenchNode(BaseRenderer& renderer, RenderNode& node, PageAllocationCursor& cursor, const LightProbeContext& probes)
{
    const RenderNodePrepareRecord record = { &renderer, 0.0f, 0, &cursor };
    BaseRenderer::PackBasicData(renderer, record, node, 0.0f);
    BaseRenderer::PackProbeData(renderer, renderer.GetTransformInfoRaw(), probes, node);
    BaseRenderer::PackSharedMaterialDataNoLoad(renderer, cursor, node);
}

void PrepareBenchNodes(RenderNodeQueuePrepareContext& context)
{
    while (context.position < context.end)
    {
        const RendererSceneEntry& entry = context.GetCurrentSceneNode();
        // Handles a run of entries of its own type and stops at the first foreign one without
        // moving past it, so that position still names that entry when control returns to the
        // caller.
        if (entry.renderer->GetRendererType() != kBenchNodeType)
            break;
        // The node index and the position advance together, one node per entry. The entry is a
        // reference fetched for the current position, so position moves only after the packing.
        PackBenchNode(*entry.renderer, context.nodes[context.nodeIndex++], context.cursor, context.GetLightProbeContext());
        ++context.position;
    }
}

// The three arrays run in parallel: index i means the same renderer in entries, bounds and
// visible, and every renderer is visible. The entries hold raw pointers, which stay valid while
// the vector grows because each renderer is a separate heap object.
struct BenchNodeScene
{
    std::vector<std::unique_ptr<TarvoBenchNodeRenderer> > renderers;
    std::vector<RendererSceneEntry> entries;
    std::vector<AABB> bounds;
    std::vector<int32_t> visible;

    BenchNodeScene()
    {
        for (int i = 0; i < kRenderers; ++i)
        {
            renderers.emplace_back(new TarvoBenchNodeRenderer());
            entries.push_back(RendererSceneEntry{ renderers.back().get(), 0, -1, 0, 0, 0, 0 });
            bounds.push_back(AABB::zero);
            visible.push_back(i);
        }
    }
};

BenchNodeScene& GetBenchNodeScene()
{
    static BenchNodeScene scene;
    return scene;
}

// Does nothing when the count already fits; otherwise it tears down the job system and builds it
// again with the background queue. No jobs may be running at that point, so call it outside the
// timed loop.
void UseWorkers(int32_t workers)
{
    if (GetWorkerThreadCount() == workers)
        return;
    DestroyJobSystem();
    CreateJobQueue("Tarvo Job System", "Worker Thread", workers);
    CreateBackgroundWorkerQueue();
}

// The job system as the engine starts it, for what runs after: the batch
// update collects its changes in jobs, so a queue left at 1 or 8 workers
// would decide its figure by which benchmark ran before it.
void UseDefaultJobSystem()
{
    DestroyJobSystem();
    CreateJobSystem();
}

void PrepareQueue(benchmark::State& state)
{
    UseWorkers(static_cast<int32_t>(state.range(0)));
    BenchNodeScene& scene = GetBenchNodeScene();
    // All parts start empty and only the dynamic one is filled, so the queue gets exactly the
    // 10,000 entries of the bench scene.
    RendererScenePart parts[kScenePartCount] = {};
    RenderNodeVisibleList lists[kScenePartCount] = {};
    parts[kScenePartDynamic] = RendererScenePart{ scene.bounds.data(), scene.entries.data(), kRenderers };
    lists[kScenePartDynamic] = RenderNodeVisibleList{ scene.visible.data(), kRenderers, 0 };
    for (auto _ : state)
    {
        // A new queue per iteration puts its allocations into the timing, as PackingLoop also
        // makes its allocator and node array anew each time.
        std::unique_ptr<RenderNodeQueue> queue(new RenderNodeQueue(kMemTempJobAlloc));
        PrepareRenderNodeQueue(*queue, parts, lists, 0);
        benchmark::DoNotOptimize(queue->GetNodes());
        // Releasing the nodes' references has no counterpart in the loop.
        state.PauseTiming();
        // The queue is destroyed by hand while the timer is stopped. Left to the end of the scope,
        // it would be destroyed with the timer running.
        queue.reset();
        state.ResumeTiming();
    }
    // Puts the default system back after each worker count, so that the order of the benchmarks
    // doesn't affect later ones.
    UseDefaultJobSystem();
}

void PackingLoop(benchmark::State& state)
{
    BenchNodeScene& scene = GetBenchNodeScene();
    for (auto _ : state)
    {
        PageAllocator allocator("PackingLoop", kMemTempJobAlloc);
        PageAllocationCursor cursor(allocator);
        LightProbeContext probes;
        probes.Init();
        dynamic_array<RenderNode> nodes(kMemTempJobAlloc);
        // The elements are left unset, which spares a clearing pass; each node is then written by
        // PackBenchNode before the array is used.
        nodes.resize_uninitialized(kRenderers);
        for (int i = 0; i < kRenderers; ++i)
            PackBenchNode(*scene.renderers[static_cast<size_t>(i)], nodes[static_cast<size_t>(i)], cursor, probes);
        benchmark::DoNotOptimize(nodes.data());
        allocator.ReleaseAll();
    }
}
}

TARVO_BENCHMARK_PROGRAM(RendererBenchmarks)
{
    InstallRegistrationLists();
    // The registration function is passed in so that the bench renderer's type exists before
    // BenchTransforms creates objects by its class name.
    StartObjectModelBenchmark(argc, argv, &RegisterBenchRenderer);
    // Ties the node type to its packing function. It must happen before PrepareQueue runs, as the
    // queue picks the callback by the renderer's type.
    RegisterRenderNodePrepareCallbacks(kBenchNodeType, &PrepareBenchNodes, &PrepareBenchNodes, nullptr, nullptr);

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("UpdateAll", UpdateAll)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RecomputeLoop", RecomputeLoop)->Unit(benchmark::kMicrosecond);
    // The packing runs on worker threads, whose CPU time the main thread's clock doesn't count, so
    // wall time is the fair measure. UseRealTime also adds /real_time to the names, which the
    // ratio lines below have to include.
    benchmark::RegisterBenchmark("PrepareQueue", PrepareQueue)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("PackingLoop", PackingLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "UpdateAll", "RecomputeLoop");
    PrintTimeRatio(reporter, "PrepareQueue/1/real_time", "PackingLoop/real_time");
    PrintTimeRatio(reporter, "PrepareQueue/8/real_time", "PackingLoop/real_time");
    benchmark::Shutdown();
    // The renderers and their game objects stay until the process ends.
    return 0;
}
