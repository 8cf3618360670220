/*
 * Runs the scene culling jobs on made-up parts and compares the packed lists with what a plain
 * loop over the same nodes would keep. The fixture builds the nodes together with the indices
 * expected to survive. A test plugs these arrays into the parameters and the output, schedules,
 * waits on the fence and only then reads the lists. The cases go from no nodes at all, through a
 * single range, to several ranges with a custom filter.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <vector>
#include "Runtime/Rendering/Culling/SceneCullingJobs.h"
#include "Runtime/Rendering/Culling/SceneNodeCulling.h"
#include "Runtime/Core/Jobs/JobSystem.h"

namespace
{
// Scene culling only compares the renderer pointer with null.
BaseRenderer* TarvoJobCullingRendererStandIn()
{
    // The address of a static is non-null and stays valid, but there is no renderer behind it, so
    // it must not be dereferenced.
    static char storage;
    return reinterpret_cast<BaseRenderer*>(&storage);
}

// A part whose node i is visible unless i % 7 == 0 (each such node fails a
// different rule) or i lies in [hiddenFirst, hiddenEnd) (a layer outside the
// mask, whole ranges culled).
struct TarvoCullingPartFixture
{
    // Part() hands out raw pointers into these vectors, so the fixture must stay alive and keep
    // its sizes until the fence is done.
    std::vector<RendererSceneEntry> nodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> output;
    std::vector<int32_t> expected;

    TarvoCullingPartFixture(int32_t count, int32_t hiddenFirst, int32_t hiddenEnd) : nodes(count), bounds(count), output(count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            RendererSceneEntry& node = nodes[i];
            node.renderer = TarvoJobCullingRendererStandIn();
            node.layer = (i >= hiddenFirst && i < hiddenEnd) ? 5 : 0;
            node.staticIndex = -1;
            // Centres run from -6 to 6 in x with a half size of 0.5, well inside the planes at -10
            // and 10. Only case 14 below moves a box outside them.
            bounds[i] = AABB(Vector3f(float(i % 13) - 6, 0, -5), Vector3f(0.5f, 0.5f, 0.5f));
            // Since 28 is four times 7, the multiples of 7 take turns: node 0 is shadows-only,
            // node 7 is removed, node 14 lies outside the planes, node 21 has no renderer, and
            // node 28 starts over.
            switch (i % 28)
            {
                case 0: node.bits = 3u << kSceneEntryShadowCastingShift; break;
                case 7: node.bits = kSceneEntryRemoved; break;
                case 14: bounds[i].m_Center.x = 100; break;
                case 21: node.renderer = nullptr; break;
                default: break;
            }
            // Indices are added in ascending order, so comparing with this list also checks that
            // the jobs keep the node order.
            if (i % 7 != 0 && node.layer == 0)
                expected.push_back(i);
        }
    }

    RendererScenePart Part() const { return RendererScenePart{bounds.data(), nodes.data(), int32_t(nodes.size())}; }
    std::vector<int32_t> Visible(const CullingIndexList& list) const { return std::vector<int32_t>(list.indices, list.indices + list.count); }
};

SceneCullingParameters MakeWideCullingParameters()
{
    SceneCullingParameters parameters;
    Matrix4x4f clip;
    clip.SetOrtho(-10, 10, -10, 10, 0.1f, 100);
    ExtractProjectionPlanes(clip, parameters.cullingPlanes);
    parameters.cullingPlaneCount = 6;
    // Admits layer 0 alone, which is what hides the fixture's nodes on layer 5.
    parameters.cullingMask = 1u;
    return parameters;
}

// Atomic because range jobs can call the custom test from several threads at once. Tests that read
// it set it to zero first.
std::atomic<int32_t> s_TarvoCustomCullCalls{0};

void CountingCustomCull(const AABB*, const RendererSceneEntry*, CullingIndexList&, void*)
{
    s_TarvoCustomCullCalls.fetch_add(1);
}

// Keeps even node indices only.
void KeepEvenCustomCull(const AABB*, const RendererSceneEntry*, CullingIndexList& list, void*)
{
    // kept never overtakes i, so an entry is read before it can be overwritten: 3, 4, 6 becomes 4,
    // 6.
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.indices[i] % 2 == 0)
            list.indices[kept++] = list.indices[i];
    list.count = kept;
}
}

TEST(ScheduleSceneCullingJobs, EmptyPartsScheduleNothing)
{
    SceneCullingParameters parameters = MakeWideCullingParameters();
    parameters.customCull = &CountingCustomCull;
    s_TarvoCustomCullCalls = 0;
    int32_t storage[4];
    CullingOutput output;
    for (CullingIndexList& list : output.visible)
    {
        // The lists can share this storage because no part has nodes and nothing is written. The
        // count of 3 is a stale value that scheduling has to reset.
        list.indices = storage;
        list.count = 3;
    }
    JobFence fence;
    ScheduleSceneCullingJobs(fence, JobFence(), parameters, output);
    EXPECT_TRUE(fence.IsEmpty());
    for (const CullingIndexList& list : output.visible)
        EXPECT_EQ(list.count, 0);
    EXPECT_EQ(s_TarvoCustomCullCalls.load(), 0);
}

TEST(ScheduleSceneCullingJobs, PartsBelowTheMinimumAreCulledByOneJob)
{
    // With 255 nodes, one below the minimum, the part forms a single range, so the custom test
    // runs exactly once.
    TarvoCullingPartFixture part(kSceneCullingMinNodesPerJob - 1, 0, 0);
    SceneCullingParameters parameters = MakeWideCullingParameters();
    parameters.parts[kScenePartDynamic] = part.Part();
    parameters.customCull = &CountingCustomCull;
    s_TarvoCustomCullCalls = 0;
    CullingOutput output;
    output.visible[kScenePartDynamic].indices = part.output.data();
    JobFence fence;
    ScheduleSceneCullingJobs(fence, JobFence(), parameters, output);
    WaitForJobFence(fence);
    EXPECT_EQ(s_TarvoCustomCullCalls.load(), 1);
    EXPECT_EQ(part.Visible(output.visible[kScenePartDynamic]), part.expected);
}

TEST(ScheduleSceneCullingJobs, RangesCompactInOrderToWhatOneLoopKeeps)
{
    // Whole ranges of the first part are culled; the second part runs the
    // custom test after the built-in ones.
    TarvoCullingPartFixture first(10000, 2000, 4600);
    TarvoCullingPartFixture second(3000, 0, 0);
    SceneCullingParameters parameters = MakeWideCullingParameters();
    parameters.parts[kScenePartStatic] = first.Part();
    parameters.parts[kScenePartSceneIntermediate] = second.Part();
    // The filter belongs to the parameters and not to one part, so both lists lose their odd
    // indices and both expectations are reduced to even ones.
    parameters.customCull = &KeepEvenCustomCull;
    CullingOutput output;
    output.visible[kScenePartStatic].indices = first.output.data();
    output.visible[kScenePartSceneIntermediate].indices = second.output.data();

    JobFence fence;
    ScheduleSceneCullingJobs(fence, JobFence(), parameters, output);
    WaitForJobFence(fence);

    std::vector<int32_t> firstEven, secondEven;
    for (int32_t i : first.expected)
        if (i % 2 == 0)
            firstEven.push_back(i);
    for (int32_t i : second.expected)
        if (i % 2 == 0)
            secondEven.push_back(i);
    EXPECT_EQ(first.Visible(output.visible[kScenePartStatic]), firstEven);
    EXPECT_EQ(second.Visible(output.visible[kScenePartSceneIntermediate]), secondEven);
    // This part was given neither nodes nor room, so it is skipped and its list stays empty.
    EXPECT_EQ(output.visible[kScenePartDynamic].count, 0);
}
