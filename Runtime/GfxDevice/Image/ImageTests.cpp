/*
 * Covers how an image owns its pixels: allocation with trailing bytes, reuse of storage on
 * reallocation, and copying, converting and clearing. Reuse is seen by comparing addresses and by
 * looking for bytes that survived the call.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

TEST(Image, StorageCarriesSixteenZeroedBytesAfterThePixels)
{
    Image image(3, 2, kTexFormatRGB24);
    ASSERT_NE(image.GetImageData(), nullptr);
    EXPECT_EQ(image.GetRowBytes(), 9);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);
    // The pixels take 2 rows of 9 bytes, so the trailing bytes are 18 to 33.
    EXPECT_EQ(std::vector<uint8_t>(image.GetImageData() + 18, image.GetImageData() + 34), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(Image(4, 4, kTexFormatDXT1).GetImageData(), nullptr);
    EXPECT_EQ(Image(0, 4, kTexFormatRGBA32).GetImageData(), nullptr);
}

TEST(Image, ReallocateKeepsLargeEnoughStorageUnlessExact)
{
    Image image(4, 4, kTexFormatRGBA32);
    memset(image.GetImageData(), 0x5A, 64);
    uint8_t* storage = image.GetImageData();
    image.Reallocate(2, 2, kTexFormatRGBA32, false);
    EXPECT_EQ(image.GetImageData(), storage);
    // The smaller image fits the old storage, which is neither replaced nor cleared, so the old
    // fill is still there.
    EXPECT_EQ(image.GetImageData()[15], 0x5A);
    EXPECT_EQ(image.GetRowBytes(), 8);
    // Exact: 2 × 8 + 4 differs from 2 × 16 + 4, then 4 × 8 + 4 equals it.
    image.Reallocate(4, 2, kTexFormatRGBA32, true);
    // Only presence is checked: an allocator may return a freed address again, so a pointer
    // comparison would prove nothing about a new allocation.
    EXPECT_NE(image.GetImageData(), nullptr);
    uint8_t* exact = image.GetImageData();
    image.Reallocate(2, 4, kTexFormatRGBA32, true);
    EXPECT_EQ(image.GetImageData(), exact);
    image.Reallocate(2, 2, kTexFormatRGBA32, true);
    EXPECT_NE(image.GetImageData(), nullptr);
    image.Reallocate(4, 4, kTexFormatDXT1, false);
    EXPECT_EQ(image.GetImageData(), nullptr);
    EXPECT_EQ(image.GetFormat(), uint32_t(kTexFormatDXT1));
}

TEST(Image, SetImageAndReformatImage)
{
    Image image(2, 1, kTexFormatRGB24);
    const uint8_t rgb[6] = { 1, 2, 3, 4, 5, 6 };
    memcpy(image.GetImageData(), rgb, 6);
    uint8_t* storage = image.GetImageData();
    // Setting an image from itself must not release or overwrite the storage it is reading.
    image.SetImage(image, true);
    EXPECT_EQ(image.GetImageData(), storage);
    EXPECT_EQ(image.GetImageData()[5], 6);

    Image copy;
    copy.SetImage(image, false);
    EXPECT_EQ(std::vector<uint8_t>(copy.GetImageData(), copy.GetImageData() + 6), std::vector<uint8_t>(rgb, rgb + 6));

    // Two pixels stretched to four: each source pixel appears twice, and alpha, which RGB24 lacks,
    // is filled with 255.
    copy.ReformatImage(4, 1, kTexFormatARGB32, 1);
    EXPECT_EQ(copy.GetRowBytes(), 16);
    EXPECT_EQ(std::vector<uint8_t>(copy.GetImageData(), copy.GetImageData() + 16),
        (std::vector<uint8_t>{ 255, 1, 2, 3, 255, 1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6 }));

    // Bicubic at the same size is a copy.
    Image same(4, 1, kTexFormatARGB32);
    // The cubic B-spline smooths even at unit scale, so equal bytes show that no filter ran.
    same.BlitImage(copy, 3);
    EXPECT_EQ(memcmp(same.GetImageData(), copy.GetImageData(), 16), 0);
    same.ClearImage(ColorRGBA32(9, 8, 7, 6), 3);
    // ARGB32 stores alpha first, so the colour's 6 leads and its red 9 follows.
    EXPECT_EQ(same.GetImageData()[0], 6);
    EXPECT_EQ(same.GetImageData()[1], 9);
}
