/*
 * Ties a block of tile records to the scene: the tile system above the chunk, the procedural mesh
 * among its children, and the cells its slots stand for. The parent and the mesh are looked up
 * together on first use and then kept, so code needing either goes through a getter that
 * initializes first. Slots run row by row from the block's top-left cell, and rows run downwards,
 * which is why y is negated wherever a row becomes a position.
 */
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"

namespace TileMapKit
{
    using TarvoEngine::Object;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    void Chunk::EnsureInitialized()
    {
        if (isInitialized)
            return;
        // The flag is set whatever the lookup finds, so a chunk without a parent at first use
        // keeps a null tile system. Parent the chunk before calling its getters.
        isInitialized = true;
        Ref<Transform> parent = get_transform()->get_parent();
        tileSystem = Object::op_Implicit(parent) ? parent->GetComponent<TileSystem>() : nullptr;
        proceduralMesh = FindProceduralMesh();
    }

    // Looks at direct children only, in sibling order, and takes the first one with the component.
    Ref<ChunkMesh> Chunk::FindProceduralMesh()
    {
        Ref<Transform> own = get_transform();
        for (int32_t i = 0; i < own->get_childCount(); ++i)
            if (Ref<ChunkMesh> found = own->GetChild(i)->GetComponent<ChunkMesh>())
                return found;
        return nullptr;
    }

    bool Chunk::HasProceduralMesh()
    {
        EnsureInitialized();
        return Object::op_Implicit(proceduralMesh);
    }

    Ref<ChunkMesh> Chunk::GetProceduralMesh(bool create)
    {
        EnsureInitialized();
        if (Object::op_Implicit(proceduralMesh))
            return proceduralMesh;
        // The kept reference is not live, so the children are searched again; a mesh component may
        // have been added since initialization. One that already has its mesh is returned without
        // a build.
        Ref<ChunkMesh> found = FindProceduralMesh();
        if (Object::op_Implicit(found) && Object::op_Implicit(found->mesh))
        {
            proceduralMesh = found;
            return found;
        }
        if (!Object::op_Implicit(found))
        {
            if (!create)
                return nullptr;
            Ref<TarvoEngine::GameObject> meshObject = New<TarvoEngine::GameObject>(String::NewFromUTF8(KitTexts::kChunkMeshObjectName));
            Ref<Transform> placed = meshObject->get_transform();
            placed->SetParent(get_transform(), false);
            const Vector3 size = Object::op_Implicit(tileSystem) ? tileSystem->tileSize : Vector3(1, 1, 1);
            // With cells of size 1, a block starting at row 10, column 20 is placed at (20, -10,
            // 0).
            placed->set_localPosition(Vector3(static_cast<float>(firstColumn) * size.x, -(static_cast<float>(firstRow) * size.y), 0));
            found = meshObject->AddComponent<ChunkMesh>();
        }
        proceduralMesh = found;
        found->EnsureBuilt();
        EditorHook::NotifyObjectCreated(found->get_gameObject());
        return found;
    }

    Ref<TileSystem> Chunk::get_TileSystem()
    {
        EnsureInitialized();
        return tileSystem;
    }

    int32_t Chunk::CountTiles() const
    {
        int32_t count = 0;
        if (tiles.IsNull())
            return 0;
        // A record whose flags are zero counts as an empty cell, just like a null one.
        for (Ref<TileData> tile : tiles)
            if (!tile.IsNull() && tile->flags != 0)
                ++count;
        return count;
    }

    bool Chunk::get_IsEmpty() const { return CountTiles() == 0; }

    TileIndex Chunk::TileIndexFromLocalIndex(int32_t slot)
    {
        const int32_t width = get_TileSystem()->chunkWidth;
        // With a width of 10 and a block starting at row 20, column 0, slot 23 is row 22, column
        // 3.
        return TileIndex(firstRow + slot / width, firstColumn + slot % width);
    }

    TileIndex Chunk::TileIndexFromTransform(const Ref<Transform>& transform)
    {
        Ref<TileSystem> system = get_TileSystem();
        if (!Object::op_Implicit(system) || !Object::op_Implicit(transform) || !Object::op_Implicit(transform->get_parent()))
            return TileIndex::invalid;
        Ref<Transform> own = get_transform();
        Ref<Transform> walk = transform;
        // Climbs to the ancestor directly under the chunk, since that is the object a record
        // refers to. A transform outside the chunk runs out of parents and gives the invalid
        // index.
        while (!Object::op_Equality(walk->get_parent(), own))
        {
            walk = walk->get_parent();
            if (!Object::op_Implicit(walk) || !Object::op_Implicit(walk->get_parent()))
                return TileIndex::invalid;
        }
        Ref<TarvoEngine::GameObject> target = walk->get_gameObject();
        for (int32_t slot = 0; slot < tiles->GetLength(); ++slot)
        {
            Ref<TileData> tile = tiles->Get(slot);
            if (!tile.IsNull() && Object::op_Equality(tile->gameObject, target))
                return TileIndexFromLocalIndex(slot);
        }
        return TileIndex::invalid;
    }

    Vector3 Chunk::GetCenter(bool local)
    {
        Ref<TileSystem> system = get_TileSystem();
        if (!Object::op_Implicit(system))
        {
            TarvoEngine::Debug::LogError(String::NewFromUTF8(KitTexts::kChunkWithoutTileSystem));
            return Vector3();
        }
        const Vector3 size = system->tileSize;
        // The halves are integer divisions: a chunk 5 cells wide uses column firstColumn + 2.
        const Vector3 centre(size.x * static_cast<float>(firstColumn + system->chunkWidth / 2), -(size.y * static_cast<float>(firstRow + system->chunkHeight / 2)), 0);
        return local ? centre : system->get_transform()->TransformPoint(centre);
    }
}
