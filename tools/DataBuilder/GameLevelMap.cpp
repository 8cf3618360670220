/*
 * Paints the level's map in strokes, each replacing what lies under it: floor, outer wall, inner
 * wall, then the gap. The two brushes differ only in their tile flags, and the solid flag is what
 * the collider reduction at the end goes by.
 */
#include "tools/DataBuilder/GameLevelMap.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/TileMap/Brushes/EmptyObjectBrush.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReduction.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReductionSettings.h"
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

using namespace TileMapKit;

namespace
{
// Neither brush makes tile objects: the walls' boxes come from the
// reduction's solid-tile colliders.
PaintingArgs BrushArgs(int32_t flags)
{
    Ref<EmptyObjectBrush> brush = TarvoEngine::ScriptableObject::CreateInstance<EmptyObjectBrush>();
    brush->tileFlags = flags;
    brush->isStatic = true;
    return PaintingArgs::GetDefaults(brush);
}
}

void PaintGameLevelMap(const Ref<TileSystem>& system)
{
    system->Initialize(kGameMapRows, kGameMapColumns, kGameMapChunkSize, kGameMapChunkSize, TarvoEngine::Vector3(1, 1, 1));
    const PaintingArgs floor = BrushArgs(0);
    const PaintingArgs wall = BrushArgs(TileFlag::kSolid);
    const TileIndex topLeft(0, 0);
    const TileIndex bottomRight(kGameMapRows - 1, kGameMapColumns - 1);
    PaintTools::PaintRectangle(system, topLeft, bottomRight, true, floor);
    // With the fill flag false only the outline is painted, so the floor inside stays.
    PaintTools::PaintRectangle(system, topLeft, bottomRight, false, wall);
    // Rows 1 to 18, as the outer wall already holds rows 0 and 19.
    PaintTools::PaintLine(system, TileIndex(1, kGameMapInnerWallColumn), TileIndex(kGameMapRows - 2, kGameMapInnerWallColumn), wall);
    // Floor over rows 9 to 10 (9 + 2 - 1) reopens the wall, so this must follow the wall's line.
    PaintTools::PaintLine(system, TileIndex(kGameMapGapRow, kGameMapInnerWallColumn), TileIndex(kGameMapGapRow + kGameMapGapRows - 1, kGameMapInnerWallColumn),
        floor);
    Ref<ColliderReductionSettings> reduction = system->get_ReducerSettings();
    reduction->solidTileColliders = true;
    reduction->solidColliderKind = Brush::kBoxCollider3D;
    ColliderReduction::ReduceColliders(system);
}
