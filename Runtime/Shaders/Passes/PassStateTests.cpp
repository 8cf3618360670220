/*
 * Checks two stages of pass state: turning the float values of a PassState into device
 * descriptors, and caching the device objects made from them per state key. The descriptor tests
 * fill a fresh state and sheet, call MakeDescriptors and look at the resulting fields. The key
 * tests build a shader with one pass, let CollectStatePropertyIds find the properties its state
 * reads, and then compare the keys computed from different sheets. The last test follows a key
 * into PrepareStateObjects and FindStateObjects.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"

using namespace Varnith;

namespace
{
// A value read from the named property. Constant() stores -1 where this stores the property id.
// With no sheet to answer, the result is the 0 held beside the id, which
// StateObjectsAreMadeOncePerKey relies on.
FloatValue Property(const char* name)
{
    return FloatValue{ 0.0f, MakeFastPropertyName(name) };
}

struct DescriptorCase
{
    // Printed through SCOPED_TRACE, so a failed check names its case.
    const char* name;
    // Changes only what the case is about; the rest of the state keeps its start values.
    std::function<void(PassState&, ShaderPropertySheet&)> setUp;
    std::function<void(const PassStateDescriptors&)> check;
};

TEST(PassStateDescriptors, ValuesAreResolvedTruncatedAndClamped)
{
    // Captured by value in the NaN case below, since the other lambdas need no capture.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DescriptorCase cases[] = {
        { "start values",
            [](PassState&, ShaderPropertySheet&) {},
            [](const PassStateDescriptors& d) {
                EXPECT_EQ(0u, d.blend.flags);
                EXPECT_EQ(0, d.depth.write);
                EXPECT_EQ(0, d.raster.cullMode);
                EXPECT_EQ(0, d.stencil.enabled);
                // Mask 255 and function 8 are the start values of a stencil state that is not
                // enabled.
                EXPECT_EQ(255, d.stencil.readMask);
                EXPECT_EQ(8, d.stencil.frontFunction);
            } },
        { "zTest from a property at 9.7",
            [](PassState& s, ShaderPropertySheet& sheet) {
                s.zTest = Property("_ZTest");
                // 9.7 is cut to 9 and then limited to 8, the highest compare function.
                sheet.SetFloat(MakeFastPropertyName("_ZTest"), 9.7f);
            },
            [](const PassStateDescriptors& d) { EXPECT_EQ(8, d.depth.compareFunction); } },
        { "blend ranges",
            [](PassState& s, ShaderPropertySheet&) {
                // Each value leaves its range on one side: factors end at 0 and 10, so -3 gives 0
                // and 12 gives 10; the operation 40 stops at 35 and the colour mask 20 at 15.
                s.rtBlend[0].srcBlend = Constant(-3.0f);
                s.rtBlend[0].destBlend = Constant(12.0f);
                s.rtBlend[0].blendOp = Constant(40.0f);
                s.rtBlend[0].colMask = Constant(20.0f);
                // On/off values are compared with zero before any truncation: 0.5 switches the
                // flag on, although cutting it to an integer would give 0.
                s.alphaToMask = Constant(0.5f);
            },
            [](const PassStateDescriptors& d) {
                EXPECT_EQ(0, d.blend.targets[0].sourceColor);
                EXPECT_EQ(10, d.blend.targets[0].destinationColor);
                EXPECT_EQ(35, d.blend.targets[0].colorOperation);
                EXPECT_EQ(15, d.blend.targets[0].writeMask);
                EXPECT_EQ(uint32_t(kBlendAlphaToCoverage), d.blend.flags);
            } },
        { "targets 1-7 only with separate blend",
            [](PassState& s, ShaderPropertySheet&) { s.rtBlend[1].srcBlend = Constant(5.0f); },
            [](const PassStateDescriptors& d) {
                // The source factor 5 set on target 1 must not show up: without separateBlend,
                // targets 1 to 7 keep fixed defaults whatever rtBlend holds for them.
                for (int i = 1; i < 8; ++i)
                    EXPECT_EQ(0, std::memcmp(&d.blend.targets[i], &(const GfxRenderTargetBlendState&)GfxRenderTargetBlendState{ 15, 1, 0, 1, 0, 0, 0, 0 }, 8)) << i;
            } },
        { "separate blend fills every target",
            [](PassState& s, ShaderPropertySheet&) {
                s.separateBlend = true;
                s.rtBlend[7].srcBlend = Constant(5.0f);
            },
            [](const PassStateDescriptors& d) {
                EXPECT_EQ(5, d.blend.targets[7].sourceColor);
                // With separate blend the target uses its own colour mask, which starts at 0 here,
                // and not the 15 that targets 1 to 7 get when blending is shared.
                EXPECT_EQ(0, d.blend.targets[7].writeMask);
                EXPECT_EQ(uint32_t(kBlendIndependentTargets), d.blend.flags);
            } },
        { "cull, masks and depth values",
            [](PassState& s, ShaderPropertySheet&) {
                s.culling = Constant(5.0f);
                // Masks take the low byte and are not clamped: 511 is 0x1FF and gives 0xFF, and -1
                // has all bits set and gives 0xFF too, where a clamp would give 0.
                s.stencilReadMask = Constant(511.0f);
                s.stencilWriteMask = Constant(-1.0f);
                s.zWrite = Constant(0.25f);
                // Truncation goes toward zero, so -2.9 becomes -2; rounding down would give -3.
                // The slope factor stays a float and keeps its 1.5.
                s.offsetUnits = Constant(-2.9f);
                s.offsetFactor = Constant(1.5f);
            },
            [](const PassStateDescriptors& d) {
                EXPECT_EQ(2, d.raster.cullMode);
                EXPECT_EQ(0xFF, d.stencil.readMask);
                EXPECT_EQ(0xFF, d.stencil.writeMask);
                EXPECT_EQ(1, d.depth.write);
                EXPECT_EQ(-2, d.raster.depthBias);
                EXPECT_EQ(1.5f, d.raster.slopeDepthBias);
            } },
        { "NaN and huge values",
            [nan](PassState& s, ShaderPropertySheet&) {
                // Converting NaN or an out-of-range float to an integer is undefined in C++, so
                // the conversion has to handle these itself: NaN becomes 0 and huge values stop at
                // the integer limits.
                s.zTest = Constant(nan);
                s.culling = Constant(1e30f);
                s.offsetUnits = Constant(1e30f);
                // Stops at INT32_MIN, 0x80000000, whose low byte is 0; hence the read mask 0.
                s.stencilReadMask = Constant(-1e30f);
                s.rtBlend[0].srcBlend = Constant(nan);
            },
            [](const PassStateDescriptors& d) {
                EXPECT_EQ(0, d.depth.compareFunction);
                EXPECT_EQ(2, d.raster.cullMode);
                EXPECT_EQ(INT32_MAX, d.raster.depthBias);
                EXPECT_EQ(0, d.stencil.readMask);
                EXPECT_EQ(0, d.blend.targets[0].sourceColor);
            } },
        { "a block with only comp 3",
            [](PassState& s, ShaderPropertySheet&) { s.stencilOpFront.comp = Constant(3.0f); },
            [](const PassStateDescriptors& d) {
                // One block with a comparison is enough to enable stencil. The back face, which
                // has no block, keeps function 8 and operations 0.
                EXPECT_EQ(1, d.stencil.enabled);
                EXPECT_EQ((std::vector<int>{ 3, 0, 0, 0, 8, 0, 0, 0 }),
                    (std::vector<int>{ d.stencil.frontFunction, d.stencil.frontPass, d.stencil.frontFail, d.stencil.frontDepthFail, d.stencil.backFunction,
                        d.stencil.backPass, d.stencil.backFail, d.stencil.backDepthFail }));
            } },
        { "stencil operations clamped",
            [](PassState& s, ShaderPropertySheet&) {
                // Compare functions end at 8 and stencil operations at 7, so 12 gives 8 and 9
                // gives 7.
                s.stencilOpBack.comp = Constant(12.0f);
                s.stencilOpBack.pass = Constant(9.0f);
            },
            [](const PassStateDescriptors& d) {
                EXPECT_EQ(8, d.stencil.backFunction);
                EXPECT_EQ(7, d.stencil.backPass);
            } },
    };
    for (const DescriptorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // State and sheet are new for each case, so no value leaks into the next one.
        PassState state;
        ShaderPropertySheet sheet;
        c.setUp(state, sheet);
        c.check(state.MakeDescriptors(&sheet, nullptr));
    }
}

// The general block replaces a face's own block only where that face is visible: both faces at
// cull 0, the back at cull 1, the front at cull 2. The hidden face keeps its own block, and
// without a general block the cull mode makes no difference.
TEST(PassStateDescriptors, TheGeneralStencilBlockServesTheFacesTheCullModeShows)
{
    // Blocks by their comp: general 5, front 3, back 4; 8 is the default face.
    const struct
    {
        bool generalSet;
        int32_t cull;
        int32_t front, back;
    } cases[] = { { false, 0, 3, 4 }, { false, 1, 3, 4 }, { false, 2, 3, 4 }, { true, 0, 5, 5 }, { true, 1, 3, 5 }, { true, 2, 5, 4 } };
    for (const auto& c : cases)
    {
        PassState state;
        state.culling = Constant(static_cast<float>(c.cull));
        state.stencilOpFront.comp = Constant(3.0f);
        state.stencilOpBack.comp = Constant(4.0f);
        // Only the back block has a pass operation. It shows that a block is taken as a whole:
        // once the general block serves the back face, backPass is 0 and not a leftover 2.
        state.stencilOpBack.pass = Constant(2.0f);
        if (c.generalSet)
            state.stencilOp.comp = Constant(5.0f);
        const PassStateDescriptors d = state.MakeDescriptors(nullptr, nullptr);
        EXPECT_EQ(c.front, d.stencil.frontFunction) << c.generalSet << c.cull;
        EXPECT_EQ(c.back, d.stencil.backFunction) << c.generalSet << c.cull;
        EXPECT_EQ(c.back == 4 ? 2 : 0, d.stencil.backPass) << c.generalSet << c.cull;
        EXPECT_EQ(1, d.stencil.enabled);
    }
}

// A shader of one pass whose zWrite reads "_ZWrite", declared by the shader.
class StateKeys : public PassTest
{
protected:
    void SetUp() override
    {
        // The base fixture makes the device current before the shader and its pass are built.
        PassTest::SetUp();
        shader = RuntimeShader::Create();
        shader->defaultProperties = NewWithLabel<ShaderPropertySheet>(kMemShader);
        shader->defaultProperties->SetFloat(MakeFastPropertyName("_ZWrite"), 1.0f);
        SubShader* subShader = SubShader::Create();
        pass = MakePass();
        pass->state.zWrite = Property("_ZWrite");
        // "_Ref" is left out of the shader's default properties on purpose: the stencil reference
        // is not part of the state key, so it must not count as an undeclared property either.
        pass->state.stencilRef = Property("_Ref");
        subShader->AddPass(pass);
        shader->AddSubShader(subShader);
        // Runs once the pass has been added, since it gathers the ids from the states of the
        // shader's passes. A later change to a state value needs another call.
        shader->CollectStatePropertyIds();
    }
    void TearDown() override
    {
        // The shader goes first, while the device that made its state objects still exists.
        RuntimeShader::Destroy(shader);
        PassTest::TearDown();
    }

    RuntimeShader* shader = nullptr;
    Pass* pass = nullptr;
};

// The key depends on the values of the collected properties alone. Sheets a and b agree on
// "_ZWrite" and differ elsewhere, so they share a key; c has another "_ZWrite" and gets a
// different one.
TEST_F(StateKeys, OnlyValuesTheStateReadsChangeTheKey)
{
    EXPECT_EQ(std::vector<int32_t>{ MakeFastPropertyName("_ZWrite") }, std::vector<int32_t>(shader->statePropertyIds.begin(), shader->statePropertyIds.end()));
    EXPECT_FALSE(pass->state.usesUndeclaredProperties);
    ShaderPropertySheet a, b, c;
    a.SetFloat(MakeFastPropertyName("_ZWrite"), 0.0f);
    b.SetFloat(MakeFastPropertyName("_ZWrite"), 0.0f);
    b.SetFloat(MakeFastPropertyName("_Other"), 3.0f);
    b.SetFloat(MakeFastPropertyName("_Ref"), 3.0f);
    c.SetFloat(MakeFastPropertyName("_ZWrite"), 1.0f);
    EXPECT_EQ(shader->ComputeStateKey(&a, nullptr), shader->ComputeStateKey(&b, nullptr));
    EXPECT_NE(shader->ComputeStateKey(&a, nullptr), shader->ComputeStateKey(&c, nullptr));
    // 0 is the key of a shader whose state reads no property, as the end of this test shows.
    EXPECT_NE(0u, shader->ComputeStateKey(&a, nullptr));
    // The global sheet answers what the material's lacks.
    EXPECT_EQ(shader->ComputeStateKey(&c, nullptr), shader->ComputeStateKey(nullptr, &c));

    // With the value fixed in the pass nothing is left to collect, so the key is 0 whatever the
    // sheet holds.
    pass->state.zWrite = Constant(1.0f);
    shader->CollectStatePropertyIds();
    EXPECT_EQ(0u, shader->ComputeStateKey(&a, nullptr));
}

// PrepareStateObjects returns true when it makes a new entry and false when the key already has
// one. It goes by the key alone: the second call brings a sheet with another value, yet key 0 is
// taken and nothing is made.
TEST_F(StateKeys, StateObjectsAreMadeOncePerKey)
{
    ShaderPropertySheet writing;
    writing.SetFloat(MakeFastPropertyName("_ZWrite"), 1.0f);
    EXPECT_TRUE(pass->state.PrepareStateObjects(0, nullptr, nullptr));
    EXPECT_FALSE(pass->state.PrepareStateObjects(0, &writing, nullptr));
    EXPECT_TRUE(pass->state.PrepareStateObjects(7, &writing, nullptr));
    ASSERT_EQ(2u, pass->state.stateObjects.size());
    // Entry 0 was resolved without sheets and does not write depth; entry 1 used the sheet with
    // "_ZWrite" at 1.
    EXPECT_EQ(0, PassTestDevice::Descriptor<GfxDepthState>(pass->state.stateObjects[0].depth).write);
    EXPECT_EQ(1, PassTestDevice::Descriptor<GfxDepthState>(pass->state.stateObjects[1].depth).write);
    EXPECT_EQ(&pass->state.stateObjects[1], pass->state.FindStateObjects(7));
    // An unknown key falls back to the first entry, the one made for key 0.
    EXPECT_EQ(&pass->state.stateObjects[0], pass->state.FindStateObjects(99));
    // Going through the shader follows the same rule: key 7 exists and adds nothing, key 8 adds
    // the third entry.
    shader->PrepareStateObjects(7, nullptr, nullptr);
    shader->PrepareStateObjects(8, nullptr, nullptr);
    EXPECT_EQ(3u, pass->state.stateObjects.size());
}
}
