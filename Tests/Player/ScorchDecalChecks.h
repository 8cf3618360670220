#pragma once
// What a scorch decal shows in a player run: the effect probe's lines and
// the frames captured while it is opaque and once it has faded.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/ScorchDecalAssets.h"

// Its mesh's coordinates cut to one tile of the scorch sheet: the first
// corner on the sheet's grid, the fourth a column and a row from it.
inline void ExpectOneScorchTile(const ProbeEffect& decal)
{
    ASSERT_TRUE(decal.hasMesh);
    const float column = decal.u0 * kGameScorchColumns, row = decal.v0 * kGameScorchRows;
    EXPECT_TRUE(column == std::floor(column) && column >= 0.0f && column < kGameScorchColumns) << decal.u0;
    EXPECT_TRUE(row == std::floor(row) && row >= 0.0f && row < kGameScorchRows) << decal.v0;
    EXPECT_FLOAT_EQ(decal.u0 + 1.0f / kGameScorchColumns, decal.u3);
    EXPECT_FLOAT_EQ(decal.v0 + 1.0f / kGameScorchRows, decal.v3);
}

// How much darker, over the three channels, the frame is at the decal's
// middle than just beyond its first corner (the ground or the background
// round it); -1, failed, when either point is off the frame.
inline int32_t DarkerAtDecalMiddle(const ProbeEffect& decal, const CapturedFrame& frame)
{
    const int32_t x = int32_t(decal.screenX), y = int32_t(decal.screenY);
    const int32_t outX = int32_t(decal.screenX + 1.25f * (decal.cornerX - decal.screenX));
    const int32_t outY = int32_t(decal.screenY + 1.25f * (decal.cornerY - decal.screenY));
    const auto onFrame = [&frame](int32_t px, int32_t py) { return px >= 0 && py >= 0 && px < frame.width && py < frame.height; };
    if (!decal.hasScreen || !onFrame(x, y) || !onFrame(outX, outY))
    {
        ADD_FAILURE() << "the decal's middle " << decal.screenX << " " << decal.screenY << " or beyond its corner " << outX << " " << outY
                      << " is off the frame";
        return -1;
    }
    int32_t darker = 0;
    for (int32_t k = 0; k < 3; ++k)
        darker += int32_t(frame.At(outX, outY)[k]) - int32_t(frame.At(x, y)[k]);
    return darker;
}

// The decal opaque at the shown frame and gone at the faded one, its tile
// the same in both; on the screen, the middle of its quad (the middle of
// its tile's blotch, where the whole sheet would show the clear corners of
// four tiles) darker than the ground beyond its corner by more than 60
// over the three channels while it is opaque, and alike once it has faded.
// A shader that ignores the material's colour never fades it; one tile is
// what darkens the middle.
inline void ExpectScorchTileThenFade(const ProbeEffects& effects, const char* name, int32_t shownFrame, const CapturedFrame& shown, int32_t fadedFrame,
    const CapturedFrame& faded)
{
    ASSERT_TRUE(effects.count(shownFrame) && effects.at(shownFrame).count(name)) << shownFrame;
    ASSERT_TRUE(effects.count(fadedFrame) && effects.at(fadedFrame).count(name)) << fadedFrame;
    const ProbeEffect& opaque = effects.at(shownFrame).at(name);
    const ProbeEffect& gone = effects.at(fadedFrame).at(name);
    ExpectOneScorchTile(opaque);
    EXPECT_EQ(opaque.u0, gone.u0);
    EXPECT_EQ(opaque.v0, gone.v0);
    EXPECT_EQ(1.0f, opaque.alpha);
    EXPECT_EQ(0.0f, gone.alpha);
    ASSERT_FALSE(shown.pixels.empty());
    ASSERT_FALSE(faded.pixels.empty());
    EXPECT_GT(DarkerAtDecalMiddle(opaque, shown), 60) << "the tile's blotch shows";
    EXPECT_NEAR(0, DarkerAtDecalMiddle(gone, faded), 6) << "and fades out";
}
