/*
 * Keeps a canvas's place among nested canvases, the render records handed out to slots, and the
 * batch data with its device buffers. Settings such as render mode, scale and camera are read from
 * the root through m_ParentCanvas, while sorting and pixel perfection stop at the nearest canvas
 * that overrides them. A root or a canvas overriding its sorting belongs to the manager's list,
 * other nested ones to their parent's list. Changes to membership or records mark the canvas
 * dirty, and many settings also broadcast a message to the subtree. Teardown leaves the lists
 * first, then frees records, then batch data.
 */
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"

namespace UI
{
    namespace
    {
        // The smallest scale factor and pixels per unit the setters keep, and
        // the smallest scale factor loaded data keeps.
        constexpr float kMinimumSetterScale = 0.0001f;
        constexpr float kMinimumLoadedScale = 0.001f;
        // The channel bits older data draws with (bits 0, 3 and 4).
        constexpr int32_t kLegacyShaderChannels = 25;
        // Data stored with version 2 or lower gets the older channel bits in Transfer.
        constexpr int32_t kCanvasVersion = 3;

        // The message carries the transform's change bits as a signed integer; they are handed on
        // unsigned.
        void HandleCanvasTransformChanged(Object* receiver, int32_t, const MessageData& data)
        {
            static_cast<Canvas*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data.value.intValue));
        }

        void HandleCanvasHierarchyChanged(Object* receiver, int32_t, const MessageData&)
        {
            static_cast<Canvas*>(receiver)->OnCanvasHierarchyChanged();
        }

        // Clearing the pointer means a second call on the same record releases nothing, which
        // matters because a record stays in its array after its slot has been released.
        void DropMeshData(CanvasRenderData& record)
        {
            if (record.meshData != nullptr)
                record.meshData->Release();
            record.meshData = nullptr;
        }

        // Takes the pointer by reference, so that the caller's own field is cleared along with the
        // release.
        void ReleaseBuffer(SharedGfxBuffer*& buffer)
        {
            if (buffer != nullptr)
                buffer->Release();
            buffer = nullptr;
        }
    }

    // The m_Last members start equal to the settings they shadow, so the comparisons in
    // AwakeAfterLoad find no change until a setting really differs.
    Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode),
          m_RenderMode(kCanvasWorld),
          m_PlaneDistance(100.0f),
          m_PixelPerfect(false),
          m_ReceivesEvents(true),
          m_OverrideSorting(false),
          m_OverridePixelPerfect(false),
          m_SortingBucketNormalizedSize(0.0f),
          m_AdditionalShaderChannelsFlag(0),
          m_SortingLayerID(0),
          m_SortingOrder(0),
          m_TargetDisplay(0),
          m_OverlayMatrix(Matrix4x4f::identity),
          m_RootWorldToLocal(Matrix4x4f::identity),
          m_RenderDataRefs(kMemDynamicArray),
          m_RenderData(kMemDynamicArray),
          m_VertexCount(0),
          m_IndexCount(0),
          m_DirtyFlags(0),
          m_ParentCanvas(nullptr),
          m_HierarchyOrder(0.0f),
          m_ScaleFactor(1.0f),
          m_ReferencePixelsPerUnit(100.0f),
          m_BoundsMin(MinMaxAABB().m_Min),
          m_BoundsMax(MinMaxAABB().m_Max),
          m_BoundsDirty(true),
          m_Disabled(false),
          m_LastPlaneDistance(100.0f),
          m_LastPixelPerfect(false),
          m_LastOverrideSorting(false),
          m_LastSortingBucketSize(0.0f),
          m_SortingLayerValue(0)
    {
    }

    Canvas::~Canvas() = default;

    const TypeRecord* Canvas::GetTypeRecord() const { return GetStaticTypeRecord(); }
    const TypeRecord* Canvas::GetStaticTypeRecord() { return &TypeRecords::Canvas; }

    // A canvas without a parent is its own root, so the answer is never null. The walk ends only
    // if the parent chain has no cycle.
    Canvas* Canvas::GetRootCanvas()
    {
        Canvas* canvas = this;
        while (canvas->m_ParentCanvas != nullptr)
            canvas = canvas->m_ParentCanvas;
        return canvas;
    }

    const Canvas* Canvas::GetRootCanvas() const { return const_cast<Canvas*>(this)->GetRootCanvas(); }

    // Stops at the first canvas that overrides sorting. With root A, an overriding child B and a
    // plain grandchild C, C gets B here but A from GetRootCanvas.
    Canvas* Canvas::GetSortingRoot()
    {
        Canvas* canvas = this;
        while (!canvas->m_OverrideSorting && canvas->m_ParentCanvas != nullptr)
            canvas = canvas->m_ParentCanvas;
        return canvas;
    }

    const Canvas* Canvas::GetSortingRoot() const { return const_cast<Canvas*>(this)->GetSortingRoot(); }

    // Read from the root, so a camera stored on a nested canvas does not count while it has a
    // parent.
    Camera* Canvas::GetWorldCamera() const { return GetRootCanvas()->m_Camera; }

    void Canvas::SetWorldCamera(Camera* camera) { m_Camera = camera; }

    CanvasRenderMode Canvas::GetRenderMode() const
    {
        const Canvas* root = GetRootCanvas();
        // Without a camera there is no plane to draw on, so the canvas counts as an overlay. The
        // stored mode is left alone and applies again once a camera is there.
        if (root->m_RenderMode == kCanvasCameraPlane && root->GetWorldCamera() == nullptr)
            return kCanvasOverlay;
        return static_cast<CanvasRenderMode>(root->m_RenderMode);
    }

    bool Canvas::GetPixelPerfect() const
    {
        // Follows the parents to the nearest canvas that overrides the setting, or to the root,
        // whose value counts with or without the override flag.
        const Canvas* canvas = this;
        while (!canvas->m_OverridePixelPerfect && canvas->m_ParentCanvas != nullptr)
            canvas = canvas->m_ParentCanvas;
        return canvas->m_PixelPerfect;
    }

    // Recurses up the parent canvases: each level starts from its parent's inherited alpha, and
    // the root starts from 1.
    float Canvas::GetInheritedAlpha() const
    {
        Transform* start = GetTransformOf(const_cast<Canvas*>(this));
        if (m_ParentCanvas == nullptr)
            return CanvasGroup::GetGroupAlpha(start, nullptr, 1.0f);
        return CanvasGroup::GetGroupAlpha(start, GetTransformOf(m_ParentCanvas), m_ParentCanvas->GetInheritedAlpha());
    }

    void Canvas::RefreshRootWorldToLocal()
    {
        Transform* transform = GetTransformOf(GetRootCanvas());
        // This is a cached copy, so it has to be refreshed whenever the root changes; registering
        // and switching the sorting override both do so.
        m_RootWorldToLocal = transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
    }

    void Canvas::BroadcastFromTransform(const MessageIdentifier& message)
    {
        if (Transform* transform = GetTransformOf(this))
            transform->BroadcastToSubtree(message, MessageData{});
    }

    void Canvas::RecomputeSortingLayerValue()
    {
        TagManager* tags = GetTagManager();
        // The layer's value is cached apart from its ID, so each change of m_SortingLayerID has to
        // be followed by this call. Without a tag manager the value is 0.
        m_SortingLayerValue = tags != nullptr ? int16_t(tags->GetSortingLayerValueFromUniqueID(uint32_t(m_SortingLayerID))) : int16_t(0);
    }

    void Canvas::SetScaleFactor(float scale)
    {
        Canvas* root = GetRootCanvas();
        if (std::isnan(scale))
            return;
        // NaN has to be turned away before this line, because std::max with a NaN as its first
        // argument returns the NaN. Clamping before the comparison means that setting 0 twice
        // broadcasts only once: both become 0.0001.
        scale = std::max(scale, kMinimumSetterScale);
        if (scale == root->m_ScaleFactor)
            return;
        root->m_ScaleFactor = scale;
        // The rectangle is updated before the message goes out, so that receivers do not work from
        // the old scale.
        root->UpdateCanvasRectTransform(true);
        root->BroadcastFromTransform(EngineMessages::OnRectTransformDimensionsChange);
    }

    void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit)
    {
        // A NaN would reach every element's pixel rule, as it would the scale.
        Canvas* root = GetRootCanvas();
        if (std::isnan(pixelsPerUnit))
            return;
        pixelsPerUnit = std::max(pixelsPerUnit, kMinimumSetterScale);
        if (pixelsPerUnit == root->m_ReferencePixelsPerUnit)
            return;
        // Stored on the root and broadcast from there, so a call on a nested canvas affects the
        // whole tree.
        root->m_ReferencePixelsPerUnit = pixelsPerUnit;
        root->BroadcastFromTransform(EngineMessages::OnRectTransformDimensionsChange);
    }

    void Canvas::SetOverrideSorting(bool overrideSorting)
    {
        // A root is in the manager's list in either case, so there is no membership to switch and
        // the call is ignored.
        if (m_ParentCanvas == nullptr || overrideSorting == m_OverrideSorting)
            return;
        m_OverrideSorting = overrideSorting;
        // Kept in step so that a later AwakeAfterLoad does not take this change for a new one and
        // run the switch again.
        m_LastOverrideSorting = overrideSorting;
        CanvasManager* manager = GetCanvasManager();
        if (overrideSorting)
        {
            // The canvas leaves one list and joins the other in the same call. Doing only half
            // would leave it in both lists or in neither.
            RemoveFromParentList();
            if (manager != nullptr)
                manager->AddRootCanvas(*this);
        }
        else
        {
            JoinParentList(*m_ParentCanvas);
            if (manager != nullptr)
                manager->RemoveRootCanvas(*this);
        }
        BroadcastFromTransform(EngineMessages::OnCanvasHierarchyChanged);
        RefreshRootWorldToLocal();
        SetDirty(kCanvasDirtyAll);
    }

    void Canvas::SetSortingOrder(int16_t order)
    {
        // A canvas that sorts with an ancestor has no order of its own to set, so the call is
        // ignored.
        if (GetSortingRoot() != this)
            return;
        m_SortingOrder = order;
        if (GetRenderMode() == kCanvasOverlay)
            if (CanvasManager* manager = GetCanvasManager())
                manager->SortRootCanvases();
    }

    void Canvas::SetSortingLayerID(int32_t id)
    {
        if (GetRenderMode() == kCanvasOverlay || GetSortingRoot() != this)
            return;
        TagManager* tags = GetTagManager();
        // An unknown layer falls back to 0 before the comparison, so an invalid ID on a canvas
        // already at layer 0 changes nothing.
        if (tags == nullptr || !tags->IsSortingLayerUniqueIDValid(uint32_t(id)))
            id = 0;
        if (id == m_SortingLayerID)
            return;
        m_SortingLayerID = id;
        RecomputeSortingLayerValue();
    }

    // Both indices are read before the push, so they name the entries about to be added: the first
    // slot gets 0 and the third gets 2. The canvas keeps the slot's address, so the slot must not
    // move or go away until it is released.
    void Canvas::AddRenderData(CanvasRenderDataSlot& slot)
    {
        slot.owner = this;
        slot.recordIndex = static_cast<int32_t>(m_RenderData.size());
        slot.slotIndex = static_cast<int32_t>(m_RenderDataRefs.size());
        m_RenderData.push_back(CanvasRenderData());
        m_RenderDataRefs.push_back(&slot);
        SetDirty(kCanvasDirtyAll);
    }

    void Canvas::ReleaseRenderData(CanvasRenderDataSlot& slot)
    {
        // A slot that belongs to another canvas, or one already released, is left untouched; the
        // canvas is marked dirty all the same.
        if (slot.owner == this)
        {
            // The record is emptied but not erased, because erasing it would shift the entries
            // behind it and break the indices other slots hold.
            if (slot.recordIndex >= 0 && size_t(slot.recordIndex) < m_RenderData.size())
                DropMeshData(m_RenderData[size_t(slot.recordIndex)]);
            if (slot.slotIndex >= 0 && size_t(slot.slotIndex) < m_RenderDataRefs.size())
                m_RenderDataRefs[size_t(slot.slotIndex)] = nullptr;
            // Resetting the slot also clears its owner, so a second release does not pass the
            // check above.
            slot = CanvasRenderDataSlot();
        }
        SetDirty(kCanvasDirtyAll);
    }

    void Canvas::ReleaseAllRenderData()
    {
        // The records are freed below, so the batch job behind this fence has to finish first.
        if (!m_BatchData.batchJobFence.IsEmpty())
            WaitForJobFence(m_BatchData.batchJobFence);
        // The slots live outside this canvas. Each one still listed is reset so that it keeps
        // neither a pointer to the canvas nor an index into the freed arrays.
        for (CanvasRenderDataSlot* slot : m_RenderDataRefs)
            if (slot != nullptr)
                *slot = CanvasRenderDataSlot();
        for (CanvasRenderData& record : m_RenderData)
            DropMeshData(record);
        m_RenderDataRefs.clear_dealloc();
        m_RenderData.clear_dealloc();
        m_VertexCount = 0;
        m_IndexCount = 0;
    }

    // Can run more than once, for instance when the device's resources go and again when the
    // canvas is destroyed: each pointer, array and handle is cleared after its release, so a
    // repeated call finds nothing left.
    void Canvas::ReleaseBatchData()
    {
        for (CanvasDrawCall& call : m_BatchData.drawCalls)
        {
            if (call.sheet != nullptr)
                call.sheet->Release(call.sheet->GetMemoryLabel());
            call.sheet = nullptr;
        }
        // The fill job writes into the buffers released below, so it is waited for first. Handle 0
        // means that no job is pending.
        if (m_BatchData.fillJobHandle != 0)
            if (GfxDevice* device = GetGfxDeviceUnchecked())
                device->GetGeometryJobTasks().WaitBufferFillJob(m_BatchData.fillJobHandle);
        ReleaseBuffer(m_BatchData.vertexBuffer);
        ReleaseBuffer(m_BatchData.indexBuffer);
        m_BatchData.batches.clear_dealloc();
        m_BatchData.drawCalls.clear_dealloc();
        m_BatchData.drawCallsUsed = 0;
        m_BatchData.fillJobHandle = 0;
        SetDirty(kCanvasDirtyAll);
    }

    void Canvas::RegisterWithManager()
    {
        if (CanvasManager* manager = GetCanvasManager())
            manager->AddRootCanvas(*this);
        m_Disabled = false;
        BroadcastFromTransform(EngineMessages::OnCanvasHierarchyChanged);
        RefreshRootWorldToLocal();
        SetDirty(kCanvasDirtyAll);
        // A nested canvas marks its parent dirty as well, so that the parent's batches take
        // account of the canvas that has just appeared.
        if (m_ParentCanvas != nullptr)
            m_ParentCanvas->SetDirty(kCanvasDirtyAll);
    }

    void Canvas::UnregisterFromManager()
    {
        // The same rule as in SetOverrideSorting decides which list holds the canvas. It needs the
        // parent pointer, so the pointer is cleared only after the list has been left and the
        // message sent.
        if (m_ParentCanvas == nullptr || m_OverrideSorting)
        {
            if (CanvasManager* manager = GetCanvasManager())
                manager->RemoveRootCanvas(*this);
        }
        else
            RemoveFromParentList();
        // Set before the broadcast, so that receivers already find the canvas disabled.
        m_Disabled = true;
        BroadcastFromTransform(EngineMessages::OnCanvasHierarchyChanged);
        m_ParentCanvas = nullptr;
        ReleaseAllRenderData();
    }

    void Canvas::AwakeAfterLoad(AwakeFromLoadMode mode)
    {
        Behaviour::AwakeAfterLoad(mode);
        SetDirty(kCanvasDirtyAll);
        // The mode's bits select the steps. A mode of 0x1 updates the rectangle of a registered
        // canvas, recomputes the layer value, stores the m_Last values and returns; a mode of 0x10
        // goes straight to the comparisons at the end.
        const int32_t bits = static_cast<int32_t>(mode);
        if ((bits & 0x5) != 0 && IsAddedToManager())
        {
            UpdateCanvasRectTransform(true);
            BroadcastFromTransform(EngineMessages::OnRectTransformDimensionsChange);
        }
        if ((bits & 0xD) != 0)
            RecomputeSortingLayerValue();
        if ((bits & 0x3) != 0)
        {
            // Takes the loaded values as the baseline, so that loading by itself does not count as
            // a change.
            m_LastOverrideSorting = m_OverrideSorting;
            m_LastPixelPerfect = m_PixelPerfect;
            m_LastPlaneDistance = m_PlaneDistance;
            m_LastSortingBucketSize = m_SortingBucketNormalizedSize;
        }
        if ((bits & 0x10) == 0)
            return;
        if (m_PlaneDistance != m_LastPlaneDistance)
        {
            m_LastPlaneDistance = m_PlaneDistance;
            // Only a root sorts the manager's list and marks itself dirty; a nested canvas just
            // remembers the new distance.
            if (m_ParentCanvas == nullptr)
            {
                if (CanvasManager* manager = GetCanvasManager())
                    manager->SortRootCanvases();
                SetDirty(kCanvasDirtyAll);
            }
        }
        if (m_PixelPerfect != m_LastPixelPerfect)
        {
            m_LastPixelPerfect = m_PixelPerfect;
            BroadcastFromTransform(EngineMessages::OnRectTransformDimensionsChange);
        }
        if (m_OverrideSorting != m_LastOverrideSorting)
        {
            // The transition of the setter, from the value loaded; a root
            // only keeps it.
            const bool loaded = m_OverrideSorting;
            if (m_ParentCanvas != nullptr)
            {
                // SetOverrideSorting returns early when the value is unchanged, so the previous
                // one is put back first. If false turned into true, the flag becomes false again
                // and the setter then performs the move between the lists.
                m_OverrideSorting = m_LastOverrideSorting;
                SetOverrideSorting(loaded);
            }
            else
                m_LastOverrideSorting = loaded;
        }
        const float bucket = std::clamp(m_SortingBucketNormalizedSize, 0.0f, 1.0f);
        // The clamped value is stored before it is compared: 1.5 becomes 1, and if the last size
        // was already 1, nothing is marked dirty.
        m_SortingBucketNormalizedSize = bucket;
        if (bucket != m_LastSortingBucketSize)
        {
            m_LastSortingBucketSize = bucket;
            SetDirty(kCanvasDirtyAll);
        }
    }

    void Canvas::CheckConsistency()
    {
        Behaviour::CheckConsistency();
        // The negated comparison also catches NaN, which a plain less-than test would let through.
        if (!(m_ScaleFactor >= kMinimumLoadedScale))
            m_ScaleFactor = kMinimumLoadedScale;
        // List membership is put right before the sort below, so that the sort works on the
        // corrected list.
        RepairListMembership();
        if (GetRenderMode() == kCanvasOverlay)
            if (CanvasManager* manager = GetCanvasManager())
                manager->SortRootCanvases();
        GameObject* gameObject = GetGameObject();
        // A canvas needs a RectTransform on its GameObject, so one is added if none is found.
        if (gameObject != nullptr && gameObject->FindComponentOfType(&TypeRecords::RectTransform) == nullptr)
            AddComponentOfEntry(*gameObject, &TypeRecords::RectTransform, nullptr, nullptr);
        SetDirty(kCanvasDirtyAll);
    }

    // Leaves both lists without asking which one the canvas is in. Destruction gets here twice,
    // from OnComponentDestroying and from CleanupBeforeDestroy, so both removals have to cope with
    // a canvas that is no longer listed.
    void Canvas::LeaveEveryList()
    {
        m_Disabled = true;
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveRootCanvas(*this);
        RemoveFromParentList();
        m_ParentCanvas = nullptr;
    }

    void Canvas::OnComponentDestroying()
    {
        Behaviour::OnComponentDestroying();
        // A canvas that never registered (disabled) is still the canvas of
        // the renderers below it and may hold queued renderers: none of them
        // may keep a pointer to it. With its GameObject the subtree goes too,
        // and each renderer lets go of it as it is destroyed.
        LeaveEveryList();
        GameObject* gameObject = GetGameObject();
        if (gameObject != nullptr && !gameObject->IsBeingDestroyed())
            BroadcastFromTransform(EngineMessages::OnCanvasHierarchyChanged);
    }

    void Canvas::CleanupBeforeDestroy()
    {
        // The order matters: out of the lists first, so that neither the manager nor a parent
        // reaches a half-cleared canvas; then the records, which waits for the batch job; then the
        // buffers. The base class comes last, while the members are still valid for the steps
        // before it.
        LeaveEveryList();
        ReleaseAllRenderData();
        ReleaseBatchData();
        m_BatchRendererUsers.NotifyAll(kAssetUserEventDeleted);
        Behaviour::CleanupBeforeDestroy();
    }

    template<class TransferFunction>
    void Canvas::Transfer(TransferFunction& transfer)
    {
        // The version and the order and names of the calls below make up the stored layout, so a
        // change to them affects data already saved.
        transfer.SetVersion(kCanvasVersion);
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_RenderMode, "m_RenderMode");
        transfer.Transfer(m_Camera, "m_Camera", kMetaInternalField);
        transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
        transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
        transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
        transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
        transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
        transfer.Transfer(m_SortingBucketNormalizedSize, "m_SortingBucketNormalizedSize");
        transfer.Transfer(m_AdditionalShaderChannelsFlag, "m_AdditionalShaderChannelsFlag");
        transfer.Align();
        transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kMetaInternalField);
        transfer.Transfer(m_SortingOrder, "m_SortingOrder", kMetaInternalField);
        transfer.Transfer(m_TargetDisplay, "m_TargetDisplay", kMetaInternalField);
        // Has to follow the transfer of the flag, which would otherwise overwrite it. Data of
        // version 1 or 2 ends up with 25, whatever was read.
        if (transfer.IsVersionSmallerOrEqual(2))
            m_AdditionalShaderChannelsFlag = kLegacyShaderChannels;
    }

    IMPLEMENT_OBJECT_SERIALIZE(Canvas)

    namespace
    {
        // The device's buffers of every canvas go before the device does.
        void ReleaseEveryCanvasBatchData()
        {
            dynamic_array<Object*> canvases(kMemTempAlloc);
            Object::FindObjectsOfType(&TypeRecords::Canvas, canvases, false);
            // ReleaseBatchData also marks each canvas dirty, so its batches are due to be built
            // again.
            for (Object* canvas : canvases)
                static_cast<Canvas*>(canvas)->ReleaseBatchData();
        }
    }

    void Canvas::InitializeClass()
    {
        MessageHandler& handler = GetMessageHandler();
        handler.RegisterMessageCallback(TypeRecords::Canvas, EngineMessages::OnTransformChanged, &HandleCanvasTransformChanged, &TypeRecords::Int);
        handler.RegisterMessageCallback(TypeRecords::Canvas, EngineMessages::OnCanvasHierarchyChanged, &HandleCanvasHierarchyChanged, nullptr);
        // The manager exists before the frame steps and drawing hooks are installed, so they find
        // it from their first call.
        CreateCanvasManager();
        InstallCanvasFrameSteps(true);
        InstallCanvasOverlayDrawing(true);
        InstallCanvasCameraDrawing(true);
        GetGfxDeviceResourceCallbacks().release.Register(&ReleaseEveryCanvasBatchData);
    }

    // Undoes the setup in reverse order: the device callback and the hooks go first, and the
    // manager last, after everything that could still call on it.
    void Canvas::CleanupClass()
    {
        GetGfxDeviceResourceCallbacks().release.Unregister(&ReleaseEveryCanvasBatchData);
        InstallCanvasCameraDrawing(false);
        InstallCanvasOverlayDrawing(false);
        InstallCanvasFrameSteps(false);
        DestroyCanvasManager();
    }
}

void RegisterCanvasClass()
{
    SetClassFactory(TypeRecords::Canvas, &ObjectFactoryOf<UI::Canvas>, sizeof(UI::Canvas));
    // The middle hook is null, as the canvas has setup and cleanup functions only.
    SetClassHooks(TypeRecords::Canvas, &UI::Canvas::InitializeClass, nullptr, &UI::Canvas::CleanupClass);
}
