// Forward lighting: how an object's sorted lights split into the main
// light, per-pixel lights, vertex lights and harmonics with their fades,
// the attenuation curve and the light matrices.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Lighting/Forward/ForwardLightSetup.h"
#include "Runtime/Lighting/Forward/ForwardLighting.h"

namespace
{
// The same values are the render modes whose importance bias the curve test checks: 0, +1000 and
// -1000. The sort keys below carry that bias already, so an important light of importance 10 has
// the key 1010 and a not-important one of importance 5 has -995.
const int32_t kAuto = 0, kImportant = 1, kNotImportant = 2;

// Camera lights over records of their own; the list releases them.
struct LightSet
{
    CameraLightList list{ kMemTempAlloc };

    // Returns the light's index in the list, which is what the sort entries and At() take. Type,
    // mode and cookie go into both the record and the camera light so that the two agree.
    int32_t Add(int32_t type, int32_t renderMode, bool cookie = false)
    {
        SharedLightData* data = CreateSharedLightData(kMemRenderer);
        // The reset comes before the fields are set, so it cannot overwrite them, and the refresh
        // comes after, so it sees their final values.
        ResetLightData(*data);
        data->m_Type = type;
        data->m_RenderMode = renderMode;
        data->hasCookie = cookie;
        RefreshLightData(*data);
        CameraLight light = {};
        light.lightData = data;
        light.type = type;
        light.renderMode = renderMode;
        light.hasCookie = cookie;
        // All mask bits are set, so the culling mask excludes no layer from the light.
        light.cullingMask = ~0u;
        light.visible = true;
        light.fadeWeight = 1;
        list.lights.push_back(light);
        return int32_t(list.lights.size()) - 1;
    }
    // Points into the list's array, so the tests take it after their last Add; growing the list
    // may move the entries.
    const CameraLight* At(int32_t index) const { return &list.lights[size_t(index)]; }
};

RenderNode MakeNode()
{
    RenderNode node{};
    node.transform.worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    node.transform.worldMatrix = Matrix4x4f::identity;
    return node;
}

// Compares exactly with zero. That works where the ambient given is zero or unset, since any other
// value must then have come from a light.
bool HarmonicsAreZero(const ForwardLightBlock& block)
{
    for (float c : block.sh)
        if (c != 0.0f)
            return false;
    return true;
}
}

// Each case: the lights in sort order with their keys, the pixel-light
// maximum and flags, and what the block holds.
TEST(ForwardLighting, TheBlockSplitsLightsIntoItsRolesWithFades)
{
    // One light to add. Each case starts with an empty LightSet, so an entry's position is also
    // its light's index, and the expected lists below are written in those positions.
    struct Entry
    {
        int32_t type, mode;
        float key;
        bool cookie;
    };
    const int32_t P = kLightTypePoint, D = kLightTypeDirectional;
    const struct Case
    {
        const char* name;
        std::vector<Entry> entries;
        int32_t maxPixel;
        uint32_t flags;
        // A light may stand in both lists: in the first case light 1 is the last pixel light and
        // the first vertex light.
        std::vector<int32_t> pixel, vertex;
        // Expected blend of the last per-pixel light, 1 when it does not fade. With the keys 10,
        // 6, 2 and a maximum of 2 it is (6 - 2) / (10 - 2 + 0.001) = 4 / 8.001.
        float lastPixelFade;
        // Position of the main light, -1 for none. A main light takes no pixel slot: with a
        // maximum of 1, the point light after the directional one is still per pixel.
        int32_t main;
        // Whether a light is expected to have been added to the harmonics.
        bool harmonics;
    } cases[] = {
        { "the boundary light fades and is also the first vertex light", { { P, kAuto, 10, false }, { P, kAuto, 6, false }, { P, kAuto, 2, false } }, 2, 0,
            { 0, 1 }, { 1, 2 }, 4.0f / 8.001f, -1, false },
        { "important lights pass the maximum", { { P, kImportant, 1010, false }, { P, kImportant, 1005, false }, { P, kAuto, 10, false } }, 1, 0, { 0, 1 },
            { 2 }, 1, -1, false },
        { "a not-important light is never per pixel", { { P, kNotImportant, -995, false } }, 4, 0, {}, { 0 }, 1, -1, false },
        { "no fade across the biases", { { P, kImportant, 1010, false }, { P, kAuto, 10, false }, { P, kNotImportant, -990, false } }, 2, 0, { 0, 1 }, { 2 },
            1, -1, false },
        { "a directional light with a cookie is no main light", { { D, kAuto, 10, true } }, 0, 0, {}, {}, 1, -1, true },
        { "a directional light without one is", { { D, kAuto, 10, false }, { P, kAuto, 5, false } }, 1, 0, { 1 }, {}, 1, 0, false },
        { "a lightmapped object drops what is not per pixel", { { P, kAuto, 10, false }, { D, kAuto, 5, true }, { P, kAuto, 2, false } }, 0,
            kObjectLightingLightmapped, {}, {}, 1, -1, false },
    };
    // Important lights keep their pixel slots however many there are.
    Case many = { "ten important lights are all per pixel", {}, 2, 0, {}, {}, 1, -1, false };
    // Keys run from 1010 down to 1001, which keeps the list in sort order. The maximum is 2, so
    // eight of the lights are per pixel by their mode alone.
    for (int32_t i = 0; i < 10; ++i)
    {
        many.entries.push_back(Entry{ P, kImportant, 1010.0f - float(i), false });
        many.pixel.push_back(i);
    }
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(many);
    const RenderNode node = MakeNode();
    // Zero ambient, so that non-zero harmonics can only come from a light.
    const float ambient[27] = {};
    for (const Case& c : all)
    {
        LightSet lights;
        std::vector<SharedRendererSceneLight> list;
        for (const Entry& e : c.entries)
            list.push_back(SharedRendererSceneLight{ lights.Add(e.type, e.mode, e.cookie), e.key });
        ObjectLightingSettings settings;
        settings.flags = c.flags;
        settings.maxPixelLights = c.maxPixel;
        settings.ambientSH = ambient;
        // Declared before the block, so the runs outlive it while its lights are read.
        ForwardLightRuns runs(kMemTempAlloc);
        ForwardLightBlock block;
        BuildObjectLightingBlock(list.data(), int32_t(list.size()), lights.list, node, false, settings, runs, block);
        // Compares addresses: the block refers to the camera list's own entry, not to a copy of
        // it.
        EXPECT_EQ(c.main < 0 ? nullptr : lights.At(c.main), block.mainLight) << c.name;
        // The counts are asserted, not just expected, because the loops below index the block by
        // the expected sizes and would read past a shorter run.
        ASSERT_EQ(int32_t(c.pixel.size()), block.pixelLightCount) << c.name;
        ASSERT_EQ(int32_t(c.vertex.size()), block.vertexLightCount) << c.name;
        for (size_t i = 0; i < c.pixel.size(); ++i)
            EXPECT_EQ(lights.At(c.pixel[i]), block.GetLight(int32_t(i)).light) << c.name << " pixel " << i;
        // Vertex lights follow the pixel lights in one run. In the first case the run holds the
        // lights 0, 1, 1, 2, and the vertex part starts at index 2.
        for (size_t i = 0; i < c.vertex.size(); ++i)
            EXPECT_EQ(lights.At(c.vertex[i]), block.GetLight(int32_t(c.pixel.size() + i)).light) << c.name << " vertex " << i;
        EXPECT_FLOAT_EQ(c.lastPixelFade, block.lastLightBlend[0]) << c.name;
        EXPECT_EQ(c.harmonics, !HarmonicsAreZero(block)) << c.name;
    }
}

// Fading lights reach only vertex-lit objects.
TEST(ForwardLighting, FadingLightsLightOnlyVertexLitObjects)
{
    LightSet lights;
    const int32_t near = lights.Add(kLightTypePoint, kAuto);
    const int32_t fading = lights.Add(kLightTypePoint, kAuto);
    lights.list.lights[size_t(fading)].fading = true;
    const SharedRendererSceneLight list[] = { { near, 5 }, { fading, 3 } };
    const RenderNode node = MakeNode();
    ObjectLightingSettings settings;
    // Room for both lights, so when one is left out below it is for its fading and not for the
    // maximum.
    settings.maxPixelLights = 4;
    ForwardLightRuns runs(kMemTempAlloc);
    ForwardLightBlock block;
    BuildObjectLightingBlock(list, 2, lights.list, node, true, settings, runs, block);
    // The sum is checked, as the point here is how many lights got through and not which role they
    // took.
    EXPECT_EQ(1, block.pixelLightCount + block.vertexLightCount);
    settings.flags = kObjectLightingVertexLit;
    BuildObjectLightingBlock(list, 2, lights.list, node, true, settings, runs, block);
    EXPECT_EQ(1u, block.firstLight) << "a second block's run follows the first one's";
    // One light from the first build plus two from the second; building into the same runs
    // appends.
    EXPECT_EQ(3u, runs.size());
    // The index counts from the block's first light: entry 1 of this block is entry 2 of the runs.
    EXPECT_EQ(lights.At(fading), block.GetLight(1).light);
    // A vertex-lit object has no per-pixel lights, even with a maximum of 4.
    EXPECT_EQ(0, block.pixelLightCount);
    EXPECT_EQ(2, block.vertexLightCount);
    EXPECT_TRUE(HarmonicsAreZero(block));
}

// A probe-lit object: its harmonics start from zero, not the ambient, and
// take its tetrahedron's blended probes; each light's factor is 1 unless
// the probes occlude it, then their blended occlusion plus the fade within
// 0..1 (a single-probe object its probe's).
TEST(ForwardLighting, ProbeLitObjectsTakeTheProbesLightingAndOcclusion)
{
    LightSet lights;
    const int32_t open = lights.Add(kLightTypePoint, kImportant);
    const int32_t occluded = lights.Add(kLightTypePoint, kImportant);
    // -1 means no probe occludes the light, so its factor stays 1 whatever the fade. The other
    // light is looked up in the probes as light 5.
    lights.list.lights[size_t(open)].probeOcclusionLightIndex = -1;
    lights.list.lights[size_t(occluded)].probeOcclusionLightIndex = 5;
    const SharedRendererSceneLight list[] = { { open, 5 }, { occluded, 3 } };

    // Two probes in a three-probe cell; probe 0 occludes light 5 by 0.2,
    // probe 1 by 0.6.
    float coefficients[3 * kLightProbeCoefficientCount] = {};
    // Only the first coefficient of probes 0 and 1 is set, to 1 and 3. Half of each gives the 2
    // expected below, and probe 1 alone gives 3.
    coefficients[0] = 1.0f;
    coefficients[kLightProbeCoefficientCount] = 3.0f;
    LightProbeOcclusion occlusion[3] = {};
    // The zeroed records would name light 0 in each of their four places, so those are first set
    // to -1.
    for (LightProbeOcclusion& probe : occlusion)
        probe.lightIndices[0] = probe.lightIndices[1] = probe.lightIndices[2] = probe.lightIndices[3] = -1;
    // Light 5 sits in a different place in each probe, 1 here and 2 in the next, so it has to be
    // searched for in each probe separately.
    occlusion[0].lightIndices[1] = 5;
    occlusion[0].occlusion[1] = 0.2f;
    occlusion[1].lightIndices[2] = 5;
    occlusion[1].occlusion[2] = 0.6f;
    // The -1 as fourth probe index makes this a cell of three probes.
    const LightProbeTetrahedron cell = { { 0, 1, 2, -1 }, { -1, -1, -1, -1 }, {} };
    LightProbesView probes = {};
    probes.tetrahedra = &cell;
    probes.coefficients = coefficients;
    probes.occlusion = occlusion;
    probes.probeCount = 3;
    probes.tetrahedronCount = 1;

    // A value that would show up in the harmonics if they started from the ambient.
    const float ambient[kLightProbeCoefficientCount] = { 9.0f };
    ObjectLightingSettings settings;
    settings.flags = kObjectLightingProbeLit;
    settings.maxPixelLights = 4;
    settings.ambientSH = ambient;
    settings.probes = &probes;
    settings.occlusionFade = 0.1f;
    RenderNode node = MakeNode();
    node.data.SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, kLightProbeUsageBlendProbes);
    // Weights of one half for probes 0 and 1. The last member is the index, here that of the cell;
    // for a single-probe object the same field names the probe.
    node.probePosition = LightProbePositionRecord{ { 0.5f, 0.5f, 0.0f, 0.0f }, 0.0f, 0 };
    ForwardLightRuns runs(kMemTempAlloc);
    ForwardLightBlock block;
    BuildObjectLightingBlock(list, 2, lights.list, node, false, settings, runs, block);
    EXPECT_FLOAT_EQ(2.0f, block.sh[0]);
    ASSERT_EQ(2, block.pixelLightCount);
    EXPECT_EQ(1.0f, block.GetLight(0).fade);
    // 0.1 + 0.3 from the two probes plus the fade of 0.1 gives 0.5.
    EXPECT_FLOAT_EQ(0.5f * 0.2f + 0.5f * 0.6f + 0.1f, block.GetLight(1).fade);

    // A single probe: probe 1's occlusion; the fade cannot lift it past 1.
    node.data.SetFlags(node.data.GetFlags() | kRendererSingleProbeBit);
    node.probePosition.index = 1;
    // 0.6 + 0.7 would be 1.3, which is held to 1. The build after it uses no fade and shows the
    // bare 0.6.
    settings.occlusionFade = 0.7f;
    BuildObjectLightingBlock(list, 2, lights.list, node, false, settings, runs, block);
    EXPECT_FLOAT_EQ(3.0f, block.sh[0]);
    EXPECT_EQ(1.0f, block.GetLight(1).fade);
    settings.occlusionFade = 0.0f;
    BuildObjectLightingBlock(list, 2, lights.list, node, false, settings, runs, block);
    EXPECT_FLOAT_EQ(0.6f, block.GetLight(1).fade);
}

// The single curve and the four-wide version differ at the end of the range. Both follow 1 / (1 +
// 25x), so 0.64 gives 1/17, but the curve is 0 from x = 1 on while the four-wide one still gives
// 1/26 there.
TEST(ForwardLighting, AttenuationCurveAndImportanceBias)
{
    const struct
    {
        float x, expected;
    } curve[] = { { 0, 1 }, { 0.64f, 1.0f / 17.0f }, { 1.0f, 0 }, { 1.5f, 0 } };
    for (const auto& c : curve)
        EXPECT_NEAR(c.expected, LightAttenuationCurve(c.x), 1e-6f) << c.x;
    // Each x is distance over range: 0, 1, 1 and 4. The last lies past its range and gives 1 / (1
    // + 25 * 4) = 1/101.
    const float distances[4] = { 0, 4, 16, 1 }, ranges[4] = { 4, 4, 16, 0.25f };
    float attenuation[4];
    ComputeLightAttenuation4(distances, ranges, attenuation);
    EXPECT_FLOAT_EQ(1, attenuation[0]);
    EXPECT_FLOAT_EQ(1.0f / 26.0f, attenuation[1]);
    EXPECT_FLOAT_EQ(1.0f / 26.0f, attenuation[2]);
    EXPECT_FLOAT_EQ(1.0f / 101.0f, attenuation[3]);
    EXPECT_EQ(0.0f, GetRenderModeImportanceBias(kAuto));
    EXPECT_EQ(1000.0f, GetRenderModeImportanceBias(kImportant));
    EXPECT_EQ(-1000.0f, GetRenderModeImportanceBias(kNotImportant));
}

// The world-to-light matrix: a point light's range maps to 1; a
// directional light without cookie has none to write.
TEST(ForwardLighting, LightMatricesByType)
{
    LightSet lights;
    // Refers to the light's own record, not to the list entry, so adding another light does not
    // move it.
    SharedLightData& point = *lights.list.lights[size_t(lights.Add(kLightTypePoint, kAuto))].lightData;
    point.m_Range = 4;
    // Puts the light at x = 1. The world point x = 5 is then 4 away, exactly the range, and maps
    // to 1.
    point.worldToLocal.SetTranslate(Vector3f(-1, 0, 0));
    Matrix4x4f matrix;
    ASSERT_TRUE(SetupLightMatrix(point, matrix));
    const Vector3f atRange = matrix.MultiplyPoint3(Vector3f(5, 0, 0));
    EXPECT_FLOAT_EQ(1, atRange.x);
    SharedLightData& sun = *lights.list.lights[size_t(lights.Add(kLightTypeDirectional, kAuto))].lightData;
    EXPECT_FALSE(SetupLightMatrix(sun, matrix));
    sun.hasCookie = true;
    // A cookie 2 wide reaches 1 to each side of the light, so x = 1 is its edge and maps to 1.
    sun.m_CookieSize = 2;
    ASSERT_TRUE(SetupLightMatrix(sun, matrix));
    EXPECT_FLOAT_EQ(1.0f, matrix.MultiplyPoint3(Vector3f(1, 0, 0)).x);
}
