// The join table, its closest-entry search and the brush factories.
#include "Scripts/Kits/TileMap/Tilesets/AutoJoinTileset.h"
#include <array>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/TileMap/Brushes/AutoJoinBrush.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"

namespace TileMapKit
{
    namespace
    {
        // A corner counts only beside two present sides.
        constexpr bool IsJoinPattern(int32_t mask)
        {
            // Each row holds a corner bit followed by the two side bits beside it. Mask 0x03
            // fails, as corner 0x01 lacks side 0x08; mask 0x0B has both sides and passes.
            constexpr int32_t corners[4][3] = { { 0x01, 0x02, 0x08 }, { 0x04, 0x02, 0x10 }, { 0x20, 0x08, 0x40 }, { 0x80, 0x10, 0x40 } };
            for (const auto& corner : corners)
            {
                if ((mask & corner[0]) != 0 && ((mask & corner[1]) == 0 || (mask & corner[2]) == 0))
                    return false;
            }
            return true;
        }

        // Masks are tried from 0 to 255, so the entries come out ascending and without duplicates.
        // An entry's position is also the atlas index of its join tile, so a change of order here
        // would make brushes show the wrong tiles.
        constexpr std::array<uint8_t, AutoJoinTileset::kJoinTileCount> MakeJoinTable()
        {
            std::array<uint8_t, AutoJoinTileset::kJoinTileCount> table{};
            size_t count = 0;
            for (int32_t mask = 0; mask < 256 && count < table.size(); ++mask)
            {
                if (IsJoinPattern(mask))
                    table[count++] = static_cast<uint8_t>(mask);
            }
            return table;
        }

        constexpr std::array<uint8_t, AutoJoinTileset::kJoinTileCount> kJoinTable = MakeJoinTable();
        // The last entry being 0xFF, the highest mask, proves that the patterns fill the table
        // exactly: one too few would leave a zero there, one too many would cut 0xFF off. The
        // second check ties the fallback index to its pattern.
        static_assert(kJoinTable[AutoJoinTileset::kJoinTileCount - 1] == 0xFF && kJoinTable[AutoJoinTileset::kFallbackIndex] == 0x48);
        constexpr int32_t kJoinTableDisplayNumber = 2;

        template<class B>
        Ref<B> MakeTilesetOwnBrush(const Ref<String>& name)
        {
            Ref<B> brush = TarvoEngine::ScriptableObject::CreateInstance<B>();
            brush->set_name(name);
            brush->displayOrder = kJoinTableDisplayNumber;
            return brush;
        }
    }

    int32_t AutoJoinTileset::GetMaskForIndex(int32_t index)
    {
        if (index < 0 || index >= kJoinTileCount)
            return -1;
        return kJoinTable[static_cast<size_t>(index)];
    }

    // The whole integer is compared, so a negative mask or one above 0xFF matches no entry.
    int32_t AutoJoinTileset::IndexOfMask(int32_t mask)
    {
        for (int32_t i = 0; i < kJoinTileCount; ++i)
        {
            if (kJoinTable[static_cast<size_t>(i)] == mask)
                return i;
        }
        return -1;
    }

    int32_t AutoJoinTileset::FindJoinIndex(int32_t mask)
    {
        const int32_t exact = IndexOfMask(mask);
        if (exact >= 0)
            return exact;
        // The fallback starts as if it had matched two sides and no corner. Another entry replaces
        // it only with three or more matching sides, or with two sides and at least one corner.
        int32_t best = kFallbackIndex;
        int32_t bestSides = 2;
        int32_t bestCorners = 0;
        for (int32_t i = 0; i < kJoinTileCount; ++i)
        {
            const uint8_t entry = kJoinTable[static_cast<size_t>(i)];
            const int32_t sides = NeighbourMasks::CountSideMatches(entry, mask);
            const int32_t corners = NeighbourMasks::CountCornerMatches(entry, mask);
            // Both comparisons are strict, so among equal entries the one with the lowest index
            // stays. Corners decide only when the sides are equal.
            if (sides > bestSides || (sides == bestSides && corners > bestCorners))
            {
                best = i;
                bestSides = sides;
                bestCorners = corners;
            }
        }
        return best;
    }

    Ref<AutoJoinBrush> AutoJoinTileset::CreateAutoJoinBrush(const Ref<AutoJoinTileset>& tileset, const Ref<String>& name)
    {
        Ref<AutoJoinBrush> brush = MakeTilesetOwnBrush<AutoJoinBrush>(name);
        brush->set_JoinTileset(tileset);
        return brush;
    }

    Ref<TilesetBrush> AutoJoinTileset::CreateTileBrush(const Ref<AutoJoinTileset>& tileset, const Ref<String>& name)
    {
        Ref<TilesetBrush> brush = MakeTilesetOwnBrush<TilesetBrush>(name);
        brush->set_Tileset(tileset);
        // Join tiles take indices 0 to 46, so the count itself, 47, is the index of the first tile
        // after them.
        brush->tileIndex = kJoinTileCount;
        return brush;
    }

    // This static method hides the one of Tileset; which text is given depends on the class named
    // in the call, not on the object.
    Ref<String> AutoJoinTileset::get_DisplayText()
    {
        return Strings::Concat(String::NewFromUTF8(KitTexts::kTilesetCategory), String::NewFromUTF8(KitTexts::kDisplaySeparator),
            String::NewFromUTF8(KitTexts::kAutoJoinTilesetText));
    }
}
