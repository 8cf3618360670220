// Reflection-probe blending: the default blend when no probe is published
// or touched, one probe by usage, the candidate order (importance, weight,
// then distance), the two-probe weights, box projection enclosing the
// renderer, an explicit probe; and the default blend the manager publishes.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Lighting/Probes/ReflectionProbeBlending.h"
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"

namespace
{
    struct TestProbe
    {
        Vector3f centre;
        Vector3f extent;
        int32_t importance;
        bool boxProjection;
    };

    // Probe i's texture id is 100 + i.
    ReflectionProbeSetData MakeProbes(std::initializer_list<TestProbe> probes)
    {
        ReflectionProbeSetData set(kMemTempAlloc);
        set.defaultBlend.slots[0].textureId = set.defaultBlend.slots[1].textureId = 7;
        set.defaultBlend.blend = 0.25f;
        int32_t i = 0;
        for (const TestProbe& probe : probes)
        {
            set.bounds.push_back(AABB(probe.centre, probe.extent));
            ReflectionProbeData data = {};
            data.textureId = 100 + i++;
            data.importance = probe.importance;
            data.boxProjection = probe.boxProjection;
            data.localToWorld.SetTranslate(probe.centre);
            set.data.push_back(data);
        }
        return set;
    }

    ReflectionProbeBlendData Blend(const ReflectionProbeSetData& set, const AABB& bounds, int32_t usage, int32_t explicitIndex = -1)
    {
        ReflectionProbeBlendData out = set.defaultBlend;
        BlendReflectionProbesForBounds(set, bounds, explicitIndex, explicitIndex == -1 ? -1 : 5, usage, out);
        return out;
    }

    const Vector3f kUnit(1, 1, 1);
}

TEST(ReflectionProbeBlending, SlotsAndBlendByProbesUsageAndOrder)
{
    // A unit-extent renderer at the origin has volume 8.
    const AABB renderer(Vector3f(0, 0, 0), kUnit);
    const struct Case
    {
        const char* name;
        ReflectionProbeSetData probes;
        int32_t usage;
        int32_t explicitIndex;
        int32_t slot0, slot1;
        float blend;
    } cases[] = {
        { "no probes published", MakeProbes({}), 1, -1, 7, 7, 0.25f },
        { "no probe touched", MakeProbes({ { Vector3f(10, 0, 0), kUnit, 0, false } }), 1, -1, 7, 7, 0.25f },
        // The probe covers x from 0 to 1 of the renderer's -1..1: half.
        { "one probe, usage 1", MakeProbes({ { Vector3f(1, 0, 0), kUnit, 0, false } }), 1, -1, 100, 7, 1.0f },
        { "one probe, usage 2: the covered fraction", MakeProbes({ { Vector3f(1, 0, 0), kUnit, 0, false } }), 2, -1, 100, 7, 0.5f },
        { "higher importance first, its share of the volume", MakeProbes({ { Vector3f(0, 0, 0), kUnit * 2, 0, false }, { Vector3f(1, 0, 0), kUnit, 1, false } }), 1,
            -1, 101, 100, 0.5f },
        // Equal importance: the larger overlap first (6 against 2); neither
        // box inside the other: w0 / (w0 + w1).
        { "larger weight first", MakeProbes({ { Vector3f(1.5f, 0, 0), kUnit, 0, false }, { Vector3f(-0.5f, 0, 0), kUnit, 0, false } }), 1, -1, 101, 100,
            0.75f },
        // The same overlap (2 each), the second listed nearer.
        { "weights within the tolerance: nearer first",
            MakeProbes({ { Vector3f(-1.5f, 0.5f, 0), Vector3f(1, 3, 1), 0, false }, { Vector3f(1.5f, 0, 0), Vector3f(1, 3, 1), 0, false } }), 1, -1, 101, 100, 0.5f },
        // The first (nearer, same weight) inside the second: its share.
        { "first inside second", MakeProbes({ { Vector3f(0.1f, 0, 0), kUnit * 3, 0, false }, { Vector3f(0, 0, 0), kUnit, 0, false } }), 1, -1, 101, 100, 1.0f },
        // The second (weight 1) inside the first (weight 8): 1 - 1 / 8.
        { "second inside first", MakeProbes({ { Vector3f(0.5f, 0, 0), kUnit * 0.5f, 0, false }, { Vector3f(0, 0, 0), kUnit * 4, 0, false } }), 1, -1, 101, 100,
            0.875f },
        { "explicit probe: simple, blend 1", MakeProbes({ { Vector3f(10, 0, 0), kUnit, 0, false }, { Vector3f(0, 0, 0), kUnit, 0, false } }), 1, 0, 100, 7, 1.0f },
        { "explicit index past the probes: the default", MakeProbes({ { Vector3f(0, 0, 0), kUnit, 0, false } }), 1, 3, 7, 7, 0.25f },
    };
    for (const Case& c : cases)
    {
        const ReflectionProbeBlendData out = Blend(c.probes, renderer, c.usage, c.explicitIndex);
        EXPECT_EQ(c.slot0, out.slots[0].textureId) << c.name;
        EXPECT_EQ(c.slot1, out.slots[1].textureId) << c.name;
        EXPECT_NEAR(c.blend, out.blend, 1e-5f) << c.name;
    }
}

TEST(ReflectionProbeBlending, ABoxProjectedSlotEnclosesTheRenderer)
{
    const ReflectionProbeSetData probes = MakeProbes({ { Vector3f(1, 0, 0), kUnit, 0, true } });
    const AABB renderer(Vector3f(0, 0.5f, 0), Vector3f(1, 1, 1));
    const ReflectionProbeBlendData out = Blend(probes, renderer, 1);
    ASSERT_EQ(100, out.slots[0].textureId);
    EXPECT_EQ(1.0f, out.slots[0].boxProjection);
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        EXPECT_LE(out.slots[0].box.GetMin()[axis], renderer.GetMin()[axis]) << axis;
        EXPECT_GE(out.slots[0].box.GetMax()[axis], renderer.GetMax()[axis]) << axis;
    }
    EXPECT_EQ(Vector3f(1, 0, 0), out.slots[0].position) << "the probe's own position";
}

// A node with usage off takes the default; otherwise its sampling bounds
// and explicit probe word decide.
TEST(ReflectionProbeBlending, ANodesUsageAndExplicitProbeWord)
{
    const ReflectionProbeSetData probes = MakeProbes({ { Vector3f(0, 0, 0), kUnit, 0, false }, { Vector3f(20, 0, 0), kUnit, 0, false } });
    RenderNode node{};
    node.probeSamplingBounds = AABB(Vector3f(0, 0, 0), kUnit);
    node.explicitProbe = -1;
    ReflectionProbeBlendData out;
    BlendReflectionProbes(probes, node, probes.defaultBlend, out);
    EXPECT_EQ(7, out.slots[0].textureId) << "usage off";
    node.data.SetFlagField(kRendererReflectionProbeUsageShift, kRendererReflectionProbeUsageMask, 1);
    BlendReflectionProbes(probes, node, probes.defaultBlend, out);
    EXPECT_EQ(100, out.slots[0].textureId) << "by its bounds";
    node.explicitProbe = int32_t((3u << 16) | 1u);
    BlendReflectionProbes(probes, node, probes.defaultBlend, out);
    EXPECT_EQ(101, out.slots[0].textureId) << "the explicit probe, though far away";
    EXPECT_EQ(1.0f, out.blend);
}

// With no probe at all only the default blend is published: both slots the
// unbounded box over the default reflection, here the black cube, which the
// deferred reflections take as well.
TEST(ReflectionProbeBlending, TheManagerPublishesOnlyTheDefaultBlendWithoutProbes)
{
    ReflectionProbeManager manager;
    manager.SetDefaultReflection(0, 1.0f);
    manager.RebuildProbeData();
    const ReflectionProbeSetData& published = manager.GetPublishedData();
    EXPECT_TRUE(published.bounds.empty());
    EXPECT_TRUE(published.data.empty());
    for (const ReflectionProbeBlendSlot& slot : published.defaultBlend.slots)
    {
        EXPECT_EQ(int32_t(GetBlackCubeTextureID()), slot.textureId);
        EXPECT_TRUE(std::isinf(slot.box.m_Extent.x));
        EXPECT_EQ(0.0f, slot.boxProjection);
        EXPECT_EQ(1.0f, slot.hdrDecode.x);
    }
    EXPECT_EQ(0.0f, published.defaultBlend.blend);
    const DeferredReflectionsView deferred = manager.GetDeferredReflections();
    EXPECT_EQ(0, deferred.count);
    EXPECT_EQ(int32_t(GetBlackCubeTextureID()), deferred.defaultTexture) << "the deferred reflections fall back to the same cube";
}
