// The auto-join brush's tile records and tile objects.
#include "Scripts/Kits/TileMap/Brushes/AutoJoinBrush.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Kits/TileMap/Brushes/CoalescingStorage.h"

namespace TileMapKit
{
    // The neighbours' mask is resolved to one the tileset has a tile for, and that gives the tile
    // index.
    void AutoJoinBrush::PrepareTileData(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t)
    {
        const uint8_t mask = NeighbourMasks::GetOrientation(context->get_TileSystem(), context->get_Row(), context->get_Column(), context->get_Brush(),
            tile->get_PaintedRotation());
        // Raised before this method writes to the tile record.
        if (joinTileset.IsNull())
            RaiseNullReferenceException();
        const int32_t resolved = AutoJoinTileset::ResolveMask(mask);
        // The resolved mask is stored, not the raw one, because CreateTileObject later tests it to
        // choose the collider setting; PrepareTileData must therefore run first.
        tile->orientationMask = static_cast<uint8_t>(resolved);
        tile->set_Procedural(true);
        tile->tileset = tileset;
        tile->tileIndex = AutoJoinTileset::IndexOfMask(resolved);
        // Other tiles keep the solid flag their record already had.
        if (IsInnerMask(resolved))
            tile->set_Solid(innerTilesSolid);
    }

    void AutoJoinBrush::CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile)
    {
        CreateProceduralTileObject(context, tile, IsInnerMask(tile->orientationMask) ? innerTilesCollider : addCollider);
    }

    void AutoJoinBrush::Awake()
    {
        // joinTileset is derived from tileset: one of another type, or one that fails the engine's
        // object test, leaves it null, and PrepareTileData then raises.
        Ref<AutoJoinTileset> joinAtlas = As<AutoJoinTileset>(tileset);
        joinTileset = TarvoEngine::Object::op_Implicit(joinAtlas) ? joinAtlas : Ref<AutoJoinTileset>();
    }

    // Both fields change together, since tiles record tileset while joinTileset is the one checked
    // before painting.
    void AutoJoinBrush::set_JoinTileset(const Ref<AutoJoinTileset>& value)
    {
        joinTileset = value;
        tileset = value;
    }

    void AutoJoinBrush::OnAfterDeserialize() { CoalescingStorage::AfterLoad(coalescing, legacyCoalescingGroup, coalescingGroups); }

    void AutoJoinBrush::OnBeforeSerialize() { CoalescingStorage::BeforeSave(coalescing, coalescingGroupSet, coalescingGroups); }

    Ref<String> AutoJoinBrush::get_DisplayText() { return String::NewFromUTF8(KitTexts::kAutoJoinBrushText); }
}
