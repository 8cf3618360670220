#include <gtest/gtest.h>
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"

using namespace Varnith;

namespace
{
// The calls of one apply that bind programs and states.
std::vector<std::string> BindingCalls(const std::vector<std::string>& calls)
{
    std::vector<std::string> result;
    for (const std::string& call : calls)
    {
        if (call.rfind("Create", 0) != 0 && call != "SetGpuProgramName")
            result.push_back(call);
    }
    return result;
}

// A pass with a vertex and a fragment program; the vertex variant reads
// "_Value" and needs channels 0x7; the stencil reference reads "_Ref".
class ApplyPass : public PassTest
{
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        pass = MakePass();
        Attach(*pass, 1, MakeProgram(1, { Keywords({}) }, &pass->usedPropertyIds));
        Attach(*pass, 2, MakeProgram(2, { Keywords({}) }, &pass->usedPropertyIds, "f"));
        SubProgram* vertex = pass->state.programs[1]->GetVariant(0);
        vertex->vertexChannels = 0x7;
        vertex->GetParameters().AddValueParam("_Value", 0, 0, GpuProgramParameters::kFloat, 1, -1);
        vertex->GetParameters().FinalizeParameters();
        pass->state.stencilRef = FloatValue{ 0.0f, MakeFastPropertyName("_Ref") };
        pass->state.zTest = FloatValue{ 4.0f, -1 };
        pass->state.PrepareStateObjects(0, nullptr, nullptr);
    }
    void TearDown() override
    {
        pass->Release();
        PassTest::TearDown();
    }

    Pass* pass = nullptr;
};

TEST_F(ApplyPass, ProgramsThenStatesAreBoundOnEitherKindOfDevice)
{
    const struct
    {
        bool threadable;
        bool bindStencil;
        std::vector<std::string> expected;
    } cases[] = {
        { true, true, { "CountPassSetup", "BindPreparedPrograms(matrices dirty)", "SetBlendState", "SetDepthState", "SetRasterState", "SetStencilState" } },
        { false, true, { "CountPassSetup", "SetShadersMainThread", "SetBlendState", "SetDepthState", "SetRasterState", "SetStencilState" } },
        { true, false, { "CountPassSetup", "BindPreparedPrograms(matrices dirty)", "SetBlendState", "SetDepthState", "SetRasterState", "SetUserStateValue" } },
    };
    for (const auto& c : cases)
    {
        UseDevice(c.threadable, kGfxRendererOpenGLES3x);
        pass->state.stateObjects.clear();
        pass->state.PrepareStateObjects(0, nullptr, nullptr);
        device->calls.clear();
        device->DirtyMatrices();
        ShaderPassContext context;
        context.bindStencilStateObject = c.bindStencil;
        ShaderPropertySheet material;
        material.SetFloat(MakeFastPropertyName("_Ref"), 7.9f);
        material.SetFloat(MakeFastPropertyName("_Value"), 2.5f);
        SubProgram* chosen[kShaderStageCount];
        EXPECT_EQ(0x7u, pass->ApplyPass(12345, &material, context, nullptr, chosen));
        EXPECT_EQ(c.expected, BindingCalls(device->calls)) << c.threadable << c.bindStencil;
        EXPECT_EQ(0u, device->GetMatrixDirtyBits());
        EXPECT_EQ(7, device->lastStencilRef);
        EXPECT_EQ(pass->state.programs[1]->GetVariant(0), chosen[1]);
        EXPECT_EQ(pass->state.programs[2]->GetVariant(0), chosen[2]);
        EXPECT_EQ(nullptr, chosen[0]);
        // An unknown key draws with the first element's objects.
        EXPECT_EQ(pass->state.stateObjects[0].depth, device->boundStates[1]);
        if (c.threadable)
        {
            EXPECT_EQ(chosen[1]->GetGpuProgram(), device->prepared.programs[1]);
            EXPECT_EQ(&chosen[2]->GetParameters(), device->prepared.parameters[2]);
            EXPECT_EQ(nullptr, device->prepared.values[3]);
            ASSERT_NE(nullptr, device->prepared.values[1]);
        }
        else
        {
            EXPECT_EQ(chosen[1], device->shaderStages.subPrograms[1]);
        }
    }
}

TEST_F(ApplyPass, AGrabPassCountsItsSetupAndBindsNothing)
{
    pass->kind = Pass::kGrab;
    device->calls.clear();
    ShaderPassContext context;
    SubProgram* chosen[kShaderStageCount];
    for (SubProgram*& subProgram : chosen)
        subProgram = reinterpret_cast<SubProgram*>(0x1);
    EXPECT_EQ(0xFFFFFFFFu, pass->ApplyPass(0, nullptr, context, nullptr, chosen));
    EXPECT_EQ(std::vector<std::string>{ "CountPassSetup" }, device->calls);
    for (SubProgram* subProgram : chosen)
        EXPECT_EQ(nullptr, subProgram);
    EXPECT_EQ(1, device->GetFrameStats().counters.passSetups);
}

TEST_F(ApplyPass, StateReadingAGlobalOnlyPropertyIsMadeFromTheCurrentValueAtEachApply)
{
    pass->state.zWrite = FloatValue{ 0.0f, MakeFastPropertyName("_GlobalZWrite") };
    ShaderPropertySheet declared;
    pass->state.CollectStatePropertyIds(&declared);
    ASSERT_TRUE(pass->state.usesUndeclaredProperties);
    ShaderPassContext context;
    for (float value : { 0.0f, 1.0f, 0.0f })
    {
        context.globalProperties.SetFloat(MakeFastPropertyName("_GlobalZWrite"), value);
        device->boundStates.clear();
        pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
        EXPECT_EQ(value != 0.0f ? 1 : 0, PassTestDevice::Descriptor<GfxDepthState>(device->boundStates[1]).write);
    }
    EXPECT_EQ(1u, pass->state.stateObjects.size());
}

TEST_F(ApplyPass, TheValuesHashFollowsParametersNotOtherProperties)
{
    ShaderPassContext context;
    ShaderPropertySheet a, b, c;
    a.SetFloat(MakeFastPropertyName("_Value"), 1.0f);
    b.SetFloat(MakeFastPropertyName("_Value"), 1.0f);
    b.SetFloat(MakeFastPropertyName("_Unused"), 5.0f);
    c.SetFloat(MakeFastPropertyName("_Value"), 2.0f);
    const uint32_t hash = pass->ComputeValuesHash(Keywords({}), &a, context);
    EXPECT_EQ(hash, pass->ComputeValuesHash(Keywords({}), &b, context));
    EXPECT_NE(hash, pass->ComputeValuesHash(Keywords({}), &c, context));
    EXPECT_NE(hash, pass->ComputeValuesHash(Keywords({ 3 }), &a, context));
}
}

namespace
{
TEST(ShaderPassContextCopy, ASnapshotTakesEveryField)
{
    ShaderPassContext source;
    source.firstWord = 3;
    source.keywords = Keywords({ 9 });
    source.globalProperties.SetFloat(MakeFastPropertyName("_Time"), 2.0f);
    source.bindStencilStateObject = false;
    source.jobifiedRendering = true;
    ShaderPassContext copy;
    copy.CopyFrom(source);
    EXPECT_EQ(3, copy.firstWord);
    EXPECT_EQ(Keywords({ 9 }), copy.keywords);
    EXPECT_TRUE(copy.globalProperties.HasProperty(MakeFastPropertyName("_Time")));
    EXPECT_FALSE(copy.bindStencilStateObject);
    EXPECT_TRUE(copy.jobifiedRendering);
}
}
