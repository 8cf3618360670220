/*
 * Renders with the blit program on a real test device and compares the pixels read back with the
 * source texels. The fixture binds a target, sets a 64 × 64 viewport and reaches the program
 * through the active framebuffer manager. MakeTexture registers a known texture under one id, the
 * tests call Create and then a draw, and ReadBack fetches the result. Further cases check restored
 * device state, the generated shader text and a forced compile failure.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Tests/Support/LogSink.h"

namespace
{
const TextureID kTexture = 5000;

// Stands in for glGetShaderiv: compile status 0 reads as failure, and log length 0 as no log.
void GL_APIENTRY AnswerZero(GLuint, GLenum, GLint* value) { *value = 0; }

class BlitProgram : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice());
        GetActiveFramebufferManager(*device).BindPendingTarget();
        device->SetViewport(RectInt{ 0, 0, 64, 64 });
    }

    void TearDown() override
    {
        // The program and the texture are deleted through the device, so this has to come before
        // the base class's TearDown.
        blit().Destroy(*device);
        device->DeleteTexture(kTexture);
        GfxDeviceGLESTest::TearDown();
    }

    BlitProgramGLES& blit() { return GetActiveFramebufferManager(*device).GetBlitProgram(); }

    // A width × height RGBA8 texture of varied texels, registered as kTexture.
    std::vector<uint8_t> MakeTexture(int width, int height)
    {
        std::vector<uint8_t> texels(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint8_t* texel = &texels[(size_t(y) * width + x) * 4];
                // Texel (1, 2) is 4, 8, 33, 252. The channels vary differently, so a flipped,
                // shifted or swizzled copy shows up, and alpha falls below 255 from the second
                // column on, which separates the two alpha indices.
                texel[0] = uint8_t(x * 4);
                texel[1] = uint8_t(y * 4);
                texel[2] = uint8_t((x * 7 + y * 13) & 0xFF);
                texel[3] = uint8_t(255 - x * 3);
            }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // Nearest filtering gives exact texels when source and viewport sizes match. It also makes
        // the texture complete with its single level, as the default minifying filter expects
        // mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Draw finds textures through their records, so storing the GL name here is what makes
        // kTexture drawable.
        GetOrCreateTextureRecordGLES(kTexture)->name = name;
        return texels;
    }

    std::vector<uint8_t> ReadBack()
    {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        // Reads from the test context's own framebuffer, the one the draws are expected to land
        // in.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(BlitProgram, DrawFullCopiesTheTextureOrWritesAlphaOne)
{
    const std::vector<uint8_t> texels = MakeTexture(64, 64);
    ASSERT_TRUE(blit().Create(*device, 1, false));
    blit().DrawFull(*device, kTexture);
    EXPECT_EQ(texels, ReadBack());

    std::vector<uint8_t> opaque = texels;
    // Byte 3 of each four is alpha; the colour bytes must still match the texture exactly.
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    ASSERT_TRUE(blit().Create(*device, 0, false));
    blit().DrawFull(*device, kTexture);
    EXPECT_EQ(opaque, ReadBack());
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(BlitProgram, ConversionFollowsTheSRGBCurveAndEachVariantIsKept)
{
    const std::vector<uint8_t> texels = MakeTexture(64, 64);
    ASSERT_TRUE(blit().Create(*device, 0, false));
    const uint32_t plain = blit().GetProgram();
    ASSERT_TRUE(blit().Create(*device, 1, true));
    const uint32_t converting = blit().GetProgram();
    EXPECT_NE(plain, converting);
    blit().DrawFull(*device, kTexture);
    const std::vector<uint8_t> pixels = ReadBack();
    int worst = 0;
    for (size_t i = 0; i < texels.size(); ++i)
    {
        const double c = texels[i] / 255.0;
        // Repeats the shader's curve in double precision, with alpha, at every fourth byte, left
        // linear. One step of difference is allowed below because the shader computes in medium
        // precision and the target rounds to 8 bits.
        const double expected = i % 4 == 3 ? c : (c < 0.00313 ? c * 12.92 : std::pow(c, 0.41666) * 1.055 - 0.055);
        worst = std::max(worst, std::abs(int(pixels[i]) - int(std::lround(expected * 255.0))));
    }
    EXPECT_LE(worst, 1);
    // The first variant is still there.
    ASSERT_TRUE(blit().Create(*device, 0, false));
    // The same name shows that the variant was reused rather than built again.
    EXPECT_EQ(plain, blit().GetProgram());
}

TEST_F(BlitProgram, DrawRectScalesTheCoordinatesAndRestoresViewportAndScissor)
{
    MakeTexture(128, 64);
    ASSERT_TRUE(blit().Create(*device, 1, false));
    const RectInt viewport{ 0, 0, 64, 64 };
    const RectInt scissor{ 1, 2, 10, 11 };
    device->SetScissorRect(scissor);
    // The texture is 128 × 64, so a 64 × 32 source gives scales 64/128 and 32/64, both 0.5, with
    // zero offset.
    blit().DrawRect(*device, 128, 64, kTexture, RectInt{ 0, 0, 64, 32 }, RectInt{ 0, 0, 32, 32 });
    GLfloat uv[4] = {};
    const GLuint program = blit().GetProgram();
    glGetUniformfv(program, glGetUniformLocation(program, "uvOffsetAndScale"), uv);
    EXPECT_EQ(0.0f, uv[0]);
    EXPECT_EQ(0.0f, uv[1]);
    EXPECT_EQ(0.5f, uv[2]);
    EXPECT_EQ(0.5f, uv[3]);
    const RectInt restored = device->GetViewport();
    EXPECT_EQ(64, restored.width);
    GLint glViewport[4] = {}, glScissor[4] = {};
    // GL is queried as well as the device, so a restore that changed only the device's recorded
    // values would fail here.
    glGetIntegerv(GL_VIEWPORT, glViewport);
    glGetIntegerv(GL_SCISSOR_BOX, glScissor);
    EXPECT_EQ((std::vector<GLint>{ viewport.x, viewport.y, viewport.width, viewport.height }), std::vector<GLint>(glViewport, glViewport + 4));
    EXPECT_EQ((std::vector<GLint>{ scissor.x, scissor.y, scissor.width, scissor.height }), std::vector<GLint>(glScissor, glScissor + 4));
    EXPECT_TRUE(device->IsScissorEnabled());
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(BlitProgram, AnUnregisteredTextureDrawsNothing)
{
    ASSERT_TRUE(blit().Create(*device, 1, false));
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear to green gives a known picture; an id without a record must leave it as it is.
    const std::vector<uint8_t> before = ReadBack();
    blit().DrawFull(*device, kTexture + 1);
    EXPECT_EQ(before, ReadBack());
}

TEST_F(BlitProgram, Level1TextsStartWithAnEmptyLineAndCompile)
{
    core::string vertex, fragment;
    BlitProgramGLES::BuildSources(1, 0, true, vertex, fragment);
    ASSERT_FALSE(fragment.empty());
    // The empty version line leaves its newline as the first character.
    EXPECT_EQ('\n', vertex.c_str()[0]);
    EXPECT_EQ('\n', fragment.c_str()[0]);
    const std::string text = fragment.c_str();
    EXPECT_NE(std::string::npos, text.find("#define FRAG_COLOR gl_FragColor"));
    EXPECT_NE(std::string::npos, text.find("#define SAMPLE_TEXTURE_2D texture2D"));
    EXPECT_NE(std::string::npos, text.find("LinearToSRGB"));
    GLFunctionTable& gl = device->GetFunctionTable();
    uint32_t vertexShader = gl.CompileShader(0, vertex.c_str());
    uint32_t fragmentShader = gl.CompileShader(4, fragment.c_str());
    EXPECT_TRUE(gl.CheckShader(vertexShader));
    EXPECT_TRUE(gl.CheckShader(fragmentShader));
    gl.DeleteShader(vertexShader);
    gl.DeleteShader(fragmentShader);
}

TEST_F(BlitProgram, AVariantThatDoesNotCompileIsRefused)
{
    LogCapture log;
    GLFunctionTable& gl = device->GetFunctionTable();
    const auto getShader = gl.glGetShaderiv;
    // The replaced entry makes both shaders look uncompiled, and Create checks both, hence the two
    // expected messages. The real function goes back right after, so that the second variant can
    // build.
    gl.glGetShaderiv = AnswerZero;
    EXPECT_FALSE(blit().Create(*device, 0, true));
    gl.glGetShaderiv = getShader;
    // No variant had been made current before the failure, so there is no program to report.
    EXPECT_EQ(0u, blit().GetProgram());
    log.ExpectMessage("GLSL compilation failed, no infolog provided", kLogTypeError);
    log.ExpectMessage("GLSL compilation failed, no infolog provided", kLogTypeError);
    // Another variant still builds.
    EXPECT_TRUE(blit().Create(*device, 0, false));
    EXPECT_NE(0u, blit().GetProgram());
}
}
