/*
 * Stores what one UI element draws (mesh, materials, textures, colour, clipping) and tells its
 * canvas which parts changed. Setters store the value and pass through MarkDirty, which collects
 * dirty bits and queues the renderer with the manager under m_Canvas. Changes to which records
 * exist go through the canvas's order flag instead. Attach links the renderer to a canvas and
 * takes a record slot there; hierarchy changes and destruction undo the link, and the queue entry
 * has to go before m_Canvas is cleared.
 */
#include "Runtime/UI/CanvasRenderer.h"

#include <algorithm>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"

namespace UI
{
    namespace
    {
        // The texture format of alpha-only textures.
        constexpr int32_t kAlphaOnlyTextureFormat = 1;
        // A new mesh also replaces its bounds, in local and in canvas space, so those bits travel
        // with it.
        constexpr uint16_t kSetMeshBits = kRendererDirtyMesh | kRendererDirtyLocalBounds | kRendererDirtyCanvasBounds | kRendererDirtyRebatch;
        // Texture changes use these bits as well as material changes.
        constexpr uint16_t kMaterialBits = kRendererDirtyMaterials | kRendererDirtyRebatch;

        void HandleRendererTransformChanged(Object* receiver, int32_t, const MessageData& data)
        {
            // The callback is registered with an Int payload, so the change mask arrives in
            // intValue.
            static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data.value.intValue));
        }

        void HandleRendererGroupChanged(Object* receiver, int32_t, const MessageData&)
        {
            static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
        }

        void HandleRendererHierarchyChanged(Object* receiver, int32_t, const MessageData&)
        {
            static_cast<CanvasRenderer*>(receiver)->OnCanvasHierarchyChanged();
        }
    }

    // Starts without a canvas, so setters called before the renderer is linked gather dirty bits
    // but queue nothing.
    CanvasRenderer::CanvasRenderer(MemoryLabel label, ObjectCreationMode mode)
        : Component(label, mode),
          m_Color(1.0f, 1.0f, 1.0f, 1.0f),
          m_MeshData(nullptr),
          m_SubMeshes(kMemDynamicArray),
          m_Materials(kMemDynamicArray),
          m_PopMaterials(kMemDynamicArray),
          m_TextureID(0),
          m_AlphaTextureID(0),
          m_TexelSize(0.0f, 0.0f),
          m_TextureSize(0.0f, 0.0f),
          m_AlphaOnlyTexture(false),
          m_DirtyFlags(0),
          m_Cull(false),
          m_ClipEnabled(false),
          m_ClipRect{},
          m_HasPopInstruction(false),
          m_Canvas(nullptr),
          m_VertexCountShare(0),
          m_IndexCountShare(0),
          m_PixelCheckPending(false)
    {
    }

    CanvasRenderer::~CanvasRenderer() { DropMeshData(); }

    const TypeRecord* CanvasRenderer::GetTypeRecord() const { return GetStaticTypeRecord(); }
    const TypeRecord* CanvasRenderer::GetStaticTypeRecord() { return &TypeRecords::CanvasRenderer; }

    // The bits are stored first and stay set even when the manager declines to queue the renderer,
    // as it does for a null canvas or one on an inactive object.
    void CanvasRenderer::MarkDirty(uint16_t bits)
    {
        m_DirtyFlags = uint16_t(m_DirtyFlags | bits);
        if (CanvasManager* manager = GetCanvasManager())
            manager->MarkRendererDirty(m_Canvas, *this);
    }

    // Nulling the pointer keeps a second call from releasing the same reference twice, for
    // instance when the destructor runs after Clear.
    void CanvasRenderer::DropMeshData()
    {
        if (m_MeshData != nullptr)
            m_MeshData->Release();
        m_MeshData = nullptr;
    }

    // Run on each change of canvas and on Attach, so that no share from an earlier link carries
    // over.
    void CanvasRenderer::ZeroShares()
    {
        m_VertexCountShare = 0;
        m_IndexCountShare = 0;
    }

    // Moves the link only: record slots and dirty bits stay as they are, and the renderer is not
    // queued under the new canvas until something marks it dirty.
    void CanvasRenderer::ChangeCanvas(Canvas* canvas)
    {
        if (canvas == m_Canvas)
            return;
        // The queue is keyed by canvas, so this has to use the old m_Canvas; otherwise the
        // renderer would stay listed under a canvas it has left.
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveDirtyRenderer(m_Canvas, *this);
        ZeroShares();
        m_Canvas = canvas;
    }

    // Unlike most setters here it does not compare, so setting the same colour again still marks
    // the renderer.
    void CanvasRenderer::SetColor(const ColorRGBAf& color)
    {
        m_Color = color;
        MarkDirty(kRendererDirtyColor | kRendererDirtyRebatch);
    }

    void CanvasRenderer::EnableRectClipping(float x, float y, float width, float height)
    {
        // The enabled flag is part of the test, so giving the same rectangle again after
        // DisableRectClipping still takes effect, although the old values were kept.
        if (m_ClipEnabled && m_ClipRect[0] == x && m_ClipRect[1] == y && m_ClipRect[2] == width && m_ClipRect[3] == height)
            return;
        m_ClipEnabled = true;
        m_ClipRect[0] = x;
        m_ClipRect[1] = y;
        m_ClipRect[2] = width;
        m_ClipRect[3] = height;
        MarkDirty(kRendererDirtyClip | kRendererDirtyRebatch);
    }

    void CanvasRenderer::DisableRectClipping()
    {
        if (!m_ClipEnabled)
            return;
        m_ClipEnabled = false;
        MarkDirty(kRendererDirtyClip | kRendererDirtyRebatch);
    }

    void CanvasRenderer::SetHasPopInstruction(bool hasPop)
    {
        if (hasPop == m_HasPopInstruction)
            return;
        // Without a canvas just the flag is stored.
        m_HasPopInstruction = hasPop;
        // The canvas adds or drops the pop record while it re-walks its hierarchy.
        if (m_Canvas != nullptr)
            m_Canvas->SetDirty(kCanvasDirtyOrder);
    }

    // Serves both the main and the pop list. Growing from 2 to 3 keeps the first two IDs and adds
    // a 0, meaning no material; a negative count is ignored.
    void CanvasRenderer::ResizeMaterials(dynamic_array<int32_t>& materials, int32_t count, CanvasRenderer& renderer)
    {
        if (count < 0 || size_t(count) == materials.size())
            return;
        materials.resize_initialized(size_t(count), 0);
        renderer.MarkDirty(kMaterialBits);
    }

    // Does not grow the list, so the count has to be set first: after a count of 1, index 0 is
    // accepted and index 1 logs an error and changes nothing.
    void CanvasRenderer::SetMaterialIn(dynamic_array<int32_t>& materials, Material* material, int32_t index, CanvasRenderer& renderer)
    {
        if (index < 0 || size_t(index) >= materials.size())
        {
            ErrorString("Failed setting material. Index is out of bounds.");
            return;
        }
        // The old entry is resolved (loading it when needed): a reference to
        // an object that is gone differs from any new material.
        const Material* old = PPtr<Material>(materials[size_t(index)]);
        // The list holds instance IDs, not pointers, with 0 for no material.
        materials[size_t(index)] = material != nullptr ? material->GetInstanceID() : 0;
        if (old != material)
            renderer.MarkDirty(kMaterialBits);
    }

    void CanvasRenderer::SetMaterialCount(int32_t count) { ResizeMaterials(m_Materials, count, *this); }
    void CanvasRenderer::SetMaterial(Material* material, int32_t index) { SetMaterialIn(m_Materials, material, index, *this); }
    void CanvasRenderer::SetPopMaterialCount(int32_t count) { ResizeMaterials(m_PopMaterials, count, *this); }
    void CanvasRenderer::SetPopMaterial(Material* material, int32_t index) { SetMaterialIn(m_PopMaterials, material, index, *this); }

    // Marks the renderer when the texture ID or the alpha-only flag changes. A null texture resets
    // the ID, the flag and both sizes.
    void CanvasRenderer::SetTexture(Texture* texture)
    {
        int32_t textureID = 0;
        bool alphaOnly = false;
        if (texture != nullptr)
        {
            textureID = int32_t(texture->GetStoredTextureID());
            m_TexelSize = Vector2f(texture->GetTexelSizeX(), texture->GetTexelSizeY());
            m_TextureSize = Vector2f(float(texture->GetDataWidth()), float(texture->GetDataHeight()));
            // Demands the exact Texture2D type, which also makes the cast valid; a derived type
            // does not count as alpha-only.
            alphaOnly = texture->GetTypeRecord() == &TypeRecords::Texture2D && static_cast<Texture2D*>(texture)->GetTextureFormat() == kAlphaOnlyTextureFormat;
        }
        else
        {
            m_TexelSize = Vector2f(0.0f, 0.0f);
            m_TextureSize = Vector2f(0.0f, 0.0f);
        }
        // The sizes follow silently: the records see them at the next
        // materials step.
        if (textureID == m_TextureID && alphaOnly == m_AlphaOnlyTexture)
            return;
        m_TextureID = textureID;
        m_AlphaOnlyTexture = alphaOnly;
        MarkDirty(kMaterialBits);
    }

    void CanvasRenderer::SetAlphaTexture(Texture* texture)
    {
        const int32_t textureID = texture != nullptr ? int32_t(texture->GetStoredTextureID()) : 0;
        if (textureID == m_AlphaTextureID)
            return;
        m_AlphaTextureID = textureID;
        MarkDirty(kMaterialBits);
    }

    // Setting the mesh already in use is not skipped: its data, bounds and submeshes are fetched
    // again and the renderer is marked. Null leaves it with no mesh data, no submeshes and default
    // bounds.
    void CanvasRenderer::SetMesh(Mesh* mesh)
    {
        DropMeshData();
        m_SubMeshes.clear();
        m_LocalBounds = MinMaxAABB();
        if (mesh != nullptr)
        {
            // The acquired reference belongs to the renderer until DropMeshData releases it.
            m_MeshData = mesh->AcquireSharedMeshData();
            const AABB& bounds = mesh->GetLocalAABB();
            // Turns the box into its two corners: a centre of 5 and an extent of 2 on one axis
            // become 3 and 7.
            m_LocalBounds = MinMaxAABB(bounds.GetMin(), bounds.GetMax());
            const uint32_t count = mesh->GetSubMeshCount();
            if (count > uint32_t(kMaxCanvasSubMeshes))
                WarningString(Format("Mesh '%s' has more than the %d submeshes. Extra submeshes will be ignored.", mesh->GetName(), kMaxCanvasSubMeshes).c_str(),
                    mesh->GetInstanceID());
            // Copies the full list even after the warning; the limit applies to the canvas's
            // record, whose draw count is capped at 8. A mesh with 10 submeshes stores 10 here and
            // draws at most 8.
            for (uint32_t k = 0; k < count; ++k)
                m_SubMeshes.push_back(mesh->GetSubMesh(k));
        }
        MarkDirty(kSetMeshBits);
    }

    // Resets the mesh, colour, main materials and both textures. Clipping, the cull flag and the
    // pop materials keep their values.
    void CanvasRenderer::Clear()
    {
        SetMesh(nullptr);
        m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        SetMaterialCount(0);
        SetTexture(nullptr);
        SetAlphaTexture(nullptr);
        // Several setters above return early when nothing changes, so the full set of bits is
        // added here in any case, along with the one for inactive objects.
        MarkDirty(kSetMeshBits | kMaterialBits | kRendererDirtyColor | kRendererDirtyEvenIfInactive);
    }

    void CanvasRenderer::SetCull(bool cull)
    {
        if (cull == m_Cull)
            return;
        m_Cull = cull;
        MarkDirty(kRendererDirtyCull | kRendererDirtyRebatch);
    }

    // Takes either the main or the pop record, so a renderer that needs both is attached twice.
    // The canvas is linked first because MarkDirty queues under m_Canvas.
    void CanvasRenderer::Attach(Canvas* canvas, bool isPop)
    {
        if (canvas == nullptr)
            return;
        ChangeCanvas(canvas);
        canvas->AddRenderData(isPop ? m_PopSlot : m_MainSlot);
        ZeroShares();
        // A new record starts from default values, so nearly all bits are set to have it filled
        // in; of the low twelve, just 0x400 is left out.
        MarkDirty(0x0BFF);
    }

    void CanvasRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
    {
        Component::AwakeAfterLoad(mode);
        GameObject* gameObject = GetGameObject();
        if (gameObject == nullptr || !gameObject->IsActive())
            return;
        const int32_t bits = static_cast<int32_t>(mode);
        // Without a main record, this links the renderer to the canvas found and asks that canvas
        // to rebuild its order. No record is taken here; that is left to Attach.
        if ((bits & 0x1) == 0 && m_MainSlot.owner == nullptr)
        {
            Canvas* found = static_cast<Canvas*>(FindComponentInParents(*gameObject, &TypeRecords::Canvas));
            // Also called with null, which clears the link when no canvas is found above.
            ChangeCanvas(found);
            if (found != nullptr)
            {
                found->SetDirty(kCanvasDirtyOrder);
                // Starts at the parent, since the found canvas was just marked. A canvas without a
                // parent passes null, and the walk ends at once.
                Canvas::MarkOrderDirtyUpToFilled(found->GetParentCanvas());
            }
        }
        if ((bits & 0x8) != 0 && m_MainSlot.owner != nullptr)
            m_MainSlot.owner->SetDirty(kCanvasDirtyOrder);
    }

    void CanvasRenderer::CheckConsistency()
    {
        Component::CheckConsistency();
        // The slot's owner is the canvas that holds the record; a null owner means there is no
        // main record to reorder.
        if (m_MainSlot.owner != nullptr)
            m_MainSlot.owner->SetDirty(kCanvasDirtyOrder);
    }

    // Gives back both records, then the mesh reference, and finally the place in the dirty queue,
    // before the base class cleans up.
    void CanvasRenderer::CleanupBeforeDestroy()
    {
        if (m_Canvas != nullptr && (m_MainSlot.owner != nullptr || m_PopSlot.owner != nullptr))
        {
            JobFence& fence = m_Canvas->GetBatchData().batchJobFence;
            // Waits for the linked canvas's batch job before any record is released, so its
            // records do not disappear while that job is running.
            if (!fence.IsEmpty())
                WaitForJobFence(fence);
        }
        if (m_MainSlot.owner != nullptr)
            m_MainSlot.owner->ReleaseRenderData(m_MainSlot);
        if (m_PopSlot.owner != nullptr)
            m_PopSlot.owner->ReleaseRenderData(m_PopSlot);
        Clear();
        // Has to follow Clear, which marks the renderer dirty and may queue it again; the manager
        // would otherwise keep a pointer to a destroyed object.
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveDirtyRenderer(m_Canvas, *this);
        Component::CleanupBeforeDestroy();
    }

    // Once m_Canvas is null, later MarkDirty calls can no longer queue this renderer.
    void CanvasRenderer::OnComponentDestroying()
    {
        Component::OnComponentDestroying();
        if (m_Canvas == nullptr)
            return;
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveDirtyRenderer(m_Canvas, *this);
        ZeroShares();
        m_Canvas = nullptr;
    }

    // A group change alters the alpha this element inherits, not its own colour, so the colour bit
    // is left alone.
    void CanvasRenderer::OnCanvasGroupChanged() { MarkDirty(kRendererDirtyInheritedAlpha | kRendererDirtyRebatch); }

    // Cuts the link to the canvas but leaves the record slots untouched; a later ChangeCanvas sets
    // a new link. The canvases above the old one are marked while m_Canvas can still lead to them.
    void CanvasRenderer::OnCanvasHierarchyChanged()
    {
        if (m_Canvas != nullptr)
            Canvas::MarkOrderDirtyUpToFilled(m_Canvas->GetParentCanvas());
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveDirtyRenderer(m_Canvas, *this);
        ZeroShares();
        m_Canvas = nullptr;
    }

    // Transfers the base component's data alone. Mesh, materials, textures, colour and clipping
    // are not serialized, so they have to be set again after loading.
    template<class TransferFunction>
    void CanvasRenderer::Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
    }

    IMPLEMENT_OBJECT_SERIALIZE(CanvasRenderer)

    void CanvasRenderer::InitializeClass()
    {
        MessageHandler& handler = GetMessageHandler();
        // The transform message carries a change mask, hence the Int type; the other two are
        // registered without a payload type.
        handler.RegisterMessageCallback(TypeRecords::CanvasRenderer, EngineMessages::OnTransformChanged, &HandleRendererTransformChanged, &TypeRecords::Int);
        handler.RegisterMessageCallback(TypeRecords::CanvasRenderer, EngineMessages::OnCanvasGroupChanged, &HandleRendererGroupChanged, nullptr);
        handler.RegisterMessageCallback(TypeRecords::CanvasRenderer, EngineMessages::OnCanvasHierarchyChanged, &HandleRendererHierarchyChanged, nullptr);
    }
}

// Supplies the factory and object size for creating renderers, and InitializeClass as the hook
// through which the message callbacks get registered.
void RegisterCanvasRendererClass()
{
    SetClassFactory(TypeRecords::CanvasRenderer, &ObjectFactoryOf<UI::CanvasRenderer>, sizeof(UI::CanvasRenderer));
    SetClassHooks(TypeRecords::CanvasRenderer, &UI::CanvasRenderer::InitializeClass, nullptr, nullptr);
}
