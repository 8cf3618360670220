/*
 * Checks that the function table's state cache drops redundant GL calls without letting its record
 * drift from the real state. Slots of the table are swapped for functions that count or record
 * calls, while other cases query the live headless context directly. Cases that need the cache on
 * call Reset first, and those that count calls do so before installing the counters, so set-up
 * traffic stays out of the totals. The recording vectors are globals that outlive a case and must
 * be cleared before they are compared.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// Enables and disables land in the same list, so it shows which capabilities were touched and in
// what order, but not in which direction.
std::vector<GLenum> s_Toggled;
void GL_APIENTRY RecordEnable(GLenum cap) { s_Toggled.push_back(cap); }
void GL_APIENTRY RecordDisable(GLenum cap) { s_Toggled.push_back(cap); }
// Shared by the framebuffer and vertex array recorders. SetUp does not clear it, so the case that
// uses it does.
std::vector<GLuint> s_BoundNames;
void GL_APIENTRY RecordBindFramebuffer(GLenum, GLuint name) { s_BoundNames.push_back(name); }
void GL_APIENTRY RecordBindVertexArray(GLuint name) { s_BoundNames.push_back(name); }

class GLStateCache : public HeadlessGLTableTest
{
protected:
    void SetUp() override
    {
        // The base creates the table on the live context, so it runs before anything in a case
        // touches a slot.
        HeadlessGLTableTest::SetUp();
        s_Calls.clear();
        s_Toggled.clear();
    }
};

TEST_F(GLStateCache, RepeatedStateMakesNoGLCall)
{
    // Reset switches the cache on; on a freshly initialised table IsCacheEnabled is still false,
    // as the next case asserts.
    table.Reset(context.GetDefaults());
    GLuint texture = 0, sampler = 0, buffer = 0;
    table.glGenTextures(1, &texture);
    table.glGenSamplers(1, &sampler);
    table.glGenBuffers(1, &buffer);
    const GLContextObject vertexArray = table.CreateVertexArray();
    // Program 7 is not created here, so glUseProgram is counted but not forwarded: the real call
    // would raise an error and fail the glGetError check at the end. The others forward, because
    // they get real objects or plain state.
    COUNT_CALLS(table, glUseProgram, 0, false)
    COUNT_CALLS(table, glActiveTexture, 1, true)
    COUNT_CALLS(table, glBindTexture, 2, true)
    COUNT_CALLS(table, glBindSampler, 3, true)
    COUNT_CALLS(table, glBindBuffer, 4, true)
    COUNT_CALLS(table, glBindVertexArray, 5, true)
    COUNT_CALLS(table, glEnable, 6, true)
    COUNT_CALLS(table, glStencilFuncSeparate, 7, true)
    COUNT_CALLS(table, glBindBufferBase, 8, true)
    GLFunctionTable::StencilState stencil = { true, 0xFF, 0xFF, GL_LESS, GL_KEEP, GL_KEEP, GL_KEEP, GL_LESS, GL_KEEP, GL_KEEP, GL_KEEP };
    // The first pass has to reach GL and the second has to add nothing, so a count of 1 proves
    // both halves; 0 would mean the state was never set.
    for (int pass = 0; pass < 2; ++pass)
    {
        table.UseProgram(7, false);
        table.SetActiveTexture(3);
        table.BindTexture(texture, GL_TEXTURE_2D);
        table.BindSampler(2, sampler);
        table.BindBuffer(kGLBufferArray, buffer);
        table.BindUniformBuffer(1, buffer);
        table.BindVertexArray(vertexArray);
        table.Enable(13);
        table.SetStencil(&stencil, 1);
    }
    for (const char* name : { "glUseProgram", "glActiveTexture", "glBindTexture", "glBindSampler", "glBindBuffer",
             "glBindVertexArray", "glBindBufferBase" })
        EXPECT_EQ(1, CountOf(name)) << name;
    EXPECT_EQ(2, CountOf("glEnable")); // the scissor test, and the stencil test once
    EXPECT_EQ(2, CountOf("glStencilFuncSeparate")); // front and back, once
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GLStateCache, FramebuffersSkipWhateverTheFlagAndForeignNamesAreInvalid)
{
    // No Reset here: the flag is off, and the repeated framebuffer bind below must be skipped all
    // the same.
    ASSERT_FALSE(table.IsCacheEnabled());
    s_BoundNames.clear();
    // The recorder does not forward, so the invalid name 0xFFFFFFFF never reaches the driver and
    // made-up names will do.
    table.glBindFramebuffer = RecordBindFramebuffer;
    const uint64_t current = GetCurrentContextHandle();
    table.BindFramebuffer(0, GLContextObject{ 0, current });
    table.BindFramebuffer(0, GLContextObject{ 0, current });
    EXPECT_EQ((std::vector<GLuint>{ 0 }), s_BoundNames);
    // A name of another context is bound as one GL never gave out.
    table.BindFramebuffer(0, GLContextObject{ context.GetFramebuffer(), current + 1 });
    // The right context after the foreign one must get through: the failed match may not leave
    // this framebuffer recorded as bound.
    table.BindFramebuffer(0, GLContextObject{ context.GetFramebuffer(), current });
    EXPECT_EQ((std::vector<GLuint>{ 0, 0xFFFFFFFFu, context.GetFramebuffer() }), s_BoundNames);
    s_BoundNames.clear();
    table.glBindVertexArray = RecordBindVertexArray;
    table.BindVertexArray(GLContextObject{ 7, current + 1 });
    // The same number 7 gives 0xFFFFFFFF or 7 depending only on the context handle stored beside
    // it.
    table.BindVertexArray(GLContextObject{ 7, current });
    EXPECT_EQ((std::vector<GLuint>{ 0xFFFFFFFFu, 7 }), s_BoundNames);
}

TEST_F(GLStateCache, DrawsClearAndClipDistances)
{
    table.Reset(context.GetDefaults());
    // None of these forward, so the draws need no program, buffers or vertex array, and the clears
    // leave the framebuffer alone.
    COUNT_CALLS(table, glDrawElements, 0, false)
    COUNT_CALLS(table, glDrawElementsBaseVertex, 1, false)
    COUNT_CALLS(table, glColorMask, 2, false)
    COUNT_CALLS(table, glClear, 3, false)
    COUNT_CALLS(table, glClearColor, 4, false)
    COUNT_CALLS(table, glClearDepthf, 5, false)
    GlesCaps& gles = GetGraphicsCaps().gles;
    gles.hasBaseVertex = false;
    table.DrawElements(0, 0, 3, 3, 1);
    EXPECT_EQ(1, CountOf("glDrawElements"));
    EXPECT_EQ(0, CountOf("glDrawElementsBaseVertex"));
    // The caps are global and read at the time of the call, so flipping one changes the path of
    // the next draw. TearDown puts them back.
    gles.hasBaseVertex = true;
    table.DrawElements(0, 0, 3, 3, 1);
    EXPECT_EQ(1, CountOf("glDrawElementsBaseVertex"));
    // Quads have no GL mode: the marker never reaches GL.
    table.DrawElements(2, 0, 6, 0, 1);
    // Still the 1 from the first draw; neither later draw added to it.
    EXPECT_EQ(1, CountOf("glDrawElements"));

    s_Calls.clear();
    const float color[4] = { 0, 0, 0, 1 };
    table.Clear(GL_COLOR_BUFFER_BIT, color, true, 0, 1.0f);
    // glClear obeys the colour mask, so the mask is set before the clear and set again after it.
    EXPECT_EQ((std::vector<std::string>{ "glColorMask", "glClearColor", "glClear", "glColorMask" }), s_Calls);
    s_Calls.clear();
    // An empty mask must make no call at all: the list below holds just the two calls of the depth
    // clear.
    table.Clear(0, color, true, 0, 1.0f);
    table.Clear(GL_DEPTH_BUFFER_BIT, color, false, 0, 0.5f);
    EXPECT_EQ((std::vector<std::string>{ "glClearDepthf", "glClear" }), s_Calls);

    gles.hasClipDistances = true;
    table.glEnable = RecordEnable;
    table.glDisable = RecordDisable;
    table.SetClipDistances(0b101);
    // Drops what the first mask recorded, leaving the difference: 0b101 to 0b011 changes bits 1
    // and 2, hence 0x3001 and 0x3002, while bit 0 stays on and is not sent again.
    s_Toggled.clear();
    table.SetClipDistances(0b011);
    EXPECT_EQ((std::vector<GLenum>{ 0x3001, 0x3002 }), s_Toggled);
    EXPECT_EQ(0b011u, table.GetClipDistanceMask());
}

TEST_F(GLStateCache, ResetBringsGLToItsDefaults)
{
    // These go straight to GL behind the cache's back, so Reset passes only if it writes the real
    // state instead of trusting its own record.
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LESS);
    glActiveTexture(GL_TEXTURE5);
    table.Reset(context.GetDefaults());
    EXPECT_TRUE(table.IsCacheEnabled());
    const auto integer = [](GLenum name) {
        // A failed query leaves the value untouched, and -1 matches none of the expected results.
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    };
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(GL_ALWAYS, integer(GL_DEPTH_FUNC));
    EXPECT_EQ(GL_FALSE, integer(GL_DEPTH_WRITEMASK));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GL_BACK, integer(GL_CULL_FACE_MODE));
    EXPECT_EQ(GL_CW, integer(GL_FRONT_FACE));
    EXPECT_EQ(GL_TEXTURE0, integer(GL_ACTIVE_TEXTURE));
    for (int unit = 0; unit < GetGraphicsCaps().maxTextureUnits; ++unit)
    {
        // GL_TEXTURE_BINDING_2D reports the active unit only, so each unit is selected in turn.
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_EQ(0, integer(GL_TEXTURE_BINDING_2D)) << unit;
    }
    // Puts GL back on unit 0, where the table still believes it is.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(1, integer(GL_PACK_ALIGNMENT));
    EXPECT_EQ(1, integer(GL_UNPACK_ALIGNMENT));
    // The two defaults differ, the context's own framebuffer for drawing and 0 for reading, so
    // mixing them up would show.
    EXPECT_EQ(static_cast<GLint>(context.GetFramebuffer()), integer(GL_DRAW_FRAMEBUFFER_BINDING));
    EXPECT_EQ(0, integer(GL_READ_FRAMEBUFFER_BINDING));
    EXPECT_EQ(0, table.GetActiveTextureUnit());
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GLStateCache, DeletingABufferUnbindsItEverywhere)
{
    table.Reset(context.GetDefaults());
    GLuint buffer = 0;
    table.glGenBuffers(1, &buffer);
    // Leaves the buffer bound to GL_ARRAY_BUFFER, which the first ASSERT below confirms before the
    // deletion is tested.
    table.SetVertexAttribute(0, buffer, 0, 4, 0, 16, 0);
    table.BindUniformBuffer(5, buffer);
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    ASSERT_EQ(static_cast<GLint>(buffer), bound);
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 5, &bound);
    ASSERT_EQ(static_cast<GLint>(buffer), bound);
    // DeleteBuffer overwrites the name it is given, so it gets a copy and the original stays
    // usable for glIsBuffer.
    uint32_t name = buffer;
    table.DeleteBuffer(name);
    EXPECT_EQ(0xFFFFFFFFu, name);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(0, bound);
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 5, &bound);
    EXPECT_EQ(0, bound);
    // The cache must forget the name too: GL may hand it out again, and a stale entry would make
    // the bind of the new buffer look redundant.
    EXPECT_EQ(0u, table.GetCachedBuffer(kGLBufferArray));
    EXPECT_EQ(0u, table.GetCachedUniformBuffer(5));
    EXPECT_FALSE(glIsBuffer(buffer));
    uint32_t none = 0;
    table.DeleteBuffer(none);
    EXPECT_EQ(0u, none);
}
}

namespace
{
TEST_F(GLStateCache, BufferDataThroughTheCachedBinds)
{
    table.Reset(context.GetDefaults());
    const uint8_t initial[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    uint32_t source = table.CreateBuffer(kGLBufferArray, sizeof(initial), initial, GL_STATIC_DRAW);
    const uint8_t patch[2] = { 9, 9 };
    // Overwrites bytes 2 and 3, turning 3, 4 into 9, 9; the copy below must carry the patched
    // contents.
    table.BufferSubData(source, kGLBufferArray, 2, sizeof(patch), patch);
    uint32_t destination = table.CreateBuffer(kGLBufferArray, 8, nullptr, GL_STATIC_DRAW);
    table.CopyBuffer(source, destination, 0, 0, 8);
    const uint8_t* mapped = static_cast<const uint8_t*>(table.MapRange(destination, kGLBufferArray, 0, 8, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, mapped);
    EXPECT_EQ((std::vector<uint8_t>{ 1, 2, 9, 9, 5, 6, 7, 8 }), std::vector<uint8_t>(mapped, mapped + 8));
    // A mapped buffer may not be written by other GL commands, so it is unmapped before the clear.
    table.Unmap(destination, kGLBufferArray);
    // Cleared in whole words: 7 bytes zero the first 4.
    table.ClearBuffer(destination, kGLBufferArray, 7);
    mapped = static_cast<const uint8_t*>(table.MapRange(destination, kGLBufferArray, 0, 8, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, mapped);
    // Byte 3 held 9 and is the last byte of the first word, so it shows that the whole word was
    // cleared.
    EXPECT_EQ(0, mapped[3]);
    table.Unmap(destination, kGLBufferArray);
    table.DeleteBuffer(source);
    table.DeleteBuffer(destination);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
}

namespace
{
TEST_F(GLStateCache, BuffersAreUnboundAfterUpdatesWhenTheDriverNeedsIt)
{
    table.Reset(context.GetDefaults());
    const uint8_t bytes[4] = { 1, 2, 3, 4 };
    uint32_t buffer = table.CreateBuffer(kGLBufferArray, sizeof(bytes), bytes, GL_STATIC_DRAW);
    const int32_t uploadTarget = static_cast<int32_t>(GetGraphicsCaps().gles.bufferUploadTarget);
    // Creation leaves the buffer bound at the upload target while the flag is off; this is the
    // baseline for the check after the update.
    EXPECT_EQ(buffer, table.GetCachedBuffer(uploadTarget));
    // Set only after creation, so the 0 found below can come only from BufferSubData.
    GetGraphicsCaps().gles.unbindBuffersAfterUpdate = true;
    table.BufferSubData(buffer, kGLBufferArray, 0, sizeof(bytes), bytes);
    EXPECT_EQ(0u, table.GetCachedBuffer(uploadTarget));
    table.DeleteBuffer(buffer);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
}
