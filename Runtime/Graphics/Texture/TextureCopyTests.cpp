/*
 * Exercises the four copy functions on small generated textures and checks three results of a
 * copy: the return value, the calls recorded by the test device, and the bytes kept in memory. The
 * first test walks a table of refused and accepted copies. The other two compare pixel bytes
 * before and after a copy, so they depend on textures filled from different seeds holding
 * different bytes. The fixture supplies the textures, and the device's call list is cleared
 * wherever a test counts calls.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <functional>
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Tests/Support/LogSink.h"

namespace
{
class TextureCopyTest : public Texture2DTest
{
protected:
    // A derived destructor runs before its base's, so the cube is destroyed while the base
    // fixture's members still exist. The pointer stays null in tests that never ask for a cube.
    ~TextureCopyTest() override
    {
        if (m_Cube != nullptr)
            DestroySingleObject(m_Cube);
    }

    // The seed shifts the whole pattern, so two textures filled from nearby seeds differ at every
    // index: index 10 gives 71 with seed 1 and 72 with seed 2. A copy that did nothing therefore
    // can't pass as one that worked.
    Texture2D* Filled(int32_t side, int32_t format, bool mips, uint8_t seed)
    {
        return MakeFilled(side, side, format, mips, [seed](size_t i) { return uint8_t(i * 7 + seed); });
    }
    // Call this at most once per test: m_Cube holds a single pointer, and the destructor destroys
    // just that one.
    RenderTexture* Cube()
    {
        m_Cube = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Cube->Reset();
        // Width and height match the 64 x 64 texture it is paired with, which leaves the dimension
        // as the difference the test is after.
        m_Cube->SetWidth(64);
        m_Cube->SetHeight(64);
        m_Cube->SetDimension(kTexDimCube);
        return m_Cube;
    }
    // Returns a copy of the bytes, so a snapshot taken before a copy keeps its values when the
    // texture changes. The texture must have pixel data, as the pointer is used without a check.
    static std::vector<uint8_t> Pixels(const Texture2D& texture)
    {
        const SharedTextureData* data = texture.GetSharedTextureData();
        return std::vector<uint8_t>(data->GetPixels(), data->GetPixels() + data->GetDataSize());
    }

private:
    RenderTexture* m_Cube = nullptr;
};

// One row of the table. A null error means the copy must return true; a null deviceCall means the
// device must not be called at all.
struct CopyCase
{
    const char* name;
    // Deferred, so that the copy runs inside the loop, after the call list is cleared and the log
    // capture is open.
    std::function<bool()> copy;
    const char* error;
    const char* deviceCall;
};
}

TEST_F(TextureCopyTest, EveryRuleRefusesWithItsMessage)
{
    Texture2D* a = Filled(64, kTexFormatRGBA32, true, 1);
    Texture2D* b = Filled(64, kTexFormatRGBA32, true, 2);
    Texture2D* small = Filled(32, kTexFormatRGBA32, true, 3);
    // One mip against the 7 of a 64 x 64 chain. Whole-texture and element copies must refuse the
    // pair, while a copy of mip 0 alone must succeed.
    Texture2D* single = Filled(64, kTexFormatRGBA32, false, 4);
    // Mip 2 is 256 / 4 = 64 texels wide, so it fits mip 0 of a 64 x 64 texture although the two
    // levels have different numbers.
    Texture2D* big = Filled(256, kTexFormatRGBA32, true, 5);
    // A 64 x 64 chain has 5461 texels, which gives 21844 bytes at 4 bytes each and 16383 at 3.
    // Dimensions and mip counts agree with the RGBA textures, so the byte size is what sets this
    // one apart.
    Texture2D* rgb = Filled(64, kTexFormatRGB24, true, 6);
    RenderTexture* cube = Cube();
    // The region rows probe the edges. An empty region at 64 is accepted, since 64 + 0 does not
    // pass 64, but one at 65 is refused. Mip 2 of a 64 texture is 16 wide, so 16 texels placed at
    // x = 1 end at 17 and do not fit. In the last two rows position plus size exceeds INT32_MAX; a
    // 32-bit sum would turn negative and look as if it fitted, so these rows demand a check that
    // survives that.
    const CopyCase cases[] = {
        { "null source", [&] { return CopyTexture(nullptr, a); }, "Graphics.CopyTexture called with null source texture", nullptr },
        { "null destination", [&] { return CopyTextureRegion(a, 0, 0, 0, 0, 1, 1, nullptr, 0, 0, 0, 0); },
            "Graphics.CopyTexture called with null destination texture", nullptr },
        { "types", [&] { return CopyTexture(a, cube); }, "Graphics.CopyTexture called with mismatching texture types (src=2 dst=4)", nullptr },
        { "sizes", [&] { return CopyTexture(a, small); }, "Graphics.CopyTexture called with mismatching texture sizes (src 64x64x1 dst 32x32x1)", nullptr },
        { "mip counts", [&] { return CopyTexture(a, single); }, "Graphics.CopyTexture called with mismatching mip counts (src 7 dst 1)", nullptr },
        { "identical", [&] { return CopyTexture(a, a); }, "Graphics.CopyTexture(Texture, Texture) called with identical source and destination texture.", nullptr },
        { "data sizes", [&] { return CopyTexture(a, rgb); },
            "Graphics.CopyTexture called with mismatching texture data sizes, perhaps formats are incompatible? (srcsize=21844 dstsize=16383)", nullptr },
        { "whole", [&] { return CopyTexture(a, b); }, nullptr, "CopyTexture" },
        { "element with different mip counts", [&] { return CopyTextureElement(a, 0, single, 0); },
            "Graphics.CopyTexture called with mismatching mip counts (src 7 dst 1)", nullptr },
        { "element and mip with different mip counts", [&] { return CopyTextureElementMip(a, 0, 0, single, 0, 0); }, nullptr, "CopyTextureElement" },
        { "source mip", [&] { return CopyTextureElementMip(a, 0, 7, b, 0, 0); },
            "Graphics.CopyTexture called with invalid source mip level (got 7, have 7 mips)", nullptr },
        { "destination mip", [&] { return CopyTextureElementMip(a, 0, 0, single, 0, -1); },
            "Graphics.CopyTexture called with invalid destination mip level (got -1, have 1 mips)", nullptr },
        { "source element", [&] { return CopyTextureElementMip(a, 1, 0, b, 0, 0); },
            "Graphics.CopyTexture called with invalid source element index (got 1, have 1 elements/layers)", nullptr },
        { "destination element", [&] { return CopyTextureElement(a, 0, b, 6); },
            "Graphics.CopyTexture called with invalid destination element index (got 6, have 1 elements/layers)", nullptr },
        { "identical element", [&] { return CopyTextureElementMip(a, 0, 1, a, 0, 1); },
            "Graphics.CopyTexture called with identical source and destination element (srcElement 0, srcMip 1, dstElement 0, dstMip 1).", nullptr },
        { "mip sizes", [&] { return CopyTextureElementMip(a, 0, 1, a, 0, 0); }, "Graphics.CopyTexture called with mismatching sizes (src 32x32 dst 64x64)",
            nullptr },
        { "mip 2 of 256 into mip 0 of 64", [&] { return CopyTextureElementMip(big, 0, 2, b, 0, 0); }, nullptr, "CopyTextureElement" },
        { "mip data sizes", [&] { return CopyTextureElementMip(a, 0, 0, rgb, 0, 0); },
            "Graphics.CopyTexture called with mismatching mip data sizes, perhaps formats are incompatible? (srcsize=16384 dstsize=12288)", nullptr },
        { "negative region", [&] { return CopyTextureRegion(a, 0, 0, 0, -1, 4, 4, b, 0, 0, 0, 0); },
            "Graphics.CopyTexture called with negative region coordinate or size (srcX 0, srcY -1, srcWidth 4, srcHeight 4, dstX 0, dstY 0)", nullptr },
        { "empty region anywhere", [&] { return CopyTextureRegion(a, 0, 0, 64, 64, 0, 0, b, 0, 0, 64, 0); }, nullptr, "CopyTextureRegion" },
        { "empty region one beyond", [&] { return CopyTextureRegion(a, 0, 0, 65, 0, 0, 0, b, 0, 0, 0, 0); },
            "Graphics.CopyTexture called with region not fitting in source element (srcX 65, srcY 0, srcWidth 0, srcHeight 0, srcMip 0)", nullptr },
        { "region past the destination mip", [&] { return CopyTextureRegion(a, 0, 0, 0, 0, 16, 16, b, 0, 2, 1, 0); },
            "Graphics.CopyTexture called with region not fitting in destination element (dstX 1, dstY 0, srcWidth 16, srcHeight 16, dstMip 2)", nullptr },
        { "a width whose sum wraps", [&] { return CopyTextureRegion(a, 0, 0, 10, 0, INT32_MAX - 5, 1, b, 0, 0, 0, 0); },
            "Graphics.CopyTexture called with region not fitting in source element (srcX 10, srcY 0, srcWidth 2147483642, srcHeight 1, srcMip 0)", nullptr },
        { "a destination position whose sum wraps", [&] { return CopyTextureRegion(a, 0, 0, 0, 0, 8, 1, b, 0, 0, INT32_MAX - 2, 0); },
            "Graphics.CopyTexture called with region not fitting in destination element (dstX 2147483645, dstY 0, srcWidth 8, srcHeight 1, dstMip 0)", nullptr },
    };
    for (const CopyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Calls pile up across cases, and the count below must cover this case alone.
        device.calls.clear();
        LogCapture log;
        EXPECT_EQ(c.error == nullptr, c.copy());
        if (c.error != nullptr)
        {
            EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError));
        }
        // Checked for refused copies too: a refusal must happen before anything reaches the
        // device.
        EXPECT_EQ(c.deviceCall != nullptr ? 1 : 0, int(device.calls.size()));
        // EXPECT does not stop the test, so an empty list must be kept away from back().
        if (c.deviceCall != nullptr && !device.calls.empty())
        {
            EXPECT_EQ(c.deviceCall, device.calls.back());
        }
    }
}

TEST_F(TextureCopyTest, ReadableDataFollowsTheDeviceCopy)
{
    Texture2D* a = Filled(64, kTexFormatRGBA32, true, 1);
    Texture2D* b = Filled(64, kTexFormatRGBA32, true, 2);
    ASSERT_TRUE(CopyTexture(a, b));
    EXPECT_EQ(Pixels(*a), Pixels(*b));

    // One mip: only that level changes.
    Texture2D* c = Filled(64, kTexFormatRGBA32, true, 3);
    // Taken before the copy to show at the end that the source was only read.
    const std::vector<uint8_t> before = Pixels(*c);
    ASSERT_TRUE(CopyTextureElementMip(c, 0, 1, b, 0, 1));
    // Level 1 starts after the 64 * 64 * 4 = 16384 bytes of level 0 and takes 4096 bytes.
    const size_t level1 = CalculateMipMapsSize(64, 64, kTexFormatRGBA32, 1), level1Size = 32 * 32 * 4;
    const std::vector<uint8_t> after = Pixels(*b), source = Pixels(*c);
    EXPECT_EQ(0, memcmp(after.data() + level1, source.data() + level1, level1Size));
    // The first copy left a's bytes in b, so a serves as the reference for the untouched level 0.
    EXPECT_EQ(0, memcmp(after.data(), Pixels(*a).data(), level1));
    EXPECT_EQ(before, source);
}

TEST_F(TextureCopyTest, RegionsBlitBetweenFormatsAndCompressedOnesOnlyWarn)
{
    Texture2D* source = Filled(16, kTexFormatRGBA32, false, 1);
    Texture2D* destination = Filled(16, kTexFormatARGB32, false, 2);
    const std::vector<uint8_t> before = Pixels(*destination);
    // The 4 x 5 region at (2, 3) lands at (8, 9) and covers x 8 to 11 and y 9 to 13 in the
    // destination.
    ASSERT_TRUE(CopyTextureRegion(source, 0, 0, 2, 3, 4, 5, destination, 0, 0, 8, 9));
    const std::vector<uint8_t> from = Pixels(*source), to = Pixels(*destination);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            const size_t at = (size_t(y) * 16 + size_t(x)) * 4;
            const bool inside = x >= 8 && x < 12 && y >= 9 && y < 14;
            // Texels around the region must keep their old bytes, which catches a wrong row stride
            // or an extent that is one too large.
            if (!inside)
            {
                ASSERT_EQ(0, memcmp(&before[at], &to[at], 4)) << x << ", " << y;
                continue;
            }
            // Undoes the shift between the two positions: destination (8, 9) maps back to source
            // (2, 3), texel 3 * 16 + 2 = 50, byte 200.
            const size_t sourceAt = (size_t(y - 9 + 3) * 16 + size_t(x - 8 + 2)) * 4;
            // RGBA into ARGB.
            ASSERT_EQ(from[sourceAt + 3], to[at]) << x << ", " << y;
            ASSERT_EQ(from[sourceAt], to[at + 1]);
            ASSERT_EQ(from[sourceAt + 1], to[at + 2]);
            ASSERT_EQ(from[sourceAt + 2], to[at + 3]);
        }

    Texture2D* dxtSource = Filled(16, kTexFormatDXT1, false, 3);
    Texture2D* dxtDestination = Filled(16, kTexFormatDXT1, false, 4);
    const std::vector<uint8_t> dxtBefore = Pixels(*dxtDestination);
    // Drops the call recorded by the region copy above, so the final comparison sees just the
    // compressed one.
    device.calls.clear();
    LogCapture log;
    // Still true, because the result reports the device copy and not the one in memory. Offsets
    // and sizes are multiples of 4, the block size of DXT1.
    EXPECT_TRUE(CopyTextureRegion(dxtSource, 0, 0, 0, 0, 8, 8, dxtDestination, 0, 0, 4, 4));
    EXPECT_TRUE(log.ExpectMessage("Graphics.CopyTexture with a region will not copy readable texture data for compressed formats (source texture format 10)",
        kLogTypeWarning));
    // The warning must be the sole message; an additional error would fail here.
    EXPECT_EQ(1u, log.GetMessages().size());
    EXPECT_EQ(dxtBefore, Pixels(*dxtDestination));
    EXPECT_EQ(std::vector<std::string>{ "CopyTextureRegion" }, device.calls);
}
