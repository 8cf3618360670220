/*
 * Keeps a device's counters, back-buffer byte estimate and collecting clock as separate groups, so
 * resetting the counters leaves the other two as they were. A begin has to come before an end,
 * because the end measures from the stored start time.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Platform/Host/TimeSinceStartup.h"

GfxDeviceStats::GfxDeviceStats()
    : counters(), screenWidth(64), screenHeight(64), screenBytesPerPixel1(4), screenBytesPerPixel2(4),
      screenBytesPerPixel3(4), screenBytes(64 * 64 * 12), startTime(0.0), accumulatedTime(0.0f), frameCount(0),
      collecting(false)
{
}

void GfxDeviceStats::SetScreenParams(int32_t width, int32_t height, int32_t b, int32_t a, int32_t c)
{
    screenWidth = width;
    screenHeight = height;
    if (b >= 0)
        screenBytesPerPixel2 = b;
    if (a >= 0)
        screenBytesPerPixel1 = a;
    if (c >= 0)
        screenBytesPerPixel3 = c;
    // Uses the stored sizes, so a negative argument keeps counting with its earlier value: 1920 ×
    // 1080 with three negatives right after construction gives 1920 × 1080 × 12.
    screenBytes = width * height * (screenBytesPerPixel1 + screenBytesPerPixel2 + screenBytesPerPixel3);
}

void GfxDeviceStats::ResetCounters()
{
    counters = Counters();
}

void GfxDeviceStats::BeginCollecting()
{
    collecting = true;
    startTime = GetTimeSinceStartup();
}

void GfxDeviceStats::EndCollecting()
{
    collecting = false;
    // Subtracted as doubles and narrowed afterwards, so a short span keeps its precision late in a
    // long run.
    accumulatedTime += static_cast<float>(GetTimeSinceStartup() - startTime);
}

void GfxDeviceStats::CopyAllFrom(const GfxDeviceStats& other)
{
    counters = other.counters;
    accumulatedTime = other.accumulatedTime;
}

void GfxDeviceStats::CopyDrawTotalsFrom(const GfxDeviceStats& other)
{
    counters.batches = other.counters.batches;
    counters.drawCalls = other.counters.drawCalls;
    counters.primitives = other.counters.primitives;
    counters.stripPrimitives = other.counters.stripPrimitives;
    counters.vertices = other.counters.vertices;
}
