/*
 * Checks which programs a pass hands to a draw when its own variants fail. The device is scripted
 * to refuse code by its first letters, and an installed error shader supplies the replacements.
 * Each case builds a pass, runs SelectPrograms with no keywords set, and then looks at the chosen
 * variants, at the variants left and at the removals or resets scheduled for later.
 */
#include <gtest/gtest.h>
#include "Runtime/Shaders/Passes/PassTestSupport.h"
#include "Tests/Support/LogSink.h"

using namespace Varnith;

namespace
{
const char* const kJobifiedWarning = "ShaderProgram is unsupported, but because jobified rendering is enabled the ShaderProgram can not be removed.";

// Programs whose code starts with "bad" are made unsupported; fragment
// programs ("f…") get the given implementation kind.
class SelectPrograms : public PassTest
{
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        ScriptAnswers(1);
        errorShader = RuntimeShader::Create();
        SubShader* subShader = SubShader::Create();
        Pass* errorPass = MakePass();
        Attach(*errorPass, 1, MakeProgram(1, { Keywords({}), Keywords({ 1 }) }, nullptr, "errv"));
        Attach(*errorPass, 2, MakeProgram(2, { Keywords({}) }, nullptr, "errf"));
        subShader->AddPass(errorPass);
        errorShader->AddSubShader(subShader);
        Shader::SetDefaultRuntimeShader(errorShader);
        // Made now, so that the cases count only their own programs.
        errorPass->state.programs[1]->GetVariant(0)->CreateGpuProgram();
        errorPass->state.programs[2]->GetVariant(0)->CreateGpuProgram();
    }

    void TearDown() override
    {
        // The pass and the error shader go before the base fixture is torn down, because ending
        // their programs calls the device.
        if (pass != nullptr)
            pass->Release();
        RuntimeShader::Destroy(errorShader);
        PassTest::TearDown();
    }

    // "badv" is refused and "f" gets the given kind. The error shader's "errf" starts with an e,
    // so it stays at kind 1 whatever is passed.
    void ScriptAnswers(int32_t fragmentImplementation)
    {
        device->answer = [fragmentImplementation](const std::string& code) {
            ProgramAnswer a;
            a.supported = code.rfind("bad", 0) != 0;
            a.implementation = code[0] == 'f' ? fragmentImplementation : 1;
            return a;
        };
    }

    // Single-keyword sets from bit 50 upwards. None equals the empty set that is requested, so no
    // variant is an exact match and the failing ones are tried in turn.
    std::vector<ShaderKeywordSet> DistinctSets(int32_t count)
    {
        std::vector<ShaderKeywordSet> sets;
        for (int32_t i = 0; i < count; ++i)
            sets.push_back(Keywords({ 50 + i }));
        return sets;
    }

    void Select(bool jobified)
    {
        ShaderPassContext context;
        context.jobifiedRendering = jobified;
        pass->state.SelectPrograms(nullptr, context, out);
    }

    // Variant 0 is the one without keywords. Only stages 1 and 2 exist in the error shader.
    const SubProgram* ErrorVariant(int32_t stage) const
    {
        return errorShader->subShaders[0]->passes[0]->state.programs[stage]->GetVariant(0);
    }

    RuntimeShader* errorShader = nullptr;
    Pass* pass = nullptr;
    SubProgram* out[kShaderStageCount] = {};
};

TEST_F(SelectPrograms, TwelveFailingVariantsGiveTheErrorProgramsAfterTenTries)
{
    for (bool jobified : { true, false })
    {
        LogCapture log;
        // The scheduled lists outlive a round, so they are emptied for the counts below to cover
        // this round alone.
        Shader::ClearScheduledShaders();
        if (pass != nullptr)
            pass->Release();
        pass = MakePass();
        Attach(*pass, 1, MakeProgram(1, DistinctSets(12), nullptr, "badv"));
        // Not the requested set, which every program lists as unsupported.
        Attach(*pass, 2, MakeProgram(2, { Keywords({ 70 }) }, nullptr, "f"));
        const int32_t createdBefore = device->CountCalls("CreateGpuProgram");
        Select(jobified);
        EXPECT_EQ(ErrorVariant(1), out[1]) << jobified;
        EXPECT_EQ(ErrorVariant(2), out[2]) << jobified;
        EXPECT_EQ(nullptr, out[0]);
        // Ten failing vertex variants and the one fragment program. The error programs were made
        // in SetUp and do not count.
        EXPECT_EQ(11, device->CountCalls("CreateGpuProgram") - createdBefore) << jobified;
        EXPECT_EQ(1u, Shader::GetScheduledPassRemovals().size()) << jobified;
        EXPECT_EQ(0u, Shader::GetScheduledResets().size()) << jobified;
        // With jobified rendering the failed variants stay, all 12 of them; otherwise the ten that
        // were tried are removed and 2 are left. Either way variants remain, so the pass is not
        // marked unsupported.
        EXPECT_EQ(jobified ? 12 : 2, pass->state.programs[1]->GetVariantCount()) << jobified;
        EXPECT_FALSE(pass->state.unsupported);
        if (jobified)
            log.ExpectMessage(kJobifiedWarning, kLogTypeWarning);
        EXPECT_EQ(jobified ? 1u : 0u, log.GetMessages().size()) << jobified;
    }
}

TEST_F(SelectPrograms, AProgramLeftWithoutVariantsMakesThePassUnsupported)
{
    pass = MakePass();
    // Three variants run out before the limit of ten tries, and removing them all empties the
    // program; that is what marks the pass unsupported.
    Attach(*pass, 1, MakeProgram(1, DistinctSets(3), nullptr, "badv"));
    Attach(*pass, 2, MakeProgram(2, { Keywords({ 60 }) }, nullptr, "f"));
    Select(false);
    EXPECT_TRUE(pass->state.unsupported);
    EXPECT_EQ(0, pass->state.programs[1]->GetVariantCount());
    EXPECT_EQ(1, pass->state.programs[2]->GetVariantCount());
    EXPECT_EQ(ErrorVariant(1), out[1]);
    EXPECT_EQ(1u, Shader::GetScheduledPassRemovals().size());
}

TEST_F(SelectPrograms, AFragmentGlslProgramWithoutAVertexVariantDrawsWithTheErrorShader)
{
    // Kind 6 without a vertex program falls to the error shader, kind 1 draws with its own
    // fragment program. With no error shader installed both outputs are null, yet the reset is
    // still scheduled.
    const struct
    {
        int32_t implementation;
        bool errorShaderInstalled;
        bool usesErrorShader;
    } cases[] = { { 6, true, true }, { 6, false, true }, { 1, true, false } };
    for (const auto& c : cases)
    {
        Shader::ClearScheduledShaders();
        Shader::SetDefaultRuntimeShader(c.errorShaderInstalled ? errorShader : nullptr);
        ScriptAnswers(c.implementation);
        if (pass != nullptr)
            pass->Release();
        pass = MakePass();
        Attach(*pass, 2, MakeProgram(2, { Keywords({}) }, nullptr, "f"));
        Select(false);
        const SubProgram* expectedFragment = !c.usesErrorShader ? pass->state.programs[2]->GetVariant(0) : (c.errorShaderInstalled ? ErrorVariant(2) : nullptr);
        EXPECT_EQ(expectedFragment, out[2]) << c.implementation << c.errorShaderInstalled;
        EXPECT_EQ(c.usesErrorShader && c.errorShaderInstalled ? ErrorVariant(1) : nullptr, out[1]);
        EXPECT_EQ(c.usesErrorShader ? 1u : 0u, Shader::GetScheduledResets().size());
        EXPECT_EQ(0u, Shader::GetScheduledPassRemovals().size());
    }
}
}
