// The game level's tile map as the builder paints it: every cell is a tile,
// the ring and the inner wall are solid except the one gap, the walls'
// colliders are merged boxes, and the path grid read from the map leads
// from one half to the other only through the gap.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "tools/DataBuilder/GameLevelMap.h"

namespace
{
using namespace TileMapKit;
namespace TE = TarvoEngine;

int32_t CountMergedColliders(const Ref<TileSystem>& system)
{
    int32_t count = 0;
    Ref<TE::Transform> own = system->get_transform();
    for (int32_t i = 0; i < own->get_childCount(); ++i)
    {
        Ref<TE::GameObject> child = own->GetChild(i)->get_gameObject();
        count += child->get_name()->ToUTF8() == KitTexts::kMergedColliderName && child->GetComponent<TE::BoxCollider>() != nullptr;
    }
    return count;
}

TEST(GameLevelMap, TheWallsRingTheMapTheInnerWallHasOneGapAndThePathGoesThroughIt)
{
    ScriptFrameScope frame;
    Ref<TE::GameObject> map = New<TE::GameObject>(String::NewFromUTF8("TileMap"));
    map->SetActive(false);
    Ref<TileSystem> system = map->AddComponent<TileSystem>();
    PaintGameLevelMap(system);

    int32_t tiles = 0;
    int32_t solid = 0;
    for (int32_t row = 0; row < kGameMapRows; ++row)
        for (int32_t column = 0; column < kGameMapColumns; ++column)
            if (Ref<TileData> tile = system->GetTileOrNull(row, column); tile != nullptr)
            {
                ++tiles;
                solid += tile->get_Solid();
            }
    EXPECT_EQ(kGameMapRows * kGameMapColumns, tiles);
    // The ring, and the inner wall between the ring's rows but for its gap.
    EXPECT_EQ(2 * kGameMapColumns + 2 * (kGameMapRows - 2) + (kGameMapRows - 2 - kGameMapGapRows), solid);
    const struct
    {
        int32_t row, column;
        bool solid;
    } cells[] = { { 0, 0, true }, { kGameMapRows - 1, 7, true }, { 5, kGameMapColumns - 1, true }, { 1, kGameMapInnerWallColumn, true },
        { kGameMapGapRow - 1, kGameMapInnerWallColumn, true }, { kGameMapGapRow + kGameMapGapRows, kGameMapInnerWallColumn, true },
        { kGameMapGapRow, kGameMapInnerWallColumn, false }, { kGameMapGapRow + kGameMapGapRows - 1, kGameMapInnerWallColumn, false },
        { kGameMapGapRow, kGameMapInnerWallColumn - 1, false }, { 1, 1, false } };
    for (const auto& cell : cells)
        EXPECT_EQ(cell.solid, system->GetTile(cell.row, cell.column)->get_Solid()) << cell.row << "," << cell.column;
    // Four sides and the inner wall's two halves.
    EXPECT_EQ(6, CountMergedColliders(system));

    Ref<TarvoGame::JumpPointGrid> grid = map->AddComponent<TarvoGame::JumpPointGrid>();
    Ref<TarvoGame::TilePathService> service = map->AddComponent<TarvoGame::TilePathService>();
    map->SetActive(true);
    ASSERT_EQ(kGameMapRows, grid->get_Rows());
    Ref<List<TE::Vector3>> positions = New<List<TE::Vector3>>();
    const TE::Vector3 start = system->WorldPositionFromTileIndex(2, 5, true);
    const TE::Vector3 goal = system->WorldPositionFromTileIndex(2, kGameMapColumns - 5, true);
    ASSERT_TRUE(service->FindPath(positions, start, goal));
    // The wall is solid but for the gap: a path whose every segment keeps
    // to the floor from one half to the other goes through it.
    ASSERT_GE(positions->get_Count(), 2);
    for (int32_t i = 1; i < positions->get_Count(); ++i)
    {
        const TE::Vector3 from = positions->get_Item(i - 1);
        const TE::Vector3 to = positions->get_Item(i);
        const int32_t samples = int32_t((to - from).get_magnitude() / 0.1f);
        for (int32_t k = 0; k <= samples; ++k)
        {
            const TE::Vector3 sample = TE::Vector3::Lerp(from, to, samples == 0 ? 0.0f : float(k) / float(samples));
            ASSERT_FALSE(service->IsBlockedAt(sample)) << sample.x << "," << sample.y;
        }
    }
    TE::Object::DestroyImmediate(map);
}
}
