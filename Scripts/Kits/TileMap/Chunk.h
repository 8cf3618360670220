#pragma once
// "TileMapKit.Chunk": the component on a tile system's child object that
// owns the records of a block of chunkWidth x chunkHeight cells.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Scripts/Kits/TileMap/TileData.h"
#include "Scripts/Kits/TileMap/TileIndex.h"

namespace TileMapKit
{
    class TileSystem;

    namespace ChunkFlag
    {
        // The closing scan of a bulk edit visits the chunk.
        constexpr uint32_t kDirty = 0x40000;
        // The procedural mesh is out of date.
        constexpr uint32_t kProceduralDirty = 0x80000;
    }

    class Chunk : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Chunk, TarvoEngine::MonoBehaviour, "Chunk", "TileMapKit", KitTexts::kGameImage)
    public:
        bool isInitialized = false;
        Ref<TileSystem> tileSystem;
        Ref<ChunkMesh> proceduralMesh;
        int32_t firstRow = 0;
        int32_t firstColumn = 0;
        uint32_t flags = 0;
        Ref<Array<Ref<TileData>>> tiles;

        // The owning tile system: the component of the parent object, looked
        // up on first use.
        Ref<TileSystem> get_TileSystem();

        int32_t CountTiles() const;
        bool get_IsEmpty() const;
        TileIndex TileIndexFromLocalIndex(int32_t slot);
        // The cell whose record's object is the given transform's object
        // right under the chunk; invalid when there is none.
        TileIndex TileIndexFromTransform(const Ref<TarvoEngine::Transform>& transform);
        // The centre of the chunk's block in tile-system space, or in world
        // space when local is false.
        TarvoEngine::Vector3 GetCenter(bool local);

        bool get_Dirty() const { return (flags & ChunkFlag::kDirty) != 0; }
        void set_Dirty(bool value) { SetFlag(ChunkFlag::kDirty, value); }
        bool get_ProceduralDirty() const { return (flags & ChunkFlag::kProceduralDirty) != 0; }
        void set_ProceduralDirty(bool value) { SetFlag(ChunkFlag::kProceduralDirty, value); }

        // Whether the chunk has a live procedural mesh component.
        bool HasProceduralMesh();
        // The chunk's procedural mesh component: the one found among its
        // children, or (with create) a new mesh object at the block's
        // top-left corner, built unless built; null without one and create.
        Ref<ChunkMesh> GetProceduralMesh(bool create);

    private:
        void EnsureInitialized();
        Ref<ChunkMesh> FindProceduralMesh();
        void SetFlag(uint32_t bit, bool value) { flags = value ? (flags | bit) : (flags & ~bit); }
    };
}
