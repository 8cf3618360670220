/*
 * Walks the sorted elements once and turns them into batch entries, pooled draw calls and geometry
 * items. Three nested loops in BuildCanvasBatches share the index i: the outer opens an entry, the
 * middle opens a draw call, and the inner one adds elements until the draw state, material or
 * vertex limit stops it. Two running totals give each draw call its place in the vertices and
 * indices of the whole canvas. The walk appends to the batch list and counts on from
 * drawCallsUsed, so a caller that wants a fresh result resets both first.
 */
#include "Runtime/UI/Batching/CanvasBatches.h"

#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"

namespace UI
{
    namespace
    {
        // Equals the number of properties NextDrawCall sets, so a property added there needs this
        // raised too.
        constexpr int32_t kSheetProperties = 6;

        struct SheetNames
        {
            Varnith::FastPropertyName mainTex, mainTexTexelSize, alphaTex, textureSampleAdd, useClipRect, clipRect;

            SheetNames()
            {
                mainTex.Init("_MainTex");
                mainTexTexelSize.Init("_MainTex_TexelSize");
                alphaTex.Init("_AlphaTex");
                textureSampleAdd.Init("_TextureSampleAdd");
                useClipRect.Init("_UseClipRect");
                clipRect.Init("_ClipRect");
            }
        };

        // Built on the first call and shared from then on, so the names are looked up once and not
        // per draw call.
        const SheetNames& CanvasSheetNames()
        {
            static const SheetNames s_Names;
            return s_Names;
        }

        bool Oversized(const CanvasBatchElement& e) { return e.subMesh.vertexCount > kMaxCanvasDrawCallVertices; }

        // The next pool entry, with a sheet of its own filled from q.
        CanvasDrawCall& NextDrawCall(CanvasBatchData& batchData, const CanvasBatchElement& q)
        {
            // drawCallsUsed is a cursor into the pool: entries past it are left from earlier
            // builds and are taken again with their sheets. Growing the vector can move its
            // entries, so a CanvasDrawCall reference must not be kept across this call.
            if (batchData.drawCallsUsed == static_cast<int32_t>(batchData.drawCalls.size()))
                batchData.drawCalls.push_back(CanvasDrawCall());
            CanvasDrawCall& call = batchData.drawCalls[batchData.drawCallsUsed++];
            // A count of two or more means a holder besides the pool. Writing into that sheet
            // would change what the holder reads, so the pool drops its own reference and makes a
            // new sheet below.
            if (call.sheet != nullptr && call.sheet->GetRefCount() >= 2)
            {
                call.sheet->Release(call.sheet->GetMemoryLabel());
                call.sheet = nullptr;
            }
            if (call.sheet == nullptr)
                call.sheet = NewWithLabel<ShaderPropertySheet>(kMemShader, kMemShader);
            ShaderPropertySheet& sheet = *call.sheet;
            sheet.Clear(true);
            sheet.ReserveProperties(kSheetProperties);
            const SheetNames& names = CanvasSheetNames();
            sheet.SetTextureById(names.mainTex.index, q.textureID, kTexDim2D, 0);
            sheet.SetVector(names.mainTexTexelSize.index, Vector4f(q.texelSizeAndSize[0], q.texelSizeAndSize[1], q.texelSizeAndSize[2], q.texelSizeAndSize[3]));
            sheet.SetTextureById(names.alphaTex.index, q.alphaTextureID, kTexDim2D, 0);
            const float add = q.alphaOnlyTexture ? 1.0f : 0.0f;
            sheet.SetVector(names.textureSampleAdd.index, Vector4f(add, add, add, 0.0f));
            sheet.SetFloat(names.useClipRect.index, q.clipEnabled ? 1.0f : 0.0f);
            // The sheet takes corners, not a size: a clipRect of (10, 20, 30, 40) becomes (10, 20,
            // 40, 60). Without clipping the rectangle is infinite and contains every point.
            const Vector4f clip = q.clipEnabled ? Vector4f(q.clipRect[0], q.clipRect[1], q.clipRect[0] + q.clipRect[2], q.clipRect[1] + q.clipRect[3])
                                                : Vector4f(-INFINITY, -INFINITY, INFINITY, INFINITY);
            sheet.SetVector(names.clipRect.index, clip);
            return call;
        }
    }

    ColorRGBA32 CanvasBatchColor(float canvasAlpha)
    {
        return ColorRGBA32(255, 255, 255, static_cast<uint8_t>(std::floor(canvasAlpha * 255.0f + 0.5f)));
    }

    float CanvasGammaToLinear(float v)
    {
        // Negative input also takes this branch, so pow never sees a negative base.
        if (v <= 0.04045f)
            return v / 12.92f;
        if (v < 1.0f)
            return std::pow((v + 0.055f) / 1.055f, 2.4f);
        // Returned exactly, since the power formula could miss 1 by a rounding error.
        if (v == 1.0f)
            return 1.0f;
        return std::pow(v, 2.2f);
    }

    ColorRGBAf CanvasElementColor(const ColorRGBA32& canvasColor, const ColorRGBAf& color, float inheritedAlpha, bool linear)
    {
        float c[3] = { canvasColor.r / 255.0f, canvasColor.g / 255.0f, canvasColor.b / 255.0f };
        float e[3] = { color.r, color.g, color.b };
        // Alpha is left out of the conversion; it is a coverage factor and is multiplied as it
        // stands.
        if (linear)
            for (int i = 0; i < 3; ++i)
            {
                c[i] = CanvasGammaToLinear(c[i]);
                e[i] = CanvasGammaToLinear(e[i]);
            }
        return ColorRGBAf(c[0] * e[0], c[1] * e[1], c[2] * e[2], canvasColor.a / 255.0f * color.a * inheritedAlpha);
    }

    void BuildCanvasBatches(const CanvasBatchElement* sorted, int32_t count, const ColorRGBA32& canvasColor, bool linear, CanvasBatchData& batchData,
        CanvasGeometryItem* items)
    {
        uint32_t verticesPlaced = 0;
        uint32_t indicesPlaced = 0;
        for (int32_t i = 0; i < count;)
        {
            const CanvasBatchElement& first = sorted[i];
            CanvasBatchEntry entry;
            entry.material = first.material;
            entry.firstDrawCall = batchData.drawCallsUsed;
            // A placeholder ends the run before it even when the materials match. Its entry has no
            // draw calls, and a default item fills its slot so that items stays parallel to
            // sorted.
            if (first.isNestedCanvas)
            {
                entry.isNestedCanvas = 1;
                items[i++] = CanvasGeometryItem();
                batchData.batches.push_back(entry);
                continue;
            }
            while (i < count && !sorted[i].isNestedCanvas && sorted[i].material == first.material)
            {
                // Tested before a draw call is opened. An oversized q would be refused by the
                // inner loop, i would stand still and this loop would not end.
                if (Oversized(sorted[i]))
                {
                    WarningString(Format("A canvas element of %u vertices is left out: one draw call holds at most %u.", sorted[i].subMesh.vertexCount,
                        kMaxCanvasDrawCallVertices).c_str());
                    // No item will carry the mesh data on, so the element's reference is given
                    // back here.
                    if (sorted[i].meshData != nullptr)
                        sorted[i].meshData->Release();
                    items[i++] = CanvasGeometryItem();
                    continue;
                }
                const CanvasBatchElement& q = sorted[i];
                CanvasDrawCall& call = NextDrawCall(batchData, q);
                call.topology = 0;
                // An index takes two bytes: after 18 placed indices the next draw call starts at
                // byte 36.
                call.firstIndexByte = 2 * indicesPlaced;
                call.baseVertex = verticesPlaced;
                call.firstVertex = 0;
                call.vertexCount = 0;
                call.indexCount = 0;
                ++entry.drawCallCount;
                // Elements are compared with q, the first of the draw call, not with their
                // neighbour, so small clip differences cannot add up along a run. The limit is
                // inclusive: 40000 + 25535 vertices fill one draw call exactly, and one more
                // vertex opens the next.
                while (i < count && !sorted[i].isNestedCanvas && sorted[i].material == first.material && !Oversized(sorted[i]) &&
                    SameCanvasDrawState(q, sorted[i]) && call.vertexCount + sorted[i].subMesh.vertexCount <= kMaxCanvasDrawCallVertices)
                {
                    const CanvasBatchElement& e = sorted[i];
                    CanvasGeometryItem& item = items[i++];
                    item.meshData = e.meshData;
                    item.firstVertex = e.subMesh.firstVertex;
                    item.vertexCount = e.subMesh.vertexCount;
                    item.firstByte = e.subMesh.firstByte;
                    item.indexCount = e.subMesh.indexCount;
                    item.localToCanvas = e.localToCanvas;
                    // The draw call's first vertex, not the item's own: 16-bit indices count from
                    // there, so items of one draw call share the value.
                    item.baseVertex = call.baseVertex;
                    item.valid = 1;
                    item.color = CanvasElementColor(canvasColor, e.color, e.inheritedAlpha, linear);
                    call.vertexCount += e.subMesh.vertexCount;
                    call.indexCount += e.subMesh.indexCount;
                    verticesPlaced += e.subMesh.vertexCount;
                    indicesPlaced += e.subMesh.indexCount;
                    // Placeholders and left-out elements do not get here, so they do not widen the
                    // bounds.
                    EncapsulateCanvasBounds(batchData.bounds, e.canvasBounds);
                }
            }
            batchData.batches.push_back(entry);
        }
    }
}
