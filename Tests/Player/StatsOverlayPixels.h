#pragma once
// Reading the statistics overlay back from a captured frame: its graph
// pixels (two screen pixels each, counted from the block's origin), the
// digits drawn from its font, the colours it blends over what lies behind,
// and which band's colour a pixel shows.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Scripts/Game/FrontEnd/Debug/StatsOverlayBitmaps.h"
#include "Tests/Support/FrameComparison.h"

namespace StatsOverlayPixels
{
struct Rgb
{
    float r, g, b;
};

// The band colours in band order (the overlay's defaults), in bytes.
constexpr Rgb kBandColours[3] = { { 112.0f, 156.0f, 6.0f }, { 53.0f, 136.0f, 167.0f }, { 193.0f, 108.0f, 1.0f } };
constexpr Rgb kWhite = { 255.0f, 255.0f, 255.0f };
constexpr Rgb kBlack = { 0.0f, 0.0f, 0.0f };

inline Rgb Scaled(Rgb c, float k) { return { c.r * k, c.g * k, c.b * k }; }
// Source over destination at the source's alpha.
inline Rgb Over(Rgb source, float alpha, Rgb destination)
{
    return { source.r * alpha + destination.r * (1.0f - alpha), source.g * alpha + destination.g * (1.0f - alpha),
        source.b * alpha + destination.b * (1.0f - alpha) };
}

inline testing::AssertionResult PixelNear(const CapturedFrame& frame, int32_t x, int32_t y, Rgb expected, float tolerance = 4.0f)
{
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the frame";
    const uint8_t* p = frame.At(x, y);
    if (std::fabs(p[0] - expected.r) > tolerance || std::fabs(p[1] - expected.g) > tolerance || std::fabs(p[2] - expected.b) > tolerance)
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << ", not about "
                                           << expected.r << " " << expected.g << " " << expected.b;
    return testing::AssertionSuccess();
}

inline bool IsWhite(const CapturedFrame& frame, int32_t x, int32_t y)
{
    const uint8_t* p = frame.At(x, y);
    return p[0] > 240 && p[1] > 240 && p[2] > 240;
}

// The band whose colour the pixel is a shade of (the proportions of its
// channels), or -1 when none is near.
inline int32_t BandOf(const CapturedFrame& frame, int32_t x, int32_t y)
{
    const uint8_t* p = frame.At(x, y);
    const float sum = float(p[0]) + float(p[1]) + float(p[2]);
    int32_t nearest = -1;
    float best = 0.08f;
    for (int32_t k = 0; k < 3 && sum > 30.0f; ++k)
    {
        const Rgb c = kBandColours[k];
        const float total = c.r + c.g + c.b;
        const float d = std::fabs(p[0] / sum - c.r / total) + std::fabs(p[1] / sum - c.g / total) + std::fabs(p[2] / sum - c.b / total);
        if (d < best)
        {
            best = d;
            nearest = k;
        }
    }
    return nearest;
}

// The graph of a block whose plot starts originY screen rows above the
// bottom edge, at the left edge, two screen pixels to a graph pixel.
struct Graph
{
    const CapturedFrame& frame;
    int32_t originY;

    int32_t X(int32_t column) const { return column * 2 + 1; }
    int32_t Y(int32_t row) const { return originY + row * 2 + 1; }
    bool Lit(int32_t column, int32_t row) const { return IsWhite(frame, X(column), Y(row)); }
    testing::AssertionResult Near(int32_t column, int32_t row, Rgb expected) const { return PixelNear(frame, X(column), Y(row), expected); }
    int32_t Band(int32_t column, int32_t row) const { return BandOf(frame, X(column), Y(row)); }

    // The digit whose 3 × 5 cells stand at (x, row): -1 for none lit, -2
    // for a pattern that is no digit.
    int32_t Digit(int32_t x, int32_t row) const
    {
        bool any = false;
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t c = 0; c < 3; ++c)
                any = any || Lit(x + c, row + r);
        if (!any)
            return -1;
        for (int32_t d = 0; d <= 9; ++d)
        {
            bool same = true;
            for (int32_t r = 0; r < 5 && same; ++r)
                for (int32_t c = 0; c < 3 && same; ++c)
                    same = Lit(x + c, row + r) == TarvoGame::StatsBitmaps::DigitCell(4 * d + c, r);
            if (same)
                return d;
        }
        return -2;
    }

    // The digits at these columns of the row, blanks left out, "?" for a
    // pattern that is no digit.
    std::string Number(std::initializer_list<int32_t> columns, int32_t row) const
    {
        std::string text;
        for (int32_t x : columns)
        {
            const int32_t d = Digit(x, row);
            if (d >= 0)
                text += char('0' + d);
            else if (d == -2)
                text += '?';
        }
        return text;
    }

    // The cells of a bitmap drawn with its lower-left cell at (x, row) that
    // are not as it has them; 0 when it is drawn.
    template <typename CellOf>
    int32_t BitmapMisses(int32_t x, int32_t row, int32_t columns, int32_t rows, CellOf cell) const
    {
        int32_t misses = 0;
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < columns; ++c)
                misses += Lit(x + c, row + r) == cell(c, r) ? 0 : 1;
        return misses;
    }
};
}
