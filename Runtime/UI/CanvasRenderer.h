#pragma once
// CanvasRenderer (class ID 222): carries one UI element's drawable state (a
// mesh, its colour, one material per submesh plus pop materials drawn after
// the element's children, the main and alpha textures, a clip rectangle, a
// cull switch, its bounds) to the canvas that encloses it. Setters record
// what changed in a dirty mask and queue the renderer with its canvas; the
// canvas's sync copies the changes into the renderer's records. Nothing of
// it is serialized but the component part. Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"
#include "Runtime/UI/CanvasRenderRecords.h"

class Material;
class Mesh;
class Texture;

namespace UI
{
    class Canvas;

    enum CanvasRendererDirtyBits : uint16_t
    {
        kRendererDirtyCanvasBounds = 0x0001,
        kRendererDirtyMatrix = 0x0002,
        kRendererDirtyLocalBounds = 0x0004,
        kRendererDirtyMaterials = 0x0008,
        kRendererDirtyClip = 0x0010,
        kRendererDirtyMesh = 0x0020,
        kRendererDirtyColor = 0x0040,
        kRendererDirtyInheritedAlpha = 0x0080,
        kRendererDirtyIndex = 0x0100,
        kRendererDirtyCull = 0x0200,
        kRendererDirtyEvenIfInactive = 0x0400,
        // Only with this bit do the matrix, canvas-bounds and clip steps ask
        // for a batch rebuild.
        kRendererDirtyRebatch = 0x0800
    };

    class CanvasRenderer : public Tarvo::Component
    {
    public:
        CanvasRenderer(MemoryLabel label, ObjectCreationMode mode);
        ~CanvasRenderer() override;

        void CleanupBeforeDestroy() override;
        void AwakeAfterLoad(AwakeFromLoadMode mode) override;
        void CheckConsistency() override;
        const TypeRecord* GetTypeRecord() const override;
        static const TypeRecord* GetStaticTypeRecord();
        // The component part only.
        DECLARE_OBJECT_SERIALIZE()
        void OnComponentDestroying() override;

        void SetColor(const ColorRGBAf& color);
        const ColorRGBAf& GetColor() const { return m_Color; }
        void EnableRectClipping(float x, float y, float width, float height);
        void DisableRectClipping();
        void SetHasPopInstruction(bool hasPop);
        bool GetHasPopInstruction() const { return m_HasPopInstruction; }
        int32_t GetMaterialCount() const { return int32_t(m_Materials.size()); }
        // n is at least 0 (the binding refuses negative counts).
        void SetMaterialCount(int32_t count);
        void SetMaterial(Material* material, int32_t index);
        int32_t GetPopMaterialCount() const { return int32_t(m_PopMaterials.size()); }
        void SetPopMaterialCount(int32_t count);
        void SetPopMaterial(Material* material, int32_t index);
        // 0 outside the material count.
        int32_t GetMaterialID(int32_t index) const { return index >= 0 && size_t(index) < m_Materials.size() ? m_Materials[size_t(index)] : 0; }
        void SetTexture(Texture* texture);
        void SetAlphaTexture(Texture* texture);
        // Copies every submesh descriptor; keeps no reference to the mesh
        // object, only to its shared data.
        void SetMesh(Mesh* mesh);
        void Clear();
        bool GetCull() const { return m_Cull; }
        void SetCull(bool cull);
        // The main record's depth; -1 until a canvas collected the renderer.
        int32_t GetAbsoluteDepth() const { return m_MainSlot.owner != nullptr ? m_MainSlot.absoluteDepth : -1; }
        bool GetHasMoved() const { return (m_DirtyFlags & 0x0407) != 0; }

        // The canvas side.
        // Called for every renderer a canvas collects; a pop record when isPop.
        void Attach(Canvas* canvas, bool isPop);
        // The ten sync steps for the set bits, then the mask is cleared.
        // Nothing without a main record or bits, or while the GameObject is
        // inactive unless kRendererDirtyEvenIfInactive is set.
        void SyncDirtyElements();
        void SetPixelCheckPending() { m_PixelCheckPending = true; }

        Canvas* GetCanvas() const { return m_Canvas; }
        uint16_t GetDirtyFlags() const { return m_DirtyFlags; }
        const CanvasRenderDataSlot& GetMainSlot() const { return m_MainSlot; }
        uint32_t GetVertexCountShare() const { return m_VertexCountShare; }
        const dynamic_array<SubMesh>& GetSubMeshes() const { return m_SubMeshes; }
        Vector2f GetTexelSize() const { return m_TexelSize; }
        Vector2f GetTextureSize() const { return m_TextureSize; }
        bool GetClipEnabled() const { return m_ClipEnabled; }

        void OnTransformChanged(uint32_t mask);
        void OnCanvasGroupChanged();
        void OnCanvasHierarchyChanged();

        static void InitializeClass();

    private:
        void MarkDirty(uint16_t bits);
        void DropMeshData();
        void ZeroShares();
        // Leaves the queue of a canvas it no longer belongs to.
        void ChangeCanvas(Canvas* canvas);
        void UpdateCountShares();
        // The records of the slots that exist, main first.
        template<class Function>
        void ForEachRecord(Function function);
        void SyncMaterials(CanvasRenderData& record, bool isPop);
        void SyncCanvasBounds(CanvasRenderData& record);
        static void SetMaterialIn(dynamic_array<int32_t>& materials, Material* material, int32_t index, CanvasRenderer& renderer);
        static void ResizeMaterials(dynamic_array<int32_t>& materials, int32_t count, CanvasRenderer& renderer);

        ColorRGBAf m_Color;
        SharedMeshData* m_MeshData;
        MinMaxAABB m_LocalBounds;
        dynamic_array<SubMesh> m_SubMeshes;
        dynamic_array<int32_t> m_Materials;
        dynamic_array<int32_t> m_PopMaterials;
        int32_t m_TextureID;
        int32_t m_AlphaTextureID;
        Vector2f m_TexelSize;
        Vector2f m_TextureSize;
        bool m_AlphaOnlyTexture;
        uint16_t m_DirtyFlags;
        bool m_Cull;
        bool m_ClipEnabled;
        float m_ClipRect[4];
        bool m_HasPopInstruction;
        Canvas* m_Canvas;
        uint32_t m_VertexCountShare;
        uint32_t m_IndexCountShare;
        bool m_PixelCheckPending;
        CanvasRenderDataSlot m_MainSlot;
        CanvasRenderDataSlot m_PopSlot;
    };
}

void RegisterCanvasRendererClass();
