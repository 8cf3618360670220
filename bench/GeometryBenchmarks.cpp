// Frustum culling of 100,000 boxes against six planes: the four-planes-a-step
// test on transposed planes beside the scalar plane loop over the same boxes.
// Both report time per box (items per second).
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Geometry/Frustum.h"
#include "Runtime/Core/Geometry/PlaneCulling.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Random.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
constexpr int kBoxCount = 100000;

struct CullingScene
{
    std::vector<AABB> boxes;
    Plane planes[kFrustumPlaneCount];
    PlaneBlock blocks[GetPlaneBlockCount(kFrustumPlaneCount)];
    int paddedCount;
};

// A frustum looking along +z from the origin (side planes sloping 1 : 2, near
// 1, far 100) and boxes scattered through a volume around it, so that the
// tests reject at different planes.
const CullingScene& Scene()
{
    static const CullingScene scene = [] {
        CullingScene s;
        const float side = 0.5f;
        s.planes[0] = Plane(Normalize(Vector3f(1, 0, side)), 0);
        s.planes[1] = Plane(Normalize(Vector3f(-1, 0, side)), 0);
        s.planes[2] = Plane(Normalize(Vector3f(0, 1, side)), 0);
        s.planes[3] = Plane(Normalize(Vector3f(0, -1, side)), 0);
        s.planes[4] = Plane(Vector3f(0, 0, 1), -1);
        s.planes[5] = Plane(Vector3f(0, 0, -1), 100);
        s.paddedCount = PrepareOptimizedPlanes(s.planes, kFrustumPlaneCount, s.blocks);
        Rand rand(7);
        s.boxes.reserve(kBoxCount);
        for (int i = 0; i < kBoxCount; ++i)
        {
            const Vector3f center(rand.RangeFloat(-60, 60), rand.RangeFloat(-60, 60), rand.RangeFloat(-20, 110));
            const Vector3f extent(rand.RangeFloat(0.1f, 2), rand.RangeFloat(0.1f, 2), rand.RangeFloat(0.1f, 2));
            s.boxes.push_back(AABB(center, extent));
        }
        return s;
    }();
    return scene;
}

void BM_CullBoxesOptimized(benchmark::State& state)
{
    const CullingScene& s = Scene();
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& box : s.boxes)
            visible += IntersectAABBPlaneBoundsOptimized(box, s.blocks, s.paddedCount);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

void BM_CullBoxesScalarReference(benchmark::State& state)
{
    const CullingScene& s = Scene();
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& box : s.boxes)
            visible += IntersectAABBPlaneBounds(box, s.planes, kFrustumPlaneCount);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}
}

TARVO_BENCHMARK_PROGRAM(GeometryBenchmarks)
{
    BENCHMARK(BM_CullBoxesOptimized);
    BENCHMARK(BM_CullBoxesScalarReference);
    return RunRegisteredBenchmarks(argc, argv);
}
