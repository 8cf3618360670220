#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TileMapKit
{
    using TarvoEngine::Object;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    void Chunk::EnsureInitialized()
    {
        if (isInitialized)
            return;
        isInitialized = true;
        Ref<Transform> parent = get_transform()->get_parent();
        tileSystem = Object::op_Implicit(parent) ? parent->GetComponent<TileSystem>() : nullptr;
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
        for (Ref<TileData> tile : tiles)
            if (!tile.IsNull() && tile->flags != 0)
                ++count;
        return count;
    }

    bool Chunk::get_IsEmpty() const { return CountTiles() == 0; }

    TileIndex Chunk::TileIndexFromLocalIndex(int32_t slot)
    {
        const int32_t width = get_TileSystem()->chunkWidth;
        return TileIndex(firstRow + slot / width, firstColumn + slot % width);
    }

    TileIndex Chunk::TileIndexFromTransform(const Ref<Transform>& transform)
    {
        Ref<TileSystem> system = get_TileSystem();
        if (!Object::op_Implicit(system) || !Object::op_Implicit(transform) || !Object::op_Implicit(transform->get_parent()))
            return TileIndex::invalid;
        Ref<Transform> own = get_transform();
        Ref<Transform> walk = transform;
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
        const Vector3 centre(size.x * static_cast<float>(firstColumn + system->chunkWidth / 2), -(size.y * static_cast<float>(firstRow + system->chunkHeight / 2)), 0);
        return local ? centre : system->get_transform()->TransformPoint(centre);
    }
}
