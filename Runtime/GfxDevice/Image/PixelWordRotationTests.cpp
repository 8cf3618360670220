/*
 * Compares RotatePixelWords with a plain std::rotl loop, then checks that the converters between
 * ARGB32 and RGBA32 give the right byte order. The first test compares whole buffers, so a stray
 * write around the row shows up as well as a wrong word. The second goes through GetPixelConverter
 * and so covers the choice of rotation too.
 */
#include <gtest/gtest.h>
#include <bit>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/Image/PixelConverters.h"
#include "Runtime/GfxDevice/Image/PixelWordRotation.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

// Each vector path against the word-by-word rotation, over rows that end
// inside and beyond a vector step and start off a word boundary, into
// another row and in place.
TEST(PixelWordRotation, VectorPathsMatchTheWordRotation)
{
    // The three spare source bytes let 70 words at offset 3 end exactly at the buffer's end: 3 +
    // 280 = 283.
    constexpr size_t kMost = 70;
    std::vector<uint8_t> source(4 * kMost + 3);
    // The odd step makes the pattern repeat only after 256 bytes, so a byte taken from a wrong
    // place in the word or from a neighbouring word differs.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(0x3B * i + 0x11);
    // On an x86-64 CPU without AVX2 both values run the SSE2 row.
    const PixelWordRotationPath paths[] = { PixelWordRotationPath::kWidest, PixelWordRotationPath::kBaseline };
    for (PixelWordRotationPath path : paths)
        for (uint32_t bits : { 8u, 16u, 24u })
            for (size_t count : { 0, 1, 15, 16, 17, 31, 32, 33, 64, 70 })
                for (size_t offset : { 0, 3 })
                {
                    // Even the longest row at offset 3 leaves five filler bytes behind it, 283 of
                    // 288 used.
                    std::vector<uint8_t> out(4 * kMost + 8, 0xEE);
                    RotatePixelWords(out.data() + offset, source.data() + offset, count, bits, path);
                    std::vector<uint8_t> expected(out.size(), 0xEE);
                    for (size_t i = 0; i < count; ++i)
                    {
                        uint32_t word;
                        memcpy(&word, source.data() + offset + 4 * i, 4);
                        word = std::rotl(word, int(bits));
                        memcpy(expected.data() + offset + 4 * i, &word, 4);
                    }
                    ASSERT_EQ(out, expected) << int(path) << " path, rotation " << bits << ", " << count << " words at offset " << offset;
                    // In place (a read into the image rotated there).
                    std::vector<uint8_t> inPlace(source);
                    RotatePixelWords(inPlace.data() + offset, inPlace.data() + offset, count, bits, path);
                    // Starting from the source makes the bytes before and after the rotated words
                    // count as unchanged.
                    std::vector<uint8_t> expectedInPlace(source);
                    memcpy(expectedInPlace.data() + offset, expected.data() + offset, 4 * count);
                    ASSERT_EQ(inPlace, expectedInPlace) << int(path) << " path in place, rotation " << bits << ", " << count << " words at offset " << offset;
                }
}

TEST(PixelWordRotation, ARGB32AndRGBA32RowsConvertByIt)
{
    // Twenty pixels: a vector step and a tail.
    std::vector<uint8_t> argb(80), rgba(80);
    // The channels span 0 to 19, 100 to 119, 150 to 169 and 200 to 219, so no two bytes are equal
    // and any mix-up of channels or pixels is caught.
    for (size_t i = 0; i < 20; ++i)
    {
        const uint8_t a = uint8_t(i), r = uint8_t(100 + i), g = uint8_t(150 + i), b = uint8_t(200 + i);
        const uint8_t from[4] = { a, r, g, b }, to[4] = { r, g, b, a };
        memcpy(&argb[4 * i], from, 4);
        memcpy(&rgba[4 * i], to, 4);
    }
    const auto convert = [](int32_t src, int32_t dst, const std::vector<uint8_t>& in) {
        std::vector<uint8_t> out(in.size(), 0xEE);
        PixelRowJob job{};
        job.dst = out.data();
        job.src = in.data();
        job.count = in.size() / 4;
        GetPixelConverter(src, dst, kPixelConverter)(job);
        return out;
    };
    // As little-endian words this direction is a left rotation by 24 and the way back one by 8, so
    // each needs its own check.
    EXPECT_EQ(convert(kTexFormatARGB32, kTexFormatRGBA32, argb), rgba);
    EXPECT_EQ(convert(kTexFormatRGBA32, kTexFormatARGB32, rgba), argb);
}
