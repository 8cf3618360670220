/*
 * Turns a canvas's render records into a batch list and filled vertex and index buffers, through a
 * chain of jobs that share one heap-allocated state. The request prepares the buffers and the
 * state on the calling thread, schedules gather, merge, sort and batch steps behind one another,
 * and hands the fill to the graphics device with a copy of the last fence. Working arrays are
 * freed by the step that consumes them, and the fill frees the state itself. Drawing has to wait
 * for the batches first, and a new request waits for the previous fill before it touches the
 * result.
 */
#include "Runtime/UI/Batching/CanvasBatchBuild.h"

#include <algorithm>
#include <type_traits>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/UI/Batching/CanvasBatches.h"
#include "Runtime/UI/Batching/CanvasDepthGrid.h"
#include "Runtime/UI/Batching/CanvasGather.h"
#include "Runtime/UI/Batching/CanvasGeometryFill.h"

namespace UI
{
    namespace
    {
        // One build's state, freed by the fill job.
        struct CanvasBuildState
        {
            // Borrowed, not copied: the gather jobs read through this pointer after the request
            // has returned.
            const CanvasRenderData* records = nullptr;
            bool screenSpace = true;
            CanvasGatherRange ranges[kMaxJobRangeCount];
            int32_t rangeCount = 0;
            // Passed along the chain: the request allocates elements and SortJob frees them,
            // SortJob allocates sorted and BatchJob frees it, BatchJob allocates items and FillJob
            // frees them.
            CanvasBatchElement* elements = nullptr;
            // Set by MergeJob; the sort, batch and fill steps take their lengths from it.
            int32_t elementCount = 0;
            uint32_t vertexTotal = 0;
            uint32_t indexTotal = 0;
            MinMaxAABB bounds;
            CanvasBatchElement* sorted = nullptr;
            CanvasGeometryItem* items = nullptr;
            float bucketSize = 0.1f;
            int32_t canvasCellSize = 1;
            ColorRGBA32 canvasColor;
            // The caller's object, written by BatchJob, so it must stay in place until the build
            // is done.
            CanvasBatchData* batchData = nullptr;
        };

        // The fill's record: the device writes the pointers at its head.
        struct CanvasFillJobData
        {
            // Has to stay the first member, because FillJob gets a pointer to it and casts that
            // back to the whole record.
            BufferFillJobOutput output;
            // Its own copy, so the fill can wait without going through the canvas's batch data.
            JobFence batchFence;
            CanvasBuildState* state;
            bool linear;
            uint32_t channelFlags;
        };

        // A count of 0 still allocates room for one element but constructs none. The arrays are
        // released with FreeWithLabel, which runs no destructors, so T must not need one.
        template<class T>
        T* NewJobArray(int32_t count)
        {
            T* array = static_cast<T*>(MallocWithLabel(sizeof(T) * size_t(std::max(count, 1)), alignof(T), kMemTempJobAlloc));
            for (int32_t i = 0; i < count; ++i)
                new (array + i) T();
            return array;
        }

        // Slots the gather writes whole before anything reads them: the
        // 8-per-record array is mostly never used, so it is not constructed.
        CanvasBatchElement* NewGatherSlots(int32_t count)
        {
            // Raw memory is enough only for a type that can be filled by plain copying and dropped
            // without a destructor.
            static_assert(std::is_trivially_copyable_v<CanvasBatchElement> && std::is_trivially_destructible_v<CanvasBatchElement>);
            return static_cast<CanvasBatchElement*>(
                MallocWithLabel(sizeof(CanvasBatchElement) * size_t(std::max(count, 1)), alignof(CanvasBatchElement), kMemTempJobAlloc));
        }

        // Runs once per range, possibly beside the others. No record belongs to two ranges, which
        // lets the jobs share one slot array.
        void GatherJob(void* userData, uint32_t jobIndex)
        {
            CanvasBuildState& state = *static_cast<CanvasBuildState*>(userData);
            GatherCanvasElements(state.records, state.screenSpace, state.ranges[jobIndex], state.elements);
        }

        // Runs once, after the last gather job. From here on elementCount, not the number of
        // allocated slots, is the length of elements.
        void MergeJob(void* userData)
        {
            CanvasBuildState& state = *static_cast<CanvasBuildState*>(userData);
            state.elementCount = MergeCanvasElements(state.ranges, state.rangeCount, state.elements, state.vertexTotal, state.indexTotal, state.bounds);
        }

        void SortJob(void* userData)
        {
            CanvasBuildState& state = *static_cast<CanvasBuildState*>(userData);
            state.sorted = NewJobArray<CanvasBatchElement>(state.elementCount);
            int32_t* depths = NewJobArray<int32_t>(state.elementCount);
            // The cell size depends on the bounds of the whole canvas, so it cannot be worked out
            // before the merge.
            const int32_t cellSize = CanvasSortCellSize(state.bounds, state.bucketSize, state.canvasCellSize);
            AssignCanvasDepths(state.elements, state.elementCount, cellSize, depths);
            SortCanvasElements(state.elements, state.elementCount, depths, state.sorted);
            FreeWithLabel(depths, kMemTempJobAlloc);
            FreeWithLabel(state.elements, kMemTempJobAlloc);
            state.elements = nullptr;
        }

        void BatchJob(void* userData)
        {
            CanvasBuildState& state = *static_cast<CanvasBuildState*>(userData);
            // One item per sorted element, because FillJob walks the items by the same
            // elementCount.
            state.items = NewJobArray<CanvasGeometryItem>(state.elementCount);
            BuildCanvasBatches(state.sorted, state.elementCount, state.canvasColor, GetActiveColorSpace() == kLinearColorSpace, *state.batchData, state.items);
            FreeWithLabel(state.sorted, kMemTempJobAlloc);
            state.sorted = nullptr;
        }

        void FillJob(BufferFillJobOutput* output)
        {
            CanvasFillJobData* job = reinterpret_cast<CanvasFillJobData*>(output);
            // The device may start the fill before the batch step has finished, and until then
            // there are no items to read.
            WaitForJobFenceKeep(job->batchFence);
            CanvasBuildState* state = job->state;
            FillCanvasGeometry(state->items, state->elementCount, job->channelFlags, job->linear, static_cast<uint8_t*>(output->vertexPointer),
                static_cast<uint16_t*>(output->indexPointer));
            // With the batch step behind the fence, the fill is the last user of the state. The
            // output record lies inside job, so it must not be touched after the last delete.
            FreeWithLabel(state->items, kMemTempJobAlloc);
            DeleteWithLabel(state, kMemTempJobAlloc);
            DeleteWithLabel(job, kMemTempJobAlloc);
        }

        // Kept while only this canvas holds it and it is large enough.
        bool PrepareBuffer(GfxDevice& device, SharedGfxBuffer*& buffer, size_t size, GfxBufferTarget target)
        {
            // Nothing to store: an existing buffer is left alone, and having none counts as
            // failure.
            if (size == 0)
                return buffer != nullptr;
            // A count above 1 means another holder still relies on the contents, which a refill
            // would change. A buffer of 192 bytes is kept for a request of 96 but replaced for one
            // of 288.
            if (buffer != nullptr && buffer->GetRefCount() == 1 && buffer->GetBuffer() != nullptr && buffer->GetBuffer()->desc.size >= size)
                return true;
            if (buffer != nullptr)
                buffer->Release();
            // Cleared before the creation, so a failure leaves null here and not a pointer whose
            // reference was given up.
            buffer = nullptr;
            const GfxBufferDesc desc = { size, target, kGfxBufferModeDynamic, 0 };
            GfxBuffer* created = device.CreateBuffer(desc, nullptr, 0);
            if (created == nullptr)
                return false;
            buffer = NewWithLabel<SharedGfxBuffer>(kMemGeometry, created);
            return true;
        }
    }

    bool PrepareCanvasBuffers(CanvasBatchData& batchData, uint32_t vertexTotal, uint32_t indexTotal, uint32_t channelFlags)
    {
        batchData.vertexStride = int32_t(CanvasVertexStride(channelFlags));
        ChannelLayout layout = {};
        BuildInterleavedChannelLayout(CanvasVertexChannelMask(channelFlags), kDefaultChannelFormats, layout);
        MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormat(layout);
        GfxDevice* device = GetGfxDeviceUnchecked();
        // The declaration needs a device and is null without one, though the stride above is set
        // either way.
        batchData.vertexDeclaration = format != nullptr && device != nullptr ? format->GetVertexDeclaration(CanvasVertexChannelMask(channelFlags)) : nullptr;
        if (device == nullptr)
            return false;
        // Both buffers are prepared before the results are combined, so a failed vertex buffer
        // does not skip the index buffer.
        const bool vertices = PrepareBuffer(*device, batchData.vertexBuffer, size_t(batchData.vertexStride) * vertexTotal, kGfxBufferTargetVertex);
        const bool indices = PrepareBuffer(*device, batchData.indexBuffer, size_t(indexTotal) * 2, kGfxBufferTargetIndex);
        return vertices && indices;
    }

    void RequestCanvasBatchRebuild(CanvasBatchData& batchData, int32_t recordCount, const CanvasRenderData* records, uint32_t vertexTotal,
        uint32_t indexTotal, const CanvasBatchOptions& options, float canvasAlpha)
    {
        // The fill itself waits for the batch step, so waiting for the fill covers both jobs that
        // could still be using batchData or its buffers.
        GfxDevice* device = GetGfxDeviceUnchecked();
        if (device != nullptr && batchData.fillJobHandle != 0)
            device->GetGeometryJobTasks().WaitBufferFillJob(batchData.fillJobHandle);
        // Handle 0 means no fill is pending, which also holds if the request returns early below.
        batchData.fillJobHandle = 0;
        batchData.batches.clear();
        // Only the count is reset; the entries of drawCalls stay in their list.
        batchData.drawCallsUsed = 0;
        batchData.bounds = MinMaxAABB();
        const bool buffers = PrepareCanvasBuffers(batchData, vertexTotal, indexTotal, options.channelFlags);
        // Tested after the buffers are prepared, so a canvas with nothing to draw still gets its
        // stride and declaration.
        if (!buffers || recordCount <= 0 || vertexTotal == 0 || indexTotal == 0)
            return;

        // There is no early return past this point, so the state always reaches FillJob, which
        // frees it.
        CanvasBuildState* state = NewWithLabel<CanvasBuildState>(kMemTempJobAlloc);
        state->records = records;
        state->screenSpace = options.screenSpace;
        state->bucketSize = options.bucketSize;
        state->canvasCellSize = options.canvasCellSize;
        state->canvasColor = CanvasBatchColor(canvasAlpha);
        state->batchData = &batchData;
        state->elements = NewGatherSlots(recordCount * kCanvasElementsPerRecord);
        // The jobs run after this call returns, so the mesh data must be held until they have used
        // it. One reference is taken per possible element: a drawCount of 0 still takes 1, a
        // drawCount of 3 takes 3, and larger ones stop at kCanvasElementsPerRecord. The number has
        // to match what the build gives back.
        for (int32_t r = 0; r < recordCount; ++r)
            if (records[r].meshData != nullptr)
                for (int32_t j = 0; j < std::max(1, std::min(records[r].drawCount, kCanvasElementsPerRecord)); ++j)
                    records[r].meshData->Retain();
        JobRange ranges[kMaxJobRangeCount];
        state->rangeCount = int32_t(SplitWorkIntoJobRanges(ranges, uint64_t(recordCount), kCanvasRecordsPerGatherJob));
        // The local ranges end with this call, so the jobs get their own copy in the state.
        for (int32_t k = 0; k < state->rangeCount; ++k)
        {
            state->ranges[k].firstRecord = int32_t(ranges[k].startIndex);
            state->ranges[k].recordCount = int32_t(ranges[k].count);
        }
        JobFence gathered;
        // The fence covers MergeJob too, so SortJob finds the merged count and bounds.
        ScheduleParallelJobs(gathered, &GatherJob, state, uint32_t(state->rangeCount), &MergeJob);
        JobFence sorted;
        ScheduleJobDepends(sorted, &SortJob, state, gathered);
        // This fence is kept in the batch data so that the batch list can be waited for apart from
        // the buffers.
        ScheduleJobDepends(batchData.batchJobFence, &BatchJob, state, sorted);

        CanvasFillJobData* fill = NewWithLabel<CanvasFillJobData>(kMemTempJobAlloc);
        fill->output = BufferFillJobOutput{};
        fill->batchFence = batchData.batchJobFence;
        fill->state = state;
        fill->linear = GetActiveColorSpace() == kLinearColorSpace;
        fill->channelFlags = options.channelFlags;
        batchData.fillJobHandle = device->GetGeometryJobTasks().GetHandles().Allocate();
        // Both ranges start at 0 and cover just this build's bytes, even in a larger kept buffer.
        // With a stride of 24, 8 vertices map 192 bytes, and 12 indices of 2 bytes map 24.
        BufferFillJob job = { batchData.fillJobHandle, &fill->output, batchData.vertexBuffer->GetBuffer(), 0, uint32_t(batchData.vertexStride) * vertexTotal,
            batchData.indexBuffer->GetBuffer(), 0, indexTotal * 2 };
        device->ScheduleBufferFillJobs(&FillJob, &job, 1);
    }

    void WaitForCanvasBatches(CanvasBatchData& batchData)
    {
        WaitForJobFence(batchData.batchJobFence);
        if (batchData.fillJobHandle != 0)
            if (GfxDevice* device = GetGfxDeviceUnchecked())
                device->GetGeometryJobTasks().WaitBufferFillJob(batchData.fillJobHandle);
        // A second call finds no fill to wait for.
        batchData.fillJobHandle = 0;
    }
}
