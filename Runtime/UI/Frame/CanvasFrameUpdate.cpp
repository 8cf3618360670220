// The canvases' per-frame work up to the batches: driving the roots'
// RectTransforms, placing CameraPlane roots, the script event before
// rendering, collecting and numbering render records where the hierarchy
// changed, syncing changed renderers and requesting batch rebuilds. Work
// follows the dirty bits: an unchanged frame syncs and builds nothing.
#include <algorithm>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"
#include "Runtime/UI/Batching/CanvasBatchBuild.h"
#include "Runtime/UI/Batching/CanvasBatchElement.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
    namespace
    {
        // Stands in when the root canvas stores a size of exactly 0: a 1024-wide canvas then gets
        // cells of 1024 * 0.1, cut to 102.
        constexpr float kDefaultBucketSize = 0.1f;
        // The cell size for a canvas whose transform is no RectTransform and so has no size to
        // derive one from.
        constexpr int32_t kCellSizeWithoutRect = 120;
        // Both slots receive the same step, so the roots' rectangles are driven again after
        // LateUpdate.
        constexpr uint32_t kCanvasFrameSlots[] = { kPlayerLoopCanvasUpdateSlot, kPlayerLoopCanvasUpdateAfterLateUpdateSlot };

        // The manager is looked up on every call, so a step that is still installed while no
        // manager exists does nothing.
        void UpdateCanvasesStep()
        {
            if (CanvasManager* manager = GetCanvasManager())
                manager->UpdateAllCanvases();
        }

        void PlaceCameraCanvasesStep()
        {
            if (CanvasManager* manager = GetCanvasManager())
                manager->PlaceCameraCanvases();
        }

        void WillRenderCanvasesStep()
        {
            if (CanvasManager* manager = GetCanvasManager())
                manager->WillRenderCanvases();
        }

        // The rectangle's corners through the matrix, as the two four-lane
        // overlap vectors.
        void SetRectangle(CanvasRenderData& record, const Rectf& rect)
        {
            // The bounds are flat in z, and localToCanvas must already be set, because the lanes
            // below are computed from it.
            record.localBounds = MinMaxAABB(Vector3f(rect.x, rect.y, 0.0f), Vector3f(rect.x + rect.width, rect.y + rect.height, 0.0f));
            MinMaxAABB canvasSpace;
            TransformAABBSlow(record.localBounds, record.localToCanvas, canvasSpace);
            // Storing the maxima negated turns an overlap test into one comparison, a.rectLo <=
            // b.rectHi in all four lanes. A square from 0 to 10 gives lo (0, 0, -10, -10) and hi
            // (10, 10, 0, 0); lane 0 then asks a.min.x <= b.max.x and lane 2 asks b.min.x <=
            // a.max.x.
            const float lo[4] = { canvasSpace.m_Min.x, canvasSpace.m_Min.y, -canvasSpace.m_Max.x, -canvasSpace.m_Max.y };
            const float hi[4] = { canvasSpace.m_Max.x, canvasSpace.m_Max.y, -canvasSpace.m_Min.x, -canvasSpace.m_Min.y };
            std::copy(lo, lo + 4, record.rectLo);
            std::copy(hi, hi + 4, record.rectHi);
        }

        // a before b: by layer (not on Overlay), by sorting order, then by
        // hierarchy order with the canvases without records last.
        bool NestedCanvasBefore(const Canvas* a, const Canvas* b, int16_t layerA, int16_t layerB, float orderA, float orderB)
        {
            if (a->GetRenderMode() != kCanvasOverlay && layerA != layerB)
                return layerA < layerB;
            if (a->GetSortingOrder() != b->GetSortingOrder())
                return a->GetSortingOrder() < b->GetSortingOrder();
            // An order of -1 means that no record was collected. Two such canvases compare as
            // equal, which keeps this a valid sort order; hierarchy orders 2, -1 and 0 end up as
            // 0, 2, -1.
            if (orderA == -1.0f)
                return false;
            return orderA < orderB || orderB == -1.0f;
        }
    }

    // Passing false puts null back in every entry this function fills, so installing and removing
    // must cover the same four.
    void InstallCanvasFrameSteps(bool install)
    {
        PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
        for (const uint32_t slot : kCanvasFrameSlots)
            callbacks.steps[slot] = install ? &UpdateCanvasesStep : nullptr;
        callbacks.canvasWillRenderBegin = install ? &PlaceCameraCanvasesStep : nullptr;
        callbacks.canvasWillRenderEnd = install ? &WillRenderCanvasesStep : nullptr;
    }

    void CanvasManager::UpdateAllCanvases()
    {
        // Iterates a copy, so a root registered or removed during an update cannot invalidate the
        // loop.
        const CanvasList roots = m_RootCanvases;
        for (Canvas* canvas : roots)
            canvas->UpdateCanvasRectTransform(false);
    }

    void CanvasManager::PlaceCameraCanvases()
    {
        const CanvasList roots = m_RootCanvases;
        for (Canvas* canvas : roots)
        {
            if (canvas->GetRenderMode() != kCanvasCameraPlane)
                continue;
            const uint32_t mask = canvas->PlaceInFrontOfCamera();
            // A mask of 0 reports no change, and then no transform message is sent.
            if (Transform* transform = GetTransformOf(canvas); transform != nullptr && mask != 0)
                transform->SendTransformChanged(mask);
        }
    }

    void CanvasManager::WillRenderCanvases()
    {
        // Without a script manager no script can listen.
        if (GetScriptingBridge() != nullptr && HasManager(kScriptManagerSlot))
            if (const ScriptMethodInfo* method = GetUIScriptClasses().sendWillRenderCanvases)
                ScriptInvocation(method).Invoke();
        // Copied only after the script event, so roots that a handler has just added or removed
        // are already taken into account.
        const CanvasList roots = m_RootCanvases;
        for (Canvas* canvas : roots)
            canvas->UpdateBatches();
    }

    void Canvas::UpdateBatches()
    {
        // The previous build was handed a pointer into m_RenderData. Its job has to finish before
        // the steps below release, regrow or rewrite those records.
        if (!m_BatchData.batchJobFence.IsEmpty())
            WaitForJobFence(m_BatchData.batchJobFence);
        const float alpha = GetInheritedAlpha();
        // Has to come before the renderer sync and the batch test: it recreates the records and
        // sets kCanvasDirtyBatches, so a changed hierarchy is collected and batched within the
        // same call.
        if (m_DirtyFlags & kCanvasDirtyOrder)
            RebuildRenderOrder();
        if (CanvasManager* manager = GetCanvasManager())
        {
            // Copied: a sync may queue renderers; the set is emptied after.
            CanvasManager::DirtyRendererMap& dirty = manager->GetDirtyRenderers();
            if (CanvasManager::DirtyRendererMap::iterator found = dirty.find(this); found != dirty.end())
            {
                const CanvasManager::RendererSet renderers = found->second;
                for (CanvasRenderer* renderer : renderers)
                    renderer->SyncDirtyElements();
                // Looked up a second time because the syncs may have changed the map, which could
                // leave the first iterator invalid.
                if (CanvasManager::DirtyRendererMap::iterator again = dirty.find(this); again != dirty.end())
                    again->second.clear();
            }
        }
        // Tested last, since both the order rebuild and the renderer syncs can lead to this flag.
        // When it is clear, the batches of the earlier build stay in use.
        if (m_DirtyFlags & kCanvasDirtyBatches)
        {
            RequestBatchRebuild(alpha);
            ClearDirty(kCanvasDirtyBatches);
            // New batches can have new bounds, and the enclosing canvases cache theirs with this
            // canvas included.
            MarkBoundsDirtyUp(this);
        }
        // Nested canvases follow whether or not this one was rebuilt, each going by its own dirty
        // flags and its own inherited alpha.
        const std::vector<Canvas*> nested = m_NestedCanvases;
        for (Canvas* canvas : nested)
            canvas->UpdateBatches();
    }

    // The order is fixed: release the old records, reset the nested canvases' marks, collect, sort
    // by what was collected, then number. Sorting earlier would compare stale hierarchy orders,
    // and numbering earlier would hand out depths in the wrong sequence.
    void Canvas::RebuildRenderOrder()
    {
        ReleaseAllRenderData();
        // -1 tells CollectRenderData that a nested canvas has no placeholder yet, and tells the
        // sort that it has no records.
        for (Canvas* canvas : m_NestedCanvases)
            canvas->m_HierarchyOrder = -1.0f;
        // Counts placeholders only, not renderers; each nested canvas keeps the value at its first
        // appearance as its hierarchy order.
        float counter = 0.0f;
        if (Transform* transform = GetTransformOf(this))
            CollectRenderData(*transform, counter);
        SortNestedCanvases();
        int32_t depth = 0;
        // Numbering restarts at 0 from the sorting root, because a record added here shifts the
        // depth of everything drawn after it, in other canvases too.
        GetSortingRoot()->AssignDepths(depth);
        ClearDirty(kCanvasDirtyOrder);
        SetDirty(kCanvasDirtyBatches);
    }

    // Walks depth first with the parent before its children, so the order of the records is the
    // order of drawing. Subtrees that belong to a nested canvas are cut off at the first renderer
    // found in them and leave one placeholder.
    void Canvas::CollectRenderData(Transform& transform, float& counter)
    {
        GameObject* gameObject = transform.GetGameObject();
        const bool active = gameObject != nullptr && gameObject->IsActive();
        // An inactive object yields no renderer, but the walk still goes on to its children, which
        // are tested one by one.
        CanvasRenderer* renderer =
            active ? static_cast<CanvasRenderer*>(gameObject->FindComponentOfType(&TypeRecords::CanvasRenderer)) : nullptr;
        bool attached = false;
        if (renderer != nullptr)
        {
            Canvas* owner = static_cast<Canvas*>(FindComponentInParents(*gameObject, &TypeRecords::Canvas));
            if (owner == this)
            {
                renderer->Attach(this, false);
                attached = true;
            }
            else if (owner != nullptr)
            {
                // The owner may lie several canvases deep, while only a direct child gets a place
                // here. With this canvas holding A and A holding B, a renderer owned by B climbs
                // from B to A. The result is null if the chain never reaches this canvas.
                Canvas* nested = owner;
                while (nested != nullptr && nested->m_ParentCanvas != this)
                    nested = nested->m_ParentCanvas;
                // Holds only for the first renderer met below the nested canvas, so each nested
                // canvas gets a single placeholder however many renderers it has.
                if (nested != nullptr && nested->m_HierarchyOrder == -1.0f)
                {
                    CanvasRenderData record;
                    record.isNestedCanvas = 1;
                    Transform* nestedTransform = GetTransformOf(nested);
                    const Matrix4x4f localToWorld = nestedTransform != nullptr ? nestedTransform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
                    MultiplyMatrices4x4(m_RootWorldToLocal, localToWorld, record.localToCanvas);
                    RectTransform* rect = dynamic_cast<RectTransform*>(nestedTransform);
                    // Runs after localToCanvas is filled in, which SetRectangle reads. Without a
                    // RectTransform the rectangle is empty and sits at the nested canvas's origin.
                    SetRectangle(record, rect != nullptr ? rect->GetRect() : Rectf(0.0f, 0.0f, 0.0f, 0.0f));
                    m_RenderData.push_back(record);
                    nested->m_HierarchyOrder = counter;
                    counter += 1.0f;
                }
                // The nested canvas collects this subtree itself; walking on would look at its
                // renderers again from here.
                if (nested != nullptr)
                    return;
            }
        }
        for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
            if (Transform* child = transform.GetChild(i))
                CollectRenderData(*child, counter);
        // The pop record is added after the whole subtree, so it closes over everything the
        // descendants draw: a parent with one child A gives parent, A, pop.
        if (attached && renderer->GetHasPopInstruction() && gameObject->IsActive())
            renderer->Attach(this, true);
    }

    // The sort is stable, so canvases that compare as equal, such as two without records, keep
    // their earlier relative order.
    void Canvas::SortNestedCanvases()
    {
        std::stable_sort(m_NestedCanvases.begin(), m_NestedCanvases.end(), [](const Canvas* a, const Canvas* b) {
            return NestedCanvasBefore(a, b, a->m_SortingLayerValue, b->m_SortingLayerValue, a->m_HierarchyOrder, b->m_HierarchyOrder);
        });
    }

    // Merges two lists of different length: m_RenderData holds renderers and placeholders,
    // m_RenderDataRefs the renderers' slots only. The counter is shared by the whole recursion.
    // For Parent, A, a nested canvas with one renderer, a pop and B, the depths are 0, 1, 2
    // (inside the nested canvas), 3 and 4.
    void Canvas::AssignDepths(int32_t& counter)
    {
        size_t record = 0;
        size_t nextNested = 0;
        auto numberPlaceholders = [&]() {
            while (record < m_RenderData.size() && m_RenderData[record].isNestedCanvas)
            {
                // Placeholders are used up in sorted order, not by the canvas that left them. If X
                // with sorting order 5 comes before Y with order 0 in the hierarchy, Y is numbered
                // at X's place and X at Y's.
                if (nextNested < m_NestedCanvases.size())
                    m_NestedCanvases[nextNested++]->AssignDepths(counter);
                ++record;
            }
        };
        for (CanvasRenderDataSlot* slot : m_RenderDataRefs)
        {
            numberPlaceholders();
            // A null slot uses up its record position but no depth.
            if (slot != nullptr)
                slot->absoluteDepth = counter++;
            ++record;
        }
        // Placeholders after the last renderer have no slot behind them, so the loop has not
        // reached them.
        numberPlaceholders();
        // Nested canvases outnumber the placeholders when some left no record; the rest are
        // numbered behind everything else.
        while (nextNested < m_NestedCanvases.size())
            m_NestedCanvases[nextNested++]->AssignDepths(counter);
    }

    float Canvas::GetSortingBucketSize() const
    {
        // Read from the root, so a value stored on a nested canvas has no effect on its own cells.
        const float bucket = GetRootCanvas()->m_SortingBucketNormalizedSize;
        return bucket == 0.0f ? kDefaultBucketSize : bucket;
    }

    void Canvas::RequestBatchRebuild(float alpha)
    {
        CanvasBatchOptions options;
        options.screenSpace = GetRenderMode() != kCanvasWorld;
        options.bucketSize = GetSortingBucketSize();
        options.canvasCellSize = GetSortingCellSize();
        options.channelFlags = uint32_t(m_AdditionalShaderChannelsFlag);
        // A transparent canvas submits zero records, which empties its batches, while m_RenderData
        // stays filled. Once alpha rises again, a batch rebuild is enough and no hierarchy walk is
        // needed.
        const int32_t recordCount = alpha > 0.0f ? int32_t(m_RenderData.size()) : 0;
        RequestCanvasBatchRebuild(m_BatchData, recordCount, m_RenderData.data(), m_VertexCount, m_IndexCount, options, alpha);
    }

    int32_t Canvas::GetSortingCellSize() const
    {
        const RectTransform* rect = dynamic_cast<const RectTransform*>(GetTransformOf(const_cast<Canvas*>(this)));
        if (rect == nullptr)
            return kCellSizeWithoutRect;
        const Vector2f size = rect->GetSizeDelta();
        // Uses this canvas's larger side with the root's bucket and drops the fraction: 1024 x 768
        // at 0.5 gives 512.
        const int32_t cell = static_cast<int32_t>(std::max(size.x, size.y) * GetSortingBucketSize());
        // Keeps the cell at 1 or more, also for a zero or negative size delta.
        return cell < 2 ? 1 : cell;
    }

    MinMaxAABB Canvas::GetBounds()
    {
        if (m_BoundsDirty)
        {
            // Starts from this canvas's own batches and adds the nested canvases recursively; each
            // of them refreshes its own cache on the way.
            MinMaxAABB bounds = m_BatchData.bounds;
            for (Canvas* canvas : m_NestedCanvases)
                EncapsulateCanvasBounds(bounds, canvas->GetBounds());
            m_BoundsMin = bounds.m_Min;
            m_BoundsMax = bounds.m_Max;
            m_BoundsDirty = false;
        }
        return MinMaxAABB(m_BoundsMin, m_BoundsMax);
    }
}
