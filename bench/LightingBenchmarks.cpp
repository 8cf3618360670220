// Per-node light lists and forward light blocks for 2,000 visible nodes
// and 64 point lights on one worker, beside one thread doing the same
// sphere-box tests, importance, per-node sort and blocks in a double loop.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Lighting/Culling/PerObjectLightCulling.h"
#include "Runtime/Lighting/Forward/ForwardLighting.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// Must stay a multiple of 50 if the grid is to have full rows, since the constructor lays nodes
// out 50 to a row: 2000 / 50 = 40 rows. The light grid does not grow with it, so extra rows would
// lie beyond the last lights.
const int32_t kLightingBenchNodes = 2000;
const int32_t kLightingBenchLights = 64;

// Nodes on a 50 x 40 grid one unit apart, point lights of range 3 on a
// coarser grid over them: each node is touched by a few lights.
struct LightingBenchScene
{
    std::vector<RenderNode> nodes;
    CameraLightList lights{ kMemDefault };
    // All zero. Settings() hands out a pointer to this array, so the settings must not outlive the
    // scene.
    float ambient[27] = {};

    LightingBenchScene() : nodes(kLightingBenchNodes)
    {
        for (int32_t i = 0; i < kLightingBenchNodes; ++i)
        {
            RenderNode& node = nodes[size_t(i)];
            node = RenderNode{};
            // Integer division picks the row: node 137 stands at x = 37, y = 2.
            const Vector3f position(float(i % 50), float(i / 50), 0.0f);
            node.transform.worldMatrix.SetTranslate(position);
            // The second vector is the half size, so each box is one unit wide and high, touches
            // its neighbours, and reaches from -0.1 to 0.1 in z.
            node.transform.worldBounds = AABB(position, Vector3f(0.5f, 0.5f, 0.1f));
            node.transform.localBounds = AABB(Vector3f(), Vector3f(0.5f, 0.5f, 0.1f));
            node.data.lightmapIndex = 0xFFFF;
        }
        for (int32_t l = 0; l < kLightingBenchLights; ++l)
        {
            SharedLightData* data = CreateSharedLightData(kMemRenderer);
            ResetLightData(*data);
            CameraLight light = {};
            light.lightData = data;
            light.type = kLightTypePoint;
            // Cycles through 1 to 5, so lights at equal distances can still differ in importance
            // and the sort has work to do.
            light.luminance = 1.0f + float(l % 5);
            light.cullingMask = ~0u;
            light.visible = true;
            light.fadeWeight = 1;
            // Eight lights to a row: light 13 is in column 5 of row 1, at (32.5, 5, -1) with
            // radius 3.
            light.boundingSphere = Vector4f(float(l % 8) * 6.5f, float(l / 8) * 5.0f, -1.0f, 3.0f);
            light.positionAndRange = light.boundingSphere;
            lights.lights.push_back(light);
        }
        // Set by hand because the lights are pushed straight into the array; it must equal the
        // number of point lights pushed.
        lights.visiblePointCount = kLightingBenchLights;
    }
    ~LightingBenchScene() { lights.Clear(); }

    ObjectLightingSettings Settings() const
    {
        ObjectLightingSettings settings;
        settings.maxPixelLights = 2;
        settings.ambientSH = ambient;
        return settings;
    }
};

void BM_PerObjectLightJobs(benchmark::State& state)
{
    CreateJobQueue("Tarvo Job System", "Worker", 1);
    {
        LightingBenchScene scene;
        const ObjectLightingSettings settings = scene.Settings();
        // The culling job fills both arrays through pointers, so they have to outlive the wait on
        // the fence.
        dynamic_array<SharedRendererSceneLight> list(kMemTempJobAlloc);
        dynamic_array<uint32_t> offsets(kMemTempJobAlloc);
        ForwardLightBlock block;
        ForwardLightRuns runs(kMemTempJobAlloc);
        for (auto _ : state)
        {
            runs.clear();
            JobFence fence;
            SchedulePerObjectLightCulling(0, scene.nodes.data(), kLightingBenchNodes, scene.lights, PerObjectLightResult{ &fence, &list, &offsets });
            // The offsets and the list may be read only after this wait.
            WaitForJobFence(fence);
            for (int32_t n = 0; n < kLightingBenchNodes; ++n)
            {
                // Node n owns the list entries from its own offset up to the next node's, so the
                // last node reads offsets[2000]. The mask drops the bits that are not part of the
                // offset. Masked offsets of 5 and 8 mean three lights starting at entry 5; equal
                // offsets mean none.
                const uint32_t begin = offsets[size_t(n)] & kLightOffsetMask, end = offsets[size_t(n) + 1] & kLightOffsetMask;
                BuildObjectLightingBlock(list.data() + begin, int32_t(end - begin), scene.lights, scene.nodes[size_t(n)], false, settings, runs, block);
                benchmark::DoNotOptimize(block.pixelLightCount);
            }
        }
    }
    // The inner block has closed by now, so the scene and the job-allocated arrays are gone before
    // the queue is.
    DestroyJobQueue();
    state.SetItemsProcessed(state.iterations() * kLightingBenchNodes);
}

void BM_PlainLightLoop(benchmark::State& state)
{
    LightingBenchScene scene;
    const ObjectLightingSettings settings = scene.Settings();
    std::vector<SharedRendererSceneLight> run;
    ForwardLightBlock block;
    ForwardLightRuns runs(kMemTempJobAlloc);
    for (auto _ : state)
    {
        runs.clear();
        for (int32_t n = 0; n < kLightingBenchNodes; ++n)
        {
            const RenderNode& node = scene.nodes[size_t(n)];
            const AABB& box = node.transform.worldBounds;
            // Keeps its capacity, so after the first nodes the loop hardly allocates.
            run.clear();
            for (int32_t l = 0; l < kLightingBenchLights; ++l)
            {
                const CameraLight& light = scene.lights.lights[size_t(l)];
                const Vector3f centre(light.boundingSphere.x, light.boundingSphere.y, light.boundingSphere.z);
                const Vector3f min = box.GetMin(), max = box.GetMax();
                // Clamping the sphere's centre to the box gives the box's nearest point. For light
                // 0 at (0, 0, -1) and the node at (3, 0, 0) that is (2.5, 0, -0.1): squared gap
                // 6.25 + 0.81 = 7.06, below 9, so the light is kept.
                const Vector3f nearest(std::clamp(centre.x, min.x, max.x), std::clamp(centre.y, min.y, max.y), std::clamp(centre.z, min.z, max.z));
                const Vector3f gap = nearest - centre;
                const float r2 = light.boundingSphere.w * light.boundingSphere.w;
                if (Dot(gap, gap) >= r2)
                    continue;
                const Vector3f apart = box.m_Center - centre;
                // Importance falls with the distance to the box's centre, not to its nearest
                // point. In the same example the squared distance is 10, so the key is 1 / (1 +
                // 250 / 9), about 0.035.
                run.push_back(SharedRendererSceneLight{ l, light.luminance / (1.0f + 25.0f * Dot(apart, apart) / r2) });
            }
            std::sort(run.begin(), run.end(), [](const SharedRendererSceneLight& a, const SharedRendererSceneLight& b) { return a.key > b.key; });
            BuildObjectLightingBlock(run.data(), int32_t(run.size()), scene.lights, node, false, settings, runs, block);
            benchmark::DoNotOptimize(block.pixelLightCount);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLightingBenchNodes);
}
}

TARVO_BENCHMARK_PROGRAM(LightingBenchmarks)
{
    // Wall-clock time, because the culling runs on a worker and the main thread's CPU time would
    // leave it out.
    BENCHMARK(BM_PerObjectLightJobs)->UseRealTime();
    BENCHMARK(BM_PlainLightLoop)->UseRealTime();
    StartBenchmarkEngine(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
