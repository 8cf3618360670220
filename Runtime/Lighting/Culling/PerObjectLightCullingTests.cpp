// Per-node light lists: which lights a node gets on the forward and the
// G-buffer paths, their keys and order, the off-screen bit and the merge
// of the jobs' lists.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/Culling/PerObjectLightCulling.h"

namespace
{
struct LightSpec
{
    int32_t type;
    float luminance;
    int32_t shadows;
    int32_t bakeKind;
    int32_t renderMode;
    Vector3f position;
    float range;
    bool fading;
};

// Two directional lights (one shadowed, of luminance 1; one of 10), a
// real-time and a mixed point light at the origin and an off-screen
// not-important one.
void FillLights(CameraLightList& list)
{
    const LightSpec specs[] = { { kLightTypeDirectional, 1, 1, 0, 0, Vector3f(), 0, false }, { kLightTypeDirectional, 10, 0, 0, 0, Vector3f(), 0, false },
        { kLightTypePoint, 1, 0, 0, 0, Vector3f(0, 0, 0), 2, false }, { kLightTypePoint, 2, 0, 1, 0, Vector3f(0, 0, 0), 2, false },
        { kLightTypePoint, 3, 0, 0, 2, Vector3f(0, 0, 0), 2, true } };
    for (const LightSpec& spec : specs)
    {
        SharedLightData* data = CreateSharedLightData(kMemRenderer);
        ResetLightData(*data);
        data->m_Type = spec.type;
        data->m_Shadows.m_Type = spec.shadows;
        CameraLight light = {};
        light.lightData = data;
        light.type = spec.type;
        light.luminance = spec.luminance;
        light.bakeKind = spec.bakeKind;
        light.renderMode = spec.renderMode;
        light.cullingMask = ~0u;
        light.boundingSphere = Vector4f(spec.position.x, spec.position.y, spec.position.z, spec.range);
        light.positionAndRange = light.boundingSphere;
        light.fading = spec.fading;
        list.lights.push_back(light);
    }
    list.hasMainLight = true;
    list.directionalCount = 2;
    list.visiblePointCount = 2;
    list.fadingPointCount = 1;
}

RenderNode MakeNode(const Vector3f& position, uint16_t lightmapIndex = 0xFFFF)
{
    RenderNode node{};
    node.transform.worldMatrix.SetTranslate(position);
    node.transform.worldBounds = AABB(position, Vector3f(0.1f, 0.1f, 0.1f));
    node.transform.localBounds = AABB(Vector3f(), Vector3f(0.1f, 0.1f, 0.1f));
    node.data.lightmapIndex = lightmapIndex;
    node.data.dynamicLightmapIndex = 0xFFFF;
    return node;
}

struct Culled
{
    dynamic_array<SharedRendererSceneLight> list;
    dynamic_array<uint32_t> offsets;

    // The node's run as (light index, key) pairs.
    std::vector<std::pair<int32_t, float>> Run(size_t node) const
    {
        std::vector<std::pair<int32_t, float>> run;
        for (uint32_t i = offsets[node] & kLightOffsetMask; i < (offsets[node + 1] & kLightOffsetMask); ++i)
            run.emplace_back(list[i].lightIndex, list[i].key);
        return run;
    }
};

Culled Cull(int32_t path, const std::vector<RenderNode>& nodes, const CameraLightList& lights)
{
    Culled out;
    JobFence fence;
    SchedulePerObjectLightCulling(path, nodes.data(), int32_t(nodes.size()), lights, PerObjectLightResult{ &fence, &out.list, &out.offsets });
    WaitForJobFence(fence);
    return out;
}

typedef std::vector<std::pair<int32_t, float>> LightRun;
}

// Four nodes repeated 500 times, so that several jobs merge their lists.
TEST(PerObjectLightCulling, ForwardNodesGetTheirLightsByKeyAndTheJobsMerge)
{
    CameraLightList lights(kMemTempAlloc);
    FillLights(lights);
    std::vector<RenderNode> nodes;
    for (int32_t i = 0; i < 500; ++i)
    {
        nodes.push_back(MakeNode(Vector3f(0, 0, 0)));
        nodes.push_back(MakeNode(Vector3f(0, 0, 0), 5));
        nodes.push_back(MakeNode(Vector3f(2, 0, 0)));
        nodes.push_back(MakeNode(Vector3f(100, 0, 0)));
    }
    const Culled culled = Cull(0, nodes, lights);
    ASSERT_EQ(nodes.size() + 1, culled.offsets.size());
    EXPECT_EQ(culled.list.size(), culled.offsets[nodes.size()]);
    // A shadowed directional light of 1 outranks one of 10; a point light at
    // the node keeps its luminance, the not-important one goes last.
    EXPECT_EQ((LightRun{ { 0, 16.0f }, { 1, 10.0f }, { 3, 2.0f }, { 2, 1.0f }, { 4, 3.0f - 1000.0f } }), culled.Run(0));
    EXPECT_NE(0u, culled.offsets[0] & kLightOffsetOffscreenBit);
    // Lightmapped: only real-time lights.
    EXPECT_EQ((LightRun{ { 0, 16.0f }, { 1, 10.0f }, { 2, 1.0f }, { 4, 3.0f - 1000.0f } }), culled.Run(1));
    // At the lights' range: 1 / 26 of the luminance.
    const LightRun atRange = culled.Run(2);
    ASSERT_EQ(5u, atRange.size());
    EXPECT_FLOAT_EQ(2.0f / 26.0f, atRange[2].second);
    // Out of every point light's reach: the directional ones, on screen.
    EXPECT_EQ((LightRun{ { 0, 16.0f }, { 1, 10.0f } }), culled.Run(3));
    EXPECT_EQ(0u, culled.offsets[3] & kLightOffsetOffscreenBit);
    // Every block of four has the same runs, shifted by the ones before.
    const uint32_t block = culled.offsets[4] & kLightOffsetMask;
    for (size_t i = 0; i < nodes.size(); i += 4)
        ASSERT_EQ(block * (i / 4), culled.offsets[i] & kLightOffsetMask) << i;
    lights.Clear();
}

// On the G-buffer path only nodes the deferred pass cannot light fully get
// lists: transparent queues, probe-lit nodes, lightmapped ones on devices
// of four render targets; the rest get empty runs.
TEST(PerObjectLightCulling, GBufferNodesGetListsOnlyWhenTheyNeedThem)
{
    CameraLightList lights(kMemTempAlloc);
    FillLights(lights);
    lights.lights[0].bakeKind = 0;
    RenderNodeMaterial transparent = { nullptr, 2501 };
    RenderNode plain = MakeNode(Vector3f());
    RenderNode transparentNode = MakeNode(Vector3f());
    transparentNode.materials = &transparent;
    transparentNode.materialCount = 1;
    RenderNode probeLit = MakeNode(Vector3f());
    probeLit.data.SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, kLightProbeUsageBlendProbes);
    RenderNode lightmapped = MakeNode(Vector3f(), 5);
    const std::vector<RenderNode> nodes = { plain, transparentNode, probeLit, lightmapped };
    GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t targets = caps.maxRenderTargets;
    for (int32_t renderTargets : { 4, 8 })
    {
        caps.maxRenderTargets = renderTargets;
        const Culled culled = Cull(3, nodes, lights);
        EXPECT_TRUE(culled.Run(0).empty()) << renderTargets;
        EXPECT_EQ(5u, culled.Run(1).size()) << renderTargets;
        EXPECT_EQ(5u, culled.Run(2).size()) << renderTargets;
        EXPECT_EQ(renderTargets == 4 ? 4u : 0u, culled.Run(3).size()) << renderTargets;
    }
    caps.maxRenderTargets = targets;
    lights.Clear();
}

TEST(PerObjectLightCulling, NothingIsScheduledWithoutNodesOrLights)
{
    CameraLightList none(kMemTempAlloc);
    const Culled culled = Cull(0, { MakeNode(Vector3f()) }, none);
    EXPECT_TRUE(culled.offsets.empty());
    EXPECT_TRUE(culled.list.empty());
}
