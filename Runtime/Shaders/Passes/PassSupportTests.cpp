/*
 * Tests the support checks from the inside out: blend state against device features, then pass
 * kinds and missing programs, then the removal of passes and finally of subshaders. CapsScope sets
 * the global GraphicsCaps for a test and puts them back. The larger tests run tables of cases,
 * each building its own pass or subshader on the device supplied by PassTest. Warnings are
 * compared as text through ConsoleCapture.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

using namespace Varnith;

namespace
{
// Combined into one int per case. Masks such as "all & ~kSubtract" take away a single feature, so
// a refusal can only come from that one.
enum CapsBits
{
    kSeparateAlpha = 1,
    kSubtract = 2,
    kMinMax = 4,
    kLogic = 8,
    kAdvanced = 16,
    kPerTarget = 32
};

// The caps of a case on top of the defaults; restored afterwards.
class CapsScope
{
public:
    // Saves the whole struct before changing it. The six blend flags are overwritten, a missing
    // bit turning its feature off; other caps keep their values.
    explicit CapsScope(int bits) : m_Saved(GetGraphicsCaps())
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasSeparateAlphaBlend = (bits & kSeparateAlpha) != 0;
        caps.hasBlendSubtract = (bits & kSubtract) != 0;
        caps.hasBlendMinMax = (bits & kMinMax) != 0;
        caps.hasBlendLogicOps = (bits & kLogic) != 0;
        caps.hasAdvancedBlend = (bits & kAdvanced) != 0;
        caps.hasPerTargetBlend = (bits & kPerTarget) != 0;
    }
    // Puts back the whole struct, so caps a test changes directly within the scope are undone as
    // well.
    ~CapsScope() { GetGraphicsCaps() = m_Saved; }

private:
    GraphicsCaps m_Saved;
};

// A pass with vertex and fragment programs of one variant each.
Pass* MakeDrawablePass(std::initializer_list<std::pair<const char*, const char*>> tags, const char* name = "P")
{
    Pass* pass = MakePass(tags);
    pass->name = name;
    // Slot 1 holds the vertex program and slot 2 the fragment program, the two that
    // Pass::IsSupported asks for.
    Attach(*pass, 1, MakeProgram(1, { ShaderKeywordSet() }));
    Attach(*pass, 2, MakeProgram(2, { ShaderKeywordSet() }));
    return pass;
}

class PassSupport : public PassTest
{
};

// Runs each case against exactly the features it lists. Only the state is asked, so the passes
// need no programs.
TEST_F(PassSupport, TheBlendOfStateKeyZeroNeedsTheDeviceFeaturesItUses)
{
    struct Case
    {
        const char* name;
        bool separate;
        // Index of the target that gets the values below; the other targets keep their defaults.
        int target;
        // Colour factors, alpha factors, then the colour and alpha operations, handed to the state
        // as constants so that no sheet affects them.
        float src, dst, srcAlpha, dstAlpha, op, opAlpha;
        int caps;
        bool supported;
    };
    const int all = kSeparateAlpha | kSubtract | kMinMax | kLogic | kAdvanced | kPerTarget;
    // The first case shows the minimum: equal factors and operation 0 pass with no features at
    // all. The last two set subtract on target 7 of a device without it: with separate blending
    // the pass is refused, with shared blending it passes, since only target 0 is looked at.
    const Case cases[] = {
        { "plain blending", false, 0, 5, 10, 5, 10, 0, 0, 0, true },
        { "separate alpha factors without support", false, 0, 5, 10, 1, 0, 0, 0, all & ~kSeparateAlpha, false },
        { "separate alpha factors with support", false, 0, 5, 10, 1, 0, 0, 0, kSeparateAlpha, true },
        { "separate alpha operation without support", false, 0, 1, 0, 1, 0, 0, 1, kSubtract, false },
        { "subtract without support", false, 0, 1, 1, 1, 1, 1, 1, all & ~kSubtract, false },
        { "reverse subtract on alpha only", false, 0, 1, 1, 1, 1, 0, 2, all & ~kSubtract, false },
        { "subtract with support", false, 0, 1, 1, 1, 1, 2, 2, kSubtract, true },
        { "min without min/max", false, 0, 1, 1, 1, 1, 3, 3, all & ~kMinMax, false },
        { "max on alpha without min/max", false, 0, 1, 1, 1, 1, 0, 4, all & ~kMinMax, false },
        { "max with min/max", false, 0, 1, 1, 1, 1, 4, 4, kMinMax, true },
        { "first logical operation without support", false, 0, 1, 1, 1, 1, 5, 5, all & ~kLogic, false },
        { "last logical operation with support", false, 0, 1, 1, 1, 1, 20, 20, kLogic, true },
        { "logical alpha operation is not checked", false, 0, 1, 1, 1, 1, 0, 12, kSeparateAlpha, true },
        { "advanced without support", false, 0, 1, 1, 1, 1, 21, 21, all & ~kAdvanced, false },
        { "advanced with its alpha", false, 0, 1, 1, 1, 1, 35, 35, kAdvanced, true },
        { "advanced with another alpha", false, 0, 1, 1, 1, 1, 21, 0, all, false },
        { "advanced alpha unlike the colour", false, 0, 1, 1, 1, 1, 0, 21, all, false },
        { "per-target blending without support", true, 0, 1, 0, 1, 0, 0, 0, all & ~kPerTarget, false },
        { "per-target blending checks the last target", true, 7, 1, 1, 1, 1, 1, 1, all & ~kSubtract, false },
        { "shared blending checks only target 0", false, 7, 1, 1, 1, 1, 1, 1, all & ~kSubtract, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Lives for one iteration, so the caps are back before the next case saves them.
        CapsScope caps(c.caps);
        Pass* pass = Pass::Create();
        pass->state.separateBlend = c.separate;
        RenderTargetBlend& target = pass->state.rtBlend[c.target];
        target.srcBlend = Constant(c.src);
        target.destBlend = Constant(c.dst);
        target.srcBlendAlpha = Constant(c.srcAlpha);
        target.destBlendAlpha = Constant(c.dstAlpha);
        target.blendOp = Constant(c.op);
        target.blendOpAlpha = Constant(c.opAlpha);
        EXPECT_EQ(c.supported, pass->state.IsSupportedByDevice());
        // The flag overrides the device check: even a case that was supported is refused now.
        pass->state.unsupported = true;
        EXPECT_FALSE(pass->state.IsSupportedByDevice());
        pass->Release();
    }
}

// Goes through the ways a pass is decided before its blend state matters.
TEST_F(PassSupport, PassKindsAndMissingProgramsDecideSupport)
{
    CapsScope caps(kSeparateAlpha);
    Pass* grab = MakePass();
    grab->kind = Pass::kGrab;
    // Relies on npotRenderTextureSupport being 0 at the start.
    EXPECT_FALSE(grab->IsSupported("S"));
    // Set directly, not through CapsScope, which still restores it at the end of the test.
    GetGraphicsCaps().npotRenderTextureSupport = 1;
    EXPECT_TRUE(grab->IsSupported("S"));
    // The kind is checked first, so the render texture support no longer helps.
    grab->kind = Pass::kUnbuilt;
    EXPECT_FALSE(grab->IsSupported("S"));
    grab->Release();

    Pass* noFragment = MakePass();
    noFragment->name = "Base";
    // Only the vertex stage is filled, so the check gets past it and stops at the fragment
    // program.
    Attach(*noFragment, 1, MakeProgram(1, { ShaderKeywordSet() }));
    ConsoleCapture console;
    EXPECT_FALSE(noFragment->IsSupported("S"));
    EXPECT_EQ("WARNING: Shader Unsupported: 'S' - Pass 'Base' has no fragment shader\n", console.Text());
    // The warning comes from two print calls, and the prefix is an entry of its own.
    ASSERT_EQ(2u, console.Lines().size());
    EXPECT_EQ("WARNING: Shader ", console.Lines()[0].text);
    noFragment->Release();
}

// Passes are named "P0", "P1" and so on by their place in lightModes, and the kept list uses these
// names.
struct RemovalCase
{
    const char* name;
    std::vector<const char*> lightModes; // null: no "LIGHTMODE" tag
    int unsupported;                     // index of the unsupported pass
    bool drawable;                       // false: the unsupported pass has no vertex program
    bool result;
    std::vector<std::string> kept; // pass names
    // Position in the shortened list, -1 for none; compared only if the subshader survives.
    int32_t shadowCasterPass;
    // The exact text expected; empty means nothing may be printed.
    std::string console;
};

// Covers what else goes when one pass is lost: passes of the same mode or path, or the subshader
// itself.
TEST_F(PassSupport, UnsupportedPassesTakeTheirLightModeOrPathOrTheSubShader)
{
    // In the first case P1, ForwardAdd, is lost and ForwardBase shares its path, so only the
    // shadow caster stays and its index drops from 2 to 0. In the last, PrepassBase takes
    // PrepassFinal along while ForwardBase, on another path, remains.
    const RemovalCase cases[] = {
        { "forward add lost takes forward base", { "ForwardBase", "ForwardAdd", "ShadowCaster" }, 1, true, true, { "P2" }, 0, "" },
        { "no light mode drops the subshader silently", { "ForwardBase", nullptr }, 1, true, false, { "P0", "P1" }, -1, "" },
        { "vertex-lit drops the subshader", { "Vertex", "ShadowCaster" }, 0, true, false, { "P0", "P1" }, 1, "" },
        { "no vertex program and nothing left", { "ForwardBase" }, 0, false, false, {}, -1,
            "WARNING: Shader Unsupported: 'S' - Pass 'P0' has no vertex shader\nWARNING: Shader Unsupported: 'S' - All passes removed\n" },
        { "another path survives", { "ShadowCaster", "ForwardBase", "PrepassBase", "PrepassFinal" }, 2, true, true, { "P0", "P1" }, 0, "" },
    };
    for (const RemovalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SubShader* subShader = SubShader::Create();
        for (size_t i = 0; i < c.lightModes.size(); ++i)
        {
            const std::string name = "P" + std::to_string(i);
            Pass* pass;
            // Without programs the pass is refused for its missing vertex program, which prints a
            // warning; the flag set below would refuse it silently.
            if (static_cast<int>(i) == c.unsupported && !c.drawable)
            {
                pass = c.lightModes[i] != nullptr ? MakePass({ { "LIGHTMODE", c.lightModes[i] } }) : MakePass();
                pass->name = name.c_str();
            }
            else
                pass = c.lightModes[i] != nullptr ? MakeDrawablePass({ { "LIGHTMODE", c.lightModes[i] } }, name.c_str()) : MakeDrawablePass({}, name.c_str());
            pass->state.unsupported = static_cast<int>(i) == c.unsupported;
            subShader->AddPass(pass);
        }
        subShader->PostLoad(nullptr);
        // Starts after the subshader is built, so only output of the removal is compared.
        ConsoleCapture console;
        EXPECT_EQ(c.result, subShader->RemoveUnsupportedPasses("S"));
        EXPECT_EQ(c.console, console.Text());
        std::vector<std::string> kept;
        for (Pass* pass : subShader->passes)
            kept.push_back(pass->name.c_str());
        // Checked for failed subshaders too: an early return leaves both passes in place, while a
        // subshader that loses its last pass ends up empty.
        EXPECT_EQ(c.kept, kept);
        if (c.result)
        {
            EXPECT_EQ(c.shadowCasterPass, subShader->shadowCasterPass);
        }
        SubShader::Destroy(subShader);
    }
}

// The middle one of three subshaders is removed, so both the shift of the later one and the
// untouched earlier one are seen.
TEST_F(PassSupport, UnsupportedSubShadersLeaveTheOthersInOrder)
{
    RuntimeShader* shader = RuntimeShader::Create();
    shader->name = "S";
    for (int i = 0; i < 3; ++i)
    {
        SubShader* subShader = SubShader::Create();
        Pass* pass = MakeDrawablePass({});
        pass->state.unsupported = i == 1;
        subShader->AddPass(pass);
        // Serves as a label here, to tell the subshaders apart after the removal.
        subShader->lod = i;
        shader->AddSubShader(subShader);
    }
    shader->RemoveUnsupportedSubShaders();
    ASSERT_EQ(2u, shader->subShaders.size());
    EXPECT_EQ(0, shader->subShaders[0]->lod);
    EXPECT_EQ(2, shader->subShaders[1]->lod);
    // The list only holds subshaders during the call; they are destroyed and the list is cleared
    // before it returns.
    EXPECT_TRUE(shader->removedSubShaders.empty());
    RuntimeShader::Destroy(shader);
}
}
