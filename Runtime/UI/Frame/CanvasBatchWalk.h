#pragma once
// The walk both drawing paths share: a canvas's batch entries in order, a
// placeholder handing over the nested canvas at the cursor; a canvas
// without entries hands over every nested canvas in order. Also the draw
// range of a draw call.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
    // The device's draw range of a draw call, one instance.
    inline DrawBuffersRange CanvasDrawRange(const CanvasDrawCall& call)
    {
        return DrawBuffersRange{ call.topology, call.firstIndexByte, call.indexCount, int32_t(call.baseVertex), call.firstVertex, call.vertexCount, 1 };
    }

    template<class VisitNested, class VisitEntry>
    void WalkCanvasBatchEntries(Canvas& canvas, VisitNested visitNested, VisitEntry visitEntry)
    {
        const CanvasBatchData& batchData = canvas.GetBatchData();
        const std::vector<Canvas*>& nested = canvas.GetNestedCanvases();
        if (batchData.batches.empty())
        {
            for (Canvas* child : nested)
                visitNested(*child);
            return;
        }
        size_t cursor = 0;
        for (const CanvasBatchEntry& entry : batchData.batches)
        {
            if (entry.isNestedCanvas)
            {
                if (cursor < nested.size())
                    visitNested(*nested[cursor++]);
                continue;
            }
            visitEntry(entry);
        }
    }
}
