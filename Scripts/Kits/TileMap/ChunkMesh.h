#pragma once
// "TileMapKit.ChunkMesh": the component on a chunk's child object that
// draws every procedural tile of the chunk as quads of one mesh, one
// submesh per atlas material, built in the shared ChunkMeshBuilder.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class Chunk;
    class ChunkMeshBuilder;
    class TileSystem;

    class ChunkMesh : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ChunkMesh, TarvoEngine::MonoBehaviour, "ChunkMesh", "TileMapKit", KitTexts::kGameImage)
    public:
        // Hide flags of a mesh that is not saved with the scene.
        static constexpr TarvoEngine::HideFlags kTransientMeshFlags = TarvoEngine::HideFlags::DontSave;

        // A full rebuild; more tiles than one build holds are logged with
        // the tile system as context and leave the mesh as it was.
        void UpdateMesh(bool persistent);
        void EnsureBuilt()
        {
            if (!isBuilt)
                UpdateMesh(false);
        }
        // Rewrites the texture coordinates only (of a shared-buffer mesh).
        void UpdateUVs();
        // The mesh goes with the component.
        void OnDestroy();

        // The Chunk on the parent object, looked up on first use.
        Ref<Chunk> get_Chunk();

        Ref<Chunk> chunk;
        Ref<TarvoEngine::Mesh> mesh;
        Ref<TarvoEngine::MeshRenderer> meshRenderer;
        Ref<TarvoEngine::MeshFilter> meshFilter;
        bool isBuilt = false;
        bool exactBuffers = false;
        bool persistentMesh = false;
        bool hasNormals = false;

    private:
        void PrepareRenderer(const Ref<TileSystem>& system, bool persistent);
        void BuildFrom(const Ref<Chunk>& owner, const Ref<TileSystem>& system);
        void ApplyBuilder(const Ref<ChunkMeshBuilder>& builder, const Ref<TileSystem>& system);
        void ApplyExact(const Ref<ChunkMeshBuilder>& builder, bool withNormals);
        void ApplyShared(const Ref<ChunkMeshBuilder>& builder, bool withNormals);
        void AssignMaterials(const Ref<ChunkMeshBuilder>& builder);
        void SetMeshHideFlags();
    };
}
