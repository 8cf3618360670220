#pragma once
// "TileMapKit.AutoJoinBrush": paints the join tile of an auto-join tileset
// that matches each cell's neighbours. Tiles are procedural quads drawn at
// the painted rotation; an object is made only for a collider, an attached
// prefab or an always-present container.
#include <cstdint>
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Scripts/Kits/TileMap/Brushes/TilesetBrush.h"
#include "Scripts/Kits/TileMap/Brushes/CoalescingStorage.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"
#include "Scripts/Kits/TileMap/Tilesets/AutoJoinTileset.h"

namespace TileMapKit
{
    class AutoJoinBrush : public TilesetBrush, public CoalescingSettings, public TarvoEngine::ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(AutoJoinBrush, TilesetBrush, "AutoJoinBrush", "TileMapKit", KitTexts::kGameImage, CoalescingSettings,
            TarvoEngine::ISerializationCallbackReceiver)
    public:
        // Tiles whose resolved mask has all four sides.
        static bool IsInnerMask(int32_t mask) { return (mask & NeighbourMasks::kSideBits) == NeighbourMasks::kSideBits; }

        // Without a join tileset this raises NullReferenceException.
        void PrepareTileData(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t variationIndex) override;
        void CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile) override;
        // The join tileset again from the tileset reference (cleared when
        // that is no auto-join tileset).
        void Awake();

        Ref<AutoJoinTileset> get_JoinTileset() { return joinTileset; }
        void set_JoinTileset(const Ref<AutoJoinTileset>& value);
        bool get_InnerTilesSolid() { return innerTilesSolid; }
        void set_InnerTilesSolid(bool value) { innerTilesSolid = value; }
        int32_t get_JoinSetting() { return joinTileset->joinSetting; }
        static Ref<String> get_DisplayText();

        void OnAfterDeserialize() override;
        void OnBeforeSerialize() override;

        // Fields, in order.
        Ref<AutoJoinTileset> joinTileset;
        TARVO_COALESCING_STORAGE_MEMBERS();
        bool innerTilesSolid = false;
        bool innerTilesCollider = false;
    };
}
