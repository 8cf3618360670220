/*
 * Checks on a real OpenGL ES device that state values named by properties end up as GL state. The
 * test names the properties in a pass state, sets them in a material sheet, prepares the state
 * objects under key 1 and applies the pass with that key. It then reads the state back from GL.
 * The device must be set as the global one before the objects are made.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

using namespace Varnith;

namespace
{
class PassStateOnGLES : public GfxDeviceGLESTest
{
protected:
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    static GLint Integer(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    // The constant 0 is never used, because a value with a name is resolved from the sheets.
    static FloatValue Property(const char* name) { return FloatValue{ 0.0f, MakeFastPropertyName(name) }; }
};

TEST_F(PassStateOnGLES, PropertyDrivenStatesReachGL)
{
    ASSERT_NE(nullptr, CreateDevice());
    SetGfxDevice(device);
    Pass* pass = Pass::Create();
    PassState& state = pass->state;
    state.rtBlend[0].srcBlend = Property("_SrcBlend");
    state.rtBlend[0].destBlend = Property("_DstBlend");
    // A constant among the property values, so both kinds are resolved for one target.
    state.rtBlend[0].srcBlendAlpha = FloatValue{ 1.0f, -1 };
    state.rtBlend[0].colMask = Property("_ColorMask");
    state.zTest = Property("_ZTest");
    state.zWrite = Property("_ZWrite");
    state.culling = Property("_Cull");
    state.stencilOp.comp = Property("_StencilComp");
    state.stencilOp.pass = Property("_StencilOp");
    state.stencilRef = Property("_Stencil");

    ShaderPropertySheet material;
    const struct
    {
        const char* name;
        float value;
    } values[] = { { "_SrcBlend", 5.0f }, { "_DstBlend", 10.0f }, { "_ColorMask", 14.0f }, { "_ZTest", 3.0f }, { "_ZWrite", 0.0f },
        { "_Cull", 2.0f }, { "_StencilComp", 6.0f }, { "_StencilOp", 2.0f }, { "_Stencil", 5.0f } };
    for (const auto& v : values)
        material.SetFloat(MakeFastPropertyName(v.name), v.value);
    // The sheet's values are resolved here, so they must be set before this call.
    ASSERT_TRUE(state.PrepareStateObjects(1, &material, nullptr));
    ShaderPassContext context;
    // The pass has no programs, hence no vertex channels, yet its state objects are still bound.
    EXPECT_EQ(Pass::kNoVertexChannels, pass->ApplyPass(1, &material, context, nullptr, nullptr));

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GL_SRC_ALPHA, Integer(GL_BLEND_SRC_RGB));
    EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, Integer(GL_BLEND_DST_RGB));
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // 14 is binary 1110: the three color channels are written and the lowest bit, alpha, is not.
    EXPECT_EQ((std::vector<int>{ 1, 1, 1, 0 }), (std::vector<int>{ mask[0], mask[1], mask[2], mask[3] }));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(GL_EQUAL, Integer(GL_DEPTH_FUNC));
    EXPECT_EQ(GL_FALSE, Integer(GL_DEPTH_WRITEMASK));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GL_BACK, Integer(GL_CULL_FACE_MODE));
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(GL_NOTEQUAL, Integer(GL_STENCIL_FUNC));
    EXPECT_EQ(GL_REPLACE, Integer(GL_STENCIL_PASS_DEPTH_PASS));
    // With cull mode 2 the back face takes stencilOpBack, not stencilOp. That block was left at
    // its default, so its comparison stays "always".
    EXPECT_EQ(GL_ALWAYS, Integer(GL_STENCIL_BACK_FUNC));
    EXPECT_EQ(5, Integer(GL_STENCIL_REF));
    pass->Release();
}
}
