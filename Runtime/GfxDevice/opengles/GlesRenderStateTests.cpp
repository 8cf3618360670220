/*
 * Drives the GLES device's blend, depth, stencil, raster, winding, viewport and scissor state and
 * checks what reaches GL. Tests create state objects from descriptors, set them on the device,
 * then read the result back from GL or from the device's own record of its state. Where the number
 * of GL calls matters, COUNT_CALLS hooks entries of the function table and s_Calls collects the
 * names. The hooks go in after the first states are set, so that only the change under test is
 * counted.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Gives every render-target slot the same description, so changing one field in a test changes it
// for all targets. A difference between targets is made by editing one slot of the result.
GfxBlendState UniformBlend(GfxRenderTargetBlendState target, uint32_t flags = 0)
{
    GfxBlendState blend = {};
    for (GfxRenderTargetBlendState& slot : blend.targets)
        slot = target;
    blend.flags = flags;
    return blend;
}

const GfxRenderTargetBlendState kAlphaBlend{ 15, 5, 10, 1, 10, 0, 0, 0 };

class GlesRenderState : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice());
        // Several tests compare the whole of s_Calls, so each has to start with it empty.
        s_Calls.clear();
    }

    // Asks GL itself rather than the device's cache, so a test sees the value that really arrived.
    GLint Integer(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
};

TEST_F(GlesRenderState, EqualDescriptorsGiveOneHandleOfEachKind)
{
    const GfxBlendState blend = UniformBlend(kAlphaBlend);
    GfxBlendState other = blend;
    // Only slot 3 differs, and only in one alpha factor, so a comparison that stopped at the first
    // target would wrongly share the handle.
    other.targets[3].destinationAlpha = 0;
    EXPECT_EQ(device->CreateBlendState(blend), device->CreateBlendState(blend));
    EXPECT_NE(device->CreateBlendState(blend), device->CreateBlendState(other));
    EXPECT_EQ(device->CreateDepthState(GfxDepthState{ 1, 4 }), device->CreateDepthState(GfxDepthState{ 1, 4 }));
    EXPECT_NE(device->CreateDepthState(GfxDepthState{ 1, 4 }), device->CreateDepthState(GfxDepthState{ 0, 4 }));
    const GfxStencilState stencil{ 1, 255, 15, 0, 3, 2, 0, 0, 8, 0, 0, 0 };
    GfxStencilState otherStencil = stencil;
    // A back-face field alone must be enough to tell two stencil states apart.
    otherStencil.backFail = 5;
    EXPECT_EQ(device->CreateStencilState(stencil), device->CreateStencilState(stencil));
    EXPECT_NE(device->CreateStencilState(stencil), device->CreateStencilState(otherStencil));
    EXPECT_EQ(device->CreateRasterState(GfxRasterState{ 1, 2, 0.5f }), device->CreateRasterState(GfxRasterState{ 1, 2, 0.5f }));
    EXPECT_NE(device->CreateRasterState(GfxRasterState{ 1, 2, 0.5f }), device->CreateRasterState(GfxRasterState{ 1, 2, 0.25f }));
    // The reserved byte takes no part.
    GfxBlendState padded = blend;
    padded.targets[0].reserved = 7;
    EXPECT_EQ(device->CreateBlendState(blend), device->CreateBlendState(padded));
}

TEST_F(GlesRenderState, DescriptorValuesOutsideTheirTablesAreRefused)
{
    LogCapture log(LogCapture::kAllowErrors);
    GfxRenderTargetBlendState factor = kAlphaBlend;
    // The factor 10 in kAlphaBlend is accepted, while 11 is refused.
    factor.sourceColor = 11;
    GfxRenderTargetBlendState operation = kAlphaBlend;
    // Operation 9 is refused although the larger value 21 is accepted in the advanced equation
    // test, so a check against the highest operation alone would not do.
    operation.colorOperation = 9;
    EXPECT_EQ(nullptr, device->CreateBlendState(UniformBlend(factor)));
    EXPECT_EQ(nullptr, device->CreateBlendState(UniformBlend(operation)));
    // The targets are valid here; the flags value 4 is the sole reason for the refusal.
    EXPECT_EQ(nullptr, device->CreateBlendState(UniformBlend(kAlphaBlend, 4)));
    EXPECT_EQ(nullptr, device->CreateDepthState(GfxDepthState{ 1, 9 }));
    EXPECT_EQ(nullptr, device->CreateStencilState(GfxStencilState{ 1, 255, 255, 0, 8, 8, 0, 0, 8, 0, 0, 0 }));
    EXPECT_EQ(nullptr, device->CreateRasterState(GfxRasterState{ 3, 0, 0.0f }));
    // Six refused descriptors give one message each, so a refusal neither passes silently nor
    // reports twice.
    EXPECT_EQ(6u, log.GetMessages().size());
    // Setting a refused (null) state changes nothing.
    const BlendStateGLES* before = device->GetState().GetBlendState();
    device->SetBlendState(nullptr);
    EXPECT_EQ(before, device->GetState().GetBlendState());
}

TEST_F(GlesRenderState, AbsentColourWritesAndAbsentDepthSubstituteTheirStates)
{
    GfxRenderTargetBlendState noWrites = kAlphaBlend;
    noWrites.writeMask = 0;
    // The descriptor still asks for alpha blending, but with a write mask of 0 in all slots the
    // device sets its own no-colour-writes state, which leaves GL_BLEND off.
    device->SetBlendState(device->CreateBlendState(UniformBlend(noWrites)));
    EXPECT_EQ(device->GetState().GetNoColorWritesState(), device->GetState().GetBlendState());
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    const DeviceDepthState* less = device->CreateDepthState(GfxDepthState{ 1, 2 });
    device->SetDepthState(less);
    EXPECT_EQ(GL_LESS, Integer(GL_DEPTH_FUNC));
    EXPECT_EQ(GL_TRUE, Integer(GL_DEPTH_WRITEMASK));
    // Marks the default depth surface as absent after the depth state has already been applied.
    GetActiveFramebufferManager(*device).GetDefaultDepth().flags |= RenderSurfaceGLES::kNoneSurfaceFlag;
    // This is the same handle as before, yet the outcome must differ: the choice depends on the
    // current depth surface too, so an unchanged handle is not enough to skip the work.
    device->SetDepthState(less);
    EXPECT_EQ(device->GetState().GetNoDepthState(), device->GetState().GetDepthState());
    EXPECT_EQ(GL_ALWAYS, Integer(GL_DEPTH_FUNC));
    EXPECT_EQ(GL_FALSE, Integer(GL_DEPTH_WRITEMASK));
}

TEST_F(GlesRenderState, GlobalBiasIsAddedAsAFloatAndTruncated)
{
    // The global bias is set first, so it is already in force when the raster state arrives.
    device->SetGlobalDepthBias(1.5f, 0.25f);
    device->SetRasterState(device->CreateRasterState(GfxRasterState{ 2, 2, 1.0f }));
    GLfloat units = 0.0f, factor = 0.0f;
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    // The units are 2 + 1.5 = 3.5, truncated to 3 where rounding would give 4. The slope factor
    // stays a float: 1.0 + 0.25 = 1.25.
    EXPECT_EQ(3.0f, units);
    EXPECT_EQ(1.25f, factor);
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    // The biased state is the very object that a descriptor with the summed values yields, so
    // combined states share the same store as those created directly. The cast only lets the two
    // pointer types be compared.
    EXPECT_EQ(device->CreateRasterState(GfxRasterState{ 2, 3, 1.25f }), reinterpret_cast<const DeviceRasterState*>(device->GetState().GetRasterState()));
}

TEST_F(GlesRenderState, CullOverrideReappliesOnlyWhenItChanges)
{
    device->SetGlobalDepthBias(1.0f, 0.0f);
    device->SetRasterState(device->CreateRasterState(GfxRasterState{ 2, 2, 0.0f }));
    GLFunctionTable& gl = device->GetFunctionTable();
    // Counting starts once the raster state is applied, so its own GL calls stay out of the lists
    // compared below.
    COUNT_CALLS(gl, glCullFace, 0, true)
    COUNT_CALLS(gl, glEnable, 1, true)
    COUNT_CALLS(gl, glDisable, 2, true)
    COUNT_CALLS(gl, glPolygonOffset, 3, true)
    device->SetCullOverride(-1);
    EXPECT_TRUE(s_Calls.empty());
    // Culling is already enabled and the summed bias is unchanged, so the face is the one thing
    // left to send.
    device->SetCullOverride(1);
    EXPECT_EQ(std::vector<std::string>{ "glCullFace" }, s_Calls);
    EXPECT_EQ(GL_FRONT, Integer(GL_CULL_FACE_MODE));
    // Both biases are kept, the global one added once.
    const GfxRasterState& applied = device->GetState().GetRasterState()->source;
    EXPECT_EQ(1, applied.cullMode);
    // The state's 2 plus the global 1 makes 3. Adding the global bias again to the already biased
    // state would give 4.
    EXPECT_EQ(3, applied.depthBias);
    s_Calls.clear();
    // Repeating the override 1 must add no call, so the single glDisable below comes from the
    // change to 0.
    device->SetCullOverride(1);
    device->SetCullOverride(0);
    EXPECT_EQ(std::vector<std::string>{ "glDisable" }, s_Calls);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(GlesRenderState, ANewStencilReferenceReappliesTheFunctions)
{
    const DeviceStencilState* stencil = device->CreateStencilState(GfxStencilState{ 1, 255, 255, 0, 3, 2, 0, 0, 3, 2, 0, 0 });
    device->SetStencilState(stencil, 1);
    COUNT_CALLS(device->GetFunctionTable(), glStencilFuncSeparate, 0, true)
    device->SetStencilState(stencil, 1);
    EXPECT_EQ(0, CountOf("glStencilFuncSeparate"));
    // The reference is passed beside the state and is no part of the descriptor, so the same
    // handle with a new reference has to be applied again: one call for front faces and one for
    // back faces.
    device->SetStencilState(stencil, 7);
    EXPECT_EQ(2, CountOf("glStencilFuncSeparate"));
    EXPECT_EQ(7, Integer(GL_STENCIL_REF));
    EXPECT_EQ(7, Integer(GL_STENCIL_BACK_REF));
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(GlesRenderState, OneChangedFactorMakesOneBlendFuncCall)
{
    device->SetBlendState(device->CreateBlendState(UniformBlend(kAlphaBlend)));
    GLFunctionTable& gl = device->GetFunctionTable();
    COUNT_CALLS(gl, glBlendFuncSeparate, 0, true)
    COUNT_CALLS(gl, glBlendEquationSeparate, 1, true)
    COUNT_CALLS(gl, glColorMask, 2, true)
    COUNT_CALLS(gl, glEnable, 3, true)
    GfxRenderTargetBlendState additive = kAlphaBlend;
    // Equations, write mask and the blend enable stay as they were, so sending any of them again
    // would show up in s_Calls.
    additive.destinationColor = 1;
    device->SetBlendState(device->CreateBlendState(UniformBlend(additive)));
    EXPECT_EQ(std::vector<std::string>{ "glBlendFuncSeparate" }, s_Calls);
    EXPECT_EQ(GL_ONE, Integer(GL_BLEND_DST_RGB));
    s_Calls.clear();
    // An equal descriptor returns the handle that is already set, so nothing is left to send.
    device->SetBlendState(device->CreateBlendState(UniformBlend(additive)));
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(GlesRenderState, AdvancedEquationsWithoutSupportKeepThePreviousOne)
{
    GfxRenderTargetBlendState subtract = kAlphaBlend;
    subtract.colorOperation = 1;
    subtract.alphaOperation = 1;
    device->SetBlendState(device->CreateBlendState(UniformBlend(subtract)));
    ASSERT_EQ(GL_FUNC_SUBTRACT, Integer(GL_BLEND_EQUATION_RGB));
    GfxRenderTargetBlendState multiply = kAlphaBlend;
    multiply.colorOperation = 21;
    for (bool supported : { false, true })
    {
        // Both passes use equal descriptors and therefore the same handles. A choice fixed when
        // the multiply state was first created would fail the second pass.
        GetGraphicsCaps().hasAdvancedBlend = supported;
        // Puts the subtract equation back before each pass, so that the equation to be kept is
        // known.
        device->SetBlendState(device->CreateBlendState(UniformBlend(subtract)));
        device->SetBlendState(device->CreateBlendState(UniformBlend(multiply)));
        EXPECT_EQ(supported ? GL_MULTIPLY_KHR : GL_FUNC_SUBTRACT, Integer(GL_BLEND_EQUATION_RGB)) << supported;
    }
}

TEST_F(GlesRenderState, WindingViewportScissorAndSRGBWrite)
{
    GLFunctionTable& gl = device->GetFunctionTable();
    COUNT_CALLS(gl, glFrontFace, 0, true)
    COUNT_CALLS(gl, glViewport, 1, true)
    COUNT_CALLS(gl, glScissor, 2, true)
    device->SetMirroredWinding(true);
    EXPECT_EQ(GL_CCW, Integer(GL_FRONT_FACE));
    // The user flip cancels the mirrored winding, which turns the front face back to clockwise.
    // The repeated call makes no GL call, hence a count of 2 and not 3.
    device->SetUserWindingFlip(true);
    device->SetUserWindingFlip(true);
    EXPECT_EQ(GL_CW, Integer(GL_FRONT_FACE));
    EXPECT_EQ(2, CountOf("glFrontFace"));
    // Invalidation resets GL to clockwise and the user flip to off, then
    // always sets the winding of the mirrored transform.
    device->InvalidateState();
    EXPECT_EQ(GL_CCW, Integer(GL_FRONT_FACE));

    // A pending bind holds viewport and scissor back until it happens.
    const RectInt viewport{ 1, 2, 30, 40 };
    device->SetViewport(viewport);
    device->SetScissorRect(RectInt{ 3, 4, 5, 6 });
    EXPECT_EQ(0, CountOf("glViewport"));
    GetActiveFramebufferManager(*device).BindPendingTarget();
    EXPECT_EQ(1, CountOf("glViewport"));
    EXPECT_EQ(1, CountOf("glScissor"));
    // The same rectangle again is filtered out, while the different one below goes straight to GL
    // because no bind is pending any more.
    device->SetViewport(viewport);
    EXPECT_EQ(1, CountOf("glViewport"));
    device->SetViewport(RectInt{ 0, 0, 64, 64 });
    EXPECT_EQ(2, CountOf("glViewport"));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    device->DisableScissor();
    EXPECT_FALSE(device->IsScissorEnabled());
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    device->SetSRGBWrite(true);
    EXPECT_FALSE(device->GetSRGBWrite());
}
}
