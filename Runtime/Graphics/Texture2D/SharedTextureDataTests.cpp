/*
 * Checks how SharedTextureData addresses its mips and how it pads compressed data. The first test
 * runs a table of storages through both GetImageReference overloads and compares the address with
 * an offset worked out by hand, or expects a refusal. The second fills a small DXT1 source with
 * known bytes, pads it into a larger destination and looks at the raw blocks. Each storage comes
 * from NewTarvoStorage and is handed back with Release at the end.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"

namespace
{
// The image size covers the whole mip chain of one image, which is the layout the expected offsets
// assume. The object is made under kMemTexture, so the tests pass that same label to Release.
SharedTextureData* NewTarvoStorage(int32_t format, int32_t width, int32_t height, int32_t mipCount, int32_t imageCount, uint32_t flags)
{
    const int32_t imageSize = int32_t(CalculateMipMapsSize(width, height, format, mipCount));
    return NewWithLabel<SharedTextureData>(kMemTexture, kMemTexture, width, height, format, imageSize, imageCount, mipCount, flags);
}

// The fields down to mip are inputs and the rest are expected results; sizes, row bytes and offset
// are compared only when found is true.
struct ImageReferenceCase
{
    const char* name;
    int32_t format, width, height, mipCount, imageCount;
    uint32_t flags;
    int32_t image, mip;
    bool found;
    int32_t width2, height2, rowBytes;
    size_t offset; // from the start of the storage
};
}

TEST(SharedTextureData, ImageReferenceAddressesEachMipOfEachImageAndRefusesCompressedFormats)
{
    const uint32_t kPixels = SharedTextureData::kAllocateAndFill;
    // The levels of 5 x 3 RGB24 take 45, 6 and 3 bytes, 54 in all, so mip 1 of the second image is
    // expected at 54 + 45 = 99.
    const size_t rgb5x3Chain = CalculateMipMapsSize(5, 3, kTexFormatRGB24, 3);
    // The first case asks for a level past the natural end of a 4 x 4 chain: its offset is 64 + 16
    // + 4 = 84, and its size stays at 1 x 1 instead of reaching 0.
    const ImageReferenceCase cases[] = {
        { "mip 3 of a 4 x 4 image is 1 x 1", kTexFormatRGBA32, 4, 4, 4, 1, kPixels, 0, 3, true, 1, 1, 4, 64 + 16 + 4 },
        { "mip 0", kTexFormatRGBA32, 4, 4, 4, 1, kPixels, 0, 0, true, 4, 4, 16, 0 },
        { "second image, odd sizes", kTexFormatRGB24, 5, 3, 3, 2, kPixels, 1, 1, true, 2, 1, 6, rgb5x3Chain + 45 },
        { "uncompressed 13", kTexFormatRGBA4444, 8, 8, 1, 1, kPixels, 0, 0, true, 8, 8, 16, 0 },
        { "uncompressed 23", kTexFormatRGBFloat, 2, 2, 1, 1, kPixels, 0, 0, true, 2, 2, 24, 0 },
        { "no pixels", kTexFormatRGBA32, 4, 4, 1, 1, 0, 0, 0, false, 0, 0, 0, 0 },
        { "image past the count", kTexFormatRGBA32, 4, 4, 1, 2, kPixels, 2, 0, false, 0, 0, 0, 0 },
        { "negative image", kTexFormatRGBA32, 4, 4, 1, 1, kPixels, -1, 0, false, 0, 0, 0, 0 },
        { "mip past the count", kTexFormatRGBA32, 4, 4, 3, 1, kPixels, 0, 3, false, 0, 0, 0, 0 },
        { "negative mip", kTexFormatRGBA32, 4, 4, 3, 1, kPixels, 0, -1, false, 0, 0, 0, 0 },
        { "compressed 10", kTexFormatDXT1, 8, 8, 4, 1, kPixels, 0, 0, false, 0, 0, 0, 0 },
        { "compressed 12, smallest mip", kTexFormatDXT5, 8, 8, 4, 1, kPixels, 0, 3, false, 0, 0, 0, 0 },
        { "compressed 24", kTexFormatBC6H, 8, 8, 1, 1, kPixels, 0, 0, false, 0, 0, 0, 0 },
        { "compressed 36", kTexFormatATC_RGBA8, 8, 8, 1, 1, kPixels, 0, 0, false, 0, 0, 0, 0 },
        { "compressed 41", kTexFormatEAC_R, 8, 8, 1, 1, kPixels, 0, 0, false, 0, 0, 0, 0 },
        { "compressed 59", kTexFormatASTC_RGBA_12x12, 12, 12, 1, 1, kPixels, 0, 0, false, 0, 0, 0, 0 },
    };
    for (const ImageReferenceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SharedTextureData* data = NewTarvoStorage(c.format, c.width, c.height, c.mipCount, c.imageCount, c.flags);
        // Flags are either 0 or allocate-and-fill in this table, so nonzero means pixels must
        // exist; a failed allocation stops the test before any address is compared.
        ASSERT_EQ(c.flags != 0, data->HasPixels());
        ImageReference reference;
        ASSERT_EQ(c.found, data->GetImageReference(c.image, c.mip, reference));
        const ImageReference byValue = data->GetImageReference(c.image, c.mip);
        if (c.found)
        {
            EXPECT_EQ(c.width2, reference.GetWidth());
            EXPECT_EQ(c.height2, reference.GetHeight());
            EXPECT_EQ(c.rowBytes, reference.GetRowBytes());
            EXPECT_EQ(uint32_t(c.format), reference.GetFormat());
            EXPECT_EQ(data->GetPixels() + c.offset, reference.GetImageData());
        }
        else
            EXPECT_EQ(nullptr, reference.GetImageData());
        // Compared for refused cases too, where both references should still be default ones.
        EXPECT_EQ(reference.GetWidth(), byValue.GetWidth());
        EXPECT_EQ(reference.GetHeight(), byValue.GetHeight());
        EXPECT_EQ(reference.GetRowBytes(), byValue.GetRowBytes());
        EXPECT_EQ(reference.GetImageData(), byValue.GetImageData());
        data->Release(kMemTexture);
    }
}

// Compressed storage has no image references, yet padding a compressed
// image into a larger chain must still copy its blocks.
TEST(SharedTextureData, PaddingCompressedDataCopiesBlocksWithoutAnImageReference)
{
    SharedTextureData* source = NewTarvoStorage(kTexFormatDXT1, 8, 8, 1, 1, SharedTextureData::kAllocatePixels);
    SharedTextureData* destination = NewTarvoStorage(kTexFormatDXT1, 16, 16, 1, 1, SharedTextureData::kAllocateAndFill);
    // The four blocks of 8 bytes get the values 1 to 32, so no source byte equals zero or the 0xCD
    // fill of the destination.
    for (size_t i = 0; i < source->GetDataSize(); ++i)
        source->GetPixels()[i] = uint8_t(i + 1);
    // Padding together with DXT1 selects the block-copying path, and the single source mip is used
    // although the target is twice as large.
    source->CopyMipInto(*destination, 0, 0, true);
    const uint8_t* padded = destination->GetPixels();
    // Block rows of 8 bytes per block: two source blocks per row, four in the destination.
    EXPECT_EQ(0, memcmp(padded, source->GetPixels(), 16));
    // A destination block row is 4 * 8 = 32 bytes and a source row 2 * 8 = 16, so the second
    // source row belongs at byte 32.
    EXPECT_EQ(0, memcmp(padded + 32, source->GetPixels() + 16, 16));
    // A remaining 0xCD would be a byte that the padding did not write.
    EXPECT_TRUE(std::none_of(padded, padded + destination->GetDataSize(), [](uint8_t b) { return b == 0xCD; }));
    source->Release(kMemTexture);
    destination->Release(kMemTexture);
}
