/*
 * Builds batch elements from canvas render records in two passes. GatherCanvasElements expands
 * each record of a range into one element per submesh, drops what would draw nothing and packs the
 * rest at the start of the slots reserved for that range. MergeCanvasElements then closes the gaps
 * between the ranges. A gather writes only to its own range and that range's slots, so ranges that
 * do not overlap share no element. The merge has to come after every gather, because it reads the
 * counts and bounds they leave in the ranges.
 */
#include "Runtime/UI/Batching/CanvasGather.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"

namespace UI
{
    namespace
    {
        bool IsFinite(const CanvasBatchElement& e)
        {
            return std::isfinite(e.rectLo[0]) && std::isfinite(e.rectLo[1]) && std::isfinite(e.rectHi[0]) && std::isfinite(e.rectHi[1]);
        }

        bool HasArea(const CanvasBatchElement& e) { return e.rectLo[0] < e.rectHi[0] && e.rectLo[1] < e.rectHi[1]; }

        // A rectangle that is not finite (a NaN scale) is as invisible as
        // one without area.
        bool Drawable(const CanvasBatchElement& e, bool screenSpace)
        {
            // HasArea alone would reject a NaN, since comparisons with it are false, but it would
            // let an infinite edge pass, and a world canvas skips it; hence the separate finite
            // check.
            if (!IsFinite(e) || (screenSpace && !HasArea(e)))
                return false;
            // The material lookup stands last, so it runs only for elements that passed all the
            // plain field tests.
            return e.meshData != nullptr && e.subMesh.vertexCount > 0 && e.subMesh.indexCount > 0 && !e.cull && e.inheritedAlpha > 0.0f &&
                e.color.a > 0.0f && FindObjectInMemory(e.material) != nullptr;
        }

        void CopyRecord(const CanvasRenderData& record, int32_t j, CanvasBatchElement& e)
        {
            // A record with drawCount 0 still gets element 0. Its material and submesh arrays are
            // then not read, and only a placeholder survives with the empty values.
            const bool drawn = j < record.drawCount;
            e.material = drawn ? record.materials[j] : 0;
            e.subMesh = drawn ? record.subMeshes[j] : SubMesh();
            e.textureID = record.textureID;
            e.alphaTextureID = record.alphaTextureID;
            std::copy(record.texelSizeAndSize, record.texelSizeAndSize + 4, e.texelSizeAndSize);
            e.meshData = record.meshData;
            e.localToCanvas = record.localToCanvas;
            std::copy(record.rectLo, record.rectLo + 4, e.rectLo);
            std::copy(record.rectHi, record.rectHi + 4, e.rectHi);
            e.canvasBounds = record.canvasBounds;
            e.color = record.color;
            e.inheritedAlpha = record.inheritedAlpha;
            std::copy(record.clipRect, record.clipRect + 4, e.clipRect);
            e.alphaOnlyTexture = record.alphaOnlyTexture;
            e.clipEnabled = record.clipEnabled;
            e.isNestedCanvas = record.isNestedCanvas;
            e.isFlat = record.isFlat;
            e.cull = record.cull;
            e.visible = 1;
        }
    }

    void GatherCanvasElements(const CanvasRenderData* records, bool screenSpace, CanvasGatherRange& range, CanvasBatchElement* elements)
    {
        // Slots are reserved for the worst case: a range whose firstRecord is 3 starts at 3 *
        // kCanvasElementsPerRecord, however few elements earlier ranges keep.
        CanvasBatchElement* out = elements + size_t(kCanvasElementsPerRecord) * range.firstRecord;
        range.visibleCount = 0;
        range.vertexCount = 0;
        range.indexCount = 0;
        range.bounds = MinMaxAABB();
        for (int32_t r = range.firstRecord; r < range.firstRecord + range.recordCount; ++r)
        {
            const CanvasRenderData& record = records[r];
            const int32_t count = std::max(1, std::min(record.drawCount, kCanvasElementsPerRecord));
            for (int32_t j = 0; j < count; ++j)
            {
                // The element is built in place before it is tested. A rejected one does not
                // advance visibleCount, so the next candidate overwrites it.
                CanvasBatchElement& e = out[range.visibleCount];
                CopyRecord(record, j, e);
                if (!e.isNestedCanvas && !Drawable(e, screenSpace))
                {
                    if (e.meshData != nullptr)
                        e.meshData->Release();
                    continue;
                }
                e.elementIndex = range.visibleCount++;
                range.vertexCount += e.subMesh.vertexCount;
                range.indexCount += e.subMesh.indexCount;
                EncapsulateCanvasBounds(range.bounds, e.canvasBounds);
            }
        }
    }

    int32_t MergeCanvasElements(CanvasGatherRange* ranges, int32_t rangeCount, CanvasBatchElement* elements, uint32_t& vertexCount,
        uint32_t& indexCount, MinMaxAABB& bounds)
    {
        int32_t count = 0;
        vertexCount = 0;
        indexCount = 0;
        bounds = MinMaxAABB();
        for (int32_t k = 0; k < rangeCount; ++k)
        {
            const CanvasGatherRange& range = ranges[k];
            CanvasBatchElement* from = elements + size_t(kCanvasElementsPerRecord) * range.firstRecord;
            // The ranges must come in ascending record order, so that the packed end never passes
            // the source of a range still to be moved. Source and destination may overlap, hence
            // memmove; mesh references travel with the bytes.
            if (from != elements + count)
                memmove(static_cast<void*>(elements + count), from, sizeof(CanvasBatchElement) * size_t(range.visibleCount));
            // The gather numbers from 0 in each range. If the first range kept 4 elements, element
            // 0 of the second becomes 4.
            for (int32_t i = 0; i < range.visibleCount; ++i)
                elements[count + i].elementIndex = count + i;
            count += range.visibleCount;
            vertexCount += range.vertexCount;
            indexCount += range.indexCount;
            if (range.vertexCount > 0)
                EncapsulateCanvasBounds(bounds, range.bounds);
        }
        return count;
    }
}
