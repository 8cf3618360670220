// The renderer's side of the canvas update: the sync steps that copy changed
// state into the records, the count shares, and the transform handling that
// marks what a move changes.
#include "Runtime/UI/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"

namespace UI
{
    namespace
    {
        // Turns changes on a UI element into updates of the draw records its canvases hold.
        // OnTransformChanged maps a transform change mask to dirty bits, to a new enclosing
        // canvas, or to an order rebuild of the canvases involved. SyncDirtyElements then runs one
        // step per set bit, in a fixed order, over the main record and, where it exists, the pop
        // record, and clears the mask. UpdateCountShares remembers what this renderer last added
        // to the canvas's vertex and index totals, so those totals can be corrected without
        // visiting other renderers.
        constexpr uint32_t kTransformMoveBits = 0x01 | 0x02 | 0x08;
        constexpr uint32_t kChangedThroughAncestor = 0x10;
        constexpr uint32_t kParentChanged = 0x80;
        constexpr uint32_t kSiblingOrderChanged = 0x200;
        // The value is 0x0013. It lacks the rebatch bit, so marked alone it refreshes bounds,
        // matrix and clip without asking for new batches.
        constexpr uint16_t kMovedBits = kRendererDirtyCanvasBounds | kRendererDirtyMatrix | kRendererDirtyClip;

        // A slot holds an index rather than a pointer, so each lookup goes through the array's
        // current storage. An unattached slot, or an index past the end such as 3 with 3 records,
        // gives null.
        CanvasRenderData* RecordOf(const CanvasRenderDataSlot& slot)
        {
            if (slot.owner == nullptr || slot.recordIndex < 0)
                return nullptr;
            dynamic_array<CanvasRenderData>& records = slot.owner->GetRenderData();
            return size_t(slot.recordIndex) < records.size() ? &records[size_t(slot.recordIndex)] : nullptr;
        }

        // A submesh without a material is not drawn, nor a material without a submesh: 10 and 10
        // give 8, while 1 submesh and 0 materials give 0.
        int32_t MinDrawCount(size_t subMeshes, size_t materials)
        {
            return int32_t(std::min({ subMeshes, materials, size_t(kMaxCanvasSubMeshes) }));
        }
    }

    // Passes each slot's own canvas along, so a step that wants new batches marks the canvas that
    // holds that record.
    template<class Function>
    void CanvasRenderer::ForEachRecord(Function function)
    {
        if (CanvasRenderData* main = RecordOf(m_MainSlot))
            function(*main, *m_MainSlot.owner, false);
        if (CanvasRenderData* pop = RecordOf(m_PopSlot))
            function(*pop, *m_PopSlot.owner, true);
    }

    // Replaces this renderer's old share in the canvas totals with the new one: a total of 20 with
    // an old share of 4 and a new one of 8 becomes 24. A second call with nothing changed leaves
    // the totals alone, so the cull and mesh steps can both call it in one sync.
    void CanvasRenderer::UpdateCountShares()
    {
        if (m_Canvas == nullptr)
            return;
        uint32_t vertices = 0;
        uint32_t indices = 0;
        // A culled renderer counts as zero, and the subtraction below then removes what it had
        // added before.
        if (!m_Cull)
        {
            // Submeshes past the record limit are never copied to a record, so they must not be
            // counted either.
            const size_t count = std::min(m_SubMeshes.size(), size_t(kMaxCanvasSubMeshes));
            for (size_t k = 0; k < count; ++k)
            {
                vertices += m_SubMeshes[k].vertexCount;
                indices += m_SubMeshes[k].indexCount;
            }
        }
        // The pop record draws the same geometry again.
        if (m_HasPopInstruction)
        {
            vertices <<= 1;
            indices <<= 1;
        }
        uint32_t vertexTotal = m_Canvas->GetVertexCount();
        uint32_t indexTotal = m_Canvas->GetIndexCount();
        if (vertices != m_VertexCountShare)
        {
            // The totals are unsigned: if the total were 3 and the old share 4, a plain
            // subtraction would wrap to a huge number, so it stops at 0 before the new share is
            // added.
            vertexTotal = (vertexTotal > m_VertexCountShare ? vertexTotal - m_VertexCountShare : 0) + vertices;
            m_VertexCountShare = vertices;
        }
        if (indices != m_IndexCountShare)
        {
            indexTotal = (indexTotal > m_IndexCountShare ? indexTotal - m_IndexCountShare : 0) + indices;
            m_IndexCountShare = indices;
        }
        m_Canvas->SetCounts(vertexTotal, indexTotal);
    }

    // Works from the record's own localBounds and localToCanvas, so both must be up to date before
    // this runs. All eight corners are transformed because under rotation any of them can become
    // an extreme.
    void CanvasRenderer::SyncCanvasBounds(CanvasRenderData& record)
    {
        const Vector3f& lo = record.localBounds.m_Min;
        const Vector3f& hi = record.localBounds.m_Max;
        MinMaxAABB bounds;
        for (int corner = 0; corner < 8; ++corner)
        {
            // Bits 0, 1 and 2 of the corner number choose the high side for x, y and z: corner 5
            // is hi.x, lo.y, hi.z.
            const Vector3f point((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
            bounds.Encapsulate(record.localToCanvas.MultiplyPoint3(point));
        }
        record.canvasBounds = bounds;
        const Vector3f& mn = bounds.m_Min;
        const Vector3f& mx = bounds.m_Max;
        // The maxima are stored negated beside the minima, so two rectangles overlap or touch
        // exactly when all four of a.rectLo are <= b.rectHi. For x 1..3 and y 2..5, rectLo is {1,
        // 2, -3, -5} and rectHi is {3, 5, -1, -2}.
        const float rectLo[4] = { mn.x, mn.y, -mx.x, -mx.y };
        const float rectHi[4] = { mx.x, mx.y, -mn.x, -mn.y };
        std::copy(rectLo, rectLo + 4, record.rectLo);
        std::copy(rectHi, rectHi + 4, record.rectHi);
        // Flat means lying in the canvas plane, not merely thin: a box with no depth at z = 5 is
        // not flat.
        record.isFlat = std::fabs(mn.z) <= 0.001f && std::fabs(mx.z) <= 0.001f ? 1 : 0;
    }

    void CanvasRenderer::SyncMaterials(CanvasRenderData& record, bool isPop)
    {
        const dynamic_array<int32_t>& materials = isPop ? m_PopMaterials : m_Materials;
        const size_t copied = std::min(materials.size(), size_t(kMaxCanvasSubMeshes));
        // Zeroed first so that a list shrinking from 3 materials to 1 leaves no old IDs in entries
        // 1 and 2.
        std::fill(record.materials, record.materials + kMaxCanvasSubMeshes, 0);
        std::copy(materials.begin(), materials.begin() + copied, record.materials);
        // Also computed in the mesh step, since either the materials or the submeshes can change
        // alone.
        record.drawCount = MinDrawCount(m_SubMeshes.size(), materials.size());
        record.textureID = m_TextureID;
        record.alphaTextureID = m_AlphaTextureID;
        record.texelSizeAndSize[0] = m_TexelSize.x;
        record.texelSizeAndSize[1] = m_TexelSize.y;
        record.texelSizeAndSize[2] = m_TextureSize.x;
        record.texelSizeAndSize[3] = m_TextureSize.y;
        record.alphaOnlyTexture = m_AlphaOnlyTexture ? 1 : 0;
    }

    void CanvasRenderer::SyncDirtyElements()
    {
        if (m_MainSlot.owner == nullptr || m_DirtyFlags == 0)
            return;
        GameObject* gameObject = GetGameObject();
        // The mask is kept on this return, so the changes wait for a sync after the GameObject
        // becomes active.
        if ((gameObject == nullptr || !gameObject->IsActive()) && (m_DirtyFlags & kRendererDirtyEvenIfInactive) == 0)
            return;
        const uint16_t bits = m_DirtyFlags;
        const bool rebatch = (bits & kRendererDirtyRebatch) != 0;
        // Each step writes every record that exists; rebuild asks the
        // record's canvas for new batches.
        auto step = [&](uint16_t bit, bool rebuild, auto write) {
            if ((bits & bit) == 0)
                return;
            ForEachRecord([&](CanvasRenderData& record, Canvas& owner, bool isPop) {
                write(record, isPop);
                if (rebuild)
                    owner.SetDirty(kCanvasDirtyBatches);
            });
        };
        Transform* own = GetTransformOf(this);
        // Writes nothing; the step exists for its batch rebuild request.
        step(kRendererDirtyIndex, true, [](CanvasRenderData&, bool) {});
        step(kRendererDirtyMatrix, rebatch, [&](CanvasRenderData& record, bool) {
            const Matrix4x4f localToWorld = own != nullptr ? own->GetLocalToWorldMatrix() : Matrix4x4f::identity;
            // The main record's canvas supplies the root matrix for the pop record too, so both
            // records get the same placement.
            MultiplyMatrices4x4(m_MainSlot.owner->GetRootWorldToLocal(), localToWorld, record.localToCanvas);
        });
        // Called outside the step, which runs once per record, because one share already covers
        // both records.
        if ((bits & kRendererDirtyCull) != 0)
            UpdateCountShares();
        step(kRendererDirtyCull, true, [&](CanvasRenderData& record, bool) { record.cull = m_Cull ? 1 : 0; });
        if ((bits & kRendererDirtyMesh) != 0)
            UpdateCountShares();
        step(kRendererDirtyMesh, true, [&](CanvasRenderData& record, bool isPop) {
            // Each record owns one reference to the mesh data: the old one is given up here and a
            // new one taken below, so a renderer with a pop record holds two through its records.
            if (record.meshData != nullptr)
                record.meshData->Release();
            record.meshData = m_MeshData;
            if (m_MeshData != nullptr)
                m_MeshData->Retain();
            const size_t copied = std::min(m_SubMeshes.size(), size_t(kMaxCanvasSubMeshes));
            std::copy(m_SubMeshes.begin(), m_SubMeshes.begin() + copied, record.subMeshes);
            record.drawCount = MinDrawCount(m_SubMeshes.size(), (isPop ? m_PopMaterials : m_Materials).size());
        });
        step(kRendererDirtyLocalBounds, true, [&](CanvasRenderData& record, bool) { record.localBounds = m_LocalBounds; });
        // Must follow the matrix and local bounds steps, whose results in the record it reads.
        step(kRendererDirtyCanvasBounds, rebatch, [&](CanvasRenderData& record, bool) { SyncCanvasBounds(record); });
        step(kRendererDirtyClip, rebatch, [&](CanvasRenderData& record, bool) {
            record.clipEnabled = m_ClipEnabled ? 1 : 0;
            std::copy(m_ClipRect, m_ClipRect + 4, record.clipRect);
        });
        step(kRendererDirtyColor, true, [&](CanvasRenderData& record, bool) { record.color = m_Color; });
        step(kRendererDirtyInheritedAlpha, true, [&](CanvasRenderData& record, bool) {
            record.inheritedAlpha = CanvasGroup::GetGroupAlpha(own, GetTransformOf(m_Canvas), 1.0f);
        });
        step(kRendererDirtyMaterials, true, [&](CanvasRenderData& record, bool isPop) { SyncMaterials(record, isPop); });
        // Clears the rebatch and even-if-inactive bits as well, so they apply to a single sync.
        m_DirtyFlags = 0;
    }

    void CanvasRenderer::OnTransformChanged(uint32_t mask)
    {
        GameObject* gameObject = GetGameObject();
        // A parent change is handled even while inactive, otherwise m_Canvas could go on naming a
        // canvas that is no longer above this element.
        if ((gameObject == nullptr || !gameObject->IsActive()) && (mask & kParentChanged) == 0)
            return;
        // The request is used up by the first change that gets here, whichever way the test below
        // goes.
        if (m_PixelCheckPending)
        {
            m_PixelCheckPending = false;
            const bool pixelPerfect = m_Canvas != nullptr && m_Canvas->GetRenderMode() != kCanvasWorld && m_Canvas->GetPixelPerfect();
            if ((mask & kChangedThroughAncestor) != 0 && !pixelPerfect)
            {
                // The canvas moved as a whole: no rebuild for this element.
                MarkDirty(kMovedBits);
                return;
            }
        }
        // Turns false once a canvas has been told to redo its order; this method then adds no
        // moved bits of its own.
        bool remark = true;
        if ((mask & kParentChanged) != 0 && gameObject != nullptr)
        {
            Canvas* found = static_cast<Canvas*>(FindComponentInParents(*gameObject, &TypeRecords::Canvas));
            ChangeCanvas(found);
            if (found != nullptr)
            {
                found->SetDirty(kCanvasDirtyOrder);
                // The record may still sit in the array of the previous canvas, which therefore
                // has to redo its order too.
                if (m_MainSlot.owner != nullptr && m_MainSlot.owner != found)
                    m_MainSlot.owner->SetDirty(kCanvasDirtyOrder);
                Canvas::MarkOrderDirtyUpToFilled(found->GetParentCanvas());
                remark = false;
            }
            else if (m_MainSlot.owner != nullptr)
            {
                m_MainSlot.owner->SetDirty(kCanvasDirtyOrder);
                remark = false;
            }
        }
        if ((mask & kSiblingOrderChanged) != 0 && m_MainSlot.owner != nullptr)
        {
            m_MainSlot.owner->SetDirty(kCanvasDirtyOrder);
            remark = false;
        }
        // Tested after the parent handling, so it is the newly found canvas whose mode and pixel
        // setting decide.
        if ((mask & kTransformMoveBits) != 0 && m_Canvas != nullptr && m_Canvas->GetRenderMode() != kCanvasWorld && m_Canvas->GetPixelPerfect())
            SendComponentMessage(EngineMessages::OnRectTransformDimensionsChange, MessageData{});
        if (remark)
            MarkDirty(kMovedBits | kRendererDirtyRebatch);
    }
}
