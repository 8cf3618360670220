// Render textures and texture copies on the OpenGL ES device over a headless
// context, read back exactly.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Installs the fixture's device as the global one, because the render texture code fetches it
// through GetGfxDevice, and keeps the objects made by a test until TearDown.
class RenderTextureOnGLES : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        SetGfxDevice(device);
    }
    void TearDown() override
    {
        // The order matters: the back buffer is bound first so that no texture is destroyed while
        // active, which would log an error. The objects go next, while the device that must free
        // their surfaces is still installed.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        for (Object* object : m_Made)
            DestroySingleObject(object);
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    // Makes an object of a given type with its defaults set by Reset. The fixture owns the result,
    // so a test must not destroy it.
    template<class T>
    T* Produce()
    {
        T* object = static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        m_Made.push_back(object);
        return object;
    }

    // Gives 0 for an unknown ID, which is never the name of a GL texture object.
    static uint32_t GLNameOf(TextureID texture)
    {
        const TextureRecordGLES* record = FindTextureRecordGLES(texture);
        return record != nullptr ? record->name : 0;
    }

private:
    std::vector<Object*> m_Made;
};
}

// Follows one texture from creation on demand through drawing and two ways of reading back to its
// release while active.
TEST_F(RenderTextureOnGLES, DrawnTextureReadsBackExactly)
{
    RenderTexture* texture = Produce<RenderTexture>();
    texture->SetWidth(16);
    texture->SetHeight(8);
    texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0, 0));
    // SetActive returns true even when it falls back to the back buffer, so this line and the next
    // are what show that the texture was made and bound.
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture, RenderTexture::GetActive(0));
    // No other render texture exists in this test, so the device's total must equal this one's
    // share.
    EXPECT_EQ(texture->GetMemoryUsage(), device->GetRenderTextureMemory());
    // The components are multiples of 1/255 and survive 8-bit storage exactly: 0.2 is 51, 0.4 is
    // 102, 0.6 is 153 and 0.8 is 204.
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f), 1.0f, 0);
    // Limits the second clear to x 4 to 11 and y 2 to 5; the rest must keep the first colour.
    device->SetScissorRect(RectInt{ 4, 2, 8, 4 });
    device->Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 0.2f, 1.0f), 1.0f, 0);
    device->DisableScissor();

    std::vector<uint8_t> pixels(16 * 8 * 4);
    ImageReference image(16, 8, 16 * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, 16, 8 }, image, 0, 0));
    // The texture's own ID names what was drawn: sampled, it holds the same.
    const std::vector<float> texels = ReadTextureLevel(GLNameOf(texture->GetTextureID()), 0, 16, 8);
    ASSERT_EQ(size_t(16 * 8 * 4), texels.size());
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 6;
            const uint8_t expected[4] = { uint8_t(inside ? 255 : 51), uint8_t(inside ? 0 : 102), uint8_t(inside ? 51 : 153), uint8_t(inside ? 255 : 204) };
            for (int32_t c = 0; c < 4; ++c)
            {
                // Rows are tightly packed with four channels: pixel (4, 2), channel 1, is at (2 *
                // 16 + 4) * 4 + 1 = 145.
                const size_t at = (size_t(y) * 16 + size_t(x)) * 4 + size_t(c);
                ASSERT_EQ(expected[c], pixels[at]) << x << ", " << y << " channel " << c;
                ASSERT_FLOAT_EQ(expected[c] / 255.0f, texels[at]) << x << ", " << y << " channel " << c;
            }
        }

    // Has to exist before Release, whose error message is part of the expected behaviour.
    LogCapture log;
    texture->Release();
    EXPECT_TRUE(log.ExpectMessage("Releasing render texture that is set to be RenderTexture.active!", kLogTypeError));
    // Zero shows that the release subtracted the same amount that creation had added.
    EXPECT_EQ(0, device->GetRenderTextureMemory());
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
}

// A region copy has to change the texture's bytes in memory and its device copy alike, so both are
// compared after it.
TEST_F(RenderTextureOnGLES, RegionCopyGivesEqualDeviceAndMemoryBytes)
{
    Texture2D* textures[2] = { Produce<Texture2D>(), Produce<Texture2D>() };
    for (int32_t i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(textures[i]->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, -1, nullptr));
        SharedTextureData* data = textures[i]->GetSharedTextureData();
        // Two different patterns, cut to 8 bits, tell copied pixels from untouched ones: byte 40
        // is 280 - 256 = 24 in the first texture and 131 in the second.
        for (size_t b = 0; b < data->GetDataSize(); ++b)
            data->GetPixels()[b] = uint8_t(b * (i == 0 ? 7 : 3) + 11 * i);
        // The loop wrote to memory only; this sends the bytes to the device, so both sides start
        // out equal.
        textures[i]->Apply(false, false);
    }
    // Copies 5 x 4 pixels from (2, 3) to (9, 10). The offsets differ in x and y, so swapped axes
    // or mixed-up corners would show.
    ASSERT_TRUE(CopyTextureRegion(textures[0], 0, 0, 2, 3, 5, 4, textures[1], 0, 0, 9, 10));
    const uint8_t* memory = textures[1]->GetSharedTextureData()->GetPixels();
    const std::vector<float> texels = ReadTextureLevel(GLNameOf(textures[1]->GetTextureID()), 0, 16, 16);
    const uint8_t* source = textures[0]->GetSharedTextureData()->GetPixels();
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            for (int32_t c = 0; c < 4; ++c)
            {
                const size_t at = (size_t(y) * 16 + size_t(x)) * 4 + size_t(c);
                // Holds for the whole texture, so it also catches a device copy that strays
                // outside the rectangle.
                ASSERT_FLOAT_EQ(memory[at] / 255.0f, texels[at]) << x << ", " << y;
                if (x >= 9 && x < 14 && y >= 10 && y < 14)
                {
                    // Maps a target pixel back to its source: (9, 10) comes from (2, 3), whose red
                    // byte is at 200 and holds 200 * 7 = 1400, cut to 120.
                    ASSERT_EQ(source[(size_t(y - 10 + 3) * 16 + size_t(x - 9 + 2)) * 4 + size_t(c)], memory[at]) << x << ", " << y;
                }
            }
}

namespace
{
// Clears the active target to one colour, then a scissored inner rectangle
// (4, 2, 8 × 4) to another: whole-pixel values, so a resolve and a copy must
// keep them exactly.
void ClearTwoColours(GfxDevice& device)
{
    // Covers the whole target, so the scissor must be off on entry; it is off again on return.
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f), 1.0f, 0);
    device.SetScissorRect(RectInt{ 4, 2, 8, 4 });
    device.Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 0.2f, 1.0f), 1.0f, 0);
    device.DisableScissor();
}

void ExpectTwoColours(const std::vector<float>& texels)
{
    // Guards the indexing below. A failed ASSERT leaves just this helper, and the calling test
    // goes on.
    ASSERT_EQ(size_t(16 * 8 * 4), texels.size());
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 6;
            const uint8_t expected[4] = { uint8_t(inside ? 255 : 51), uint8_t(inside ? 0 : 102), uint8_t(inside ? 51 : 153), uint8_t(inside ? 255 : 204) };
            for (int32_t c = 0; c < 4; ++c)
                ASSERT_FLOAT_EQ(expected[c] / 255.0f, texels[(size_t(y) * 16 + size_t(x)) * 4 + size_t(c)]) << x << ", " << y << " channel " << c;
        }
}
}

// With several samples the texture ID belongs to the resolved surface, which holds the drawing
// only after a resolve.
TEST_F(RenderTextureOnGLES, AMultisampledTextureResolvesIntoWhatItsIdNames)
{
    RenderTexture* texture = Produce<RenderTexture>();
    texture->SetWidth(16);
    texture->SetHeight(8);
    texture->SetAntiAliasing(4);
    texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0, 0));
    // Without a resolved surface the resolve below would do nothing and the test would prove
    // nothing about it.
    ASSERT_NE(nullptr, texture->GetResolvedSurface()) << "the device gave the request a single sample";
    ClearTwoColours(*device);
    // Called directly because the texture is still active; SetActive would resolve it only on
    // leaving it.
    texture->ResolveAntiAliasedSurface();
    ExpectTwoColours(ReadTextureLevel(GLNameOf(texture->GetTextureID()), 0, 16, 8));
}

TEST_F(RenderTextureOnGLES, TheActiveTargetCopiedIntoAnotherTextureReadsBackExactly)
{
    RenderTexture* copy = Produce<RenderTexture>();
    RenderTexture* drawn = Produce<RenderTexture>();
    for (RenderTexture* texture : { copy, drawn })
    {
        texture->SetWidth(16);
        texture->SetHeight(8);
        texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    // Made before the other texture becomes active, so the Create inside the copy returns at once.
    ASSERT_TRUE(copy->Create());
    ASSERT_TRUE(RenderTexture::SetActive(drawn, 0, -1, 0, 0));
    ClearTwoColours(*device);
    // Compares against the count so far, since the counter may already hold earlier copies.
    const int32_t copiesBefore = device->GetFrameStats().counters.targetCopies;
    // The source is whatever is active, here `drawn`. The rectangle matches the texture's size, so
    // ClipRect leaves it unchanged.
    copy->CopyActiveTargetToTexture(0, 0, 16, 8);
    EXPECT_EQ(copiesBefore + 1, device->GetFrameStats().counters.targetCopies);
    ExpectTwoColours(ReadTextureLevel(GLNameOf(copy->GetTextureID()), 0, 16, 8));
}
