/*
 * Compares GetTextureFormatBlitDescriptor with literal bits, shifts and masks, so an error in the
 * helpers that compute masks cannot hide in the expected values. One test walks the listed formats
 * and the other checks the fallback, both through ExpectRow.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Image/TextureFormatBlitDescriptor.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
enum Kind { kInteger, kHalf, kFloat };
struct Field { uint32_t bits, shift, mask; };
// The kind names the one flag that must be set; ExpectRow requires the other two to be clear.
struct Row { int32_t format; Kind kind; uint32_t bytes; Field a, r, g, b; };

// An absent channel must be zero in all three parts. This sets it apart from component 0 of a
// float format, which is 1, 0, 1.
constexpr Field n{ 0, 0, 0 };
// The layout rows as published, bits / shift / mask.
const Row kRows[] = {
    { 1, kInteger, 1, { 8, 0, 0xFF }, n, n, n },
    { 63, kInteger, 1, n, { 8, 0, 0xFF }, n, n },
    { 62, kInteger, 2, n, { 8, 8, 0xFF00 }, { 8, 0, 0xFF }, n },
    { 7, kInteger, 2, n, { 5, 11, 0xF800 }, { 6, 5, 0x7E0 }, { 5, 0, 0x1F } },
    { 13, kInteger, 2, { 4, 0, 0xF }, { 4, 12, 0xF000 }, { 4, 8, 0xF00 }, { 4, 4, 0xF0 } },
    { 2, kInteger, 2, { 4, 12, 0xF000 }, { 4, 8, 0xF00 }, { 4, 4, 0xF0 }, { 4, 0, 0xF } },
    { 3, kInteger, 3, n, { 8, 0, 0xFF }, { 8, 8, 0xFF00 }, { 8, 16, 0xFF0000 } },
    { 8, kInteger, 3, n, { 8, 16, 0xFF0000 }, { 8, 8, 0xFF00 }, { 8, 0, 0xFF } },
    { 4, kInteger, 4, { 8, 24, 0xFF000000 }, { 8, 0, 0xFF }, { 8, 8, 0xFF00 }, { 8, 16, 0xFF0000 } },
    { 1000, kInteger, 4, { 8, 0, 0xFF }, { 8, 24, 0xFF000000 }, { 8, 16, 0xFF0000 }, { 8, 8, 0xFF00 } },
    { 5, kInteger, 4, { 8, 0, 0xFF }, { 8, 8, 0xFF00 }, { 8, 16, 0xFF0000 }, { 8, 24, 0xFF000000 } },
    { 14, kInteger, 4, { 8, 24, 0xFF000000 }, { 8, 16, 0xFF0000 }, { 8, 8, 0xFF00 }, { 8, 0, 0xFF } },
    { 15, kHalf, 2, n, { 1, 0, 1 }, n, n },
    { 16, kHalf, 4, n, { 1, 0, 1 }, { 1, 1, 2 }, n },
    { 17, kHalf, 8, { 1, 3, 8 }, { 1, 0, 1 }, { 1, 1, 2 }, { 1, 2, 4 } },
    { 18, kFloat, 4, n, { 1, 0, 1 }, n, n },
    { 19, kFloat, 8, n, { 1, 0, 1 }, { 1, 1, 2 }, n },
    { 23, kFloat, 12, n, { 1, 0, 1 }, { 1, 1, 2 }, { 1, 2, 4 } },
    { 20, kFloat, 16, { 1, 3, 8 }, { 1, 0, 1 }, { 1, 1, 2 }, { 1, 2, 4 } },
    { 6, kFloat, 16, { 1, 0, 1 }, { 1, 1, 2 }, { 1, 2, 4 }, { 1, 3, 8 } },
};

void ExpectRow(const TextureFormatBlitDescriptor& d, const Row& row, int32_t asked)
{
    // Names the code that was asked for, as the fallback test passes the RGBA32 row for many other
    // codes.
    SCOPED_TRACE(testing::Message() << "format " << asked);
    EXPECT_EQ(d.isInteger, row.kind == kInteger);
    EXPECT_EQ(d.isHalf, row.kind == kHalf);
    EXPECT_EQ(d.isFloat, row.kind == kFloat);
    EXPECT_EQ(d.bytesPerPixel, row.bytes);
    // L is empty in every layout, so the rows have no column for it.
    EXPECT_EQ(d.L.bits + d.L.shift + d.L.mask, 0u);
    const std::pair<TextureFormatBlitChannel, Field> channels[] = { { d.A, row.a }, { d.R, row.r }, { d.G, row.g }, { d.B, row.b } };
    for (const auto& [actual, expected] : channels)
    {
        EXPECT_EQ(actual.bits, expected.bits);
        EXPECT_EQ(actual.shift, expected.shift);
        EXPECT_EQ(actual.mask, expected.mask);
    }
}
}

TEST(TextureFormatBlitDescriptor, EveryListedFormatHasItsLayout)
{
    for (const Row& row : kRows)
        ExpectRow(GetTextureFormatBlitDescriptor(row.format), row, row.format);
}

TEST(TextureFormatBlitDescriptor, UnlistedCodesReportTheRGBA32Layout)
{
    // The index depends on the order of kRows; the assertion below stops the test if another row
    // moves into this place.
    const Row& rgba32 = kRows[8];
    ASSERT_EQ(rgba32.format, kTexFormatRGBA32);
    // 0, 9, 10, 34 and 47 are inside the table but have no case in Describe, while the rest are
    // outside the accepted codes. 64 matters most: it is the slot where the record of 1000 is
    // stored, and asking for it must not return that record.
    for (int32_t format : { 0, 9, 10, 34, 47, 1001, -1, 64, 999 })
        ExpectRow(GetTextureFormatBlitDescriptor(format), rgba32, format);
}
