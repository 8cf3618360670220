#pragma once
// Test support: every pixel of an RGBA8 read-back within 2 of one colour
// (0-1 per channel, saturated); the first few mismatches are reported.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

inline void ExpectEveryPixelNear(const std::vector<uint8_t>& pixels, const float (&rgb)[3])
{
    int mismatches = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
        {
            const int wanted = int(std::lround(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f));
            if (std::abs(int(pixels[i + size_t(c)]) - wanted) > 2 && mismatches++ < 3)
                ADD_FAILURE() << "pixel " << i / 4 << " channel " << c << ": " << int(pixels[i + size_t(c)]) << ", expected " << wanted;
        }
    EXPECT_EQ(0, mismatches);
}
