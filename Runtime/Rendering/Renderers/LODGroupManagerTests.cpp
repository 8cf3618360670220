/*
 * Exercises level selection, fades, record reuse and animated culling through the public calls of
 * LODGroupManager. An orthographic camera feeds the metric in directly, so the expected masks and
 * fades follow from the switch values without distances. Group 0 is the reserved entry, which puts
 * the first group a test adds at index 1.
 */
#include <gtest/gtest.h>
#include <bit>
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Renderers/LODGroupManager.h"

namespace
{
uint32_t LODFadeWidth(float width)
{
    // A width is stored as raw float bits, the form SelectLOD casts back.
    return std::bit_cast<uint32_t>(width);
}

// A group at the origin with the given switch values (ascending).
LODGroupEntry MakeLODGroup(std::initializer_list<float> switchValues, uint32_t firstFade = 0)
{
    LODGroupEntry group{};
    // Far above the metrics used here, so culling by this value happens just in the test that
    // lowers it.
    group.cullValue = 1000.0f;
    for (float value : switchValues)
        group.switchValues[group.lodCount++] = value;
    // Level 0 gets the given fade; the other levels stay at 0, which means no fade.
    group.fadeParameters[0] = firstFade;
    return group;
}

// An orthographic camera whose metric is 2 × size (bias 1).
LODParameters OrthographicLODMetric(float metric)
{
    LODParameters parameters;
    parameters.isOrthographic = true;
    // Recompute doubles the size again, so metric 9 comes from size 4.5.
    parameters.orthoSize = metric / 2.0f;
    return parameters;
}

// Two distinct addresses serve as cameras. The manager compares the pointers and does not read
// through them.
const Camera* TarvoLODCamera(int index)
{
    static char cameras[2];
    return reinterpret_cast<const Camera*>(&cameras[index]);
}
}

TEST(LODGroupManager, SelectsLevelsAndCrossFadesByTheMetric)
{
    struct Case
    {
        const char* name;
        int32_t maximumLevel;
        std::initializer_list<float> switchValues;
        float metric;
        uint8_t mask;
        float fade;
    };
    // With a fade width of 2, level 0 cross-fades above metric 8: 9 is halfway through and 5 is
    // before the zone. Metric 25 is past both switch values though still under the cull value.
    const Case cases[] = {
        {"inside the fade zone of level 0", 0, {10, 20}, 9, 0b11, 0.5f},
        {"before the fade zone", 0, {10, 20}, 5, 0b01, 0},
        {"level 1", 0, {10, 20}, 15, 0b10, 0},
        {"past the last level", 0, {10, 20}, 25, 0, 0},
        {"maximum level 1 skips level 0", 1, {10, 20}, 5, 0b10, 0},
        {"maximum level 1 culls a one-level group", 1, {10}, 5, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager for each case, so no mask from an earlier case can influence the result.
        LODGroupManager manager;
        manager.SetMaximumLODLevel(c.maximumLevel);
        manager.GetGroups().push_back(MakeLODGroup(c.switchValues, LODFadeWidth(2.0f)));
        const LODMaskResult result = manager.CalculateLODMasks(OrthographicLODMetric(c.metric), TarvoLODCamera(0), 0.016f, 1.0);
        // The reserved entry and the one group added.
        ASSERT_EQ(result.count, 2);
        EXPECT_EQ(result.masks[0], 0);
        EXPECT_EQ(result.masks[1], c.mask);
        EXPECT_FLOAT_EQ(result.fades[1], c.fade);
    }
}

TEST(LODGroupManager, PercentageFadeAndForcedMasks)
{
    LODGroupManager manager;
    LODGroupEntry percentage = MakeLODGroup({10, 20}, LODGroupManager::kFadePercentage);
    // Level 0 then spans 2 to 10, and metric 4 lies (4 - 2) / (10 - 2) = 0.25 of the way.
    percentage.baseSwitchValue = 2.0f;
    LODGroupEntry forced = MakeLODGroup({10, 20});
    // Metric 4 would pick level 0, so the level 1 bit can come just from the forced mask.
    forced.forcedMask = 0b10;
    manager.GetGroups().push_back(percentage);
    manager.GetGroups().push_back(forced);
    const LODMaskResult result = manager.CalculateLODMasks(OrthographicLODMetric(4), TarvoLODCamera(0), 0.016f, 1.0);
    EXPECT_EQ(result.masks[1], 0b01);
    EXPECT_FLOAT_EQ(result.fades[1], 0.25f);
    EXPECT_EQ(result.masks[2], 0b10);
}

TEST(LODGroupManager, ComputeLODFadeOfSingleAndAdjacentLevels)
{
    struct Case
    {
        uint32_t rendererMask, groupMask;
        float groupFade, expected;
    };
    // One group bit gives the negated fade; two bits give 0.7 to the finer level and 0.3 to the
    // coarser. Exactly 0.5 is nudged to 0.499, and a renderer in both levels, or a group mask of
    // three bits, gives 0.
    const Case cases[] = {
        {0b01, 0b10, 0.25f, -0.25f},
        {0b01, 0b11, 0.7f, 0.7f},
        {0b10, 0b11, 0.7f, 0.3f},
        {0b01, 0b11, 0.5f, 0.499f},
        {0b11, 0b11, 0.7f, 0.0f},
        {0b001, 0b111, 0.7f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rendererMask << " " << c.groupMask << " " << c.groupFade);
        EXPECT_FLOAT_EQ(LODGroupManager::ComputeLODFade(c.rendererMask, c.groupMask, c.groupFade), c.expected);
    }
}

TEST(LODGroupManager, CullsWithinOneMillisecondShareMasksAndIdleRecordsAreDropped)
{
    LODGroupManager manager;
    manager.GetGroups().push_back(MakeLODGroup({10, 20}));
    EXPECT_EQ(manager.CalculateLODMasks(OrthographicLODMetric(5), TarvoLODCamera(0), 0.016f, 1.0).masks[1], 0b01);
    // Half a millisecond after the first call the old mask is returned although the metric now
    // asks for level 1; 2 ms after it the mask is recomputed.
    EXPECT_EQ(manager.CalculateLODMasks(OrthographicLODMetric(15), TarvoLODCamera(0), 0.016f, 1.0005).masks[1], 0b01);
    EXPECT_EQ(manager.CalculateLODMasks(OrthographicLODMetric(15), TarvoLODCamera(0), 0.016f, 1.002).masks[1], 0b10);

    manager.CalculateLODMasks(OrthographicLODMetric(15), TarvoLODCamera(1), 0.016f, 1.3);
    EXPECT_EQ(manager.GetCameraRecordCount(), 2u);
    // The first camera was last updated at 1.002. At 1.5 it has been idle for 0.498 s, within the
    // 0.5 s duration; at 1.51 it is over by 0.008 s, while the second camera, updated at 1.3,
    // stays.
    manager.GarbageCollectCameraRecords(1.5);
    EXPECT_EQ(manager.GetCameraRecordCount(), 2u);
    manager.GarbageCollectCameraRecords(1.51);
    EXPECT_EQ(manager.GetCameraRecordCount(), 1u);
    manager.RemoveCamera(TarvoLODCamera(1));
    EXPECT_EQ(manager.GetCameraRecordCount(), 0u);
}

TEST(LODGroupManager, AnimatedFadeOutOfACulledGroupRunsOverTheFadeDuration)
{
    LODGroupManager manager;
    LODGroupEntry group = MakeLODGroup({10, 20});
    group.fadeParameters[1] = LODGroupManager::kFadeAnimated;
    // Culls inside level 1's range of 10 to 20, so metric 15 shows level 1 and 19 is culled.
    group.cullValue = 18.0f;
    manager.GetGroups().push_back(group);
    double now = 1.0;
    const auto cull = [&](float metric) {
        // Moves past the 1 ms limit on each call, so each one recomputes, with a step of 0.1 / 0.5
        // = 0.2.
        now += 0.1;
        return manager.CalculateLODMasks(OrthographicLODMetric(metric), TarvoLODCamera(0), 0.1f, now);
    };
    EXPECT_EQ(cull(15).masks[1], 0b10);
    // The first culled update just starts the fade, at 1; the step is taken off from the next one.
    LODMaskResult result = cull(19);
    EXPECT_EQ(result.masks[1], 0b110);
    EXPECT_FLOAT_EQ(result.fades[1], 1.0f);
    result = cull(19);
    EXPECT_EQ(result.masks[1], 0b110);
    EXPECT_FLOAT_EQ(result.fades[1], 0.8f);
    // Four more steps of 0.2 bring the fade to about 0; the one after ends it.
    for (int i = 0; i < 5; ++i)
        result = cull(19);
    // The culled bit holds once reached, so it does not matter whether rounding ends the fade on
    // the fourth or the fifth step.
    EXPECT_EQ(result.masks[1], 0b100);
    EXPECT_EQ(result.fades[1], 0.0f);

    // Without the animated marker a culled group has no mask at all.
    manager.GetGroups()[1].fadeParameters[1] = 0;
    EXPECT_EQ(cull(19).masks[1], 0);
}
