#pragma once
// "TileMapKit.NeighbourMasks": the eight-neighbour orientation mask of a
// cell under a brush's coalescing rules, its rotations and symmetric forms,
// and its text form; and the CoalescingSettings that brushes implement.
//
// Bit i of a mask is a neighbour: 0 (row-1, column-1), 1 (row-1, column),
// 2 (row-1, column+1), 3 (row, column-1), 4 (row, column+1),
// 5 (row+1, column-1), 6 (row+1, column), 7 (row+1, column+1).
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Kits/TileMap/TileIndex.h"

class String;

namespace TileMapKit
{
    class TileSystem;
    class Brush;

    enum class CoalesceMode : int32_t
    {
        None = 0,
        Own = 1,
        Other = 2,
        Any = 3,
        Groups = 4,
        OwnAndGroups = 5
    };

    // Which neighbours count as present for a brush.
    class CoalescingSettings
    {
        TARVO_INTERFACE_NAMED(CoalescingSettings, "CoalescingSettings", "TileMapKit", KitTexts::kGameImage)
    public:
        virtual CoalesceMode get_Coalesce() = 0;
        virtual void set_Coalesce(CoalesceMode value) = 0;
        virtual bool get_CoalesceWithRotated() = 0;
        virtual void set_CoalesceWithRotated(bool value) = 0;
        virtual bool get_CoalesceWithBorder() = 0;
        virtual void set_CoalesceWithBorder(bool value) = 0;
        virtual Ref<HashSet<int32_t>> get_CoalescingGroups() = 0;
    };

    class NeighbourMasks : public ScriptObject
    {
        TARVO_CLASS_NAMED(NeighbourMasks, ScriptObject, "NeighbourMasks", "TileMapKit", KitTexts::kGameImage)
    public:
        static constexpr int32_t kSideBits = 0x5A;
        static constexpr int32_t kCornerBits = 0xA5;

        // rotation is the painted rotation of the tile being prepared; the
        // answer is in the brush's unturned frame.
        static uint8_t GetOrientation(const Ref<TileSystem>& system, int32_t row, int32_t column, const Ref<Brush>& brush, int32_t rotation);
        static uint8_t GetOrientation(const Ref<TileSystem>& system, TileIndex index, const Ref<Brush>& brush, int32_t rotation)
        {
            return GetOrientation(system, index.row, index.column, brush, rotation);
        }
        // Neighbours outside the grid count as present: sides always,
        // corners when both sides next to them are.
        static uint8_t ApplyBorder(const Ref<TileSystem>& system, int32_t row, int32_t column, uint8_t mask);
        // Turns 1 to 3; anything else leaves the mask.
        static uint8_t RotateMaskBack(uint8_t mask, int32_t turns);
        static uint8_t RotateMaskForward(uint8_t mask, int32_t turns);
        static bool IsSameUpToRotation(uint8_t a, uint8_t b);
        // The largest of the mask and its three forward rotations.
        static uint8_t GetCanonicalMask(uint8_t mask);
        // The canonical mask and its distinct forward rotations, in order.
        static Ref<Array<int32_t>> GetRotatedMasks(uint8_t mask);
        static int32_t CountSideMatches(uint8_t a, int32_t b);
        static int32_t CountCornerMatches(uint8_t a, int32_t b);
        // "10000000" for bit 0 alone; masks outside 0..255 raise.
        static Ref<String> MaskToText(int32_t mask);
        // Reads characters 0 to 7 ("1" sets the bit).
        static uint8_t TextToMask(const Ref<String>& text);
    };
}
