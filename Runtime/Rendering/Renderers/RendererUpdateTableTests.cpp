/*
 * Tests the update table through counters and bounds: types with equal functions share a system,
 * on-demand reads recompute moved renderers, and a renderer outside the scene leaves the scene's
 * bounds alone. The first test fills a local table with stub functions, while the other two go
 * through UpdateAllRenderers and the renderer's own bounds getter.
 */
#include "Runtime/Rendering/Renderers/RendererTestSupport.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
int32_t s_SharedBatchCreations = 0;

// Counts its calls, which shows how many types UpdateAll treats as system owners. DeleteJobData
// releases the allocation.
RendererUpdateJobData* CountingCreateBatch(RendererScene& scene, MemoryLabel)
{
    ++s_SharedBatchCreations;
    return new RendererUpdateJobData{ scene.GetBounds(), -1, AABB::zero };
}
void DeleteJobData(RendererUpdateJobData* data, MemoryLabel) { delete data; }
// Two empty jobs are needed because the job's address is part of what decides sharing.
void NoRendererJob(RendererUpdateJobData*, uint32_t, const TransformAccess*, uint32_t) {}
void OtherRendererJob(RendererUpdateJobData*, uint32_t, const TransformAccess*, uint32_t) {}
}

TEST_F(RendererTest, TypesWithEqualFunctionsShareOneSystemRunOnce)
{
    RendererUpdateTable table;
    table.RegisterRendererType(1, &NoRendererJob, &CountingCreateBatch, nullptr, &DeleteJobData);
    table.RegisterRendererType(2, &NoRendererJob, &CountingCreateBatch, nullptr, &DeleteJobData);
    table.RegisterRendererType(3, &OtherRendererJob, &CountingCreateBatch, nullptr, &DeleteJobData);
    EXPECT_NE(-1, table.GetEntry(1).system);
    EXPECT_EQ(table.GetEntry(1).system, table.GetEntry(2).system);
    EXPECT_EQ(1, table.GetEntry(1).ownsSystem);
    EXPECT_EQ(0, table.GetEntry(2).ownsSystem);
    EXPECT_NE(table.GetEntry(1).system, table.GetEntry(3).system);
    EXPECT_NE(0u, table.GetRendererInterestMask() & (1u << table.GetEntry(3).system));
    // The counter is static, so it is reset before the measured update.
    s_SharedBatchCreations = 0;
    table.UpdateAll(GetRendererScene());
    // Types 1 and 3 own systems and create data once each; type 2 shares with type 1 and creates
    // none.
    EXPECT_EQ(2, s_SharedBatchCreations);
}

TEST_F(RendererTest, OnDemandUpdatesRecomputeOnlyMovedRenderers)
{
    TarvoTestRenderer& renderer = AddRenderer();
    renderer.SetLocalBounds(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    renderer.BoundsChanged();
    UpdateAllRenderers();
    const int32_t afterBatch = renderer.recomputations;
    // Passes when the batch recomputed at least once; the exact number does not matter.
    EXPECT_LE(1, afterBatch);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), renderer.GetWorldBounds().m_Center);
    // Reading the bounds of an unmoved renderer must not recompute.
    EXPECT_EQ(afterBatch, renderer.recomputations);

    renderer.GetGameObject()->FindTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    // No batch update runs after the move, so this read has to trigger the recomputation itself.
    EXPECT_EQ(Vector3f(2.0f, 0.0f, 0.0f), renderer.GetWorldBounds().m_Center);
    EXPECT_EQ(afterBatch + 1, renderer.recomputations);
    // The on-demand path must also write the scene's own bounds slot.
    EXPECT_EQ(Vector3f(2.0f, 0.0f, 0.0f), GetRendererScene().GetBounds()[renderer.GetSceneHandle()].m_Center);
}

TEST_F(RendererTest, ARendererOutsideTheSceneUpdatesWithoutTouchingSceneBounds)
{
    TarvoTestRenderer& inside = AddRenderer("Inside");
    TarvoTestRenderer& outside = AddRenderer("Outside");
    UpdateAllRenderers();
    outside.SetEnabled(false);
    RendererScene& scene = GetRendererScene();
    // Copied after the renderer is disabled, so that changes caused by leaving the scene are not
    // counted.
    const std::vector<AABB> before(scene.GetBounds(), scene.GetBounds() + scene.GetNodeCount());
    outside.SetLocalBounds(AABB(Vector3f(9.0f, 9.0f, 9.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    outside.GetGameObject()->FindTransform()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    // Local centre (9, 9, 9) plus position (0, 5, 0) gives (9, 14, 9).
    EXPECT_EQ(Vector3f(9.0f, 14.0f, 9.0f), outside.GetWorldBounds().m_Center);
    const std::vector<AABB> after(scene.GetBounds(), scene.GetBounds() + scene.GetNodeCount());
    EXPECT_EQ(before, after);
    EXPECT_TRUE(inside.IsInScene());
}
