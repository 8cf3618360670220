/*
 * Checks on a real device that copies, resolves and reads of render targets deliver the right
 * bytes and take the expected path. The fixture paints a known two-colour pattern into a surface,
 * a device call moves it, and the resulting texture or image is compared with a pattern computed
 * on the CPU. Paint leaves its surface bound, and CopyTargetToSurface reads whatever is bound, so
 * the source has to be painted last. Tests change the global caps to select a path, and one swaps
 * entries of the GL function table to see which call did the copy.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/ResolveGLES.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
const int32_t kSide = 16;
// Render-texture formats: 0 RGBA8 (row 3, or 4 with the sRGB flag), 4 RGB565.
const int32_t kRTFormatRGBA8 = 0, kRTFormatRGB565 = 4;
const uint32_t kSRGBSurface = 0x4;

// A 16 × 16 target cleared to a base colour with one scissored block of
// another, so a copy of any rectangle has a known result.
class GfxDeviceGLESResolve : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice());
        GraphicsCaps& caps = GetGraphicsCaps();
        ASSERT_TRUE(caps.hasMsaaRenderTargets);
        ASSERT_GE(caps.gles.maxAASamples, 4);
        ASSERT_TRUE(caps.gles.hasBlitFramebuffer);
        // With implicit resolves available, NeedsResolveGLES answers false for a multisampled
        // surface, so the explicit resolve path under test would not be taken.
        caps.hasMultisampledRenderToTexture = false;
    }

    void TearDown() override
    {
        for (RenderSurfaceBase*& surface : surfaces)
            device->DestroyRenderSurface(surface);
        GfxDeviceGLESTest::TearDown();
    }

    RenderSurfaceBase* Surface(bool texture, int32_t samples, int32_t format, uint32_t flags = 0)
    {
        // Without a texture the id is 0, which gives a renderbuffer surface that Texels cannot
        // read. Each surface is recorded so that TearDown destroys it, also after a failed
        // assertion.
        surfaces.push_back(device->CreateRenderColorSurface(texture ? device->CreateTextureID() : 0, kSide, kSide, samples, 1, 2, format, flags));
        return surfaces.back();
    }

    void Bind(RenderSurfaceBase* surface)
    {
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, surface, nullptr);
        device->BindRenderTargets(setup);
    }

    // The base colour everywhere, the block colour over x 4-11, y 2-7.
    void Paint(RenderSurfaceBase* surface, const ColorRGBAf& base, const ColorRGBAf& block)
    {
        Bind(surface);
        // Clears obey the scissor, so one left on would confine the base colour to its rectangle.
        // It is switched off again at the end so that it cannot clip the copy that follows.
        device->DisableScissor();
        device->Clear(kGfxClearColor, base, 1.0f, 0);
        device->SetScissorRect(RectInt{ 4, 2, 8, 6 });
        device->Clear(kGfxClearColor, block, 1.0f, 0);
        device->DisableScissor();
    }

    std::vector<uint8_t> Texels(RenderSurfaceBase* surface)
    {
        return ReadTextureLevelBytes(FindTextureRecordGLES(surface->textureID)->name, 0, kSide, kSide);
    }

    // The texel bytes expected after a copy of `source` into the origin of
    // a texture holding `before`: the painted pattern, read at the copied
    // position.
    static std::vector<uint8_t> Expected(std::vector<uint8_t> before, const RectInt& source, const uint8_t base[4], const uint8_t block[4])
    {
        // The source rectangle must lie inside the 16 × 16 target, as nothing is clipped here. For
        // source { 3, 1, 10, 9 }, texel (0,0) reads (3,1) and gets the base, while texel (1,1)
        // reads (4,2), the block's first corner, and writes bytes 68 to 71. Texels beyond the
        // copied size keep their old bytes.
        for (int32_t y = 0; y < source.height; ++y)
            for (int32_t x = 0; x < source.width; ++x)
            {
                const int32_t sx = source.x + x, sy = source.y + y;
                const bool inBlock = sx >= 4 && sx < 12 && sy >= 2 && sy < 8;
                for (int32_t c = 0; c < 4; ++c)
                    before[(size_t(y) * kSide + size_t(x)) * 4 + c] = (inBlock ? block : base)[c];
            }
        return before;
    }

    std::vector<RenderSurfaceBase*> surfaces;
};

// Where two texel arrays first differ, as "x,y: expected / actual" bytes;
// empty when they are equal.
std::string FirstDifference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual)
{
    // Compares the common length only; a length mismatch is reported after that. Byte index 200 is
    // texel 50, printed as 2,3 since 50 = 3 * 16 + 2.
    for (size_t i = 0; i < expected.size() && i < actual.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            if (expected[i + c] != actual[i + c])
                return std::to_string(i / 4 % kSide) + "," + std::to_string(i / 4 / kSide) + ": " + std::to_string(expected[i]) + " " + std::to_string(expected[i + 1])
                    + " " + std::to_string(expected[i + 2]) + " " + std::to_string(expected[i + 3]) + " / " + std::to_string(actual[i]) + " "
                    + std::to_string(actual[i + 1]) + " " + std::to_string(actual[i + 2]) + " " + std::to_string(actual[i + 3]);
    return expected.size() == actual.size() ? "" : "sizes differ";
}

const ColorRGBAf kBase(0.2f, 0.4f, 0.6f, 0.8f), kBlock(1.0f, 0.0f, 0.4f, 1.0f), kOld(0.0f, 0.0f, 0.0f, 0.0f);
// Each component times 255 is a whole number, such as 0.2 to 51 and 0.6 to 153, so exact byte
// comparison does not hang on rounding.
const uint8_t kBaseBytes[4] = { 51, 102, 153, 204 }, kBlockBytes[4] = { 255, 0, 102, 255 };

TEST_F(GfxDeviceGLESResolve, MultisampledCopiesResolveStraightOrThroughAReleasedTemporarySurface)
{
    struct Case
    {
        const char* name;
        RectInt source;
        bool temporary;
    };
    const Case cases[] = {
        { "the whole target resolves into the texture", { 0, 0, kSide, kSide }, false },
        { "a sub-rectangle goes through a resolved copy", { 3, 1, 10, 9 }, true },
        { "a rectangle from the origin that is not the whole", { 0, 0, 8, 8 }, true },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        RenderSurfaceBase* msaa = Surface(false, 4, kRTFormatRGBA8);
        RenderSurfaceBase* destination = Surface(true, 1, kRTFormatRGBA8);
        ASSERT_EQ(4, msaa->samples);
        Paint(destination, kOld, kOld);
        const std::vector<uint8_t> before = Texels(destination);
        Paint(msaa, kBase, kBlock);
        FramebufferManagerGLES& framebuffers = GetActiveFramebufferManager(*device);
        // The destination's framebuffer exists already (it was painted).
        const size_t framebufferCount = framebuffers.GetCachedFramebufferCount();
        // Ids are expected to run upward by one. If this call returns 40, nextId is 41: with no
        // temporary surface the next call returns 41, with one it returns 42 because the surface
        // took 41.
        const TextureID nextId = device->CreateTextureID() + 1;
        const GLContextObject draw = device->GetFunctionTable().GetBoundFramebuffer(0);
        const GLContextObject read = device->GetFunctionTable().GetBoundFramebuffer(1);

        device->CopyTargetToSurface(test.source, destination, 0, 0);

        EXPECT_EQ(test.temporary ? nextId + 1 : nextId, device->CreateTextureID()) << "a temporary surface draws one texture id";
        // In the direct case the check above has itself drawn nextId, but an id alone has no
        // record, so the expectation holds for both paths.
        EXPECT_EQ(nullptr, FindTextureRecordGLES(nextId)) << "the temporary surface's texture is released";
        EXPECT_EQ(framebufferCount, framebuffers.GetCachedFramebufferCount()) << "its framebuffer is deleted";
        EXPECT_EQ(draw.name, device->GetFunctionTable().GetBoundFramebuffer(0).name);
        EXPECT_EQ(read.name, device->GetFunctionTable().GetBoundFramebuffer(1).name);
        EXPECT_EQ("", FirstDifference(Expected(before, test.source, kBaseBytes, kBlockBytes), Texels(destination)));
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }
}

TEST_F(GfxDeviceGLESResolve, SingleSampledCopiesDrawCopyBlitOrReadBack)
{
    // An sRGB source holds encoded bytes: a read-back copies them as they
    // are, a blit decodes them into a linear destination. This grey encodes
    // to 188 with no rounding doubt.
    const ColorRGBAf grey(0.50289f, 0.50289f, 0.50289f, 1.0f);
    // Encoding 0.50289 gives about 0.7373, and times 255 that is 188; the linear value times 255
    // is 128.2, stored as 128. Alpha is not encoded and stays 255.
    const uint8_t encoded[4] = { 188, 188, 188, 255 }, decoded[4] = { 128, 128, 128, 255 };
    struct Case
    {
        const char* name;
        bool sourceTexture, sourceSRGB, blits;
        int32_t destinationFormat;
        const char* call; // the GL call that does the copy; null: nothing copied
        const uint8_t* bytes;
    };
    const Case cases[] = {
        { "a linear texture source is drawn", true, false, true, kRTFormatRGBA8, "glDrawElements", kBaseBytes },
        { "a renderbuffer source is copied into the texture", false, false, true, kRTFormatRGBA8, "glCopyTexSubImage2D", kBaseBytes },
        { "sRGB into linear resolves through a blit", true, true, true, kRTFormatRGBA8, "glBlitFramebuffer", decoded },
        { "sRGB into linear RGBA8 without blits reads back", true, true, false, kRTFormatRGBA8, "glReadPixels", encoded },
        { "sRGB into linear RGB565 without blits is refused", true, true, false, kRTFormatRGB565, nullptr, nullptr },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        GetGraphicsCaps().gles.hasBlitFramebuffer = test.blits;
        RenderSurfaceBase* source = Surface(test.sourceTexture, 1, kRTFormatRGBA8, test.sourceSRGB ? kSRGBSurface : 0);
        RenderSurfaceBase* destination = Surface(true, 1, test.destinationFormat);
        Paint(destination, kOld, kOld);
        // Read before the counters go in, so the test's own read-back cannot be taken for the
        // copy.
        const std::vector<uint8_t> before = Texels(destination);
        const bool sRGB = test.sourceSRGB;
        Paint(source, sRGB ? grey : kBase, sRGB ? grey : kBase);
        GLFunctionTable& table = device->GetFunctionTable();
        // The call list and the saved entry points are shared between cases, so the list is
        // emptied for each one. The slot numbers 0 to 3 must match the s_Real indices used to
        // restore the table below.
        s_Calls.clear();
        COUNT_CALLS(table, glDrawElements, 0, true);
        COUNT_CALLS(table, glCopyTexSubImage2D, 1, true);
        COUNT_CALLS(table, glBlitFramebuffer, 2, true);
        COUNT_CALLS(table, glReadPixels, 3, true);
        ConsoleCapture console;

        device->CopyTargetToSurface(RectInt{ 0, 0, kSide, kSide }, destination, 0, 0);

        // The list is copied and the real entry points are put back before Texels runs again,
        // which keeps later GL work out of the count.
        const std::vector<std::string> calls = s_Calls;
        table.glDrawElements = reinterpret_cast<decltype(table.glDrawElements)>(s_Real[0]);
        table.glCopyTexSubImage2D = reinterpret_cast<decltype(table.glCopyTexSubImage2D)>(s_Real[1]);
        table.glBlitFramebuffer = reinterpret_cast<decltype(table.glBlitFramebuffer)>(s_Real[2]);
        table.glReadPixels = reinterpret_cast<decltype(table.glReadPixels)>(s_Real[3]);
        if (test.call == nullptr)
        {
            // A refusal has three signs: none of the four counted calls, a console message and an
            // untouched destination.
            EXPECT_TRUE(calls.empty());
            EXPECT_NE(std::string::npos, console.Text().find("Unsupported render texture format :17"));
            EXPECT_EQ(before, Texels(destination));
            continue;
        }
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(test.call, calls[0]);
        EXPECT_EQ("", FirstDifference(Expected(before, RectInt{ 0, 0, kSide, kSide }, test.bytes, test.bytes), Texels(destination)));
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }
}

TEST_F(GfxDeviceGLESResolve, TheResolveNeedFollowsCapsSamplesAndSRGB)
{
    GLFunctionTable& table = device->GetFunctionTable();
    RenderSurfaceBase* msaa = Surface(false, 4, kRTFormatRGBA8);
    RenderSurfaceBase* linear = Surface(true, 1, kRTFormatRGBA8);
    RenderSurfaceBase* sRGB = Surface(true, 1, kRTFormatRGBA8, kSRGBSurface);
    GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_TRUE(NeedsResolveGLES(table, *msaa, nullptr));
    EXPECT_FALSE(NeedsResolveGLES(table, *linear, nullptr));
    // One sample is enough to need a resolve when an sRGB source goes into a linear destination,
    // because the bytes have to be decoded; between two sRGB surfaces they do not.
    EXPECT_TRUE(NeedsResolveGLES(table, *sRGB, linear));
    EXPECT_FALSE(NeedsResolveGLES(table, *sRGB, sRGB));
    // The back buffer asks GL: the test context's has no sample buffers.
    EXPECT_FALSE(NeedsResolveGLES(table, *device->GetBackBufferColorSurface(), nullptr));
    caps.hasMultisampledRenderToTexture = true;
    EXPECT_FALSE(NeedsResolveGLES(table, *msaa, nullptr)) << "the driver resolves implicitly";
    // Put back first so that the last check shows the effect of hasMsaaRenderTargets alone:
    // without it even the sRGB to linear pair reports no need.
    caps.hasMultisampledRenderToTexture = false;
    caps.hasMsaaRenderTargets = false;
    EXPECT_FALSE(NeedsResolveGLES(table, *sRGB, linear));
}

TEST_F(GfxDeviceGLESResolve, ResolveColorSurfaceFillsTheDestinationOrWarns)
{
    RenderSurfaceBase* msaa = Surface(false, 4, kRTFormatRGBA8);
    RenderSurfaceBase* destination = Surface(true, 1, kRTFormatRGBA8);
    Paint(destination, kOld, kOld);
    Paint(msaa, kBase, kBlock);
    // The resolve reads the source also when another target is bound.
    Bind(destination);
    device->ResolveColorSurface(msaa, destination);
    // The rectangle covers the whole texture, so Expected overwrites all the bytes it is given and
    // the current contents serve only for their size.
    EXPECT_EQ("", FirstDifference(Expected(Texels(destination), RectInt{ 0, 0, kSide, kSide }, kBaseBytes, kBlockBytes), Texels(destination)));

    RenderSurfaceBase* withoutTexture = Surface(false, 1, kRTFormatRGBA8);
    ConsoleCapture console;
    device->ResolveColorSurface(msaa, withoutTexture);
    EXPECT_NE(std::string::npos, console.Text().find("RenderTexture: Resolving NULL buffers."));
    // This surface is given a texture id, so the expected complaint is about its kind and not
    // about a missing texture.
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(device->CreateTextureID(), kSide, kSide, 1, 1, 2, 2, 0);
    surfaces.push_back(depth);
    device->ResolveColorSurface(msaa, depth);
    EXPECT_NE(std::string::npos, console.Text().find("RenderTexture: Resolving non-color surfaces."));
}

TEST_F(GfxDeviceGLESResolve, ReadsOfAMultisampledTargetGoThroughAResolvedCopy)
{
    RenderSurfaceBase* msaa = Surface(false, 4, kRTFormatRGBA8);
    Paint(msaa, kBase, kBlock);
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4, 0);
    // The image writes into the vector's memory with rows of 64 bytes, so the vector must not be
    // resized while the image is in use.
    ImageReference image(kSide, kSide, kSide * 4, kTexFormatRGBA32, pixels.data());
    const TextureID nextId = device->CreateTextureID() + 1;
    ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, kSide, kSide }, image, 0, 0));
    EXPECT_EQ("", FirstDifference(Expected(pixels, RectInt{ 0, 0, kSide, kSide }, kBaseBytes, kBlockBytes), pixels));
    EXPECT_EQ(nullptr, FindTextureRecordGLES(nextId));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
}

TEST_F(GfxDeviceGLESResolve, TheBoundDepthResolvesIntoADepthSurface)
{
    const int32_t kDepthFormat = 2;
    RenderSurfaceBase* color = Surface(true, 1, kRTFormatRGBA8);
    surfaces.push_back(device->CreateRenderDepthSurface(device->CreateTextureID(), kSide, kSide, 1, 1, 2, kDepthFormat, 0));
    RenderSurfaceBase* depth = surfaces.back();
    surfaces.push_back(device->CreateRenderDepthSurface(device->CreateTextureID(), kSide, kSide, 1, 1, 2, kDepthFormat, 0));
    RenderSurfaceBase* destination = surfaces.back();
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, depth);
    device->BindRenderTargets(setup);
    // Only depth is cleared, so kOld has no effect. 0.25 is exact in a float, and the test never
    // clears the destination, so the value has to arrive through the resolve.
    device->Clear(kGfxClearDepth, kOld, 0.25f, 0);
    const GLContextObject draw = device->GetFunctionTable().GetBoundFramebuffer(0);

    // The source is the depth surface bound above; it is not passed in.
    device->ResolveDepthIntoTexture(destination, destination->textureID);

    EXPECT_EQ(draw.name, device->GetFunctionTable().GetBoundFramebuffer(0).name);
    // Depth textures are read unfiltered.
    const GLuint name = FindTextureRecordGLES(destination->textureID)->name;
    GLint saved = 0;
    // These GL calls bypass the device, so the binding is saved and put back to keep it as the
    // device left it.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, GLuint(saved));
    const std::vector<float> texels = ReadTextureLevel(name, 0, kSide, kSide);
    // There are four floats per texel, with depth in the first; i / 4 prints the texel index.
    for (size_t i = 0; i < texels.size(); i += 4)
        ASSERT_NEAR(0.25f, texels[i], 1e-6f) << i / 4;
}
