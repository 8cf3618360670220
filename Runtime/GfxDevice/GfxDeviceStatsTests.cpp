/*
 * Checks the screen estimate, the save, restore and reset paths and the collecting clock, partly
 * on a bare stats object and partly through a device's frame statistics. The clock reads s_Now, so
 * the timing expectations are exact and need no waiting.
 */
#include <gtest/gtest.h>
#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
double s_Now = 0.0;
double ManualClock() { return s_Now; }

TEST(GfxDeviceStats, ScreenFigures)
{
    GfxDeviceStats stats;
    EXPECT_EQ(64, stats.screenWidth);
    EXPECT_EQ(64, stats.screenHeight);
    EXPECT_EQ(49152, stats.screenBytes);
    stats.SetScreenParams(1920, 1080, -1, -2, -3);
    EXPECT_EQ(1920 * 1080 * 12, stats.screenBytes);
    // The last three arguments land in sizes 2, 1 and 3, so 1, 2, 3 are stored as 2, 1, 3 in field
    // order; their sum 6 gives 6000 bytes.
    stats.SetScreenParams(100, 10, 1, 2, 3);
    EXPECT_EQ(2, stats.screenBytesPerPixel1);
    EXPECT_EQ(1, stats.screenBytesPerPixel2);
    EXPECT_EQ(3, stats.screenBytesPerPixel3);
    EXPECT_EQ(100 * 10 * 6, stats.screenBytes);
}

TEST(GfxDeviceStats, SaveRestoreResetAndTiming)
{
    TestGfxDevice device;
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.counters.drawCalls = 3;
    stats.counters.dynamicVertexUploadBytes = 1000;
    device.SaveStats();
    stats.counters.drawCalls = 10;
    // Raised after the save, so the restore has to bring it back to 0 while drawCalls goes from 10
    // to 3.
    device.CountPassSetup();
    device.RestoreStats();
    EXPECT_EQ(3, stats.counters.drawCalls);
    EXPECT_EQ(0, stats.counters.passSetups);
    EXPECT_EQ(1000, stats.counters.dynamicVertexUploadBytes);

    stats.SetScreenParams(10, 10, 1, 1, 1);
    device.ResetFrameStats();
    EXPECT_EQ(0, stats.counters.drawCalls);
    EXPECT_EQ(0, stats.counters.dynamicVertexUploadBytes);
    EXPECT_EQ(300, stats.screenBytes);

    SetTimeSinceStartupSource(ManualClock);
    s_Now = 1.0;
    device.BeginFrameStats();
    EXPECT_TRUE(stats.collecting);
    s_Now = 1.5;
    device.EndFrameStats();
    EXPECT_FALSE(stats.collecting);
    s_Now = 2.0;
    device.EndFrameStats();
    EXPECT_FLOAT_EQ(1.5f, stats.accumulatedTime); // 0.5, then 1.0 since the same begin
    SetTimeSinceStartupSource(nullptr);
}
}
