#pragma once
// The canvas batch build as a chain of jobs: the gather (in parallel, up to
// 16 ranges of 1024 records) with the merge as its combine step, the depth
// pass and sort, the batch walk, then the geometry fill the graphics device
// runs into the mapped buffers. The request returns at once; the batch list
// is valid after the batch job's fence, the buffers after the fill job.
#include <cstdint>
#include "Runtime/UI/CanvasRenderRecords.h"

namespace UI
{
    struct CanvasBatchOptions
    {
        // The canvas's render mode is not World.
        bool screenSpace = true;
        // The root's sorting bucket size (0.1 for 0).
        float bucketSize = 0.1f;
        // Canvas::GetSortingCellSize.
        int32_t canvasCellSize = 1;
        // The canvas's additional shader channels.
        uint32_t channelFlags = 0;
    };

    // Gather records per job.
    constexpr uint64_t kCanvasRecordsPerGatherJob = 1024;

    // Waits for the last fill, empties the result, sizes the buffers, and
    // unless the records or totals are 0 (then nothing draws) schedules the
    // build. The records must stay unchanged until the batch job's fence.
    void RequestCanvasBatchRebuild(CanvasBatchData& batchData, int32_t recordCount, const CanvasRenderData* records, uint32_t vertexTotal,
        uint32_t indexTotal, const CanvasBatchOptions& options, float canvasAlpha);

    // The stride and declaration of the channel flags; each buffer made
    // again unless only this canvas holds it and it is large enough (a
    // total of 0 leaves it). False without a device or a buffer.
    bool PrepareCanvasBuffers(CanvasBatchData& batchData, uint32_t vertexTotal, uint32_t indexTotal, uint32_t channelFlags);

    // Before drawing: the batch job, then the buffer fill.
    void WaitForCanvasBatches(CanvasBatchData& batchData);
}
