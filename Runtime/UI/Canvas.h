#pragma once
// Canvas (class ID 223): turns every UI element below it into one drawable
// unit. A canvas chooses how its content reaches the screen (its render
// mode), drives the RectTransform of a screen-space root so that it covers
// the screen or the camera view, keeps the tree of nested canvases, and
// owns its renderers' render-data records and its batch data. Values such
// as the render mode, scale and camera are the root's; sorting values the
// sorting root's. Main thread only.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/AssetUser.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"
#include "Runtime/UI/CanvasRenderRecords.h"

class Camera;
class Material;
class Transform;

namespace UI
{
    enum CanvasRenderMode : int32_t
    {
        kCanvasOverlay = 0,
        kCanvasCameraPlane = 1,
        kCanvasWorld = 2
    };

    enum CanvasDirtyBits : uint16_t
    {
        kCanvasDirtyBatches = 0x2,
        kCanvasDirtyOrder = 0x4,
        kCanvasDirtyAll = kCanvasDirtyBatches | kCanvasDirtyOrder
    };

    class Canvas : public Behaviour
    {
    public:
        Canvas(MemoryLabel label, ObjectCreationMode mode);
        ~Canvas() override;

        void CleanupBeforeDestroy() override;
        // The canvas leaves the root list or its parent's list, and the
        // renderers below it let go of it.
        void OnComponentDestroying() override;
        void AwakeAfterLoad(AwakeFromLoadMode mode) override;
        void CheckConsistency() override;
        const TypeRecord* GetTypeRecord() const override;
        static const TypeRecord* GetStaticTypeRecord();
        // Version 3; older data gets the shader channel flags 25.
        DECLARE_OBJECT_SERIALIZE()
        void RegisterWithManager() override;
        void UnregisterFromManager() override;
        // Drops the draw calls' sheets, waits for the buffer fill, releases
        // both buffers and empties the batch result; marks everything dirty.
        virtual void ReleaseBatchData();

        // Effective values.
        // The root's stored mode; a CameraPlane root without a live camera
        // counts as Overlay.
        CanvasRenderMode GetRenderMode() const;
        Canvas* GetRootCanvas();
        const Canvas* GetRootCanvas() const;
        // Up the parents while the canvas does not override sorting.
        Canvas* GetSortingRoot();
        const Canvas* GetSortingRoot() const;
        int32_t GetSortingLayerID() const { return GetSortingRoot()->m_SortingLayerID; }
        int16_t GetSortingOrder() const { return GetSortingRoot()->m_SortingOrder; }
        bool GetPixelPerfect() const;
        int32_t GetTargetDisplay() const { return GetRootCanvas()->m_TargetDisplay; }
        int32_t GetWorldCameraID() const { return GetRootCanvas()->m_Camera.GetInstanceID(); }
        // The root's camera when it is alive.
        Camera* GetWorldCamera() const;
        float GetScaleFactor() const { return GetRootCanvas()->m_ScaleFactor; }
        float GetReferencePixelsPerUnit() const { return GetRootCanvas()->m_ReferencePixelsPerUnit; }
        // The canvas-group alpha from this canvas's Transform up to its
        // parent canvas's, times the parent's inherited alpha.
        float GetInheritedAlpha() const;
        const Matrix4x4f& GetRootWorldToLocal() const { return m_RootWorldToLocal; }

        // Stored values.
        int32_t GetStoredRenderMode() const { return m_RenderMode; }
        void SetStoredRenderMode(int32_t mode) { m_RenderMode = mode; }
        void SetWorldCamera(Camera* camera);
        float GetPlaneDistance() const { return m_PlaneDistance; }
        void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
        bool GetOverrideSorting() const { return m_OverrideSorting; }
        void SetStoredOverrideSorting(bool overrideSorting) { m_OverrideSorting = overrideSorting; }
        int16_t GetStoredSortingOrder() const { return m_SortingOrder; }
        void SetStoredSortingOrder(int16_t order) { m_SortingOrder = order; }
        void SetStoredTargetDisplay(int8_t display) { m_TargetDisplay = display; }
        void SetStoredPixelPerfect(bool pixelPerfect) { m_PixelPerfect = pixelPerfect; }
        void SetStoredSortingBucketSize(float size) { m_SortingBucketNormalizedSize = size; }
        int32_t GetAdditionalShaderChannels() const { return m_AdditionalShaderChannelsFlag; }
        float GetStoredScaleFactor() const { return m_ScaleFactor; }

        // Setters of the script API.
        // On the root: below 0.0001 gives 0.0001, NaN or the current value
        // nothing; otherwise the root's RectTransform is driven again and its
        // subtree hears "OnRectTransformDimensionsChange".
        void SetScaleFactor(float scale);
        // On the root, the same clamp and NaN rule; the subtree is told.
        void SetReferencePixelsPerUnit(float pixelsPerUnit);
        // A nested canvas moves between its parent's list and the root list.
        void SetOverrideSorting(bool overrideSorting);
        // Sorting roots only; an Overlay canvas re-sorts the root list.
        void SetSortingOrder(int16_t order);
        // Not on Overlay canvases or nested canvases that do not override
        // sorting; an unknown ID stores 0.
        void SetSortingLayerID(int32_t id);

        // The hierarchy.
        Canvas* GetParentCanvas() const { return m_ParentCanvas; }
        const std::vector<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
        // Finds the nearest enabled ancestor canvas and moves between the
        // root list and the parents' nested lists as needed.
        void UpdateParentCanvas();
        // Sizes and places the RectTransform of a screen-space root, then
        // visits the nested canvases.
        void UpdateCanvasRectTransform(bool placeInFront);
        // The change mask of moving a CameraPlane root in front of its camera.
        uint32_t PlaceInFrontOfCamera();
        void OnCanvasHierarchyChanged();
        void OnTransformChanged(uint32_t mask);

        // Render data, for the renderers.
        void AddRenderData(CanvasRenderDataSlot& slot);
        void ReleaseRenderData(CanvasRenderDataSlot& slot);
        bool HasRenderData() const { return !m_RenderData.empty(); }
        // Order-dirty from the canvas up, stopping after the first canvas
        // that already holds records.
        static void MarkOrderDirtyUpToFilled(Canvas* canvas);
        dynamic_array<CanvasRenderData>& GetRenderData() { return m_RenderData; }
        uint32_t GetVertexCount() const { return m_VertexCount; }
        uint32_t GetIndexCount() const { return m_IndexCount; }
        // The renderers keep the totals through their shares.
        void SetCounts(uint32_t vertices, uint32_t indices)
        {
            m_VertexCount = vertices;
            m_IndexCount = indices;
        }
        CanvasBatchData& GetBatchData() { return m_BatchData; }

        // The frame update (Frame/CanvasFrameUpdate.cpp). After waiting for
        // the last build: the render order when the hierarchy changed, the
        // changed renderers' sync, a batch rebuild when batches are dirty;
        // then the nested canvases.
        void UpdateBatches();
        // The records collected again in hierarchy order, nested canvases as
        // placeholders, sorted and numbered in draw order.
        void RebuildRenderOrder();
        // The records, totals and settings handed to the batch build; no
        // records at an alpha of 0.
        void RequestBatchRebuild(float alpha);
        // The depth grid's smallest cell: 120 without a RectTransform, else
        // the larger size delta times the root's bucket size, at least 2 or
        // else 1.
        int32_t GetSortingCellSize() const;
        // The batches' bounds with those of the nested canvases, cached.
        MinMaxAABB GetBounds();

        // Drawing (Frame/CanvasOverlayDrawing.cpp), after waiting for the
        // build and the fill: the batch entries in the display's pixel
        // projection through the root's transform, nested canvases at their
        // placeholders.
        void DrawOverlay();
        // Every pass of the entry's material, each of its draw calls with its
        // sheet; nothing without material or buffers.
        static void DrawBatchEntry(const CanvasBatchData& batchData, const CanvasBatchEntry& entry);
        // One batch renderer per batch entry for the camera (the global list
        // without one), nested canvases at their placeholders; nothing for
        // an inactive or disabled camera unless rendered on demand. The
        // counter advances per entry, even when empty bounds make none.
        void CreateBatchRenderers(Camera* camera, uint16_t& counter, bool onDemand);

        uint16_t GetDirtyFlags() const { return m_DirtyFlags; }
        void SetDirty(uint16_t bits) { m_DirtyFlags = uint16_t(m_DirtyFlags | bits); }
        void ClearDirty(uint16_t bits) { m_DirtyFlags = uint16_t(m_DirtyFlags & ~bits); }

        static void InitializeClass();
        static void CleanupClass();

    private:
        void RefreshRootWorldToLocal();
        // The canvas and every canvas above it.
        static void MarkBoundsDirtyUp(Canvas* canvas);
        void RemoveFromParentList();
        void JoinParentList(Canvas& parent);
        void BroadcastFromTransform(const struct MessageIdentifier& message);
        void ReleaseAllRenderData();
        // Out of the root list and the parent's nested list, and never again
        // found as a parent.
        void LeaveEveryList();
        void MarkRenderersForPixelCheck(Transform& transform);
        void RecomputeSortingLayerValue();
        // Repairs the membership of a nested canvas in its parent's list or
        // the root list.
        void RepairListMembership();
        void CollectRenderData(Transform& transform, float& counter);
        void AssignDepths(int32_t& counter);
        void SortNestedCanvases();
        float GetSortingBucketSize() const;

        // Serialized.
        int32_t m_RenderMode;
        PPtr<Camera> m_Camera;
        float m_PlaneDistance;
        bool m_PixelPerfect;
        bool m_ReceivesEvents;
        bool m_OverrideSorting;
        bool m_OverridePixelPerfect;
        float m_SortingBucketNormalizedSize;
        int32_t m_AdditionalShaderChannelsFlag;
        int32_t m_SortingLayerID;
        int16_t m_SortingOrder;
        int8_t m_TargetDisplay;

        // Run time.
        Matrix4x4f m_OverlayMatrix;
        Matrix4x4f m_RootWorldToLocal;
        dynamic_array<CanvasRenderDataSlot*> m_RenderDataRefs;
        dynamic_array<CanvasRenderData> m_RenderData;
        uint32_t m_VertexCount;
        uint32_t m_IndexCount;
        uint16_t m_DirtyFlags;
        CanvasBatchData m_BatchData;
        Canvas* m_ParentCanvas;
        float m_HierarchyOrder;
        float m_ScaleFactor;
        float m_ReferencePixelsPerUnit;
        Vector3f m_BoundsMin;
        Vector3f m_BoundsMax;
        bool m_BoundsDirty;
        bool m_Disabled;
        float m_LastPlaneDistance;
        bool m_LastPixelPerfect;
        bool m_LastOverrideSorting;
        float m_LastSortingBucketSize;
        int16_t m_SortingLayerValue;
        std::vector<Canvas*> m_NestedCanvases;
        AssetUserList m_BatchRendererUsers;
    };

    // The process-wide default materials, made on first request: "UI/Default"
    // as "Default UI Material" and "UI/DefaultETC1" as "ETC1 Supported UI
    // Material"; the error shader stands in for a missing shader.
    Material* GetDefaultCanvasMaterial();
    Material* GetETC1SupportedCanvasMaterial();
}

void RegisterCanvasClass();
