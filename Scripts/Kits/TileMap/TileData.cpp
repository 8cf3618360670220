/*
 * Implements equality, text and a shared comparer for cell coordinates, and the state handling of
 * the record kept for a painted cell. The record packs both rotations into its flag word beside
 * the marker bits and shows its brush as one of several kinds through checked casts. Equality and
 * hash belong together: the hash draws only on fields that equality compares, so a change to one
 * has to be checked against the other.
 */
#include "Scripts/Kits/TileMap/TileData.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Kits/TileMap/Brushes/AutoJoinBrush.h"
#include "Scripts/Kits/TileMap/Brushes/OrientationBrush.h"
#include "Scripts/Kits/TileMap/Brushes/ProxyBrush.h"
#include "Scripts/Kits/TileMap/TileIndex.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"

namespace TileMapKit
{
    using TarvoEngine::Object;

    bool TileIndex::Equals(const Ref<ScriptObject>& other) const
    {
        // The class is checked before unboxing, so null or an object of another type gives false.
        if (other.IsNull() || other->GetClass() != ScriptClassOf<TileIndex>())
            return false;
        return Equals(Unbox<TileIndex>(other));
    }

    Ref<String> TileIndex::ToString() const { return Strings::Format(String::NewFromUTF8(KitTexts::kTileIndexFormat), row, column); }

    Ref<TileIndexComparer> TileIndexComparer::get_Instance()
    {
        static StaticRef<TileIndexComparer> s_Instance;
        if (s_Instance.Get().IsNull())
            s_Instance = New<TileIndexComparer>();
        return s_Instance.Get();
    }

    void TileData::set_Rotation(int32_t value)
    {
        // The old field is cleared first, and the mask then keeps the low two bits of the value: 5
        // shifted by 21 is 0xA00000, of which 0x200000 stays, so 5 reads back as 1.
        flags = (flags & ~TileFlag::kVisualRotation) | (static_cast<int32_t>(static_cast<uint32_t>(value) << TileFlag::kVisualRotationShift) & TileFlag::kVisualRotation);
    }

    void TileData::set_PaintedRotation(int32_t value)
    {
        // Negative values wrap too: -1 shifted by 23 is 0xFF800000, of which 0x1800000 stays, so
        // it reads back as 3.
        flags = (flags & ~TileFlag::kPaintedRotation) | (static_cast<int32_t>(static_cast<uint32_t>(value) << TileFlag::kPaintedRotationShift) & TileFlag::kPaintedRotation);
    }

    Ref<OrientationBrush> TileData::get_OrientationBrush() const { return As<OrientationBrush>(brush); }

    Ref<TilesetBrush> TileData::get_TilesetBrush() const
    {
        // The cast alone would let subclasses through, hence the exact class comparison; the null
        // test must precede GetClass.
        return !brush.IsNull() && brush->GetClass() == TilesetBrush::StaticClass() ? As<TilesetBrush>(brush) : Ref<TilesetBrush>();
    }

    Ref<AutoJoinBrush> TileData::get_AutoJoinBrush() const { return As<AutoJoinBrush>(brush); }

    Ref<ProxyBrush> TileData::get_ProxyBrush() const { return As<ProxyBrush>(brush); }

    bool TileData::get_IsGameObjectMissing() const { return get_HasGameObject() && !Object::op_Implicit(gameObject); }

    void TileData::Clear()
    {
        flags = 0;
        gameObject = nullptr;
        orientationMask = 0;
        variationIndex = 0;
        // Not 0 like the other numbers: -1 is the value a new record starts with.
        tileIndex = -1;
        tileset = nullptr;
        brush = nullptr;
    }

    void TileData::SetFrom(const Ref<TileData>& other)
    {
        // Copies references, not the objects behind them, so both records then share game object,
        // tileset and brush. The record passed in must not be null.
        flags = other->flags;
        gameObject = other->gameObject;
        orientationMask = other->orientationMask;
        variationIndex = other->variationIndex;
        tileIndex = other->tileIndex;
        tileset = other->tileset;
        brush = other->brush;
    }

    bool TileData::Equals(const Ref<TileData>& other) const
    {
        if (other.IsNull())
            return false;
        // The game object is not compared, so two cells painted alike are equal although each has
        // its own object. Rotations, Solid, Procedural and the user flags do count.
        return Object::op_Equality(brush, other->brush) && Object::op_Equality(tileset, other->tileset) && orientationMask == other->orientationMask &&
            variationIndex == other->variationIndex && tileIndex == other->tileIndex &&
            (flags & ~TileFlag::kIgnoredByEquality) == (other->flags & ~TileFlag::kIgnoredByEquality);
    }

    bool TileData::Equals(const Ref<ScriptObject>& other) const { return Equals(As<TileData>(other)); }

    int32_t TileData::GetHashCode() const
    {
        // Flags are left out, so records that differ only there collide but equal ones still hash
        // alike. The hash follows mutable fields, so a record must not change while it serves as a
        // hash key.
        int32_t hash = tileIndex ^ orientationMask ^ variationIndex;
        if (Object::op_Implicit(brush))
            hash ^= ObjectGetHashCode(brush);
        if (Object::op_Implicit(tileset))
            hash ^= ObjectGetHashCode(tileset);
        return hash;
    }

    Ref<String> TileData::get_GameObjectName() const
    {
        if (!Object::op_Implicit(gameObject))
            return nullptr;
        return gameObject->get_name();
    }
}
