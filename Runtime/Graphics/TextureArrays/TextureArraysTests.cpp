/*
 * Tests creation, storage, mip rebuilds, upload and raw-data access of Texture2DArray and
 * Texture3D. Textures come from the fixture's Make, InitTexture gives them a byte block, Apply
 * sends that block to a recording device, and the tests compare block, log and recorded uploads
 * with sizes worked out by hand. The fixture's caps stand for the device's abilities, so a test
 * changes them before the call whose answer should differ. Both classes keep their pixels as one
 * block, but their fill value and handling of compressed formats differ.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/Texture2DArray.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Graphics/TextureArrays/TextureArraysTestSupport.h"
#include "Runtime/Graphics/Texture/TextureRawData.h"
#include "Tests/Support/LogSink.h"

namespace
{
// An empty range counts as a match, so callers pass a size that is known not to be 0.
bool AllBytesAre(const uint8_t* data, size_t size, uint8_t value)
{
    for (size_t i = 0; i < size; ++i)
        if (data[i] != value)
            return false;
    return true;
}

// Adds nothing of its own: Make, caps and device come from BlockTextureTest. The creation lambdas
// below reach them through a TextureArrays reference, which C++ allows from a derived test class
// only when those members are public.
class TextureArrays : public BlockTextureTest
{
};
}

TEST_F(TextureArrays, CreationRefusalsNameTheLimitAndLeaveTheTextureAsItWas)
{
    struct Case
    {
        const char* name;
        // Takes the fixture so that a row can change caps before it creates its texture.
        std::function<bool(TextureArrays&)> create;
        const char* message;
    };
    // Most numbers sit just outside a limit. 2048 x 2048 x 128 pixels of 4 bytes are exactly 2^31
    // bytes, one more than INT32_MAX, and are refused; 4096 x 4096 x 64 comes to 4 GB although
    // each side and the depth are allowed on their own.
    const Case cases[] = {
        { "array without device support", [](TextureArrays& t) { t.caps->has2DArrayTextures = false; return t.Make<Texture2DArray>()->InitTexture(4, 4, 2, kTexFormatRGBA32, false); },
            "Texture2DArray is not supported on this platform/GPU" },
        { "array format", [](TextureArrays& t) { return t.Make<Texture2DArray>()->InitTexture(4, 4, 2, 99, false); }, "Invalid texture format (99) for Texture2DArray" },
        { "array width", [](TextureArrays& t) { return t.Make<Texture2DArray>()->InitTexture(4097, 4, 2, kTexFormatRGBA32, false); },
            "Texture2DArray has out of range width (got 4097 max supported 4096)" },
        { "array height", [](TextureArrays& t) { return t.Make<Texture2DArray>()->InitTexture(4, 0, 2, kTexFormatRGBA32, false); },
            "Texture2DArray has out of range height (got 0 max supported 4096)" },
        { "array depth 0", [](TextureArrays& t) { return t.Make<Texture2DArray>()->InitTexture(4, 4, 0, kTexFormatRGBA32, false); },
            "Texture2DArray has out of range depth (got 0 max supported 64)" },
        { "array over 2 GB", [](TextureArrays& t) { return t.Make<Texture2DArray>()->InitTexture(4096, 4096, 64, kTexFormatRGBA32, false); },
            "Texture2DArray is too large; only support up to 2GB sizes" },
        { "volume NPOT with mips on restricted support", [](TextureArrays& t) { t.caps->npotSupport = 1; return t.Make<Texture3D>()->InitTexture(100, 64, 64, kTexFormatRGBA32, true); },
            "NPOT Texture3D is not supported (100x64x64)" },
        { "volume format", [](TextureArrays& t) { return t.Make<Texture3D>()->InitTexture(4, 4, 4, -3, false); }, "Invalid texture format (-3) for Texture3D" },
        { "volume DXT1", [](TextureArrays& t) { return t.Make<Texture3D>()->InitTexture(4, 4, 4, kTexFormatDXT1, false); },
            "Texture3D does not support compressed formats (format 10)" },
        { "volume side", [](TextureArrays& t) { return t.Make<Texture3D>()->InitTexture(4, 4, 4096, kTexFormatRGBA32, false); },
            "Texture3D has out of range width / height / depth (4x4x4096, max allowed 2048)" },
        { "volume over 2 GB", [](TextureArrays& t) { return t.Make<Texture3D>()->InitTexture(2048, 2048, 128, kTexFormatRGBA32, false); },
            "Texture3D (2048x2048x128) is too large, currently up to 2GB is allowed" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Scoped to one row because some rows switch caps. If has2DArrayTextures stayed false, the
        // next row would get the support message and not the one about its format.
        ScopedGraphicsCaps restore;
        LogCapture log(LogCapture::kAllowErrors);
        EXPECT_FALSE(c.create(*this));
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        // Exactly one message: a refusal stops at the first failed check. This has to be an
        // ASSERT, since messages[0] is read next.
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(c.message, messages[0].message);
    }

    // A refusal keeps what the texture had.
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatRGBA32, false));
    uint8_t* pixels = volume->GetPixels();
    LogCapture log(LogCapture::kAllowErrors);
    EXPECT_FALSE(volume->InitTexture(4, 4, 4, kTexFormatDXT1, false));
    // The same pointer and the old 4 x 4 x 4 x 4 = 256 bytes show that the format is checked
    // before the existing block is freed or replaced.
    EXPECT_EQ(pixels, volume->GetPixels());
    EXPECT_EQ(256u, volume->GetDataSize());
}

TEST_F(TextureArrays, VolumesHoldEveryLevelAndASparePixel)
{
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(64, 64, 64, kTexFormatRGBA32, true));
    // The sides halve from 64 to 1, which makes 7 levels. Their 262144 + 32768 + 4096 + 512 + 64 +
    // 8 + 1 = 299593 pixels of 4 bytes give the 1198372 bytes below.
    EXPECT_EQ(7, volume->GetMipmapCount());
    EXPECT_EQ(1198372u, volume->GetDataSize());
    EXPECT_EQ(1198372u, ComputeTexture3DDataSize(7, 64, 64, 64, kTexFormatRGBA32));
    EXPECT_EQ(0u, ComputeTexture3DDataSize(0, 64, 64, 64, kTexFormatRGBA32));
    // Reads 4 bytes past GetDataSize on purpose: the block has one spare RGBA32 pixel that the
    // data size leaves out, and the fill covers it too.
    EXPECT_TRUE(AllBytesAre(volume->GetPixels(), 1198376, 0xCD));
    EXPECT_EQ(kTexDim3D, volume->GetDimension());
    EXPECT_EQ(64, volume->GetLayerCount());

    // Restricted non-power-of-two support takes any size without mips.
    caps->npotSupport = 1;
    // The width of 100 is what the creation test sees refused with mips. Here the same object is
    // initialised again, so its 7 levels must give way to 1.
    ASSERT_TRUE(volume->InitTexture(100, 64, 64, kTexFormatRGBA32, false));
    EXPECT_EQ(1, volume->GetMipmapCount());
    EXPECT_EQ(100u * 64u * 64u * 4u, volume->GetDataSize());
}

TEST_F(TextureArrays, ArraysHoldEverySliceWithItsChainFilledWithOnes)
{
    Texture2DArray* array = Make<Texture2DArray>();
    ASSERT_TRUE(array->InitTexture(8, 4, 3, kTexFormatRGBA32, true));
    // 8x4, 4x2, 2x1 and 1x1 make four levels with 32 + 8 + 2 + 1 = 43 pixels a slice. The slice
    // count does not lengthen the chain.
    EXPECT_EQ(4, array->GetMipmapCount());
    EXPECT_EQ(CalculateMipMapsSize(8, 4, kTexFormatRGBA32, 4), array->GetSliceSize());
    EXPECT_EQ(array->GetSliceSize() * 3, array->GetDataSize());
    EXPECT_TRUE(AllBytesAre(array->GetPixels(), size_t(array->GetDataSize()), 0xFF));
    EXPECT_EQ(kTexDim2DArray, array->GetDimension());
    EXPECT_EQ(3, array->GetLayerCount());
    EXPECT_EQ(int64_t(array->GetDataSize()), array->GetMemoryUsage());
}

TEST_F(TextureArrays, MipRebuildsWorkPerSliceAndRefuseCompressedData)
{
    Texture2DArray* array = Make<Texture2DArray>();
    ASSERT_TRUE(array->InitTexture(2, 2, 2, kTexFormatRGBA32, true));
    // A 2x2 slice has 16 bytes of top level followed by one 4-byte mip, so offset 16 is the mip of
    // slice 0 and slice + 16 that of slice 1.
    const size_t slice = size_t(array->GetSliceSize());
    // Slice 0 black, slice 1 white at the top level: each mip follows its own slice.
    memset(array->GetPixels(), 0, 16);
    memset(array->GetPixels() + slice, 0xFF, 16);
    // Marks both mips with a value that neither slice can produce, so a mip left unbuilt fails the
    // checks. Averaging across the two slices would give neither 0 nor 0xFF.
    array->GetPixels()[16] = 0x77;
    array->GetPixels()[slice + 16] = 0x77;
    array->Apply(true);
    EXPECT_EQ(0, array->GetPixels()[16]);
    EXPECT_EQ(0xFF, array->GetPixels()[slice + 16]);

    Texture2DArray* compressed = Make<Texture2DArray>();
    // Arrays accept DXT1 at creation, unlike volumes; it is only the rebuild that is refused, with
    // an error in the log.
    ASSERT_TRUE(compressed->InitTexture(8, 8, 1, kTexFormatDXT1, true));
    LogCapture log(LogCapture::kAllowErrors);
    compressed->RebuildMipMap();
    EXPECT_TRUE(log.ExpectMessage("Rebuilding mipmaps of compressed 2DArray textures is not supported", kLogTypeError));
}

TEST_F(TextureArrays, UploadsHandTheBlockOverAndDropItWhenNotReadable)
{
    ScopedActiveColorSpace linear(kLinearColorSpace);
    Texture2DArray* array = Make<Texture2DArray>("slices");
    // Both textures store colour space 1 before they are created, and the recorded upload of the
    // array must carry that value.
    array->SetStoredColorSpaceNoDirtyNoApply(1);
    ASSERT_TRUE(array->InitTexture(4, 4, 2, kTexFormatRGBA32, false));
    Texture3D* volume = Make<Texture3D>("volume");
    volume->SetStoredColorSpaceNoDirtyNoApply(1);
    ASSERT_TRUE(volume->InitTexture(4, 4, 2, kTexFormatRGBA32, false));
    // Only the array gives up its CPU copy. The volume keeps the default, so the two halves below
    // show both outcomes of Apply.
    array->SetIsReadable(false);
    array->Apply(false);
    volume->Apply(false);

    ASSERT_EQ(2u, device.uploads.size());
    const BlockUploadRecordingDevice::Upload& slices = device.uploads[0];
    EXPECT_STREQ("array", slices.kind);
    // One slice is 4 x 4 x 4 = 64 bytes, and two slices make the 128 bytes sent.
    EXPECT_EQ(64u, slices.elementSize);
    EXPECT_EQ(2, slices.depth);
    EXPECT_EQ(128u, slices.bytes.size());
    EXPECT_EQ(1, slices.colorSpace);
    EXPECT_EQ(array, Texture::FindTextureByID(array->GetTextureID()));
    // After the upload the block is gone and the data size is 0, while the texture stays
    // registered under its ID and counts as uploaded.
    EXPECT_EQ(nullptr, array->GetPixels());
    EXPECT_EQ(0u, array->GetDataSize());
    EXPECT_TRUE(array->IsUploaded());

    EXPECT_STREQ("volume", device.uploads[1].kind);
    // 4 x 4 x 2 x 4 = 128: the spare pixel of a volume's block is not sent.
    EXPECT_EQ(128u, device.uploads[1].bytes.size());
    EXPECT_NE(nullptr, volume->GetPixels());
    EXPECT_EQ(1, device.CountSamplers(volume->GetTextureID()));
    ASSERT_FALSE(device.names.empty());
    EXPECT_EQ("volume", device.names.back().second);

    // A device without the kind gets nothing.
    caps->has3DTextures = false;
    volume->Apply(false);
    // Still the two uploads from before; the refused kind leaves the earlier upload in place,
    // which the unload below then deletes.
    EXPECT_EQ(2u, device.uploads.size());

    volume->UnloadFromGfxDevice(false);
    ASSERT_EQ(1u, device.deleted.size());
    // The ID stays readable after the unload, so it can be compared with the one the device was
    // told to delete.
    EXPECT_EQ(volume->GetTextureID(), device.deleted[0]);
    EXPECT_FALSE(volume->IsUploaded());
}

TEST_F(TextureArrays, RawDataNamesASliceOrTheVolume)
{
    Texture2DArray* array = Make<Texture2DArray>();
    ASSERT_TRUE(array->InitTexture(4, 4, 3, kTexFormatRGBA32, true));
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatRGBAHalf, false));
    struct Case
    {
        Texture* texture;
        int32_t element;
        const uint8_t* pixels;
        int32_t format;
    };
    // Valid elements of the array are 0 to 2; 3 and -1 give a null pointer with format -1. A
    // volume is addressed as a whole by element 0. The pointers are taken here once and hold until
    // the Apply after the loop.
    const Case cases[] = {
        { array, 0, array->GetPixels(), kTexFormatRGBA32 },
        { array, 2, array->GetPixels() + array->GetSliceSize() * 2, kTexFormatRGBA32 },
        { array, 3, nullptr, -1 },
        { array, -1, nullptr, -1 },
        { volume, 0, volume->GetPixels(), kTexFormatRGBAHalf },
    };
    for (const Case& c : cases)
    {
        const TextureRawData raw = GetTextureRawData(c.texture, c.element);
        EXPECT_EQ(c.pixels, raw.pixels) << c.element;
        EXPECT_EQ(c.format, raw.format) << c.element;
    }
    array->SetIsReadable(false);
    array->Apply(false);
    // Slice 0 is in range, but the upload dropped the block, so there is nothing to point at.
    EXPECT_EQ(nullptr, GetTextureRawData(array, 0).pixels);
}
