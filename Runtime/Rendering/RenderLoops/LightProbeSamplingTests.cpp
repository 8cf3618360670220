/*
 * Checks probe sampling against a small hand-made probe set whose results can be worked out on
 * paper. The sampling tests run tables of records through the single-probe and the cell functions,
 * including indices just outside the arrays. The setter tests run steps in order on one draw
 * state, where each step's outcome depends on what the earlier ones left behind; a marker value
 * put into the device's builtin beforehand shows whether the setter wrote. The last test covers
 * the conversion of proxy-volume records.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Rendering/RenderLoops/LightProbeSampling.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/RenderNode.h"

namespace
{
// Five probes; probe p's coefficients all hold p + 1. Cell 0 holds probes
// 0-3, cell 1 is an outer cell of probes 1, 2 and 4. Probes 0 and 1 carry
// real-time light (2 per coefficient, intensity 0.5). Occlusion: probe 0
// gives light 2 to channel 0 (0.5) and light 0 to channel 1 (0.25); probe 1
// light 2 (0.75); probe 2 light 1 (0.2); probe 3 and probe 4 hold no light.
struct ProbeFixture
{
    // Every coefficient of a probe has the same value, so one expected number covers the whole
    // set. With real-time light added, probes 0 to 4 yield 2, 3, 3, 4 and 5.
    ProbeFixture()
    {
        for (int32_t p = 0; p < 5; ++p)
            for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
                coefficients[p * kLightProbeCoefficientCount + i] = float(p + 1);
        for (int32_t i = 0; i < 2 * kLightProbeCoefficientCount; ++i)
            realtime[i] = 2.0f;
        for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
            head[i] = 0.125f * float(i);
        head[kLightProbeCoefficientCount] = 0.5f;
        tetrahedra[0] = LightProbeTetrahedron{ { 0, 1, 2, 3 }, {}, {} };
        tetrahedra[1] = LightProbeTetrahedron{ { 1, 2, 4, -1 }, {}, {} };
        // The slots name no light yet carry 0.9, so code that used an occlusion without looking at
        // its light index would give a visibly wrong sum.
        const LightProbeOcclusion none = { { -1, -1, -1, -1 }, { 0.9f, 0.9f, 0.9f, 0.9f } };
        occlusion[0] = LightProbeOcclusion{ { 2, 0, -1, -1 }, { 0.5f, 0.25f, 0, 0 } };
        occlusion[1] = LightProbeOcclusion{ { 2, -1, -1, -1 }, { 0.75f, 0, 0, 0 } };
        occlusion[2] = LightProbeOcclusion{ { 1, -1, -1, -1 }, { 0.2f, 0, 0, 0 } };
        occlusion[3] = none;
        occlusion[4] = none;
        // The view points into this object's own arrays. Tests change those arrays and see the
        // effect through the view, but a copied fixture would still point at the original.
        view.head = head;
        view.tetrahedra = tetrahedra;
        view.coefficients = coefficients;
        view.occlusion = occlusion;
        view.realtimeCoefficients = realtime;
        view.probeCount = 5;
        view.tetrahedronCount = 2;
        view.realtimeCount = 2;
    }
    float head[kLightProbeCoefficientCount + 1];
    float coefficients[5 * kLightProbeCoefficientCount];
    float realtime[2 * kLightProbeCoefficientCount];
    LightProbeTetrahedron tetrahedra[2];
    LightProbeOcclusion occlusion[5];
    LightProbesView view = {};
};

// The index is a cell or a probe, depending on the function the record is used with; the weights
// matter only for a cell.
LightProbePositionRecord Record(int32_t index, float w0, float w1, float w2, float w3)
{
    return LightProbePositionRecord{ { w0, w1, w2, w3 }, 0.0f, index };
}

void ExpectOcclusion(const Vector4f& expected, const Vector4f& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
    EXPECT_FLOAT_EQ(expected.w, actual.w);
}
}

TEST(LightProbeSampling, CoefficientsOfProbesAndCells)
{
    ProbeFixture probes;
    struct Case
    {
        const char* name;
        // Chooses the function under test: the single-probe one takes record.index as a probe and
        // ignores the weights, the other takes it as a cell.
        bool single;
        LightProbePositionRecord record;
        float expected;
    };
    // Real-time light adds 2 × 0.5 to probes 0 and 1 only.
    const Case cases[] = {
        { "probe 0 with its real-time light", true, Record(0, 0, 0, 0, 0), 1.0f + 1.0f },
        { "probe 3 beyond the real-time array", true, Record(3, 0, 0, 0, 0), 4.0f },
        { "a probe index beyond the probes", true, Record(5, 0, 0, 0, 0), 0.0f },
        { "a negative probe index", true, Record(-1, 0, 0, 0, 0), 0.0f },
        { "an inner cell weighs its four probes", false, Record(0, 0.1f, 0.2f, 0.3f, 0.4f), 0.1f * 2 + 0.2f * 3 + 0.3f * 3 + 0.4f * 4 },
        { "an outer cell weighs three probes", false, Record(1, 0.5f, 0.25f, 0.25f, 10.0f), 0.5f * 3 + 0.25f * 3 + 0.25f * 5 },
        { "a cell index equal to the count", false, Record(2, 1, 1, 1, 1), 0.0f },
        { "no cell", false, Record(-1, 1, 1, 1, 1), 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Left uninitialised on purpose of the zero cases: they pass only if the function clears
        // the buffer itself before it returns early.
        float out[kLightProbeCoefficientCount];
        if (c.single)
            GetProbeCoefficients(probes.view, c.record.index, out);
        else
            InterpolateProbeCoefficients(probes.view, c.record, out);
        // The inner cell comes to 0.2 + 0.6 + 0.9 + 1.6 = 3.3 and the outer one to 1.5 + 0.75 +
        // 1.25 = 3.5. Had the outer cell's fourth weight of 10 been used with a valid probe, the
        // result would be far off.
        for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
            EXPECT_NEAR(c.expected, out[i], 1e-5f) << i;
    }
}

TEST(LightProbeSampling, OcclusionOfProbesCellsAndLights)
{
    ProbeFixture probes;
    // 0.3 is neither 0 nor 1, so a channel that kept its input can be told from one that was
    // cleared or set to unoccluded.
    const Vector4f input(0.3f, 0.3f, 0.3f, 0.3f);
    struct Case
    {
        const char* name;
        LightProbePositionRecord record;
        Vector4f interpolated;
        // Of light 2, and of light 3, which no probe holds.
        float light2;
        float light3;
    };
    // For light 2 the inner cell gives 0.05 + 0.15 + 0.3 + 0.4 = 0.9 and the outer one 0.375 +
    // 0.25 + 0.25 = 0.875, since probes that do not hold the light count as 1. For light 3 the
    // weights alone add up to 1.
    const Case cases[] = {
        // Channel 2: 0.1 × 0.5 + 0.2 × 0.75; channel 0: 0.1 × 0.25; channel
        // 1: 0.3 × 0.2; channel 3 received nothing and keeps its input.
        { "inner cell", Record(0, 0.1f, 0.2f, 0.3f, 0.4f), Vector4f(0.025f, 0.06f, 0.2f, 0.3f), 0.1f * 0.5f + 0.2f * 0.75f + 0.3f + 0.4f, 0.1f + 0.2f + 0.3f + 0.4f },
        // Probes 1, 2, 4: the fourth weight is not a vertex.
        { "outer cell", Record(1, 0.5f, 0.25f, 0.25f, 10.0f), Vector4f(0.3f, 0.05f, 0.375f, 0.3f), 0.5f * 0.75f + 0.25f + 0.25f, 1.0f },
        { "a cell index equal to the count", Record(2, 1, 1, 1, 1), Vector4f(1, 1, 1, 1), 1.0f, 1.0f },
        { "no cell", Record(-1, 1, 1, 1, 1), Vector4f(1, 1, 1, 1), 1.0f, 1.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set anew for each case because the function both reads and writes this argument.
        Vector4f occlusion = input;
        InterpolateProbeOcclusion(probes.view, c.record, occlusion);
        ExpectOcclusion(c.interpolated, occlusion);
        EXPECT_FLOAT_EQ(c.light2, ProbeOcclusionForLight(probes.view, c.record, 2));
        EXPECT_FLOAT_EQ(c.light3, ProbeOcclusionForLight(probes.view, c.record, 3));
        EXPECT_FLOAT_EQ(1.0f, ProbeOcclusionForLight(probes.view, c.record, -1));
    }

    // A probe whose channels hold no light occludes everything as a single
    // probe, while interpolating the same data keeps the input.
    ExpectOcclusion(Vector4f(0, 0, 0, 0), SingleProbeOcclusion(probes.view, 3));
    // Cell 0 now has only probes without lights, so no channel receives anything. The checks after
    // this one use cell 1 or single probes and do not depend on the old indices.
    probes.tetrahedra[0] = LightProbeTetrahedron{ { 3, 4, 3, 4 }, {}, {} };
    Vector4f kept(1, 1, 1, 1);
    InterpolateProbeOcclusion(probes.view, Record(0, 0.25f, 0.25f, 0.25f, 0.25f), kept);
    ExpectOcclusion(Vector4f(1, 1, 1, 1), kept);

    // Probe 0's first slot names light 2 and its second light 0, so 0.5 lands in z and 0.25 in x.
    ExpectOcclusion(Vector4f(0.25f, 0, 0.5f, 0), SingleProbeOcclusion(probes.view, 0));
    // With occlusion data present, a probe index outside the range gives zeros; ones are returned
    // only when the data as a whole is absent.
    ExpectOcclusion(Vector4f(0, 0, 0, 0), SingleProbeOcclusion(probes.view, 7));
    EXPECT_FLOAT_EQ(0.5f, SingleProbeOcclusionForLight(probes.view, 0, 2));
    EXPECT_FLOAT_EQ(1.0f, SingleProbeOcclusionForLight(probes.view, 0, 3));
    EXPECT_FLOAT_EQ(1.0f, SingleProbeOcclusionForLight(probes.view, 0, -1));

    // Without occlusion data everything is unoccluded.
    probes.view.occlusion = nullptr;
    ExpectOcclusion(Vector4f(1, 1, 1, 1), SingleProbeOcclusion(probes.view, 0));
    Vector4f without = input;
    InterpolateProbeOcclusion(probes.view, Record(1, 1, 0, 0, 0), without);
    ExpectOcclusion(Vector4f(1, 1, 1, 1), without);
    // The record names a valid cell, so the result of 1 comes from the absent occlusion array and
    // not from the cell check.
    EXPECT_FLOAT_EQ(1.0f, ProbeOcclusionForLight(probes.view, Record(1, 1, 0, 0, 0), 2));
    EXPECT_FLOAT_EQ(1.0f, SingleProbeOcclusionForLight(probes.view, 0, 2));
}

namespace
{
class ProbeSetterTest : public testing::Test
{
protected:
    // The state and the global device are the same recording device, so what a setter writes
    // through the state can be read back with Builtin.
    void SetUp() override
    {
        SetGfxDevice(&device);
        state.device = &device;
        state.batcher = &batcher;
        node.data.SetFlags(0);
        node.probePosition = Record(0, 0.25f, 0.25f, 0.25f, 0.25f);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the device
    // still exists.
    void TearDown() override { SetGfxDevice(nullptr); }

    Vector4f& Builtin(int32_t index) { return device.GetBuiltinParamValues().GetWritableVector(index); }

    RecordingGfxDevice device;
    RenderLoopTestScene scene;
    // Built from references to device and scene, so it has to be declared after both: members are
    // initialised in order of declaration.
    RenderNodeBatcher batcher{ device, scene.scene->nodeQueue, nullptr, false, false, false };
    ForwardDrawState state;
    ProbeFixture probes;
    RenderNode node{};
};
}

TEST_F(ProbeSetterTest, OcclusionIsWrittenOnlyWhenItMovesByMoreThanTheThreshold)
{
    const int32_t index = GetRenderLoopBuiltins().probesOcclusion;
    struct Step
    {
        const char* name;
        bool enabled;
        bool single;
        // Written into probe 0's first slot before the step. That slot names light 2, so the value
        // shows up in z.
        float occlusion0;
        bool written;
        Vector4f value;
    };
    // Probe 0's channel-0 occlusion moves by 1e-6 (squared 1e-12: kept) and
    // by 1e-4 (squared 1e-8: written).
    const Step steps[] = {
        { "disabled: unoccluded, the first value", false, false, 0.5f, true, Vector4f(1, 1, 1, 1) },
        { "disabled again", false, false, 0.5f, false, Vector4f(1, 1, 1, 1) },
        { "single probe", true, true, 0.5f, true, Vector4f(0.25f, 0, 0.5f, 0) },
        { "a move of 1e-6", true, true, 0.500001f, false, Vector4f(0.25f, 0, 0.5f, 0) },
        { "a move of 1e-4", true, true, 0.5001f, true, Vector4f(0.25f, 0, 0.5001f, 0) },
        { "interpolated", true, false, 0.5f, true, Vector4f(0.0625f, 0.05f, 0.3125f, 1.0f) },
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        probes.occlusion[0].occlusion[0] = step.occlusion0;
        node.data.SetFlags(step.single ? uint32_t(kRendererSingleProbeBit) : 0u);
        node.probePosition.index = 0;
        // No expected value has 9 in x, so a 9 still there after the call means the setter
        // returned without writing. This overwrites the device only; the state keeps the value it
        // compares with.
        Builtin(index) = Vector4f(9, 9, 9, 9);
        SetProbesOcclusionForNode(state, probes.view, node, step.enabled);
        EXPECT_EQ(step.written, Builtin(index).x != 9.0f);
        if (step.written)
            ExpectOcclusion(step.value, Builtin(index));
    }
}

TEST_F(ProbeSetterTest, CoefficientsApplyOnlyWhenOneOfTheFloatsChanged)
{
    const int32_t first = GetRenderLoopBuiltins().shFirst;
    struct Step
    {
        const char* name;
        bool useProbes;
        bool single;
        // The probe whose data changes before the step, or -1 for no change. Changes stay in place
        // for the later steps.
        int32_t changedProbe;
        bool applied;
    };
    // Cell 0 with equal weights gives (2 + 3 + 3 + 4) / 4 = 3 and probe 0 alone gives 2, so going
    // from interpolated to single probe is a real change.
    const Step steps[] = {
        { "the scene's ambient", false, false, -1, true },
        { "the same ambient", false, false, -1, false },
        { "interpolated", true, false, -1, true },
        { "interpolated again", true, false, -1, false },
        { "one float of a cell's probe changed", true, false, 3, true },
        { "a probe outside the cell changed", true, false, 4, false },
        { "single probe", true, true, -1, true },
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        // Changes the last coefficient alone, so the setter has to compare right to the end to
        // notice. For probe 3 at weight 0.25 the blended value moves by 0.25; probe 4 is no vertex
        // of cell 0 and moves nothing.
        if (step.changedProbe >= 0)
            probes.coefficients[step.changedProbe * kLightProbeCoefficientCount + 26] += 1.0f;
        node.data.SetFlags(step.single ? uint32_t(kRendererSingleProbeBit) : 0u);
        Builtin(first) = Vector4f(9, 9, 9, 9);
        SetProbeCoefficientsForNode(state, probes.view, node, step.useProbes);
        EXPECT_EQ(step.applied, Builtin(first).x != 9.0f);
    }
    // Probe 0 with its real-time light.
    EXPECT_FLOAT_EQ(1.0f + 1.0f, state.sh[0]);
    // First and last coefficient both match, so the state took over the full set and not just the
    // part that differed.
    EXPECT_FLOAT_EQ(1.0f + 1.0f, state.sh[26]);
}

TEST(LightProbeSampling, AProxyVolumeIndexReadsItsRecordAndOneOutsideTheListTheDefault)
{
    dynamic_array<ProxyVolumeRenderRecord> volumes;
    ProxyVolumeRenderRecord local = {};
    local.textureId = 41;
    local.texelSizeX = 0.25f;
    local.gridBox = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    local.worldToVolume.SetTranslate(Vector3f(-7, 0, 0));
    // Gives worldSpace the opposite of its value in the default record, so the two results cannot
    // be confused.
    local.localSpace = true;
    volumes.push_back(local);
    const ProbeVolumeRecord record = GetProxyVolumeRecord(volumes, 0);
    EXPECT_TRUE(record.enabled);
    EXPECT_FALSE(record.worldSpace);
    EXPECT_FLOAT_EQ(0.25f, record.texelSize);
    EXPECT_EQ(Vector4f(1, 2, 3, 0), record.centre);
    EXPECT_EQ(Vector4f(4, 5, 6, 0), record.halfSize);
    // Row 0, column 3 holds the x translation set above.
    EXPECT_FLOAT_EQ(-7.0f, record.worldToObject.Get(0, 3));
    EXPECT_EQ(41u, record.texture);
    // The value for no volume, the first index past the single record, and one well beyond it.
    for (int32_t index : { -1, 1, 7 })
    {
        SCOPED_TRACE(index);
        const ProbeVolumeRecord outside = GetProxyVolumeRecord(volumes, index);
        EXPECT_FALSE(outside.enabled);
        EXPECT_TRUE(outside.worldSpace);
        EXPECT_FLOAT_EQ(1.0f, outside.texelSize);
        EXPECT_TRUE(std::isinf(outside.halfSize.x));
    }
}
