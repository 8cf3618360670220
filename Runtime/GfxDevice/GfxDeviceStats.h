#pragma once
// Per-frame rendering statistics of a device: draw counters the draw paths
// raise, dynamic-batching figures, pass setups, upload counters, the
// back-buffer memory estimate and the time spent collecting.
#include <cstdint>

class GfxDeviceStats
{
public:
    struct Counters
    {
        int32_t batches;
        int32_t drawCalls;
        int32_t primitives;
        int32_t stripPrimitives;
        int32_t vertices;
        int32_t renderTargetChanges;
        int32_t targetCopies;
        int32_t dynamicBatches;
        int32_t dynamicBatchedDrawCalls;
        int32_t dynamicBatchedPrimitives;
        int32_t dynamicBatchedVertices;
        int32_t passSetups;
        int32_t dynamicVertexUploads;
        int32_t dynamicIndexUploads;
        int64_t dynamicBatchingTicks;
        int64_t dynamicVertexUploadBytes;
        int64_t dynamicIndexUploadBytes;
        // Time spent clearing camera targets, in absolute-time ticks.
        int64_t clearTicks;
        // Shadow-caster draws sorted for shadow maps.
        int32_t shadowCasters;
    };

    GfxDeviceStats();
    virtual ~GfxDeviceStats() {}

    // Width and height; each per-pixel byte size only when not negative
    // (b → s2, a → s1, c → s3); the total is width × height × (s1 + s2 + s3).
    virtual void SetScreenParams(int32_t width, int32_t height, int32_t b, int32_t a, int32_t c);
    virtual void ReservedStatsHook() {}

    // Every counter to 0; screen figures and timing stay.
    void ResetCounters();
    // Collecting on, start = now / collecting off, accumulated += now - start.
    void BeginCollecting();
    void EndCollecting();
    // All counters and the accumulated time.
    void CopyAllFrom(const GfxDeviceStats& other);
    // The batch and draw totals only.
    void CopyDrawTotalsFrom(const GfxDeviceStats& other);

    Counters counters;
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t screenBytesPerPixel1;
    int32_t screenBytesPerPixel2;
    int32_t screenBytesPerPixel3;
    int32_t screenBytes;
    double startTime;
    float accumulatedTime;
    int32_t frameCount;
    bool collecting;
};
