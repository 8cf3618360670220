#pragma once
// "TileMapKit.ChunkMeshBuilder": the one shared builder of procedural chunk
// meshes. Its buffers are allocated once at the largest size a chunk may
// need (10,000 quads: 40,001 vertices, vertex 0 never written) and reused by
// every chunk; triangle lists are kept across builds, one per atlas
// material, and pooled index arrays of sixteen size classes carry them into
// shared-buffer meshes.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class Tileset;

    class ChunkMeshBuilder : public ScriptObject
    {
        TARVO_CLASS_NAMED(ChunkMeshBuilder, ScriptObject, "ChunkMeshBuilder", "TileMapKit", KitTexts::kGameImage)
    public:
        static constexpr int32_t kMaxQuads = 10000;
        static constexpr int32_t kVertexCapacity = 1 + 4 * kMaxQuads;
        static constexpr int32_t kSizeClassCount = 16;

        // The size classes in indices (the table times 3).
        static void StaticCtor();
        static Ref<ChunkMeshBuilder> get_Shared();

        // Allocates the buffers when missing and empties the build (the
        // material array stays cached).
        void Clear();
        // The quad of a tile whose top-left corner is (x, y), of size (w, h);
        // past kMaxQuads it raises IndexOutOfRangeException.
        void AddTile(const Ref<Tileset>& tileset, int32_t tileIndex, int32_t rotation, float x, float y, float w, float h);
        // Only the texture coordinates of the next quad, as AddTile writes them.
        void AddTileUVs(const Ref<Tileset>& tileset, int32_t tileIndex, int32_t rotation);
        // The shared normals, all (0, 0, -1), made on first request.
        Ref<Array<TarvoEngine::Vector3>> GetSharedNormals();
        // The smallest size class holding the list; a list longer than the
        // largest class raises IndexOutOfRangeException.
        int32_t SizeClassOf(const Ref<List<int32_t>>& list);
        // The pooled index array of the smallest class holding count indices,
        // the list copied in and the rest zero; a list longer than the
        // largest class raises IndexOutOfRangeException.
        Ref<Array<int32_t>> PooledTriangles(const Ref<List<int32_t>>& list);
        // The materials in an array, reusing the cached one when it fits.
        Ref<Array<Ref<TarvoEngine::Material>>> GetMaterialArray();

        Ref<Array<TarvoEngine::Vector3>> vertices;
        Ref<Array<TarvoEngine::Vector2>> uvs;
        Ref<Array<TarvoEngine::Vector3>> normals;
        int32_t vertexCount = 1;
        Ref<List<Ref<TarvoEngine::Material>>> materials;
        Ref<List<Ref<List<int32_t>>>> triangleLists;
        int32_t subMeshCount = 0;
        Ref<Array<Ref<TarvoEngine::Material>>> materialArray;

    private:
        static inline StaticRef<ChunkMeshBuilder> s_Shared;
        static inline StaticRef<Array<int32_t>> s_SizeClasses;
        static inline StaticRef<Array<Ref<Array<int32_t>>>> s_ClassArrays;

        int32_t SubMeshOf(const Ref<TarvoEngine::Material>& material);
    };
}
