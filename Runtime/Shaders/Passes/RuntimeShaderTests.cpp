/*
 * Checks how PostLoad turns passes and tags into the choice of subshader per rendering path, the
 * render queue and the shader-wide flags, and how passes are shared between subshaders. The
 * helpers build shaders from small specs and run PostLoad once; tests that edit tags afterwards
 * run it again, because the results are stored and not worked out on reading. Tests that need
 * programs or count device calls use the PassTest fixture, the others are plain tests.
 */
#include <gtest/gtest.h>
#include <climits>
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"
#include "Runtime/Shaders/Passes/RenderQueue.h"
#include "Tests/Support/LogSink.h"

using namespace Varnith;

namespace
{
struct SubShaderSpec
{
    std::vector<const char*> lightModes; // null: no "LIGHTMODE" tag
    int32_t lod;
    const char* renderPipeline;          // null: no tag
};

// Each entry of lightModes becomes one pass in the same order, so an index in the list is also the
// pass index. The caller owns the result until it is handed to AddSubShader or destroyed.
SubShader* MakeSubShader(const SubShaderSpec& spec)
{
    SubShader* subShader = SubShader::Create();
    for (const char* mode : spec.lightModes)
        subShader->AddPass(mode != nullptr ? MakePass({ { "LIGHTMODE", mode } }) : MakePass());
    subShader->lod = spec.lod;
    if (spec.renderPipeline != nullptr)
        subShader->tags[GetShaderTagID("RenderPipeline")] = GetShaderTagID(spec.renderPipeline);
    return subShader;
}

RuntimeShader* MakeShader(const std::vector<SubShaderSpec>& specs, int32_t maximumLOD = -1)
{
    RuntimeShader* shader = RuntimeShader::Create();
    // The limit has to be in place before PostLoad, which compares each subshader's LOD with it.
    // The default of -1 means the shader has no limit of its own and the global one counts.
    shader->maximumLOD = maximumLOD;
    for (const SubShaderSpec& spec : specs)
        shader->AddSubShader(MakeSubShader(spec));
    shader->PostLoad(nullptr);
    return shader;
}

struct AnalysisCase
{
    const char* name;
    std::vector<SubShaderSpec> subShaders;
    int32_t maximumLOD;
    std::vector<int32_t> paths; // 0-5
    int32_t firstUsable;
    // The mask of subshader 0, whether or not that subshader is usable; bit n stands for path n.
    int32_t firstPathMask;
    bool hasLightingPasses;
};

TEST(RuntimeShaderAnalysis, PathsFirstUsableSubShaderAndLightingFollowThePasses)
{
    // Order matters in the expected values. With vertex-lit first, path 0 takes subshader 0 and
    // the later forward subshader is not taken for path 2; the other way round, path 2 takes
    // subshader 0 and path 0 still finds subshader 1. The LOD limit is inclusive: with a limit of
    // 200, LOD 300 is passed over and LOD 200 is chosen, so the first usable index is 1. When none
    // qualifies, every path is -1, but the first usable index stays 0 and the mask is still filled
    // in.
    const AnalysisCase cases[] = {
        { "no light modes", { { { nullptr, nullptr }, 0, nullptr } }, -1, { 0, -1, 0, -1, -1, -1 }, 0, 5, false },
        { "shadow casters only", { { { "ShadowCaster" }, 0, nullptr } }, -1, { -1, -1, -1, -1, -1, -1 }, 0, 0, false },
        { "vertex-lit then forward", { { { "Vertex" }, 0, nullptr }, { { "ForwardBase" }, 0, nullptr } }, -1, { 0, -1, -1, -1, -1, -1 }, 0, 1, true },
        { "forward then vertex-lit", { { { "ForwardBase" }, 0, nullptr }, { { "Vertex" }, 0, nullptr } }, -1, { 1, -1, 0, -1, -1, -1 }, 0, 4, true },
        { "lightmapped keeps its choice", { { { "Vertex" }, 0, nullptr }, { { "VertexLM" }, 0, nullptr } }, -1, { 0, 1, -1, -1, -1, -1 }, 0, 1, true },
        { "LOD at and above the limit", { { { "Vertex" }, 300, nullptr }, { { "ForwardBase" }, 200, nullptr } }, 200, { -1, -1, 1, -1, -1, -1 }, 1, 1, true },
        { "render-pipeline subshader skipped", { { { "Vertex" }, 0, "Custom" }, { { "ForwardBase" }, 0, nullptr } }, -1, { -1, -1, 1, -1, -1, -1 }, 1, 1, true },
        { "none qualifies", { { { "Vertex" }, 500, nullptr } }, 100, { -1, -1, -1, -1, -1, -1 }, 0, 1, true },
        { "the global limit takes every LOD", { { { "Vertex" }, INT_MAX, nullptr } }, -1, { 0, -1, -1, -1, -1, -1 }, 0, 1, true },
        { "deferred and motion vectors", { { { "Deferred", "MotionVectors", "PrepassBase" }, 0, nullptr } }, -1, { -1, -1, -1, 0, 0, 0 }, 0, 0b111000, true },
    };
    for (const AnalysisCase& c : cases)
    {
        RuntimeShader* shader = MakeShader(c.subShaders, c.maximumLOD);
        for (int32_t path = 0; path < kRenderingPathCount; ++path)
            EXPECT_EQ(c.paths[static_cast<size_t>(path)], shader->pathSubShader[path]) << c.name << " path " << path;
        EXPECT_EQ(c.firstUsable, shader->firstUsableSubShader) << c.name;
        EXPECT_EQ(c.firstPathMask, shader->subShaders[0]->pathMask) << c.name;
        EXPECT_EQ(c.hasLightingPasses, shader->hasLightingPasses) << c.name;
        RuntimeShader::Destroy(shader);
    }
}

TEST(RuntimeShaderAnalysis, TagsGiveLightModesFlagsAndShaderSettings)
{
    // A light mode that is not known makes the pass never execute, while a pass without the tag,
    // like the flagged one below, counts as always.
    Pass* unknown = MakePass({ { "LIGHTMODE", "NoSuchMode" } });
    EXPECT_EQ(kLightModeNeverExecuted, unknown->state.lightMode);
    unknown->Release();
    Pass* flagged = MakePass({ { "REQUIREOPTIONS", "softVegetation" }, { "PASSFLAGS", "OnlyDirectional" } });
    EXPECT_EQ(Pass::kSoftVegetationFlag | Pass::kOnlyDirectionalFlag, flagged->flags);
    EXPECT_EQ(kLightModeAlways, flagged->state.lightMode);
    flagged->Release();

    SubShader* shadows = MakeSubShader({ { "Vertex", "ShadowCaster", "SHADOWCASTER" }, 0, nullptr });
    shadows->tags[GetShaderTagID("FORCENOSHADOWCASTING")] = GetShaderTagID("true");
    shadows->PostLoad(nullptr);
    // Both pass 1 and pass 2 are shadow casters, as the mode is matched without regard to case;
    // the first one wins.
    EXPECT_EQ(1, shadows->shadowCasterPass);
    EXPECT_FALSE(shadows->castsShadows);
    // Only passes below validPassCount are searched. With a count of 1 just the "Vertex" pass
    // remains, so no caster is found.
    shadows->validPassCount = 1;
    EXPECT_EQ(-1, shadows->FindShadowCasterPass());
    SubShader::Destroy(shadows);

    const struct
    {
        const char* disableBatching;
        int32_t expected;
    } batching[] = { { "false", 0 }, { "true", 1 }, { "LodFading", 2 } };
    for (const auto& b : batching)
    {
        RuntimeShader* shader = MakeShader({ { { "Vertex" }, 0, nullptr } });
        shader->subShaders[0]->tags[GetShaderTagID("DisableBatching")] = GetShaderTagID(b.disableBatching);
        shader->subShaders[0]->tags[GetShaderTagID("IGNOREPROJECTOR")] = GetShaderTagID("True");
        // MakeShader already ran PostLoad before these tags existed; the second run reads them
        // into the shader's fields.
        shader->PostLoad(nullptr);
        EXPECT_EQ(b.expected, shader->disableBatching) << b.disableBatching;
        EXPECT_TRUE(shader->ignoreProjector);
        RuntimeShader::Destroy(shader);
    }
}

TEST_F(PassTest, ForwardAddShadowsComeFromTheTagOrAShadowVariant)
{
    // Without the tag, a variant with keyword bit 5, 6 or 7 is enough to turn shadows on; bit 8 is
    // not. The tag counts by its presence, since its value here is just "x".
    const struct
    {
        bool tag;
        int32_t variantBit; // -1 none
        bool expected;
    } cases[] = { { false, -1, false }, { true, -1, true }, { false, 5, true }, { false, 6, true }, { false, 7, true }, { false, 8, false } };
    for (const auto& c : cases)
    {
        Pass* pass = c.tag ? MakePass({ { "LIGHTMODE", "ForwardAdd" }, { "SHADOWSUPPORT", "x" } }) : MakePass({ { "LIGHTMODE", "ForwardAdd" } });
        // The program gets two variants, one without keywords and one with the tested bit, so the
        // result must come from looking through the variants and not just at the first.
        if (c.variantBit >= 0)
            Attach(*pass, 1, MakeProgram(1, { Keywords({}), Keywords({ c.variantBit }) }));
        SubShader* subShader = SubShader::Create();
        subShader->AddPass(pass);
        subShader->PostLoad(nullptr);
        EXPECT_TRUE(subShader->hasForwardAdd);
        EXPECT_EQ(c.expected, subShader->forwardAddShadows) << c.tag << " " << c.variantBit;
        SubShader::Destroy(subShader);
    }
}

TEST(RuntimeShaderLookups, TagsAndQueuesFallBackAsDocumented)
{
    RuntimeShader* shader = MakeShader({ { { "Vertex" }, 0, nullptr }, { { "Vertex" }, 0, nullptr } });
    const ShaderTag renderType = GetShaderTagID("RenderType");
    shader->subShaders[1]->tags[renderType] = GetShaderTagID("Opaque");
    shader->subShaders[1]->tags[GetShaderTagID("QUEUE")] = GetShaderTagID("Transparent");
    shader->PostLoad(nullptr);
    // Subshader 0 is the first usable one and lacks the tag. The open search therefore goes on to
    // subshader 1, while the currentOnly search below gives 0.
    EXPECT_EQ(GetShaderTagID("Opaque"), shader->GetTag(renderType, false));
    EXPECT_EQ(0, shader->GetTag(renderType, true));
    EXPECT_EQ(0, shader->GetTag(GetShaderTagID("NotATag"), false));
    EXPECT_EQ(2000, shader->GetSubShaderQueue(0));
    EXPECT_EQ(3000, shader->GetSubShaderQueue(1));

    // Made under the Shader label, which is the one the shader's destructor releases it with.
    shader->defaultProperties = NewWithLabel<ShaderPropertySheet>(kMemShader);
    shader->defaultProperties->SetFloat(MakeFastPropertyName("_Glossiness"), 0.5f);
    ShaderPropertySheet* sheet = shader->CreateDefaultPropertySheet(kMemTempAlloc);
    EXPECT_EQ(kMemTempAlloc, sheet->GetMemoryLabel());
    EXPECT_TRUE(sheet->HasProperty(MakeFastPropertyName("_Glossiness")));
    // The new sheet holds copies of the values and no reference to the defaults, so it is released
    // on its own, with the label it was created under.
    EXPECT_EQ(1, shader->defaultProperties->GetRefCount());
    sheet->Release(kMemTempAlloc);
    RuntimeShader::Destroy(shader);
}

TEST(RenderQueues, NamesWithOffsetsParseAndOthersAreRefused)
{
    // A queue is a known name in either case, optionally followed by a signed offset: "Overlay 5"
    // is 4000 + 5. Text after the number is ignored, so "AlphaTest+50x" is 2450 + 50 = 2500. A
    // bare number, letters run onto the name, a double sign and an offset too large for the type
    // are refused.
    const struct
    {
        const char* text;
        bool parses;
        int32_t value;
    } cases[] = {
        { "Transparent", true, 3000 }, { "geometry+1", true, 2001 }, { "Transparent-100", true, 2900 }, { "Overlay 5", true, 4005 },
        { "AlphaTest+50x", true, 2500 }, { "Geometry -10", true, 1990 }, { "Background", true, 1000 }, { "2500", false, 0 },
        { "Geometryx", false, 0 }, { "BackgroundX", false, 0 }, { "Overlay+-5", false, 0 }, { "Overlay+99999999999", false, 0 },
    };
    for (const auto& c : cases)
    {
        // A start value that no case yields, to show that a refused text leaves the output
        // untouched.
        int32_t value = -7;
        EXPECT_EQ(c.parses, ParseRenderQueue(c.text, value)) << c.text;
        EXPECT_EQ(c.parses ? c.value : -7, value) << c.text;
    }
    // Only a to z change; the bytes of the accented letter pass through as they are.
    EXPECT_EQ("ABC-Z1_é", std::string(ToUpperAscii("aBc-z1_é").c_str()));
}

TEST(RenderQueues, AnUndefinedQueueIsLoggedAndKeepsTheQueue)
{
    LogCapture log;
    RuntimeShader* shader = MakeShader({ { { "Vertex" }, 0, nullptr } });
    shader->subShaders[0]->tags[GetShaderTagID("QUEUE")] = GetShaderTagID("Later");
    shader->PostLoad(nullptr);
    log.ExpectMessage("Shader Unknown uses undefined Queue: 'Later'", kLogTypeError);
    log.ExpectMessage("Shader Unknown uses undefined Queue: 'Later'", kLogTypeError);
    // The subshader keeps -1, its mark for no queue, and the shader therefore stays at the default
    // of 2000.
    EXPECT_EQ(-1, shader->subShaders[0]->renderQueue);
    EXPECT_EQ(2000, shader->renderQueue);
    RuntimeShader::Destroy(shader);
}

TEST_F(PassTest, SharedPassesOutliveOneHolderAndProgramsEndThroughTheDevice)
{
    SubShader* first = SubShader::Create();
    Pass* pass = MakePass();
    pass->name = "Main";
    Attach(*pass, 1, MakeProgram(1, { Keywords({}), Keywords({ 40 }) }));
    first->AddPass(pass);
    first->AddPass(MakePass());

    SubShader* byName = SubShader::Create();
    first->FindPassesByName("Main", *byName);
    // Pass names are compared with case, so this second search adds nothing and the count stays at
    // 1.
    first->FindPassesByName("main", *byName);
    ASSERT_EQ(1, byName->validPassCount);
    SubShader* copy = SubShader::CreateCopy(*first);
    // One reference each for first, byName and copy. Destroying two of them leaves 1, and no
    // device call may happen before the last one goes.
    EXPECT_EQ(3, pass->refCount.load());

    SubShader::Destroy(first);
    SubShader::Destroy(copy);
    EXPECT_EQ(1, pass->refCount.load());
    EXPECT_EQ(0, device->CountCalls("DestroySubProgram"));
    // Only one of the two variants gets a GPU program, so the end of the pass shows two
    // subprograms destroyed but a single GPU program.
    pass->state.programs[1]->GetVariant(0)->CreateGpuProgram();
    SubShader::Destroy(byName);
    EXPECT_EQ(2, device->CountCalls("DestroySubProgram"));
    EXPECT_EQ(1, device->CountCalls("DestroyGpuProgram"));
}
}
