/*
 * Checks renderbuffer creation, framebuffer status reports, blits, draw buffer selection and
 * render texture probing against a headless GL context. The fixture swaps entries of the function
 * table for recorders, which note a call in file-level vectors and in most cases pass it on, so a
 * test can check both the calls made and the resulting pixels. Helpers that use plain GL go round
 * the table's cache and must put the default framebuffer back before the table is used again.
 * Teardown deletes the tracked objects and fails on any GL error left behind.
 */
#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GlesCapsInit.h"

namespace
{
const int32_t kRGBA8 = 3;

// The width tells the passes of a two-step blit apart: 16 for the resolve and 8 for the scaling in
// the test below.
struct BlitCall
{
    GLenum filter;
    GLint destinationWidth;
};
std::vector<BlitCall> s_Blits;
std::vector<GLenum> s_ReadBuffers;
// GL entry points are plain functions without a user pointer, so the recorders keep the real
// functions and their records at file level.
PFNGLBLITFRAMEBUFFERPROC s_RealBlit = nullptr;
PFNGLREADBUFFERPROC s_RealReadBuffer = nullptr;

void GL_APIENTRY RecordBlit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield mask, GLenum filter)
{
    s_Blits.push_back({ filter, dx1 - dx0 });
    // Forwards the call so that the tests can also read the copied pixels.
    s_RealBlit(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

void GL_APIENTRY RecordReadBuffer(GLenum buffer)
{
    s_ReadBuffers.push_back(buffer);
    s_RealReadBuffer(buffer);
}

class GLFramebuffers : public HeadlessGLTableTest
{
protected:
    void SetUp() override
    {
        HeadlessGLTableTest::SetUp();
        ResetBindings();
        s_Blits.clear();
        s_ReadBuffers.clear();
        // Saved before the slots are replaced. In the other order the recorders would end up
        // calling themselves.
        s_RealBlit = table.glBlitFramebuffer;
        s_RealReadBuffer = table.glReadBuffer;
        table.glBlitFramebuffer = RecordBlit;
        table.glReadBuffer = RecordReadBuffer;
    }

    void TearDown() override
    {
        // Iterates by reference because the delete calls overwrite the handle. Default() is the
        // fallback for any binding that still holds the framebuffer.
        for (GLContextObject& framebuffer : framebuffers)
            table.DeleteFramebuffer(framebuffer, Default());
        for (uint32_t& renderbuffer : renderbuffers)
            table.DeleteRenderbuffer(renderbuffer);
        // Catches errors raised anywhere in the test, and runs before the base class is torn down
        // because it still needs the context.
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        HeadlessGLTableTest::TearDown();
    }

    // The reset binds the default framebuffer for drawing; reading from it
    // too, so that the cache knows both bindings.
    void ResetBindings()
    {
        table.Reset(context.GetDefaults());
        table.BindFramebuffer(0, Default());
        table.BindFramebuffer(1, Default());
    }

    // Takes the name from the context instead of assuming 0, and pairs it with the table's current
    // context so that it compares equal to cached bindings.
    GLContextObject Default() const { return { context.GetFramebuffer(), table.GetCurrentContext() }; }

    // A framebuffer with one colour renderbuffer, cleared to the colour.
    GLContextObject MakeTarget(int32_t samples, int32_t size, const std::array<float, 4>& colour)
    {
        // The new renderbuffer is last in the vector until the next call, and the tests rely on
        // this when they use renderbuffers.back().
        renderbuffers.push_back(table.CreateRenderbuffer(samples, kRGBA8, size, size));
        framebuffers.push_back(table.CreateFramebuffer());
        const GLContextObject framebuffer = framebuffers.back();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer.name));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers.back());
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        // The plain binds above are unknown to the cache, which still holds the default
        // framebuffer. Binding it again makes the cache true once more.
        glBindFramebuffer(GL_FRAMEBUFFER, context.GetFramebuffer());
        return framebuffer;
    }

    // Works on single-sampled framebuffers only, as glReadPixels fails on a multisampled one. For
    // size 16 it reads the texel at 8, 8.
    std::array<uint8_t, 4> ReadCentre(const GLContextObject& framebuffer, int32_t size)
    {
        std::array<uint8_t, 4> texel = {};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(framebuffer.name));
        glReadPixels(size / 2, size / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, context.GetFramebuffer());
        return texel;
    }

    // Compares each cached binding with GL's own answer, then checks that drawing goes to the
    // default framebuffer. A restore that updated only the cache or only GL would fail.
    void ExpectBindingsRestored()
    {
        GLint draw = 0, read = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        EXPECT_EQ(static_cast<uint64_t>(draw), table.GetBoundFramebuffer(0).name);
        EXPECT_EQ(static_cast<uint64_t>(read), table.GetBoundFramebuffer(1).name);
        EXPECT_EQ(table.GetBoundFramebuffer(0).name, context.GetFramebuffer());
    }

    std::vector<GLContextObject> framebuffers;
    std::vector<uint32_t> renderbuffers;
};
}

TEST_F(GLFramebuffers, MultisampledRenderbufferAndBlits)
{
    ASSERT_TRUE(GetGraphicsCaps().hasMsaaRenderTargets);
    // With scaled resolve the blit to another size further down would take one pass instead of
    // two.
    ASSERT_FALSE(GetGraphicsCaps().gles.hasBlitScaled) << "llvmpipe has no scaled resolve";
    const GLContextObject multisampled = MakeTarget(4, 16, { 0, 1, 0, 1 });
    // Must come before the next MakeTarget, which would make another renderbuffer the last one.
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers.back());
    GLint samples = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    EXPECT_EQ(samples, 4);

    const GLContextObject red = MakeTarget(1, 16, { 1, 0, 0, 1 });
    // Cleared to zero, so the red read back later can only have come from the blit.
    const GLContextObject same = MakeTarget(1, 16, { 0, 0, 0, 0 });
    table.BlitFramebufferSimple(red, 3, same, 16, 16, 0);
    ASSERT_EQ(s_Blits.size(), 1u);
    EXPECT_EQ(s_Blits[0].filter, GLenum(GL_NEAREST));
    EXPECT_EQ(ReadCentre(same, 16), (std::array<uint8_t, 4>{ 255, 0, 0, 255 }));
    // Index 3 is the first colour attachment; then the default framebuffer's
    // own read buffer comes back.
    EXPECT_EQ(s_ReadBuffers, (std::vector<GLenum>{ GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT0 }));
    ExpectBindingsRestored();

    // A multisampled source of another size resolves first, then scales.
    s_Blits.clear();
    s_ReadBuffers.clear();
    const GLContextObject intermediate = MakeTarget(1, 16, { 0, 0, 0, 0 });
    const GLContextObject smaller = MakeTarget(1, 8, { 0, 0, 0, 0 });
    table.BlitFramebuffer(multisampled, 1, smaller, intermediate, { 0, 0, 16, 16 }, { 0, 0, 8, 8 }, 0);
    ASSERT_EQ(s_Blits.size(), 2u);
    EXPECT_EQ(s_Blits[0].filter, GLenum(GL_NEAREST));
    EXPECT_EQ(s_Blits[0].destinationWidth, 16);
    EXPECT_EQ(s_Blits[1].filter, GLenum(GL_LINEAR));
    EXPECT_EQ(s_Blits[1].destinationWidth, 8);
    EXPECT_TRUE(s_ReadBuffers.empty()) << "read-buffer index 1 leaves the read buffer alone";
    // Only the multisampled source was green, so this shows that the image passed through the
    // intermediate to the smaller target.
    EXPECT_EQ(ReadCentre(smaller, 8), (std::array<uint8_t, 4>{ 0, 255, 0, 255 }));
    ExpectBindingsRestored();
}

TEST_F(GLFramebuffers, StatusRestoresTheDrawBindingAndDescribesAnIncompleteFramebuffer)
{
    const GLContextObject complete = MakeTarget(1, 8, { 0, 0, 0, 1 });
    // No report string is passed, which is allowed even with the flag set.
    EXPECT_TRUE(table.CheckFramebufferStatus(complete, true));
    ExpectBindingsRestored();

    GLContextObject incomplete = table.CreateFramebuffer();
    framebuffers.push_back(incomplete);
    GLuint texture = 0;
    glGenTextures(1, &texture); // no image: an incomplete attachment
    // A generated name becomes a texture object only when it is first bound. Without this bind it
    // could not be attached at all.
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindTexture(GL_TEXTURE_2D, 0);
    renderbuffers.push_back(table.CreateRenderbuffer(1, table.GetTranslation().GetDepthFormatRow(2), 8, 8));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(incomplete.name));
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers.back());
    glBindFramebuffer(GL_FRAMEBUFFER, context.GetFramebuffer());
    core::string report;
    EXPECT_FALSE(table.CheckFramebufferStatus(incomplete, true, &report));
    // One line per attachment that is in use, colour before depth. The empty colour slots and the
    // empty stencil attachment leave no trace.
    const std::string expected = "Framebuffer fail: INCOMPLETE_ATTACHMENT\nDetailed description:\nGL_COLOR_ATTACHMENT0 Type:GL_TEXTURE Value:" +
        std::to_string(texture) + "\nGL_DEPTH_ATTACHMENT Type:GL_RENDERBUFFER Value:" + std::to_string(renderbuffers.back()) + "\n";
    EXPECT_EQ(std::string(report.c_str()), expected);
    core::string quiet;
    // The same failure with the flag off: the result is still false but the string stays
    // untouched.
    EXPECT_FALSE(table.CheckFramebufferStatus(incomplete, false, &quiet));
    EXPECT_TRUE(quiet.empty());
    ExpectBindingsRestored();
    glDeleteTextures(1, &texture);

    // Runs with the default framebuffer bound, so the expected 8, 24 and 8 bits are those of the
    // headless context.
    const GLFunctionTable::FramebufferBits bits = table.QueryFramebufferBits();
    EXPECT_EQ(bits.red, 8);
    EXPECT_EQ(bits.depth, 24);
    EXPECT_EQ(bits.stencil, 8);
}

namespace
{
std::vector<GLuint> s_MadeTextures, s_MadeFramebuffers;
PFNGLGENTEXTURESPROC s_RealGenTextures = nullptr;
PFNGLGENFRAMEBUFFERSPROC s_RealGenFramebuffers = nullptr;
void GL_APIENTRY RecordGenTextures(GLsizei count, GLuint* names)
{
    // The real call comes first, because it fills in the names that are then recorded.
    s_RealGenTextures(count, names);
    s_MadeTextures.insert(s_MadeTextures.end(), names, names + count);
}
void GL_APIENTRY RecordGenFramebuffers(GLsizei count, GLuint* names)
{
    s_RealGenFramebuffers(count, names);
    s_MadeFramebuffers.insert(s_MadeFramebuffers.end(), names, names + count);
}

// Completeness of a 16 × 16 texture of the render-texture format, made with
// plain GL.
bool DirectlyComplete(GLFunctionTable& table, int32_t format)
{
    const int32_t row = table.GetTranslation().GetRenderTextureFormatRow(format, false);
    // A negative row means that the format has no entry at this level, so there is nothing to
    // create.
    if (row < 0)
        return false;
    uint32_t texture = table.CreateTexture(GL_TEXTURE_2D, row, 1, 16, 16, 1);
    GLuint framebuffer = 0;
    GLint previous = 0;
    // Asked from GL and put back below, so the plain binds here do not leave the table's cache
    // wrong.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    table.DeleteTexture(texture);
    // A format the driver rejects leaves errors behind. They are drained here so that they do not
    // fail the error check in TearDown.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return complete;
}
}

TEST_F(GLFramebuffers, RenderTextureCapsMatchADirectCheckAndLeaveNothingBehind)
{
    const int32_t probed[] = { 2, 4, 5, 6, 8, 11, 12, 13, 14, 15, 17, 18, 19, 22 };
    for (int32_t level : { 4, 1 })
    {
        {
            ConsoleCapture console;
            table.Init(level);
        }
        // The table has just been initialised again, so its cached bindings are set up afresh
        // before anything relies on them.
        ResetBindings();
        GraphicsCaps& caps = GetGraphicsCaps();
        s_MadeTextures.clear();
        s_MadeFramebuffers.clear();
        // Saved in each round, after Init, so that the recorders forward to the functions
        // belonging to the level under test.
        s_RealGenTextures = table.glGenTextures;
        s_RealGenFramebuffers = table.glGenFramebuffers;
        table.glGenTextures = RecordGenTextures;
        table.glGenFramebuffers = RecordGenFramebuffers;
        InitRenderTextureFormatCaps(table, caps);
        table.glGenTextures = s_RealGenTextures;
        table.glGenFramebuffers = s_RealGenFramebuffers;
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        // With no recorded names the two loops below would pass without checking anything.
        EXPECT_FALSE(s_MadeTextures.empty());
        // Each probe is expected to use one texture and one framebuffer.
        EXPECT_EQ(s_MadeTextures.size(), s_MadeFramebuffers.size());
        for (GLuint name : s_MadeTextures)
        {
            EXPECT_FALSE(glIsTexture(name));
        }
        for (GLuint name : s_MadeFramebuffers)
        {
            EXPECT_FALSE(glIsFramebuffer(name));
        }
        GLint texture = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        // The active unit can be negative, so it is clamped to 0 before it indexes the cache.
        // Probing must leave the cached texture equal to the one GL has bound.
        EXPECT_EQ(static_cast<uint32_t>(texture), table.GetCachedTexture(std::max(table.GetActiveTextureUnit(), 0)));
        ExpectBindingsRestored();

        EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
        for (int32_t format : probed)
        {
            // At level 1 formats 17, 18 and 19 must be reported as unsupported, whatever a direct
            // check would say.
            const bool skipped = level == 1 && (format == 17 || format == 18 || format == 19);
            if (skipped)
            {
                EXPECT_FALSE(caps.supportsRenderTextureFormat[format]) << format;
            }
            else if (level == 4 || caps.supportsRenderTextureFormat[format])
            {
                // Level 4 is compared in both directions. At level 1 only formats reported as
                // supported get here, so one that is complete but not reported does not fail the
                // test.
                EXPECT_EQ(caps.supportsRenderTextureFormat[format] != 0, DirectlyComplete(table, format)) << "level " << level << " format " << format;
            }
        }
        EXPECT_EQ(caps.supportsRenderTextureFormat[24] != 0, level != 1);
        // Init refilled the function slots at the top of the loop, so the fixture's recorders are
        // installed again.
        table.glBlitFramebuffer = RecordBlit;
        table.glReadBuffer = RecordReadBuffer;
    }
}

namespace
{
std::vector<std::string> s_DrawBufferCalls;
// Neither draw buffer recorder passes the call on, so the attachment lists need not suit the bound
// framebuffer.
void GL_APIENTRY RecordDrawBuffers(GLsizei, const GLenum*) { s_DrawBufferCalls.push_back("glDrawBuffers"); }
void GL_APIENTRY RecordDrawBuffer(GLenum) { s_DrawBufferCalls.push_back("glDrawBuffer"); }
// Stores dx1 as the width, which is right only for rectangles that start at x 0, as those in the
// next test do. Nothing is forwarded, since the driver has no scaled resolve to accept that
// filter.
void GL_APIENTRY RecordBlitOnly(GLint, GLint, GLint, GLint, GLint, GLint, GLint dx1, GLint, GLbitfield, GLenum filter) { s_Blits.push_back({ filter, dx1 }); }
}

TEST_F(GLFramebuffers, DrawBuffersAndTheScaledResolveFilterFollowTheCaps)
{
    table.glDrawBuffers = RecordDrawBuffers;
    table.glDrawBuffer = RecordDrawBuffer;
    const uint32_t attachments[2] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1 };
    // A reference into the shared capabilities, so a flag changed here takes effect on the next
    // call through the table.
    GlesCaps& gles = GetGraphicsCaps().gles;
    for (bool desktop : { false, true })
    {
        gles.isDesktop = desktop;
        s_DrawBufferCalls.clear();
        table.DrawBuffers(1, attachments);
        table.DrawBuffers(2, attachments);
        // A single attachment uses glDrawBuffer on desktop and the list form on ES. Two
        // attachments use the list form on both.
        EXPECT_EQ(s_DrawBufferCalls, (std::vector<std::string>{ desktop ? "glDrawBuffer" : "glDrawBuffers", "glDrawBuffers" }));
    }
    gles.isDesktop = false;

    // With scaled resolve a multisampled source scales in one blit.
    const GLContextObject multisampled = MakeTarget(4, 16, { 0, 0, 1, 1 });
    const GLContextObject smaller = MakeTarget(1, 8, { 0, 0, 0, 0 });
    table.glBlitFramebuffer = RecordBlitOnly;
    gles.hasBlitScaled = true;
    // The intermediate is the no-framebuffer value, which is acceptable because the single-pass
    // path never binds it.
    table.BlitFramebuffer(multisampled, 1, smaller, GLContextObject{ 0xFFFFFFFFu, kNoGLContext }, { 0, 0, 16, 16 }, { 0, 0, 8, 8 }, 0);
    ASSERT_EQ(s_Blits.size(), 1u);
    EXPECT_EQ(s_Blits[0].filter, GLenum(GL_SCALED_RESOLVE_FASTEST_EXT));
    // A single-sampled source of another size filters linearly.
    s_Blits.clear();
    // Growing from 8 to 16 with one sample per pixel needs no resolve, so a single linear pass is
    // enough even though the scaled resolve flag is still set.
    table.BlitFramebuffer(smaller, 1, multisampled, GLContextObject{ 0xFFFFFFFFu, kNoGLContext }, { 0, 0, 8, 8 }, { 0, 0, 16, 16 }, 0);
    ASSERT_EQ(s_Blits.size(), 1u);
    EXPECT_EQ(s_Blits[0].filter, GLenum(GL_LINEAR));
    ExpectBindingsRestored();
}
