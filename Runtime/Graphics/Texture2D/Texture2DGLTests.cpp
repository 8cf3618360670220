// 2D textures uploaded through the OpenGL ES device on a headless context
// and read back texel for texel.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

namespace
{
// Checks what a 2D texture leaves on the device by reading it back through OpenGL ES and comparing
// it with the memory copy. SetUp publishes the fixture's device as the global one, through which
// the textures upload. MakeFilled creates a texture with a known byte pattern and records it for
// TearDown. Each test then calls Apply, looks up the GL name behind a texture ID and compares
// texels. Tests that need a limited device change the global caps before they create their
// texture.
class Texture2DOnGLES : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        SetGfxDevice(device);
    }
    void TearDown() override
    {
        // The textures are destroyed while the device is still the global one, because
        // CleanupBeforeDestroy frees their IDs through it.
        for (Texture2D* texture : m_Made)
            DestroySingleObject(texture);
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    // A texture whose every byte is set from its offset.
    Texture2D* MakeFilled(int32_t width, int32_t height, int32_t flags)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        // Recorded before the first check, so the texture is destroyed even when initialisation
        // fails.
        m_Made.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, flags, 1, -1, nullptr));
        SharedTextureData* data = texture->GetSharedTextureData();
        // The factor is odd, so 256 neighbouring bytes all differ, and the shift stops the pattern
        // from repeating every 256 bytes for good. Offset 0 gives 0, offset 9 gives 261, stored as
        // 5, and offset 512 gives 1.
        for (size_t i = 0; i < data->GetDataSize(); ++i)
            data->GetPixels()[i] = uint8_t(i * 29 + (i >> 9));
        return texture;
    }

    static uint32_t GLNameOf(TextureID texture)
    {
        const TextureRecordGLES* record = FindTextureRecordGLES(texture);
        // GL never uses 0 as the name of a created texture, so the tests can assert that the name
        // is not zero.
        return record != nullptr ? record->name : 0;
    }

    // The read-back texel (x, y) of an RGBA32 level against four bytes.
    static void ExpectTexel(const std::vector<float>& texels, int32_t width, int32_t x, int32_t y, const uint8_t* expected, const char* what)
    {
        // A failed ASSERT leaves only this helper, so the loops of the calling test go on to the
        // next texel.
        for (int32_t c = 0; c < 4; ++c)
            ASSERT_FLOAT_EQ(expected[c] / 255.0f, texels[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)]) << what << " at " << x << ", " << y;
    }

private:
    std::vector<Texture2D*> m_Made;
};
}

TEST_F(Texture2DOnGLES, EveryUploadedMipReadsBackBitExact)
{
    Texture2D* texture = MakeFilled(64, 32, Texture2D::kMipmapMask);
    ASSERT_EQ(7, texture->GetMipmapCount());
    // The first argument is false so that the pattern in the lower levels is uploaded as filled; a
    // rebuild would overwrite it.
    texture->Apply(false, false);
    const uint32_t name = GLNameOf(texture->GetTextureID());
    ASSERT_NE(0u, name);
    const SharedTextureData* data = texture->GetSharedTextureData();
    for (int32_t mip = 0; mip < 7; ++mip)
    {
        // The shorter side reaches zero first: at mip 6, 32 >> 6 is 0 and is raised to 1, which
        // gives a 1 × 1 level.
        const int32_t width = std::max(64 >> mip, 1), height = std::max(32 >> mip, 1);
        // The offset is the size of all levels above: mip 1 starts at 64 * 32 * 4 = 8192 bytes and
        // mip 2 at 8192 + 2048 = 10240.
        const uint8_t* level = data->GetPixels() + CalculateMipMapsSize(64, 32, kTexFormatRGBA32, mip);
        const std::vector<float> texels = ReadTextureLevel(name, mip, width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                ExpectTexel(texels, width, x, y, level + (size_t(y) * size_t(width) + size_t(x)) * 4, "mip");
    }
}

TEST_F(Texture2DOnGLES, PaddedAlternativeHoldsTheDataAndRepeatsItsEdges)
{
    // At this level a mipmapped texture cannot keep a size that is no power of two, so 100 is
    // brought up to 128 and the padded alternative comes into use.
    GetGraphicsCaps().npotSupport = 1;
    Texture2D* texture = MakeFilled(100, 100, Texture2D::kMipmapMask);
    texture->Apply(false, false);
    ASSERT_TRUE(texture->IsAlternativeTextureInUse());
    const uint32_t name = GLNameOf(texture->GetAlternativeTextureID());
    ASSERT_NE(0u, name);
    const std::vector<float> texels = ReadTextureLevel(name, 0, 128, 128);
    const uint8_t* source = texture->GetSharedTextureData()->GetPixels();
    // Source rows are 100 texels long while the read-back rows are 128, so the two need separate
    // index calculations. Beyond the data, the expected coordinate stays at 99.
    const auto sourceTexel = [&](int32_t x, int32_t y) { return source + (size_t(y) * 100 + size_t(x)) * 4; };
    ExpectTexel(texels, 128, 0, 0, sourceTexel(0, 0), "corner");
    ExpectTexel(texels, 128, 99, 99, sourceTexel(99, 99), "last data texel");
    ExpectTexel(texels, 128, 127, 40, sourceTexel(99, 40), "repeated column");
    ExpectTexel(texels, 128, 12, 127, sourceTexel(12, 99), "repeated row");
    ExpectTexel(texels, 128, 127, 127, sourceTexel(99, 99), "repeated corner");
}

TEST_F(Texture2DOnGLES, ATextureAboveTheMaximumReadsAsThePlaceholder)
{
    GetGraphicsCaps().maxTextureSize = 4096;
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    // One level of 8192 × 8192 leaves no smaller level to fall back on under the 4096 limit, so
    // the placeholder is uploaded. The pixels are left unfilled because none of them is compared.
    ASSERT_TRUE(texture->InitTexture(8192, 8192, kTexFormatAlpha8, Texture2D::kDontFillPixels, 1, 1, nullptr));
    texture->Apply(false, false);
    const std::vector<float> texels = ReadTextureLevel(GLNameOf(texture->GetTextureID()), 0, 1, 1);
    // ARGB32 bytes FF 80 80 FF: alpha, red, green, blue.
    const uint8_t expected[4] = { 0x80, 0x80, 0xFF, 0xFF };
    ExpectTexel(texels, 1, 0, 0, expected, "placeholder");
    // This texture was not made by MakeFilled, so TearDown does not know it and the test destroys
    // it itself.
    DestroySingleObject(texture);
}
