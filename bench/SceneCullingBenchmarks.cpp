// Scene culling jobs over five scene parts, 30 % of the nodes visible,
// beside one thread testing the same arrays by layer and frustum.
#include <benchmark/benchmark.h>
#include <vector>
#include "Runtime/Rendering/Culling/SceneCullingJobs.h"
#include "Runtime/Rendering/Culling/SceneNodeCulling.h"
#include "Runtime/Core/Geometry/PlaneCulling.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// Nodes spread over a wide band in front of an orthographic camera: the
// frustum keeps every node whose index % 10 < 3.
struct SceneCullingBenchScene
{
    std::vector<RendererSceneEntry> nodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> output;
    SceneCullingParameters parameters;

    // The parameters keep raw pointers into nodes and bounds, so all three vectors get their full
    // size here and must not be resized, nor the scene copied, while a culling run uses them.
    explicit SceneCullingBenchScene(int32_t count) : nodes(count), bounds(count), output(count)
    {
        // Every node gets the same non-null renderer pointer. It addresses one byte and no
        // BaseRenderer, so nothing run on this scene may read through it.
        static char rendererStandIn;
        for (int32_t i = 0; i < count; ++i)
        {
            nodes[i].renderer = reinterpret_cast<BaseRenderer*>(&rendererStandIn);
            nodes[i].layer = i % 2;
            nodes[i].staticIndex = -1;
            // The camera spans x from -10 to 10. Index 12 gives 12 % 10 = 2 and x = 5, inside;
            // index 13 gives 3 and x = 53, far past the right plane.
            const float x = (i % 10 < 3) ? float(i % 7) : 50.0f + float(i % 5);
            bounds[i] = AABB(Vector3f(x, float(i % 11) - 5.0f, -10.0f), Vector3f(0.5f, 0.5f, 0.5f));
        }
        Matrix4x4f clip;
        clip.SetOrtho(-10, 10, -10, 10, 0.1f, 100);
        ExtractProjectionPlanes(clip, parameters.cullingPlanes);
        parameters.cullingPlaneCount = 6;
        // Bits 0 and 1 cover both layers used above, so the layer test rejects no node and the
        // frustum alone decides.
        parameters.cullingMask = 0x3u;
        const int32_t perPart = count / kScenePartCount;
        for (int32_t p = 0; p < kScenePartCount; ++p)
        {
            const int32_t first = p * perPart;
            // The last part takes the remainder of the division: with five parts, 10,003 nodes
            // would split into four parts of 2,000 and one of 2,003.
            const int32_t partCount = p + 1 == kScenePartCount ? count - first : perPart;
            parameters.parts[p] = RendererScenePart{ bounds.data() + first, nodes.data() + first, partCount };
        }
    }
};

void BM_SceneCullingJobs(benchmark::State& state)
{
    const int32_t count = int32_t(state.range(0));
    CreateJobQueue("Tarvo Job System", "Worker", int32_t(state.range(1)));
    SceneCullingBenchScene scene(count);
    CullingOutput output;
    // Each part writes into its own slice of output, at the offset of its first node. Slices are
    // as long as their parts, so parts culled at the same time do not overlap.
    for (int32_t p = 0; p < kScenePartCount; ++p)
        output.visible[p].indices = scene.output.data() + (scene.parameters.parts[p].nodes - scene.nodes.data());
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleSceneCullingJobs(fence, JobFence(), scene.parameters, output);
        // The wait must come before the count is read, and before the fence goes out of scope at
        // the end of the pass.
        WaitForJobFence(fence);
        benchmark::DoNotOptimize(output.visible[0].count);
    }
    DestroyJobQueue();
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_SingleThreadLayerAndFrustum(benchmark::State& state)
{
    const int32_t count = int32_t(state.range(0));
    SceneCullingBenchScene scene(count);
    for (auto _ : state)
    {
        // Starting from zero each pass overwrites the same indices; kept cannot pass i, so the
        // writes stay within output.
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            const RendererSceneEntry& node = scene.nodes[i];
            if ((scene.parameters.cullingMask & (1u << node.layer)) != 0 && IntersectAABBFrustumFull(scene.bounds[i], scene.parameters.cullingPlanes))
                scene.output[kept++] = i;
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}

TARVO_BENCHMARK_PROGRAM(SceneCullingBenchmarks)
{
    // The first argument is the node count and the second the worker count. Real time is used
    // because the work happens on other threads than the one being timed.
    BENCHMARK(BM_SceneCullingJobs)->Args({10000, 1})->Args({10000, 8})->Args({100000, 1})->Args({100000, 8})->UseRealTime();
    BENCHMARK(BM_SingleThreadLayerAndFrustum)->Arg(10000)->Arg(100000)->UseRealTime();
    StartBenchmarkEngine(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
