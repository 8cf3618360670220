/*
 * Reads render targets back into CPU images and compares every byte with an expectation computed
 * on the CPU. The first fixture puts a known picture into the back buffer; its tests then read
 * rectangles of it in several formats, take screenshots and check that the read binding survives.
 * Expected images start as a copy of the destination before the read, so stray writes outside the
 * rectangle fail as well as wrong pixels inside it. A separate test clears a float target and
 * reads it back to show that values outside 0 to 1 are kept.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/ReadTargetGLES.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// Side of the square back buffer in pixels; the cases below choose their rectangles to lie inside,
// across or beyond this edge.
const int32_t kTarget = 64;

// The back buffer filled with a known picture (row 0 at the bottom),
// through a blit that restores every binding it changes.
class GfxDeviceGLESReadTarget : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice());
        // The size the screen gives the back buffer.
        device->GetBackBufferColorSurface()->width = kTarget;
        device->GetBackBufferColorSurface()->height = kTarget;
        picture.resize(kTarget * kTarget * 4);
        // A row is 64 * 4 = 256 bytes, so i * 29 alone would repeat the same bytes in each row.
        // The second term adds 3 per row: byte 0 is 0 in row 0 and 3 in row 1, and no two of the
        // 64 rows are equal, which exposes a read from the wrong row.
        for (size_t i = 0; i < picture.size(); ++i)
            picture[i] = uint8_t(i * 29 + (i >> 8) * 3);
        // The picture is drawn with direct GL calls, so the bindings have to be put back for the
        // device's own record of them to stay true.
        GLint savedDraw = 0, savedRead = 0, savedTexture = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedDraw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
        GLuint texture = 0, framebuffer = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTarget, kTarget, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        // The scissor test also clips blits, so a scissor left enabled could leave part of the
        // picture out.
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        // Source and destination have the same size, so the pixels arrive unscaled.
        glBlitFramebuffer(0, 0, kTarget, kTarget, 0, 0, kTarget, kTarget, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        // The old bindings return before the temporary objects are deleted; deleting a bound
        // object would make GL reset that binding to 0.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(savedDraw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(savedRead));
        glBindTexture(GL_TEXTURE_2D, GLuint(savedTexture));
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }

    // The image as it must be after a read of `source` placed at (x, y):
    // `before` with the part of the rectangle inside target and image
    // converted from the picture.
    std::vector<uint8_t> Expected(const std::vector<uint8_t>& before, int32_t format, int32_t width, int32_t height, RectInt source, int32_t x, int32_t y)
    {
        // Pixels the read must not touch keep the bytes they had before it.
        std::vector<uint8_t> expected = before;
        // Trims the rectangle to the part inside both target and image. A 10 x 10 read at (60, 58)
        // keeps 4 x 6 pixels of the 64 x 64 target, and one placed at (6, 7) in a 10 x 10 image
        // keeps 4 x 3.
        if (!ClipReadRectangle(source, x, y, kTarget, kTarget, width, height))
            return expected;
        ImageReference image(width, height, GetRowBytesFromWidthAndFormat(width, format), format, expected.data());
        const ImageReference whole(kTarget, kTarget, kTarget * 4, kTexFormatRGBA32, picture.data());
        // The clipped image is a view into expected, so the blit converts the picture's pixels
        // straight into their place there.
        image.ClipImage(x, y, source.width, source.height).BlitImage(whole.ClipImage(source.x, source.y, source.width, source.height), kImageBlitCopy);
        return expected;
    }

    // The back buffer's content as RGBA8, bottom row first; Expected converts from it.
    std::vector<uint8_t> picture;
};

TEST_F(GfxDeviceGLESReadTarget, ReadsLandConvertedAndClippedToTargetAndImage)
{
    struct Case
    {
        const char* name;
        int32_t format, width, height;
        RectInt source;
        int32_t x, y;
        // What ReadTargetIntoImage must return; where it is false, the image must also stay
        // unchanged.
        bool result;
    };
    const Case cases[] = {
        { "whole target into RGBA32, bottom row first", kTexFormatRGBA32, kTarget, kTarget, { 0, 0, kTarget, kTarget }, 0, 0, true },
        { "16-bit image through the 8-bit buffer", kTexFormatRGB565, 20, 10, { 3, 5, 20, 10 }, 0, 0, true },
        { "image narrower than its row: placed inside", kTexFormatRGBA32, 16, 8, { 4, 4, 10, 5 }, 3, 2, true },
        { "alpha image", kTexFormatAlpha8, 12, 12, { 30, 30, 12, 12 }, 0, 0, true },
        { "RGB24 image", kTexFormatRGB24, 9, 3, { 1, 2, 9, 3 }, 0, 0, true },
        { "ARGB32 image", kTexFormatARGB32, 8, 8, { 0, 0, 8, 8 }, 0, 0, true },
        { "ARGB32 whole rows from a lower row", kTexFormatARGB32, 8, 8, { 0, 2, 8, 5 }, 0, 3, true },
        { "ARGB32 image wider than the read", kTexFormatARGB32, 12, 6, { 2, 2, 8, 4 }, 2, 1, true },
        { "half image", kTexFormatRGBAHalf, 8, 4, { 10, 11, 8, 4 }, 0, 0, true },
        { "float image", kTexFormatRGBAFloat, 8, 4, { 10, 11, 8, 4 }, 0, 0, true },
        { "rectangle past the target", kTexFormatRGBA32, 10, 10, { 60, 58, 10, 10 }, 0, 0, true },
        { "rectangle past the image", kTexFormatRGBA32, 10, 10, { 0, 0, 10, 10 }, 6, 7, true },
        { "negative origins", kTexFormatRGBA32, 10, 10, { -3, 2, 10, 10 }, 1, -4, true },
        { "wholly outside the target", kTexFormatRGBA32, 10, 10, { 70, 0, 4, 4 }, 0, 0, false },
        { "wholly outside the image", kTexFormatRGBA32, 10, 10, { 0, 0, 4, 4 }, 10, 0, false },
        { "format that cannot be read into", kTexFormatDXT1, 8, 8, { 0, 0, 8, 8 }, 0, 0, false },
    };
    for (const Case& c : cases)
    {
        // The 0xCD fill makes any byte written outside the rectangle visible, and the minimum of
        // one byte keeps the buffer from being empty.
        std::vector<uint8_t> image(std::max<size_t>(CalculateImageSize(c.width, c.height, c.format), 1), 0xCD);
        const std::vector<uint8_t> before = image;
        ImageReference reference(c.width, c.height, GetRowBytesFromWidthAndFormat(c.width, c.format), c.format, image.data());
        EXPECT_EQ(c.result, device->ReadTargetIntoImage(c.source, reference, c.x, c.y)) << c.name;
        const std::vector<uint8_t> expected = c.result ? Expected(before, c.format, c.width, c.height, c.source, c.x, c.y) : before;
        EXPECT_EQ(expected, image) << c.name;
    }
}

TEST_F(GfxDeviceGLESReadTarget, ScreenshotsReadTheVisiblePartAndSayWhenThereIsNone)
{
    std::vector<uint8_t> pixels(16 * 16 * 4, 0xCD);
    const std::vector<uint8_t> before = pixels;
    // From (56, 50) only 8 x 14 of the 16 x 16 pixels lie on the target. The call still succeeds,
    // and the remaining pixels keep their fill.
    EXPECT_TRUE(device->CaptureScreenshot(56, 50, 16, 16, pixels.data()));
    EXPECT_EQ(Expected(before, kTexFormatRGBA32, 16, 16, { 56, 50, 16, 16 }, 0, 0), pixels);

    std::vector<uint8_t> outside(16 * 16 * 4, 0xCD);
    // Column 64 is the first one past the target, so nothing is visible and the buffer must stay
    // as it was.
    EXPECT_FALSE(device->CaptureScreenshot(64, 0, 16, 16, outside.data()));
    EXPECT_EQ(before, outside);
    EXPECT_FALSE(device->CaptureScreenshot(0, 0, -1, 16, outside.data()));
}

// Checks the function table's record and GL's own binding separately: if the two disagreed, a
// later bind could be skipped as already done.
TEST_F(GfxDeviceGLESReadTarget, ReadsRestoreTheReadBinding)
{
    GLFunctionTable& table = device->GetFunctionTable();
    const GLContextObject read = table.GetBoundFramebuffer(1);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    ImageReference image(4, 4, 16, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 1, 1, 4, 4 }, image, 0, 0));
    EXPECT_EQ(read.name, table.GetBoundFramebuffer(1).name);
    GLint bound = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(read.name), bound);
}
}

namespace
{
// Gives this test a suite of its own on the plain base fixture, as it renders to its own target
// and needs no picture in the back buffer.
typedef GfxDeviceGLESTest GfxDeviceGLESFloatRead;

TEST_F(GfxDeviceGLESFloatRead, HalfAndFloatImagesReadAFloatTargetUnrounded)
{
    const int32_t kRTFormatRGBAFloat = 11, side = 8;
    ASSERT_NE(nullptr, CreateDevice());
    RenderSurfaceBase* target = device->CreateRenderColorSurface(device->CreateTextureID(), side, side, 1, 1, 2, kRTFormatRGBAFloat, 0);
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, target, nullptr);
    device->BindRenderTargets(setup);
    // Values a half holds exactly, outside 0-1 and negative.
    const float color[4] = { 0.25f, -1.5f, 1000.0f, 0.125f };
    // The clear gives all pixels the same known color without needing a program or a draw.
    device->Clear(kGfxClearColor, ColorRGBAf(color[0], color[1], color[2], color[3]), 1.0f, 0);
    std::vector<float> source(size_t(side) * side * 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = color[i % 4];
    const ImageReference whole(side, side, side * 16, kTexFormatRGBAFloat, source.data());
    // Covers the target's own layout, a narrower float type and a different channel order.
    for (const int32_t format : { kTexFormatRGBAFloat, kTexFormatRGBAHalf, kTexFormatARGBFloat })
    {
        SCOPED_TRACE(format);
        std::vector<uint8_t> image(CalculateImageSize(side, side, format), 0xCD);
        ImageReference reference(side, side, GetRowBytesFromWidthAndFormat(side, format), format, image.data());
        ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, side, side }, reference, 0, 0));
        std::vector<uint8_t> expected(image.size());
        // The expectation goes through the same CPU conversion from exact floats, so a read that
        // passed through 8 bits would differ: -1.5 and 1000 would not survive it.
        ImageReference(side, side, GetRowBytesFromWidthAndFormat(side, format), format, expected.data()).BlitImage(whole, kImageBlitCopy);
        EXPECT_EQ(expected, image);
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    device->DestroyRenderSurface(target);
}
}
