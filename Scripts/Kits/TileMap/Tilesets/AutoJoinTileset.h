#pragma once
// "TileMapKit.AutoJoinTileset": an atlas laid out for joining. Its first 47
// tiles are join tiles, tile i drawing the neighbour pattern of join-table
// entry i; it makes auto-join brushes and plain tile brushes for itself.
//
// The join table holds the 47 masks in which a corner bit is set only when
// both side bits beside it are, in ascending order (0x00, 0x02, 0x08, ...,
// 0xFE, 0xFF); entry 15, 0x48, is the fallback of the closest-entry search.
#include <cstdint>
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"

namespace TileMapKit
{
    class AutoJoinBrush;
    class TilesetBrush;

    class AutoJoinTileset : public Tileset
    {
        TARVO_CLASS_NAMED(AutoJoinTileset, Tileset, "AutoJoinTileset", "TileMapKit", KitTexts::kGameImage)
    public:
        static constexpr int32_t kJoinTileCount = 47;
        static constexpr int32_t kFallbackIndex = 15;

        // -1 outside 0..46.
        static int32_t GetMaskForIndex(int32_t index);
        // The entry of the mask, or else the closest one: most matching side
        // bits, then most matching corner bits, the earlier on a tie.
        static int32_t FindJoinIndex(int32_t mask);
        static int32_t ResolveMask(int32_t mask) { return GetMaskForIndex(FindJoinIndex(mask)); }
        // -1 when the mask is no entry.
        static int32_t IndexOfMask(int32_t mask);
        // New brush assets for the tileset, named; their display number is 2.
        static Ref<AutoJoinBrush> CreateAutoJoinBrush(const Ref<AutoJoinTileset>& tileset, const Ref<String>& name);
        // Paints the atlas tile after the join tiles.
        static Ref<TilesetBrush> CreateTileBrush(const Ref<AutoJoinTileset>& tileset, const Ref<String>& name);

        bool get_HasDefaultJoinSetting() { return joinSetting == 0; }
        static Ref<String> get_DisplayText();

        // Carried for tools; painting does not read them.
        int32_t joinSetting = 0;
        bool option1 = true;
        bool option2 = false;
    };
}
