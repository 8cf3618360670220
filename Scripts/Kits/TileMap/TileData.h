#pragma once
// "TileMapKit.TileData": the record of one painted cell, owned by its chunk
// and reused when the cell is repainted; and "TileMapKit.TileTraceHit", the
// answer of a tile trace.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Kits/KitTexts.h"

class String;

namespace TileMapKit
{
    class AutoJoinBrush;
    class Brush;
    class OrientationBrush;
    class ProxyBrush;
    class TilesetBrush;

    // The flag word of a tile.
    namespace TileFlag
    {
        constexpr int32_t kUserFlags = 0xFFFF;
        constexpr int32_t kPainted = 0x10000;
        constexpr int32_t kHasGameObject = 0x20000;
        constexpr int32_t kDirty = 0x40000;
        constexpr int32_t kSolid = 0x80000;
        constexpr int32_t kProcedural = 0x100000;
        constexpr int32_t kVisualRotationShift = 21;
        constexpr int32_t kVisualRotation = 0x600000;
        constexpr int32_t kPaintedRotationShift = 23;
        constexpr int32_t kPaintedRotation = 0x1800000;
        // Bits that equality leaves out: painted marker, HasGameObject, Dirty.
        constexpr int32_t kIgnoredByEquality = 0x70000;

        // User flag n lives in bit (n - 1) mod 32, as the script language
        // shifts: 0 reads bit 31.
        inline uint32_t UserFlagBit(int32_t number) { return 1u << ((static_cast<uint32_t>(number) - 1u) & 31u); }
    }

    class TileData : public ScriptObject
    {
        TARVO_CLASS_NAMED(TileData, ScriptObject, "TileData", "TileMapKit", KitTexts::kGameImage)
    public:
        int32_t flags = 0;
        Ref<TarvoEngine::GameObject> gameObject;
        uint8_t orientationMask = 0;
        uint8_t variationIndex = 0;
        int32_t tileIndex = -1;
        // The tileset whose atlas draws the tile when it is procedural.
        Ref<TarvoEngine::Object> tileset;
        Ref<Brush> brush;

        bool get_IsEmpty() const { return flags == 0; }
        void set_IsEmpty(bool value) { SetBits(TileFlag::kPainted, !value); }
        bool get_HasGameObject() const { return (flags & TileFlag::kHasGameObject) != 0; }
        void set_HasGameObject(bool value) { SetBits(TileFlag::kHasGameObject, value); }
        bool get_Dirty() const { return (flags & TileFlag::kDirty) != 0; }
        void set_Dirty(bool value) { SetBits(TileFlag::kDirty, value); }
        bool get_Solid() const { return (flags & TileFlag::kSolid) != 0; }
        void set_Solid(bool value) { SetBits(TileFlag::kSolid, value); }
        bool get_Procedural() const { return (flags & TileFlag::kProcedural) != 0; }
        void set_Procedural(bool value) { SetBits(TileFlag::kProcedural, value); }
        int32_t get_Rotation() const { return (flags & TileFlag::kVisualRotation) >> TileFlag::kVisualRotationShift; }
        void set_Rotation(int32_t value);
        int32_t get_PaintedRotation() const { return (flags & TileFlag::kPaintedRotation) >> TileFlag::kPaintedRotationShift; }
        void set_PaintedRotation(int32_t value);
        int32_t get_Flags() const { return flags; }
        void set_Flags(int32_t value) { flags = value; }

        bool GetUserFlag(int32_t number) const { return (static_cast<uint32_t>(flags) & TileFlag::UserFlagBit(number)) != 0; }
        void SetUserFlag(int32_t number, bool value) { SetBits(static_cast<int32_t>(TileFlag::UserFlagBit(number)), value); }
        void ToggleUserFlag(int32_t number) { flags = static_cast<int32_t>(static_cast<uint32_t>(flags) ^ TileFlag::UserFlagBit(number)); }

        // The brush as one kind, or null: the orientation, auto-join and
        // proxy views take subclasses too; the tileset view takes plain
        // tileset brushes only (an auto-join brush has its own view).
        Ref<OrientationBrush> get_OrientationBrush() const;
        Ref<TilesetBrush> get_TilesetBrush() const;
        Ref<AutoJoinBrush> get_AutoJoinBrush() const;
        Ref<ProxyBrush> get_ProxyBrush() const;

        // HasGameObject is set but the object is null or destroyed.
        bool get_IsGameObjectMissing() const;
        void Clear();
        void SetFrom(const Ref<TileData>& other);

        // Same brush and tileset (engine-object identity), mask, variation
        // and atlas tile, and flag words equal once bits 16 to 18 are left out.
        bool Equals(const Ref<TileData>& other) const;
        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        // The name of the tile's game object; null without one.
        Ref<String> get_GameObjectName() const;

    private:
        void SetBits(int32_t mask, bool value) { flags = value ? (flags | mask) : (flags & ~mask); }
    };

    struct TileTraceHit
    {
        TARVO_STRUCT_NAMED(TileTraceHit, "TileTraceHit", "TileMapKit", KitTexts::kGameImage)
        int32_t row = 0;
        int32_t column = 0;
        Ref<TileData> tile;

        TileTraceHit() = default;
        TileTraceHit(int32_t inRow, int32_t inColumn, const Ref<TileData>& inTile) { Ctor(inRow, inColumn, inTile); }

        void Ctor(int32_t inRow, int32_t inColumn, const Ref<TileData>& inTile)
        {
            row = inRow;
            column = inColumn;
            tile = inTile;
        }
        // (-1, -1, null).
        static TileTraceHit get_none() { return TileTraceHit(-1, -1, nullptr); }
    };
}
