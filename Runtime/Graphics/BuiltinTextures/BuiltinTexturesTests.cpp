/*
 * Checks the built-in textures at two levels. The content tests call the texel generators on plain
 * buffers and compare chosen bytes with values worked out by hand, so they need no device. The
 * fixture test then runs the whole initialisation on a recording device and follows the results
 * from the getters through the default tables to the device's bound properties. The textures are
 * process-wide, so the fixture sets the device capabilities before initialisation and cleans the
 * textures up when it is destroyed.
 */
#include <cstring>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextureContent.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"

TEST(BuiltinTextureContent, HaloAttenuationAndDitherTexels)
{
    // One byte per texel, indexed as row * 64 + column: 32 * 64 + 32 is the centre and 0 is a
    // corner.
    std::vector<uint8_t> halo(64 * 64);
    FillHaloTexels(halo.data(), 64, 64);
    EXPECT_EQ(255, halo[32 * 64 + 32]);
    EXPECT_EQ(0, halo[0]);

    // The table runs from full intensity to zero in either storage width, so the first texel is
    // the largest value the width holds.
    struct AttenuationCase
    {
        int32_t bytes;
        uint32_t first;
    } cases[] = { { 2, 65535 }, { 1, 255 } };
    for (const AttenuationCase& c : cases)
    {
        // The 0xAB fill makes a texel the generator skipped show up as a nonzero last value.
        std::vector<uint8_t> texels(1024 * size_t(c.bytes), 0xAB);
        FillAttenuationTexels(texels.data(), 1024, c.bytes);
        // The variables are two bytes wide. On a little-endian machine a one-byte copy replaces
        // the low byte, so first reads 255 directly and last is masked to the bytes that were
        // copied.
        uint16_t first = 0, last = 1;
        memcpy(&first, texels.data(), size_t(c.bytes));
        memcpy(&last, texels.data() + 1023 * c.bytes, size_t(c.bytes));
        EXPECT_EQ(c.first, first) << c.bytes << " bytes";
        EXPECT_EQ(0u, last & (c.bytes == 2 ? 0xFFFFu : 0xFFu)) << c.bytes << " bytes";
    }

    // Sixteen layers of sixteen texels lie one after another, so layer n starts at n * 16.
    uint8_t dither[kDitherMaskBytes];
    FillDitherMaskTexels(dither);
    for (int j = 0; j < 16; ++j)
    {
        EXPECT_EQ(0, dither[j]) << "layer 0 texel " << j;
        EXPECT_EQ(255, dither[15 * 16 + j]) << "layer 15 texel " << j;
    }
    // Layer 1 holds the one texel whose pattern value is below 1; layer 14
    // all but that one.
    EXPECT_EQ(255, dither[16]);
    EXPECT_EQ(0, dither[16 + 1]);
    EXPECT_EQ(0, dither[14 * 16]);
    EXPECT_EQ(255, dither[14 * 16 + 1]);
}

TEST(BuiltinTextureContent, RandomRotationsFollowTheGenerator)
{
    // First texel: t = 0, w = 0x714ACB3F ^ (0x714ACB3F >> 19) = 0x714AC516;
    // angle = 0x4AC516 × 1.192093e-7 × 2π ≈ 3.67026, cos ≈ -0.85956,
    // sin ≈ -0.50046. Second: t = 0x801, w = 0x714AC336, angle ≈ 3.66990.
    BuiltinRandomRotationState state;
    uint8_t texels[8];
    FillRandomRotationTexels(state, texels, 2);
    // The bytes fit cos, -sin, sin, cos taken from -1..1 to 0..256 and cut to whole numbers:
    // 0.14044 * 128 = 17.98 gives 17, 1.50046 * 128 = 192.06 gives 192, 0.49954 * 128 = 63.94
    // gives 63.
    const uint8_t expected[8] = { 17, 192, 63, 17, 17, 192, 63, 17 };
    EXPECT_EQ(0, memcmp(expected, texels, sizeof(expected)));
    // Both texels encode to the same bytes, so it is the state that shows the generator took its
    // second step.
    EXPECT_EQ(0x714AC336u, state.w);
}

TEST(BuiltinTextureContent, SpecularTableEndsInAnSRGBEncodeWithTheLastColumnFaded)
{
    std::vector<uint8_t> texels(256 * 64);
    FillNHxRoughnessTexels(texels.data(), 256, 64, 1);
    // N·H = 0 gives 0 everywhere. At N·H = 1 the value is
    // (power + 2) / 2π / 445.72195: row 0 (roughness 0) clamps to 1 and is
    // faded to 0; row 1 (roughness 1/63.5 ≤ 0.05) clamps to 1 and is faded
    // to 0.315 → 80; row 4 (roughness 0.063, power ≈ 2836) clamps to 1 and
    // stays; row 10 (power ≈ 424.7) gives 0.1524, encoded 0.4269 → 109.
    EXPECT_EQ(0, texels[0]);
    EXPECT_EQ(0, texels[255]);
    EXPECT_EQ(80, texels[256 + 255]);
    EXPECT_EQ(255, texels[4 * 256 + 255]);
    EXPECT_EQ(109, texels[10 * 256 + 255]);
}

namespace
{
// Switches on the optional texture kinds in the constructor, before a test body can initialise
// anything. The destructor cleans up before the base fixture's members go, so no texture outlives
// the device it was made on.
class BuiltinTexturesTest : public Texture2DTest
{
protected:
    BuiltinTexturesTest()
    {
        caps->has3DTextures = true;
        caps->has2DArrayTextures = true;
        caps->hasCubeArrayTextures = true;
        caps->maxCubeMapSize = 16384;
        caps->maxTextureArrayLayers = 2048;
    }
    ~BuiltinTexturesTest() override { CleanupBuiltinTextures(); }
};
}

TEST_F(BuiltinTexturesTest, TexturesAreMadeOnceAndBoundWithTheirDimensions)
{
    InitializeBuiltinTextures();
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(nullptr, attenuation);
    EXPECT_EQ(kTexFormatR16, attenuation->GetTextureFormat());
    uint16_t first = 0;
    memcpy(&first, attenuation->GetSharedTextureData()->GetPixels(), sizeof(first));
    EXPECT_EQ(65535, first);
    ASSERT_NE(nullptr, GetHaloTexture());
    EXPECT_EQ(255, GetHaloTexture()->GetSharedTextureData()->GetPixels()[32 * 64 + 32]);
    EXPECT_EQ(125u, GetWhiteTexture()->GetHideFlags());
    EXPECT_EQ(0, GetWhiteTexture()->GetAnisoLevel());

    const TextureID default2D = GetDefaultTextureID(2);
    EXPECT_NE(0u, default2D);
    // The two tables differ for dimension 1: the ID table falls back to the 2D texture, while the
    // environment table keeps ID 0 with the dimension itself.
    EXPECT_EQ(default2D, GetDefaultTextureID(1));
    EXPECT_EQ(0u, GetDefaultTexEnv(1).textureID);
    EXPECT_EQ(1, GetDefaultTexEnv(1).dimension);
    EXPECT_EQ(default2D, GetDefaultTexEnv(2).textureID);
    for (int32_t dimension = 3; dimension <= 6; ++dimension)
        EXPECT_NE(0u, GetDefaultTextureID(dimension)) << dimension;

    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // A sample of properties with a known texture behind them; the loop further down covers the
    // full range for nonzero IDs.
    const struct
    {
        int32_t property;
        TextureID texture;
        int32_t dimension;
    } bound[] = { { 0, GetWhiteTexture()->GetTextureID(), kTexDim2D }, { 1, GetBlackTextureID(), kTexDim2D }, { 8, GetBlackCubeTextureID(), kTexDimCube },
        { 9, GetBlackTextureID(), kTexDim2D }, { 12, GetWhiteTexture()->GetTextureID(), kTexDim2D }, { 20, GetBlackCubeTextureID(), kTexDimCube } };
    for (const auto& entry : bound)
    {
        EXPECT_EQ(int32_t(entry.texture), values.GetTexture(entry.property).textureID) << entry.property;
        EXPECT_EQ(entry.dimension, values.GetTexture(entry.property).dimension) << entry.property;
    }
    EXPECT_EQ(kTexDim3D, values.GetTexture(16).dimension);
    EXPECT_NE(0, values.GetTexture(16).textureID);
    for (int32_t property = 0; property < kBuiltinBoundTextureCount; ++property)
        EXPECT_NE(0, values.GetTexture(property).textureID) << property;
    // Index 21 is one past the last bound property, so a zero here shows that binding stops at the
    // count.
    EXPECT_EQ(0, values.GetTexture(21).textureID);

    // A second call makes nothing new.
    const size_t uploads = device.uploads.size();
    InitializeBuiltinTextures();
    EXPECT_EQ(uploads, device.uploads.size());
    EXPECT_EQ(attenuation, GetAttenuationTexture());
}
