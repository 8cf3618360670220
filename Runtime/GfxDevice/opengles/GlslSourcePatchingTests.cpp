#include "Runtime/GfxDevice/opengles/GlslSourcePatching.h"
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
struct PatchCaps
{
    int32_t level;
    bool adreno, nvidia, vertexTextures, highp;
};

void InstallCaps(const PatchCaps& caps)
{
    GetGraphicsCaps() = GraphicsCaps();
    GlesCaps& gles = GetGraphicsCaps().gles;
    gles.level = caps.level;
    gles.isAdreno = caps.adreno;
    gles.isNvidia = caps.nvidia;
    gles.hasVertexTextures = caps.vertexTextures ? 1 : 0;
    gles.hasFragmentHighp = caps.highp;
}

class GlslSourcePatchingTest : public testing::Test
{
protected:
    void TearDown() override { GetGraphicsCaps() = GraphicsCaps(); }
};

struct StageCase
{
    const char* what;
    PatchCaps caps;
    const char* input;
    const char* expected;
};

const char kDirectives[] = "#version 100\n#extension GL_EXT_shadow_samplers : enable\nvarying vec2 uv;\n";

const StageCase kFragmentCases[] = {
    { "precision after the directives", { 1, false, false, true, false }, kDirectives,
        "#version 100\n#extension GL_EXT_shadow_samplers : enable\nprecision mediump float;\nvarying vec2 uv;\n" },
    { "highp where the GPU has it", { 2, false, false, true, true }, "#version 300 es\nin vec2 uv;\n", "#version 300 es\nprecision highp float;\nin vec2 uv;\n" },
    { "a precision in a comment counts", { 1, false, false, true, false }, "#version 100\n// precision highp float\nvoid main(){}\n",
        "#version 100\n// precision highp float\nvoid main(){}\n" },
    { "Adreno define before the precision", { 1, true, false, true, false }, kDirectives,
        "#version 100\n#extension GL_EXT_shadow_samplers : enable\n#define TARVO_ADRENO_ES3 1\nprecision mediump float;\nvarying vec2 uv;\n" },
    { "a define ends an empty header", { 4, false, false, true, true }, "#define X 1\nvoid main(){}\n",
        "precision highp float;\n#define X 1\nvoid main(){}\n" },
    { "desktop levels get no precision", { 12, false, false, true, true }, "#version 150\nvoid main(){}\n", "#version 150\nvoid main(){}\n" },
    { "the define follows every directive on desktop", { 12, true, false, true, true }, "  #version 150\r\n#extension GL_A : enable\n#define Y\n",
        "  #version 150\r\n#extension GL_A : enable\n#define TARVO_ADRENO_ES3 1\n#define Y\n" },
};

TEST_F(GlslSourcePatchingTest, FragmentStagesGetPrecisionAndDefineAfterTheHeader)
{
    for (const StageCase& c : kFragmentCases)
    {
        InstallCaps(c.caps);
        core::string text(c.input);
        PatchFragmentStageText(text, false);
        EXPECT_EQ(std::string(c.expected), std::string(text.c_str())) << c.what;
    }
}

const StageCase kVertexCases[] = {
    { "Adreno define after the directives", { 4, true, false, true, true }, kDirectives,
        "#version 100\n#extension GL_EXT_shadow_samplers : enable\n#define TARVO_ADRENO_ES3 1\nvarying vec2 uv;\n" },
    { "external image blanked up to its line feed", { 2, false, true, false, true },
        "#version 100\n#extension GL_OES_EGL_image_external : require\nattribute vec4 p;\n", "#version 100\n\nattribute vec4 p;\n" },
    { "external image directive at the end of the text", { 2, false, true, false, true }, "#version 100\n#extension GL_OES_EGL_image_external : require",
        "#version 100\n" },
    { "no extension directive before the name", { 2, false, true, false, true }, "#version 100\n// GL_OES_EGL_image_external\n#extension GL_B : enable\n",
        "#version 100\n// GL_OES_EGL_image_external\n#extension GL_B : enable\n" },
    { "kept where vertex textures exist", { 2, false, true, true, true }, "#extension GL_OES_EGL_image_external : require\n",
        "#extension GL_OES_EGL_image_external : require\n" },
};

TEST_F(GlslSourcePatchingTest, VertexStagesGetDefineAndLoseTheExternalImageDirective)
{
    for (const StageCase& c : kVertexCases)
    {
        InstallCaps(c.caps);
        core::string text(c.input);
        EXPECT_TRUE(PatchVertexStageText(text)) << c.what;
        EXPECT_EQ(std::string(c.expected), std::string(text.c_str())) << c.what;
    }
}

TEST_F(GlslSourcePatchingTest, VertexTexturesAreRefusedWithoutVertexTextureUnitsEvenInComments)
{
    for (const char* text : { "// tex2D here\nvoid main(){}\n", "vec4 c = texture2D(s, uv);\n" })
    {
        InstallCaps({ 1, false, false, false, false });
        LogCapture log;
        core::string source(text);
        EXPECT_FALSE(PatchVertexStageText(source));
        log.ExpectMessage("GLES20: vprog textures are used, but not supported.\n", kLogTypeError);
    }
    InstallCaps({ 1, false, false, true, false });
    core::string allowed("// tex2D here\n");
    EXPECT_TRUE(PatchVertexStageText(allowed));
}

TEST_F(GlslSourcePatchingTest, TheRetryRewritesCubeLodCallsInPlaceWithThreeConsoleLines)
{
    InstallCaps({ 12, false, false, true, true });
    const std::string input = "#version 150\nvec4 a = textureCubeLodEXT(s, d, 1.0);\nvec4 b = textureCubeGradEXT(s, d, x, y);\n";
    core::string text(input.c_str());
    ConsoleCapture console;
    PatchFragmentStageText(text, true);
    EXPECT_EQ(input.size(), text.size());
    EXPECT_EQ("#version 150\nvec4 a = textureCubeLod   (s, d, 1.0);\nvec4 b = textureCubeGradARB(s, d, x, y);\n", std::string(text.c_str()));
    ASSERT_EQ(3u, console.Lines().size());
    EXPECT_EQ("textureCubeLodEXT or textureCubeGradEXT usage detected.\n", console.Lines()[0].text);
    EXPECT_EQ("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n", console.Lines()[1].text);
    EXPECT_EQ("replacing textureCubeLodEXT->textureCubeLod and textureCubeGradEXT->textureCubeGradARB as a workaround.\n", console.Lines()[2].text);

    core::string untouched(input.c_str());
    PatchFragmentStageText(untouched, false);
    EXPECT_EQ(input, std::string(untouched.c_str()));
}
}
