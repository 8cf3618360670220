/*
 * Runs the device state against a device from the shared fixture and compares it with what GL
 * reports or with the number of GL entry points called. The tests cover texture units with their
 * built-in samplers, program re-binding, interned state variants, render-target setup and the
 * blend barrier. Call counts build up within a test, so a later expected count includes the
 * earlier calls.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"

namespace
{
// The alias gives these tests their own suite name while they share the fixture.
typedef GfxDeviceGLESTest GlesDeviceStateTest;

TEST_F(GlesDeviceStateTest, TexturesTakeTheBuiltInSamplerOfTheirKind)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    // SetTexture touches sampler objects only when the caps report compute, so the test would mean
    // nothing without it.
    ASSERT_TRUE(GetGraphicsCaps().hasCompute);
    GlesDeviceState& state = device->GetState();
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    s_Calls.clear();
    COUNT_CALLS(device->GetFunctionTable(), glGenSamplers, 0, true)
    COUNT_CALLS(device->GetFunctionTable(), glBindTexture, 1, true)
    state.SetTexture(textures[0], GL_TEXTURE_2D, 2, 1);
    // The second unit asks for the same kind, so the sampler made for unit 2 is found in the
    // state's array and used again.
    state.SetTexture(textures[1], GL_TEXTURE_2D, 3, 1);
    EXPECT_EQ(1, CountOf("glGenSamplers")) << "one bilinear clamp sampler serves both units";
    // This is the highest unit used plus one, not the number of units bound: units 0 and 1 were
    // never touched.
    EXPECT_EQ(4, state.GetUnitsInUse());
    GLint samplers[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        // This goes round the table's cache, but the loop ends on unit 3, the unit the last
        // SetTexture left active, so the cached unit still holds for the next call.
        glActiveTexture(GL_TEXTURE2 + i);
        glGetIntegerv(GL_SAMPLER_BINDING, &samplers[i]);
    }
    EXPECT_NE(0, samplers[0]);
    EXPECT_EQ(samplers[0], samplers[1]);
    GLint filter = 0;
    glGetSamplerParameteriv(GLuint(samplers[0]), GL_TEXTURE_MAG_FILTER, &filter);
    // Kind 1 has filter 1 and wrap 1 in the built-in sampler table.
    EXPECT_EQ(GL_LINEAR, filter);

    // The same texture again binds nothing; kind 4 unbinds the sampler.
    state.SetTexture(textures[1], GL_TEXTURE_2D, 3, 1);
    EXPECT_EQ(2, CountOf("glBindTexture"));
    state.SetTexture(textures[1], GL_TEXTURE_2D, 3, kNoSamplerObject);
    glActiveTexture(GL_TEXTURE3);
    // Starting at -1 keeps a query that writes nothing from passing as "no sampler".
    GLint sampler = -1;
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    EXPECT_EQ(0, sampler);
    device->InvalidateState();
    EXPECT_EQ(0, state.GetUnitsInUse());
    glDeleteTextures(2, textures);
}

// An upload binds its texture through the function table on whichever unit
// is active; the unit's next use must bind the right texture again.
TEST_F(GlesDeviceStateTest, ATextureBoundBehindTheStateIsBoundAgainOnItsUnit)
{
    ASSERT_NE(nullptr, CreateDevice());
    GlesDeviceState& state = device->GetState();
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    state.SetTexture(textures[0], GL_TEXTURE_2D, 1, kNoSamplerObject);
    // Unit 1 is still active after SetTexture, so this replaces its texture while the state's own
    // record keeps naming the first one. Skipping the next bind on the strength of that record
    // would leave the wrong texture bound.
    device->GetFunctionTable().BindTexture(textures[1], GL_TEXTURE_2D);
    state.SetTexture(textures[0], GL_TEXTURE_2D, 1, kNoSamplerObject);
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLint(textures[0]), bound);
    glDeleteTextures(2, textures);
}

TEST_F(GlesDeviceStateTest, ProgramsAreReboundWhenTheCapsForceIt)
{
    ASSERT_NE(nullptr, CreateDevice());
    GlesDeviceState& state = device->GetState();
    const GLuint program = glCreateProgram();
    s_Calls.clear();
    COUNT_CALLS(device->GetFunctionTable(), glUseProgram, 0, false)
    state.SetProgram(program, false, 0, 0);
    state.SetProgram(program, false, 0, 0);
    // The second call finds the program in the cache and issues nothing.
    EXPECT_EQ(1, CountOf("glUseProgram"));
    GetGraphicsCaps().gles.forceProgramRebinding = true;
    // Cleared so that the check below shows the flag being set even for a program already in use.
    state.perDrawUniformsDirty = false;
    state.SetProgram(program, false, 0, 0);
    // One call from before, then a bind of program 0 and a bind of the program again: 1 + 2 = 3.
    EXPECT_EQ(3, CountOf("glUseProgram"));
    EXPECT_EQ(program, device->GetFunctionTable().GetCachedProgram());
    EXPECT_TRUE(state.perDrawUniformsDirty);
    glDeleteProgram(program);
}

TEST_F(GlesDeviceStateTest, VariantsAreInternedAndSetupsDescribeOneTarget)
{
    ASSERT_NE(nullptr, CreateDevice());
    GlesDeviceState& state = device->GetState();
    const DepthStateGLES* depth = state.CreateDepthState(GfxDepthState{ 0, 4 });
    // Comparing pointers is the point: a variant must be the very record that creating the
    // descriptor directly gives.
    EXPECT_EQ(state.CreateDepthState(GfxDepthState{ 1, 4 }), state.DepthStateWithWrite(depth, true));
    const StencilStateGLES* stencil = state.CreateStencilState(GfxStencilState{ 1, 255, 255, 0, 3, 2, 0, 0, 3, 2, 0, 0 });
    EXPECT_EQ(state.CreateStencilState(GfxStencilState{ 1, 255, 15, 0, 3, 2, 0, 0, 3, 2, 0, 0 }), state.StencilStateWithWriteMask(stencil, 15));
    const BlendStateGLES* blend = state.GetBlendState();
    EXPECT_EQ(state.GetNoColorWritesState(), state.BlendStateWithWriteMask(blend, 0));

    RenderTargetSetup setup;
    // The garbage fill exposes any field the setup function leaves untouched, such as the unused
    // colour slots.
    memset(&setup, 0xAB, sizeof(setup));
    RenderSurfaceBase* color = device->GetBackBufferColorSurface();
    RenderSurfaceBase* depthSurface = device->GetBackBufferDepthSurface();
    InitRenderTargetSetup(setup, color, depthSurface);
    EXPECT_EQ(color, setup.color[0]);
    EXPECT_EQ(nullptr, setup.color[1]);
    EXPECT_EQ(depthSurface, setup.depth);
    EXPECT_EQ(1, setup.colorCount);
    EXPECT_EQ(0, setup.mipLevel);
    EXPECT_EQ(-1, setup.cubeFace);
    InitRenderTargetSetup(setup, nullptr, depthSurface);
    EXPECT_EQ(0, setup.colorCount);
}

TEST_F(GlesDeviceStateTest, BlendBarrierOnlyForIncoherentAdvancedBlending)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    s_Calls.clear();
    COUNT_CALLS(device->GetFunctionTable(), glBlendBarrier, 0, false)
    GraphicsCaps& caps = GetGraphicsCaps();
    // Each pair is advanced blending, then its coherent form; only the first pair needs a barrier,
    // hence one call in total.
    const bool cases[][2] = { { true, false }, { true, true }, { false, false } };
    for (const auto& c : cases)
    {
        caps.hasAdvancedBlend = c[0];
        caps.hasAdvancedBlendCoherent = c[1];
        device->BlendBarrier();
    }
    EXPECT_EQ(1, CountOf("glBlendBarrier"));
}
}
