#pragma once
// The game level's tile map, painted in the builder through the tile kit's
// own painting operations: floor everywhere, a wall around the map and an
// inner wall across it whose one gap is the only way from one half to the
// other. The walls are solid tiles of a static brush, so the collider
// reduction gives them merged boxes; the floor is walkable. No engine
// message runs: the tile system's object is inactive while it is painted.
// Tools and tests only; the game's script image is registered.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"

namespace TileMapKit
{
    class TileSystem;
}

constexpr int32_t kGameMapRows = 20;
constexpr int32_t kGameMapColumns = 40;
constexpr int32_t kGameMapChunkSize = 10;
// The inner wall runs down this column from the top wall to the bottom one,
// open in one gap of two cells from kGameMapGapRow down, wide enough for an
// actor to pass.
constexpr int32_t kGameMapInnerWallColumn = 20;
constexpr int32_t kGameMapGapRow = 9;
constexpr int32_t kGameMapGapRows = 2;

// Sizes the system to the map (unit tiles), paints it and merges the
// walls' colliders.
void PaintGameLevelMap(const Ref<TileMapKit::TileSystem>& system);
