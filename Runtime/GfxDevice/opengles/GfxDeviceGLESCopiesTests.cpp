/*
 * Checks the device's texture copies in two ways: by the GL calls and console text they cause, and
 * by the texels they leave behind. The fixture creates a device for each test and fills textures
 * with seeded byte patterns. One test runs a table of accepted and refused pairs through the
 * whole-texture copy. The other reads levels back after a whole, a single-level and a rectangle
 * copy, and compares them with expected bytes built from readbacks of the source and of the old
 * destination.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
class GfxDeviceGLESCopies : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so the tests
        // can use the device without checking it.
        ASSERT_NE(nullptr, CreateDevice());
        ASSERT_NE(nullptr, device->GetFunctionTable().glCopyImageSubData);
        // Set only once the entry point is known to be non-null.
        GetGraphicsCaps().gles.hasCopyImage = true;
    }

    // An RGBA32-sized texture of the format with a full chain of `mips`.
    std::vector<uint8_t> Upload(TextureID texture, int32_t format, int32_t width, int32_t height, int32_t mips, uint8_t seed)
    {
        std::vector<uint8_t> data;
        // Levels are packed one after another, largest first: 8 x 8 RGBA32 with 2 mips gives 256 +
        // 64 = 320 bytes. Each byte is the seed plus 13 times its index, modulo 256, so seed 5
        // starts 5, 18, 31. Two different seeds differ at every index, which makes a copy that did
        // nothing show up.
        for (int32_t mip = 0; mip < mips; ++mip)
            for (size_t i = 0; i < CalculateImageSize(std::max(1, width >> mip), std::max(1, height >> mip), format); ++i)
                data.push_back(uint8_t(seed + data.size() * 13));
        device->UploadTexture2D(texture, 2, data.data(), data.size(), width, height, format, mips, 0, 0);
        return data;
    }

    // The level's RGBA32 texels as bytes.
    std::vector<uint8_t> Texels(TextureID texture, int32_t mip, int32_t width, int32_t height)
    {
        // The record is dereferenced directly, so the texture must have been uploaded before.
        return ReadTextureLevelBytes(FindTextureRecordGLES(texture)->name, mip, width, height);
    }
};

TEST_F(GfxDeviceGLESCopies, TheCheckComparesBlockSizesAndFindsBothTextures)
{
    const GLTranslationTables& translation = device->GetFunctionTable().GetTranslation();
    // Takes the GL numbers for the expected message from the same translation table the check
    // uses.
    const auto internal = [&](int32_t format) { return int(translation.GetFormat(translation.GetTextureFormatRow(format, false)).internalFormat); };
    Upload(9700, kTexFormatRGBA32, 4, 4, 1, 1);
    Upload(9701, kTexFormatRGHalf, 4, 4, 1, 2);
    Upload(9702, kTexFormatRGB565, 4, 4, 1, 3);
    struct Case
    {
        TextureID source, destination;
        std::string message; // empty: the copy goes ahead
    };
    // Id 9799 is never uploaded and stands for a missing texture, once as source and once as
    // destination.
    const Case cases[] = {
        { 9701, 9700, "" },
        { 9700, 9702, Format("Graphics.CopyTexture can only copy between same texture format groups (OpenGL internal formats: src=%i, blockSize=4 ; dst=%i, blockSize=2)",
              internal(kTexFormatRGBA32), internal(kTexFormatRGB565)).c_str() },
        { 9799, 9700, "Graphics.CopyTexture could not find source GL texture object. Maybe it is a RenderTexture that is not created yet?" },
        { 9700, 9799, "Graphics.CopyTexture could not find destination GL texture object. Maybe it is a RenderTexture that is not created yet?" },
    };
    COUNT_CALLS(device->GetFunctionTable(), glCopyImageSubData, 0, true);
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        // Clearing here limits each count to one copy. These textures have one level and one
        // layer, so an accepted copy makes exactly one call.
        s_Calls.clear();
        device->CopyTexture(c.source, c.destination);
        EXPECT_EQ(c.message.empty() ? 1 : 0, CountOf("glCopyImageSubData")) << c.message;
        if (c.message.empty())
            EXPECT_EQ("", console.Text());
        else
            EXPECT_NE(std::string::npos, console.Text().find(c.message)) << console.Text();
    }
}

TEST_F(GfxDeviceGLESCopies, CopiesReadBackExactly)
{
    // Whole texture, every mip.
    Upload(9710, kTexFormatRGBA32, 8, 8, 2, 5);
    Upload(9711, kTexFormatRGBA32, 8, 8, 2, 90);
    device->CopyTexture(9710, 9711);
    EXPECT_EQ(Texels(9710, 0, 8, 8), Texels(9711, 0, 8, 8));
    EXPECT_EQ(Texels(9710, 1, 4, 4), Texels(9711, 1, 4, 4));

    // Mip 3 of 16 x 8 is 2 x 1: the destination's second row stays.
    Upload(9712, kTexFormatRGBA32, 16, 8, 4, 7);
    Upload(9713, kTexFormatRGBA32, 2, 2, 1, 200);
    // Must be read before the copy, as it supplies the bytes that should survive.
    const std::vector<uint8_t> before = Texels(9713, 0, 2, 2);
    device->CopyTextureElement(9712, 0, 3, 9713, 0, 0);
    std::vector<uint8_t> expected = Texels(9712, 3, 2, 1);
    // The copied 2 x 1 texels fill the first 8 of 16 bytes, and the old second row supplies the
    // other 8.
    expected.insert(expected.end(), before.begin() + 8, before.end());
    EXPECT_EQ(expected, Texels(9713, 0, 2, 2));

    // A rectangle to a position.
    Upload(9714, kTexFormatRGBA32, 4, 4, 1, 11);
    Upload(9715, kTexFormatRGBA32, 4, 4, 1, 150);
    const std::vector<uint8_t> source = Texels(9714, 0, 4, 4);
    std::vector<uint8_t> region = Texels(9715, 0, 4, 4);
    device->CopyTextureRegion(9714, 0, 0, RectInt{ 1, 2, 2, 2 }, 9715, 0, 0, 0, 1);
    // Row 0 takes 8 bytes from source offset (2 * 4 + 1) * 4 = 36 to offset 16, and row 1 from 52
    // to 32. The rest of region keeps the old texels, so the comparison also catches writes
    // outside the rectangle.
    for (int32_t y = 0; y < 2; ++y)
        std::copy_n(&source[((2 + y) * 4 + 1) * 4], 8, &region[((1 + y) * 4) * 4]);
    EXPECT_EQ(region, Texels(9715, 0, 4, 4));
}
}
