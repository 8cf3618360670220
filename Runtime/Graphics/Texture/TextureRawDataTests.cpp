/*
 * Checks the two ways pixel memory of a 2D texture is handed out: as a raw pointer to one image,
 * and texel by texel through a callback. The fill tests pass a recording callback that appends
 * each visit to one shared list, which must be cleared before each fill. The recorded addresses
 * and coordinates are then compared with positions computed from the start of the pixel data.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Runtime/Graphics/Texture/TextureRawData.h"
#include "Runtime/Graphics/Texture/TextureTestClasses.h"
#include "Tests/Support/LogSink.h"

namespace
{
struct VisitedTexel
{
    // Kept as a byte address whatever the callback's texel type, so that one comparison in bytes
    // serves both callbacks.
    uint8_t* address;
    int32_t x, y, width, height;
};
std::vector<VisitedTexel> s_Visited;

void RecordTexel(Texture2D&, uint8_t* texel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    s_Visited.push_back({ texel, x, y, width, height });
}

// The parameter type selects the 16-bit walk in FillTextureTexels, which advances two bytes for
// each texel.
void RecordTexel16(Texture2D&, uint16_t* texel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    s_Visited.push_back({ reinterpret_cast<uint8_t*>(texel), x, y, width, height });
}
}

TEST_F(Texture2DTest, RawDataUnsharesAndPointsAtTheElement)
{
    Texture2D* texture = Make();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGB565, 0, 6, 1, nullptr));
    SharedTextureData* shared = texture->GetSharedTextureData();
    // A second reference makes the data shared, so GetTextureRawData has to give the texture data
    // of its own; a write through the raw pointer would otherwise reach the other holder too.
    shared->Retain();
    const TextureRawData raw = GetTextureRawData(texture, 2);
    EXPECT_NE(shared, texture->GetSharedTextureData());
    // One 4 × 4 image at two bytes a texel takes 32 bytes, so element 2 starts at byte 64.
    EXPECT_EQ(texture->GetSharedTextureData()->GetPixels() + 2 * 32, raw.pixels);
    EXPECT_EQ(kTexFormatRGB565, raw.format);
    shared->Release(kMemTexture);

    // Six images have the indices 0 to 5, so 6 is the first one outside.
    const TextureRawData outOfRange = GetTextureRawData(texture, 6);
    EXPECT_EQ(nullptr, outOfRange.pixels);
    EXPECT_EQ(-1, outOfRange.format);
    TestTexture* other = MakeTestTexture("other");
    // A texture that is not a Texture2D reports the same -1 format as a bad index.
    EXPECT_EQ(-1, GetTextureRawData(other, 0).format);
    DestroySingleObject(other);
}

TEST_F(Texture2DTest, FillTexelsWalksRowsOverTheDeviceSize)
{
    struct Case
    {
        int32_t format;
        bool sixteenBit;
        int32_t step;
    };
    // The step follows the callback and not the format: in the last case a 16-bit callback on
    // three-byte texels still advances by 2.
    const Case cases[] = { { kTexFormatRGB24, false, 3 }, { kTexFormatRGB565, true, 2 }, { kTexFormatRGB24, true, 2 } };
    for (const Case& c : cases)
    {
        Texture2D* texture = Make();
        ASSERT_TRUE(texture->InitTexture(3, 2, c.format, 0, 1, 1, nullptr));
        s_Visited.clear();
        if (c.sixteenBit)
            FillTextureTexels(*texture, &RecordTexel16);
        else
            FillTextureTexels(*texture, &RecordTexel);
        ASSERT_EQ(6u, s_Visited.size());
        const uint8_t* start = texture->GetSharedTextureData()->GetPixels();
        for (size_t i = 0; i < s_Visited.size(); ++i)
        {
            // In the first case visit 4 lies at byte 12, with x = 4 % 3 = 1 and y = 4 / 3 = 1.
            EXPECT_EQ(start + i * size_t(c.step), s_Visited[i].address);
            EXPECT_EQ(int32_t(i % 3), s_Visited[i].x);
            EXPECT_EQ(int32_t(i / 3), s_Visited[i].y);
            EXPECT_EQ(3, s_Visited[i].width);
            EXPECT_EQ(2, s_Visited[i].height);
        }
    }

    // A device size larger than the data is not walked past the pixels.
    caps->npotSupport = 0;
    LogCapture log;
    Texture2D* padded = Make();
    // Without non-power-of-two support the width of 3 needs a larger device size, while the data
    // keeps 3 × 2 texels.
    ASSERT_TRUE(padded->InitTexture(3, 2, kTexFormatRGB24, 0, 1, 1, nullptr));
    s_Visited.clear();
    FillTextureTexels(*padded, &RecordTexel);
    EXPECT_TRUE(s_Visited.empty());
    log.ExpectMessage("The texture's texels cannot be generated: its pixel data is smaller than its device size", kLogTypeError);
}
